// Rounding, truncation, floor and ceiling, significant digits, scaling and the modulus.
// Decimal positions are counted from the units digit: position 0 is the units, -1 the first
// decimal place, 2 the hundreds. Cutting a value at position q keeps the positions >= q.
#include <algorithm>
#include <cstdint>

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

}  // namespace
}  // namespace zunt::num

using namespace zunt::num;

extern "C" {

ZUNT_API void lnmrou(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t places) {
  Digits v;
  read_arg(n, len, &v);
  cut(v, -static_cast<int64_t>(places), Cut::half_up, dst, dstlen);
}

ZUNT_API void lnmtru(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t places) {
  Digits v;
  read_arg(n, len, &v);
  cut(v, -static_cast<int64_t>(places), Cut::down, dst, dstlen);
}

ZUNT_API void lnmflo(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t ceiling) {
  Digits v;
  read_arg(n, len, &v);
  const bool away = ceiling ? !v.neg : v.neg;
  cut(v, 0, away ? Cut::up_if_inexact : Cut::down, dst, dstlen);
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
