// Reading values into plain digits and packing plain digits into canonical values.
#include "numbers/digits.h"

#include <cstring>

namespace zunt::num {

// Returns the kind it also stores in out->kind. Bytes are read directly only when canonical: every
// digit byte maps into 0..99, the first and last digits are non-zero, and a negative value has its
// terminator exactly when it holds fewer than LNM_DIGITS digits.
Kind read_digits(Bytes b, Digits* out) {
  out->neg = false;
  out->e = 0;
  out->n = 0;
  if (is_zero(b)) return out->kind = Kind::zero;
  if (is_neg_inf(b)) {
    out->neg = true;
    return out->kind = Kind::neg_inf;
  }
  if (is_pos_inf(b)) return out->kind = Kind::pos_inf;
  const uint8_t* p = b.p;
  const bool neg = is_negative(b);
  int m = b.n - 1;
  bool ok = true;
  if (neg) {
    // A negative value ends with the terminator exactly when it has fewer than 20 digits.
    if (m > 0 && p[m] == kTerminator)
      ok = --m < LNM_DIGITS;
    else
      ok = m == LNM_DIGITS;
  }
  ok = ok && m >= 1 && m <= LNM_DIGITS;
  if (ok) {
    for (int i = 0; i < m; ++i) {
      // Negative values store each digit complemented, so the digit is 101 - byte; positive ones
      // are offset by one.
      const int d = neg ? 101 - p[1 + i] : p[1 + i] - 1;
      if (d < 0 || d > 99) {
        ok = false;
        break;
      }
      out->d[i] = static_cast<uint8_t>(d);
    }
    ok = ok && out->d[0] != 0 && out->d[m - 1] != 0;
  }
  if (ok) {
    out->kind = Kind::finite;
    out->neg = neg;
    out->e = neg ? 62 - p[0] : p[0] - 193;
    out->n = m;
    return out->kind;
  }
  // Anything else: through the word form to the nearest canonical value, then read again.
  int32_t words[29] = {};
  int32_t e;
  int32_t *first, *end;
  const int32_t sign = lnmqosb(b.p, b.n, words, &e, &first, &end);
  uint8_t canon[LNM_MAXLEN];
  int32_t cn = 0;
  lnmqsbo(canon, &cn, sign, e, first, end);
  return read_digits({canon, cn}, out);
}

void pack_digits(bool neg, int64_t e, uint8_t* d, int count, lnm_number* dst, int32_t* dstlen) {
  int lead = 0;
  while (lead < count && d[lead] == 0) ++lead;
  // Leading zeros lower the exponent by one each; all-zero input stores zero whatever e is.
  if (lead == count) return store_zero(dst, dstlen);
  d += lead;
  count -= lead;
  e -= lead;
  // Example: twenty 99s followed by 50 at e = 3 round to the single digit 1 at e = 4.
  if (count > LNM_DIGITS) {
    const bool up = d[LNM_DIGITS] >= 50;
    count = LNM_DIGITS;
    if (up) {
      int i = LNM_DIGITS - 1;
      while (i >= 0 && d[i] == 99) d[i--] = 0;
      if (i >= 0) {
        ++d[i];
      } else {
        d[0] = 1;
        count = 1;
        ++e;
      }
    }
  }
  while (count > 0 && d[count - 1] == 0) --count;
  // The range checks come after rounding, so a rounding carry can push the exponent over kMaxExp
  // and store an infinity.
  if (e > kMaxExp) return store_inf(neg, dst, dstlen);
  if (e < kMinExp) return store_zero(dst, dstlen);
  uint8_t out[LNM_MAXLEN];
  const int n = encode(neg, static_cast<int>(e), d, count, out);
  store(out, n, dst, dstlen);
}

void store_digits(const Digits& v, lnm_number* dst, int32_t* dstlen) {
  switch (v.kind) {
    case Kind::zero:
      return store_zero(dst, dstlen);
    case Kind::pos_inf:
      return store_inf(false, dst, dstlen);
    case Kind::neg_inf:
      return store_inf(true, dst, dstlen);
    case Kind::finite:
      break;
  }
  // Finite values are encoded as they stand, without rounding or trimming, so d[0..n) must already
  // keep the Digits rule.
  uint8_t out[LNM_MAXLEN];
  const int n = encode(v.neg, v.e, v.d, v.n, out);
  store(out, n, dst, dstlen);
}

}  // namespace zunt::num
