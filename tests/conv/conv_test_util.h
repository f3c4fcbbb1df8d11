// Helpers of the conversion tests: definitions and handles by name, and one ligcnv call.
#pragma once

#include <cstring>
#include <string>

#include "text_support.h"
#include "zunt/nlsconv.h"

namespace zunt::convtest {

inline const li_csdef* cs(const char* name) {
  for (const li_csdef* const* p = lictbn; *p; ++p)
    if (std::strcmp((*p)->cs_name, name) == 0) return *p;
  return nullptr;
}

inline li_handle handle(const char* name, int32_t* not_found) {
  return zunt_support::handle_for(name, not_found);
}

struct Result {
  std::string out;
  int32_t ret;
  int32_t code;
};

// Converts text from one named set to another into a buffer of `room` bytes, checking that
// nothing beyond the returned length was written.
inline Result cnv(const char* from, const char* to, const std::string& text, int32_t room,
                  li_status* st = nullptr) {
  li_status local{};
  if (st == nullptr) st = &local;
  std::string buf(static_cast<size_t>(room) + 8, '\x5A');
  const int32_t n =
      ligcnv(buf.data(), cs(to), room, text.data(), cs(from), static_cast<int32_t>(text.size()), st);
  for (size_t i = static_cast<size_t>(n > 0 ? n : 0); i < buf.size(); ++i)
    if (buf[i] != '\x5A') return Result{"<wrote past the result>", n, st->code};
  return Result{buf.substr(0, static_cast<size_t>(n > 0 ? n : 0)), n, st->code};
}

}  // namespace zunt::convtest
