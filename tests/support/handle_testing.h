// Helpers of the GoogleTest tests: a handle for a character set that must exist, hex dumps
// of bytes for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "text_support.h"

namespace zunt_testing {

// A handle for the character set of that name; the name must exist.
inline li_handle handle_for(const char* name) {
  int32_t not_found = 1;
  const li_handle h = zunt_support::handle_for(name, &not_found);
  EXPECT_EQ(not_found, 0) << name;
  return h;
}

inline std::string hex(const uint8_t* p, size_t n) {
  std::string s;
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02X ", p[i]);
    s += buf;
  }
  return s;
}

}  // namespace zunt_testing
