// Helpers of the string-family tests: handles by set name, byte strings, hex dumps, and
// destinations in exact-size heap blocks with a guard pattern beyond the room.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "handle_testing.h"
#include "text_support.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"

namespace strings_testing {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t SO = 0x0E, SI = 0x0F;
constexpr uint8_t kGuard = 0xCC;

using zunt_testing::handle_for;

// The same handle with another linguistic sort (by name).
inline li_handle with_sort(li_handle h, const char* sort) {
  int32_t not_found = 1;
  lipsset(lipsget(sort, static_cast<int32_t>(std::strlen(sort)), h.language, &not_found), &h);
  EXPECT_EQ(not_found, 0) << sort;
  return h;
}

using zunt_testing::hex;
inline std::string hex(const Bytes& b) {
  return hex(b.data(), b.size());
}

inline Bytes bytes(const char* s) {
  return Bytes(s, s + std::strlen(s));
}

// A destination block of `size` bytes filled with the guard byte.
struct Dest {
  explicit Dest(size_t size) : buf(size, kGuard) {}
  std::vector<uint8_t> buf;
  uint8_t* data() { return buf.data(); }
  // The first n bytes; and true when every byte from n on still holds the guard.
  Bytes head(size_t n) const { return Bytes(buf.begin(), buf.begin() + static_cast<long>(n)); }
  bool untouched_from(size_t n) const {
    for (size_t i = n; i < buf.size(); ++i)
      if (buf[i] != kGuard) return false;
    return true;
  }
};

inline li_status clean_status() {
  li_status st;
  std::memset(&st, 0, sizeof st);
  st.code = -1;
  st.count = 0xDEAD;
  st.result = 0xDEAD;
  return st;
}

}  // namespace strings_testing
