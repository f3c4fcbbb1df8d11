// Small helpers shared by the string families' exported functions: the status record
// filled once at the end of an operation.
#pragma once

#include <stdint.h>
#include <string.h>

#include "nlsstr/charmap.h"
#include "nlsstr/cursor_inl.h"
#include "nlsstr/walk.h"
#include "zunt/strings.h"

namespace zunt::strings {

// The cursor is at or past the end of its text; at a NUL within it.
inline bool at_end(const lim_cursor& c) {
  return lim_offset(&c) >= c.len;
}
inline bool at_nul(const lim_cursor& c) {
  return !at_end(c) && *c.cur == 0;
}
// Bytes from the cursor's start to its position.
inline uint32_t used(const lim_cursor& c) {
  return static_cast<uint32_t>(c.cur - c.start);
}

// code 0, count, and the bytes written as the return value.
inline uint32_t done(li_status* st, uint32_t count, uint32_t written) {
  if (st != nullptr) {
    st->code = LI_STATUS_OK;
    st->count = count;
  }
  return written;
}

// A failure: code, count 0, nothing written.
inline uint32_t fail(li_status* st, int32_t code) {
  if (st != nullptr) {
    st->code = code;
    st->count = 0;
  }
  return 0;
}

inline void set_result(li_status* st, uint32_t result) {
  if (st != nullptr) st->result = result;
}

}  // namespace zunt::strings
