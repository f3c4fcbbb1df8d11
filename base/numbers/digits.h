// Plain-digit working form shared by rounding, the modulus, the mathematical functions and
// number text: a value read into its sign, exponent and digits 0..99, and the packer that
// rounds any number of such digits back to a canonical value.
#pragma once

#include <cstdint>

#include "numbers/number_internal.h"

namespace zunt::num {

enum class Kind : uint8_t { zero, finite, pos_inf, neg_inf };

// A value read into plain digits: d[0..n) with d[0] and d[n - 1] non-zero, d[0] at exponent e.
struct Digits {
  Kind kind;
  bool neg;
  int e;
  int n;
  uint8_t d[LNM_DIGITS];
};

// Reads a resolved operand. Canonical bytes are read directly; anything else goes through the
// word form, which reads every byte sequence as the nearest canonical value.
Kind read_digits(Bytes b, Digits* out);

// Reads a (pointer, length) argument (machine integer accepted).
inline Kind read_arg(const lnm_number* n, int32_t len, Digits* out) {
  uint8_t scratch[LNM_MAXLEN];
  return read_digits(operand(n, len, scratch), out);
}

// Packs count digits 0..99 (d[0] at exponent e; leading and trailing zeros allowed) into a
// canonical value: rounded half up at the 21st significant digit, an infinity of the sign above
// the range, zero below it. The digits are modified.
void pack_digits(bool neg, int64_t e, uint8_t* d, int count, lnm_number* dst, int32_t* dstlen);

// Writes the canonical encoding of a Digits value.
void store_digits(const Digits& v, lnm_number* dst, int32_t* dstlen);

}  // namespace zunt::num
