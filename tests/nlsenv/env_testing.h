// Helpers of the NLS environment tests: handles built from a setting.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zunt/nlsenv.h"

namespace env_testing {

inline li_handle build(const std::string& setting) {
  li_handle h;
  int32_t err = -1;
  EXPECT_NE(lihntid(setting.data(), static_cast<int32_t>(setting.size()), &h, &err), nullptr) << setting;
  EXPECT_EQ(err, 0) << setting;
  return h;
}

inline std::string item(const li_handle& h, int32_t n) {
  char buf[256];
  return lihlinfo(&h, n, buf, sizeof buf);
}

}  // namespace env_testing
