// Handles for a character set and sort named by their names, and Latin-1 literals.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text_support.h"
#include "zunt/nls.h"

namespace ling_test {

// A handle for the set, with the sort of that name (BINARY when sort is null).
inline li_handle handle(const char* charset, const char* sort = nullptr) {
  int32_t nf = 0;
  li_handle h = zunt_support::handle_for(charset, &nf);
  EXPECT_EQ(nf, 0) << charset;
  if (sort != nullptr) {
    const uint16_t n = lipsget(sort, static_cast<int32_t>(std::strlen(sort)), 1, &nf);
    EXPECT_EQ(nf, 0) << sort;
    lipsset(n, &h);
  } else {
    lipsset(0, &h);
  }
  return h;
}

// UTF-8 text as ISO 8859-1 bytes.
inline std::string latin1(const std::string& utf8) {
  std::string out;
  EXPECT_TRUE(zunt_support::iconv_convert(utf8, "UTF-8", "ISO-8859-1", &out)) << utf8;
  return out;
}

inline const uint8_t* u8(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}
inline uint32_t len(const std::string& s) {
  return static_cast<uint32_t>(s.size());
}

inline int sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace ling_test
