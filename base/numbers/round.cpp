// Rounding, truncation, floor and ceiling, significant digits, scaling and the modulus.
// Decimal positions are counted from the units digit: position 0 is the units, -1 the first
// decimal place, 2 the hundreds. Cutting a value at position q keeps the positions >= q.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "numbers/digits.h"
#include "numbers/number_internal.h"
#include "zunt/numbers.h"

namespace zunt::num {
namespace {

enum class Cut : uint8_t { down, half_up, up_if_inexact };

// Decimal digits of the integer part (I) and of the fraction (F) of a finite value.
int64_t integer_digits(const Digits& v) {
  return 2 * (static_cast<int64_t>(v.e) + 1) - (v.d[0] < 10 ? 1 : 0);
}
int64_t fraction_digits(const Digits& v) {
  return 2 * (static_cast<int64_t>(v.n) - v.e - 1) - (v.d[v.n - 1] % 10 == 0 ? 1 : 0);
}

int64_t floor_half(int64_t q) {
  return q >= 0 ? q / 2 : -((1 - q) / 2);
}

// Cuts v at decimal position q, moving the last kept position one unit away from zero as mode
// says, and writes the result.
void cut(const Digits& v, int64_t q, Cut mode, lnm_number* dst, int32_t* dstlen) {
  if (v.kind != Kind::finite) return store_digits(v, dst, dstlen);
  const int64_t x = floor_half(q);   // base-100 exponent of the digit holding position q
  const bool tens = q - 2 * x == 1;  // q is that digit's tens: it keeps only its tens
  const int64_t j = v.e - x;         // index of that digit
  if (j >= v.n) return store_digits(v, dst, dstlen);
  int first_removed;
  bool inexact;
  if (j < 0) {
    first_removed = (j == -1 && !tens) ? v.d[0] / 10 : 0;
    inexact = true;
  } else {
    const int dj = v.d[j];
    first_removed = tens ? dj % 10 : (j + 1 < v.n ? v.d[j + 1] / 10 : 0);
    inexact = (tens && dj % 10 != 0) || j + 1 < v.n;
  }
  if (!inexact) return store_digits(v, dst, dstlen);
  const bool up = mode == Cut::half_up ? first_removed >= 5 : mode == Cut::up_if_inexact;
  if (j < 0) {
    if (!up) return store_zero(dst, dstlen);
    uint8_t unit = tens ? 10 : 1;
    return pack_digits(v.neg, x, &unit, 1, dst, dstlen);
  }
  // w[0] is a spare for a carry out of the first digit; w[1 + i] is digit i.
  uint8_t w[LNM_DIGITS + 1];
  const int m = static_cast<int>(j) + 1;
  w[0] = 0;
  for (int i = 0; i < m; ++i) w[1 + i] = v.d[i];
  if (tens) w[m] = static_cast<uint8_t>(w[m] / 10 * 10);
  if (up) {
    int i = m;
    int add = tens ? 10 : 1;
    while (add) {
      const int s = w[i] + add;
      w[i] = static_cast<uint8_t>(s % 100);
      add = s / 100;
      --i;
    }
  }
  pack_digits(v.neg, static_cast<int64_t>(v.e) + 1, w, m + 1, dst, dstlen);
}

// Copies n bytes (0 <= n <= 24) between buffers that do not overlap, in a few overlapping
// word moves that touch no byte outside either range.
inline void copy_small(uint8_t* dst, const uint8_t* src, int n) {
  auto move = [&](int at, size_t w) { std::memcpy(dst + at, src + at, w); };
  if (n >= 16) {
    uint64_t a, b, c;
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + 8, 8);
    std::memcpy(&c, src + n - 8, 8);
    std::memcpy(dst, &a, 8);
    std::memcpy(dst + 8, &b, 8);
    std::memcpy(dst + n - 8, &c, 8);
  } else if (n >= 8) {
    move(0, 8);
    move(n - 8, 8);
  } else if (n >= 4) {
    move(0, 4);
    move(n - 4, 4);
  } else {
    for (int i = 0; i < n; ++i) dst[i] = src[i];
  }
}

// Writes n bytes of a local result buffer in the form the length pointer selects.
inline void store_local(const uint8_t* out, int n, lnm_number* dst, int32_t* dstlen) {
  if (dstlen != nullptr) {
    copy_small(dst, out, n);
    *dstlen = n;
  } else {
    copy_small(dst + 1, out, n);
    dst[0] = static_cast<uint8_t>(n);
  }
}

// The same cut on the stored bytes of a canonical finite value, without unpacking: the kept
// digit bytes are copied, the last one trimmed to its tens, a carry added in place (digit bytes
// run 1..100 for a positive value and 101..2 for a negative one) and trailing zero digits
// dropped. Returns false, writing nothing, for anything but a canonical finite value.
bool cut_bytes(Bytes b, int64_t q, Cut mode, lnm_number* dst, int32_t* dstlen) {
  const uint8_t* p = b.p;
  if (b.n < 2 || (b.n == 2 && p[0] == 0xFF && p[1] == 101)) return false;
  const bool neg = (p[0] & 0x80) == 0;
  int n = b.n - 1;
  if (neg) {
    if (p[n] == kTerminator) {
      if (--n >= LNM_DIGITS) return false;
    } else if (n != LNM_DIGITS) {
      return false;
    }
  }
  // Digit byte of digit value d: d + 1 (positive) or 101 - d (negative).
  const int zero = neg ? 101 : 1;
  const int sgn = neg ? -1 : 1;
  // Digit bytes run 1..100 (positive) or 2..101 (negative): one subtraction and compare each.
  const uint8_t low = neg ? 2 : 1;
  unsigned bad = n < 1;
  for (int i = 1; i <= n; ++i) bad |= static_cast<uint8_t>(p[i] - low) > 99u;
  if (bad || p[1] == zero || p[n] == zero) return false;
  const int e = neg ? 62 - p[0] : p[0] - 193;
  auto digit = [&](int i) { return (p[1 + i] - zero) * sgn; };
  const int64_t x = floor_half(q);
  const bool tens = q - 2 * x == 1;
  const int64_t j = e - x;
  if (j >= n) {
    store(p, b.n, dst, dstlen);
    return true;
  }
  if (j < 0) {  // nothing kept: zero, or one unit at position q
    const bool up = mode == Cut::half_up ? (j == -1 && !tens && digit(0) >= 50) : mode == Cut::up_if_inexact;
    if (!up) {
      store_zero(dst, dstlen);
      return true;
    }
    if (x > kMaxExp) {
      store_inf(neg, dst, dstlen);
      return true;
    }
    const uint8_t unit = tens ? 10 : 1;
    uint8_t out[3];
    store(out, encode(neg, static_cast<int>(x), &unit, 1, out), dst, dstlen);
    return true;
  }
  const int dj = digit(static_cast<int>(j));
  const int first_removed = tens ? dj % 10 : (j + 1 < n ? digit(static_cast<int>(j) + 1) / 10 : 0);
  const bool inexact = (tens && dj % 10 != 0) || j + 1 < n;
  if (!inexact) {
    store(p, b.n, dst, dstlen);
    return true;
  }
  const bool up = mode == Cut::half_up ? first_removed >= 5 : mode == Cut::up_if_inexact;
  uint8_t out[LNM_MAXLEN + 1];
  const int m = static_cast<int>(j) + 1;
  copy_small(out + 1, p + 1, m);
  int last = tens ? dj / 10 * 10 : dj;
  int i = m;
  if (up) {
    last += tens ? 10 : 1;
    while (last >= 100 && i > 1) {  // carry through 99s
      out[i--] = static_cast<uint8_t>(zero);
      last = digit(i - 1) + 1;
    }
    if (last >= 100) {  // a carry out of the first digit: 1 at the next exponent
      if (e + 1 > kMaxExp) {
        store_inf(neg, dst, dstlen);
        return true;
      }
      out[0] = static_cast<uint8_t>(neg ? 62 - (e + 1) : 193 + e + 1);
      out[1] = static_cast<uint8_t>(zero + sgn);
      int len = 2;
      if (neg) out[len++] = kTerminator;
      store_local(out, len, dst, dstlen);
      return true;
    }
  }
  out[i] = static_cast<uint8_t>(zero + sgn * last);
  int len = m;
  if (i < m) len = i;  // digits after a carry were zeros
  while (len > 0 && out[len] == zero) --len;
  if (len == 0) return false;  // cannot happen for a kept non-zero digit; be safe
  out[0] = p[0];
  ++len;
  if (neg && len - 1 < LNM_DIGITS) out[len++] = kTerminator;
  store_local(out, len, dst, dstlen);
  return true;
}

// |a| mod |b| with a's sign, exactly, for finite non-zero operands with a.e >= b.e and
// a.e - b.e <= 19, so that both fit 40 digits at the exponent of the lower last digit.
void exact_mod(const Digits& a, const Digits& b, lnm_number* dst, int32_t* dstlen) {
  const int low = std::min(a.e - a.n + 1, b.e - b.n + 1);
  const int la = a.e - low + 1;  // <= 40
  const int lb = b.e - low + 1;  // <= 20
  int r[42] = {};                // r[0] spare, r[1..la] the dividend's digits
  for (int i = 0; i < a.n; ++i) r[1 + i] = a.d[i];
  int bd[LNM_DIGITS] = {};
  for (int i = 0; i < b.n; ++i) bd[i] = b.d[i];
  double btop = 0;
  for (int k = 0; k < 3 && k < lb; ++k) btop = btop * 100 + bd[k];
  for (int k = lb; k < 3; ++k) btop *= 100;
  // Window at step s: r[s .. s + lb] (lb + 1 digits); the divisor sits under r[s + 1 .. s + lb].
  auto window_ge_divisor = [&](int s) {
    if (r[s] != 0) return r[s] > 0;
    for (int k = 0; k < lb; ++k)
      if (r[s + 1 + k] != bd[k]) return r[s + 1 + k] > bd[k];
    return true;
  };
  auto sub = [&](int s, int q) {  // window -= q * divisor, digits kept in 0..99
    int borrow = 0;
    for (int k = lb - 1; k >= 0; --k) {
      int t = r[s + 1 + k] - q * bd[k] - borrow;
      borrow = 0;
      if (t < 0) {
        borrow = (-t + 99) / 100;
        t += borrow * 100;
      }
      r[s + 1 + k] = t;
    }
    r[s] -= borrow;
  };
  auto add = [&](int s) {
    int carry = 0;
    for (int k = lb - 1; k >= 0; --k) {
      int t = r[s + 1 + k] + bd[k] + carry;
      carry = t >= 100;
      r[s + 1 + k] = t - (carry ? 100 : 0);
    }
    r[s] += carry;
  };
  for (int s = 0; s + lb <= la; ++s) {
    double top = 0;
    for (int k = 0; k < 4; ++k) top = top * 100 + (s + k <= la ? r[s + k] : 0);
    int q = static_cast<int>(top / btop);
    if (q > 99) q = 99;
    if (q < 0) q = 0;
    if (q) sub(s, q);
    while (r[s] < 0) add(s);
    while (window_ge_divisor(s)) sub(s, 1);
  }
  uint8_t out[42];
  for (int i = 0; i < la; ++i) out[i] = static_cast<uint8_t>(r[1 + i]);
  pack_digits(a.neg, a.e, out, la, dst, dstlen);
}

// Cuts a resolved argument: on its bytes when canonical, else through the digits.
void cut_any(Bytes b, int64_t q, Cut mode, lnm_number* dst, int32_t* dstlen) {
  if (cut_bytes(b, q, mode, dst, dstlen)) return;
  Digits v;
  read_digits(b, &v);
  cut(v, q, mode, dst, dstlen);
}

}  // namespace
}  // namespace zunt::num

using namespace zunt::num;

extern "C" {

ZUNT_API void lnmrou(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t places) {
  uint8_t scratch[LNM_MAXLEN];
  cut_any(operand(n, len, scratch), -static_cast<int64_t>(places), Cut::half_up, dst, dstlen);
}

ZUNT_API void lnmtru(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t places) {
  uint8_t scratch[LNM_MAXLEN];
  cut_any(operand(n, len, scratch), -static_cast<int64_t>(places), Cut::down, dst, dstlen);
}

ZUNT_API void lnmflo(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t ceiling) {
  // Away from zero when the value was cut: up for a ceiling of a positive value (zero
  // included), down for a floor of a negative one.
  uint8_t scratch[LNM_MAXLEN];
  const Bytes b = operand(n, len, scratch);
  cut_any(b, 0, (ceiling != 0) == !is_negative(b) ? Cut::up_if_inexact : Cut::down, dst, dstlen);
}

ZUNT_API void lnmfpr(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t digits) {
  Digits v;
  read_arg(n, len, &v);
  if (v.kind != Kind::finite) return store_digits(v, dst, dstlen);
  const int64_t i = integer_digits(v);
  if (i + fraction_digits(v) <= digits) return store_digits(v, dst, dstlen);
  cut(v, -(static_cast<int64_t>(digits) - i), Cut::half_up, dst, dstlen);
}

ZUNT_API void lnmsca(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t limit,
                     int32_t scale, int32_t* overflow) {
  Digits v;
  read_arg(n, len, &v);
  int32_t flag = 0;
  if (v.kind == Kind::finite) {
    if (fraction_digits(v) > scale) {
      uint8_t tmp[LNM_MAXLEN];
      int32_t tn = 0;
      cut(v, -static_cast<int64_t>(scale), Cut::half_up, tmp, &tn);
      read_digits({tmp, tn}, &v);
    }
    // A rounding carry past the largest exponent leaves an infinity, which never fits.
    flag = v.kind == Kind::finite ? integer_digits(v) > limit : v.kind != Kind::zero;
  } else if (v.kind != Kind::zero) {
    flag = 1;  // an infinity of either sign fits no column
  }
  store_digits(v, dst, dstlen);
  if (overflow) *overflow = flag;
}

ZUNT_API void lnmmod(const lnm_number* a, int32_t alen, const lnm_number* b, int32_t blen, lnm_number* dst,
                     int32_t* dstlen) {
  Digits x, y;
  read_arg(a, alen, &x);
  read_arg(b, blen, &y);
  // a mod 0 and a mod infinity are a; an infinite dividend stays that infinity.
  if (x.kind != Kind::finite || y.kind != Kind::finite || x.e < y.e) return store_digits(x, dst, dstlen);
  if (x.e - y.e <= 19) return exact_mod(x, y, dst, dstlen);
  // Quotients beyond 40 digits: a - b * trunc(a / b) in rounded arithmetic, not reduced below b.
  uint8_t xa[LNM_MAXLEN], yb[LNM_MAXLEN], q[LNM_MAXLEN];
  int32_t xn = 0, yn = 0, qn = 0;
  store_digits(x, xa, &xn);
  store_digits(y, yb, &yn);
  lnmdiv(xa, xn, yb, yn, q, &qn);
  lnmtru(q, qn, q, &qn, 0);
  lnmmul(yb, yn, q, qn, q, &qn);
  lnmqaos(xa, xn, q, qn, dst, dstlen, 1);
}

}  // extern "C"
