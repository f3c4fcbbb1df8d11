// Whether n bytes hold a number value in its canonical form: zero, infinity, or an exponent
// byte and 1 to 20 base-100 digits without leading or trailing zero digits, a negative value
// with its terminator byte unless all 20 digits are used.
#pragma once

#include <cstdint>

inline bool canonical_number(const uint8_t* b, int32_t n) {
  if (n < 1 || n > 21) return false;
  if (n == 1) return b[0] == 0x80 || b[0] == 0x00;
  if (b[0] == 0xFF && b[1] == 101) return n == 2;
  const bool neg = (b[0] & 0x80) == 0;
  int32_t m = n - 1;
  if (neg) {
    if (b[n - 1] == 102)
      --m;
    else if (m != 20)
      return false;
  }
  if (m == 0) return false;
  for (int32_t i = 1; i <= m; ++i) {
    const int d = neg ? 101 - b[i] : b[i] - 1;
    if (d < 0 || d > 99 || ((i == 1 || i == m) && d == 0)) return false;
  }
  return true;
}
