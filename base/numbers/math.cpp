// Mathematical functions: circular and hyperbolic functions and the exponential (lnmqtra),
// logarithms, powers and the square root. Series on reduced arguments run in 45-place fixed
// point on machine words (very small arguments in the 20-digit arithmetic), with terms that
// divide by small integers through a reciprocal; binary floating point gives first estimates
// only.
//
// Arguments are reduced so that every series runs on a small value and keeps its relative
// precision: circular functions reduce by pi/2 against a 330-digit 2/pi (so large arguments
// keep their digits), the exponential by ln 100 (an exact power of 100) and then by tables of
// e^(j/16) and e^(i/256), the logarithm to 1 + u with u below 1e-14 through a floating-point
// estimate. Every loop has a fixed bound.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numbers/digits.h"
#include "numbers/number_internal.h"
#include "zunt/numbers.h"

namespace zunt::num {
namespace {

// A bare canonical value.
struct N {
  uint8_t b[LNM_MAXLEN];
  int32_t n;
};

constexpr uint8_t kOneBytes[2] = {0xC1, 0x02};

N zero() {
  N r;
  r.b[0] = kZeroByte;
  r.n = 1;
  return r;
}
N one() {
  N r;
  std::memcpy(r.b, kOneBytes, 2);
  r.n = 2;
  return r;
}
N of(Bytes b) {
  N r;
  r.n = b.n;
  std::memcpy(r.b, b.p, static_cast<size_t>(b.n));
  return r;
}
N add(const N& a, const N& b) {
  N r;
  lnmqaos(a.b, a.n, b.b, b.n, r.b, &r.n, 0);
  return r;
}
N sub(const N& a, const N& b) {
  N r;
  lnmqaos(a.b, a.n, b.b, b.n, r.b, &r.n, 1);
  return r;
}
N mul(const N& a, const N& b) {
  N r;
  lnmmul(a.b, a.n, b.b, b.n, r.b, &r.n);
  return r;
}
N dvd(const N& a, const N& b) {
  N r;
  lnmdiv(a.b, a.n, b.b, b.n, r.b, &r.n);
  return r;
}
N neg(const N& a) {
  N r;
  lnmneg(a.b, a.n, r.b, &r.n);
  return r;
}
bool is_zero(const N& a) {
  return a.n == 1 && a.b[0] == kZeroByte;
}
bool negative(const N& a) {
  return (a.b[0] & 0x80) == 0;
}
// Base-100 exponent of a finite non-zero value; very low for zero.
int expo(const N& a) {
  if (is_zero(a)) return -1000;
  return negative(a) ? 62 - a.b[0] : a.b[0] - 193;
}
// A term no longer reaches the 21 digits of the sum.
bool negligible(const N& term, const N& sum) {
  return is_zero(term) || expo(term) < expo(sum) - 21;
}

// a / m for 1 <= m < 2^24 (a finite): one multiplication by the reciprocal per quotient digit
// (exact for dividends below 2^32, which rem * 100 + 99 stays under).
N divs(const N& a, uint32_t m) {
  Digits v;
  if (read_digits({a.b, a.n}, &v) != Kind::finite) return a;
  const uint64_t inv = ~uint64_t{0} / m + 1;  // ceil(2^64 / m) for m > 1
  uint8_t q[LNM_DIGITS + 8];
  uint32_t rem = 0;
  int count = 0, sig = 0;
  // 21 significant quotient digits are enough for rounding half up at the 21st.
  while (sig < LNM_DIGITS + 1 && count < LNM_DIGITS + 8) {
    const uint32_t cur = rem * 100 + (count < v.n ? v.d[count] : 0);
    const uint32_t d =
        m == 1 ? cur : static_cast<uint32_t>((static_cast<unsigned __int128>(cur) * inv) >> 64);
    rem = cur - d * m;
    q[count++] = static_cast<uint8_t>(d);
    if (sig || d) ++sig;
  }
  N r;
  pack_digits(v.neg, v.e, q, count, r.b, &r.n);
  return r;
}

double to_double(const N& a) {
  double d;
  lnmnur(a.b, a.n, &d, 8);
  return d;
}

// Digits after the point of 2/pi, of pi/2, ln 100 and ln 2 (base 100).
constexpr uint8_t kTwoOverPi[] = {
    63, 66, 19, 77, 23, 67, 58, 13, 43, 7,  55, 35, 5,  34, 90, 5,  74, 48, 13, 78, 38, 58, 29,
    61, 82, 57, 94, 99, 6,  69, 37, 62, 35, 58, 71, 90, 53, 69, 6,  14, 3,  60, 45, 52, 11, 6,
    50, 12, 34, 38, 24, 29, 13, 70, 90, 70, 31, 83, 21, 47, 57, 16, 47, 38, 44, 58, 31, 46, 11,
    51, 18, 69, 64, 29, 26, 79, 93, 56, 91, 69, 59, 86, 77, 49, 63, 63, 10, 29, 23, 10, 98, 55,
    87, 70, 12, 30, 75, 48, 69, 57, 15, 84, 86, 95, 90, 64, 67, 73, 44, 95, 60, 96, 68, 94, 51,
    60, 47, 32, 95, 20, 45, 68, 90, 79, 90, 22, 86, 37, 61, 84, 75, 60, 34, 76, 10, 69, 58, 24,
    48, 19, 57, 64, 37, 47, 75, 13, 76, 34, 21, 14, 89, 23, 99, 78, 57, 73, 60, 9,  94, 68, 93};
constexpr int kTwoOverPiDigits = sizeof kTwoOverPi;
// pi/2 rounded to 20 digits: 1.5707963267948966192313216916397514420986
constexpr uint8_t kHalfPi[] = {0xC1, 2,  58, 8,  97, 33, 68, 95, 90, 67, 20,
                               24,   14, 22, 70, 17, 40, 76, 15, 43, 11};
// ln 100 = 4.60517018598809136803598290936872841520220297725754595206665 and
// ln 2 = 0.693147180559945309417232121458176568075500134360255254120680, 30 digits each.
constexpr uint8_t kLn100[] = {4,  60, 51, 70, 18, 59, 88, 9,  13, 68, 3,  59, 82, 90, 93,
                              68, 72, 84, 15, 20, 22, 2,  97, 72, 57, 54, 59, 52, 6,  66};
constexpr uint8_t kLn2[] = {69, 31, 47, 18, 5,  59, 94, 53, 9,  41, 72, 32, 12, 14, 58,
                            17, 65, 68, 7,  55, 0,  13, 43, 60, 25, 52, 54, 12, 6,  80};
// ln 100 rounded to 20 digits.
constexpr uint8_t kLn100Rounded[] = {0xC1, 5,  61, 52, 71, 19, 60, 89, 10, 14, 69,
                                     4,    60, 83, 91, 94, 69, 73, 85, 16, 21};

// ---- Series on reduced arguments ----

constexpr int kMaxTerms = 120;  // far above what any reduced argument needs

// ---- Fixed point for the long series ----
// A non-negative value below 10^9 to 45 decimal places: l[0] the integer part, l[1..5] nine
// decimal places each. Sums, products and divisions by small integers cost a handful of
// machine operations, so the series on reduced arguments (values below 10, sums well away from
// zero) run here and only their results are rounded to 20 base-100 digits.
struct Fx {
  uint64_t l[6];
};
constexpr uint64_t kLimb = 1000000000;

Fx fx_of(const N& a) {  // a finite, 0 <= a < 10^9
  Fx r{};
  Digits v;
  if (read_digits({a.b, a.n}, &v) != Kind::finite) return r;
  // The integer part from the digits at exponents >= 0, then the decimal places two by two
  // (the base-100 digit at exponent -k holds places 2k - 1 and 2k; the 23rd keeps its tens).
  uint8_t dec[46] = {};
  int i = 0;
  for (; i < v.n && v.e - i >= 0; ++i) {
    uint64_t p = v.d[i];
    for (int k = 0; k < v.e - i; ++k) p *= 100;
    r.l[0] += p;
  }
  for (; i < v.n; ++i) {
    const int k = i - v.e;  // the digit's exponent is -k
    if (k > 23) break;
    dec[2 * k - 2] = static_cast<uint8_t>(v.d[i] / 10);
    if (k < 23) dec[2 * k - 1] = static_cast<uint8_t>(v.d[i] % 10);
  }
  for (int limb = 1; limb <= 5; ++limb) {
    uint64_t w = 0;
    for (int k = 0; k < 9; ++k) w = w * 10 + dec[9 * (limb - 1) + k];
    r.l[limb] = w;
  }
  return r;
}

N fx_to(const Fx& x) {
  uint8_t d[5 + 23];
  int n = 0;
  uint64_t ip = x.l[0];
  uint8_t id[5];
  int ni = 0;
  while (ip) {
    id[ni++] = static_cast<uint8_t>(ip % 100);
    ip /= 100;
  }
  for (int i = ni - 1; i >= 0; --i) d[n++] = id[i];
  // 45 decimal places: 22 base-100 digits and the tens of a 23rd.
  char dec[46];
  for (int j = 1; j <= 5; ++j) {
    uint64_t w = x.l[j];
    for (int k = 8; k >= 0; --k) {
      dec[9 * (j - 1) + k] = static_cast<char>(w % 10);
      w /= 10;
    }
  }
  dec[45] = 0;
  for (int k = 0; k < 46; k += 2) d[n++] = static_cast<uint8_t>(dec[k] * 10 + dec[k + 1]);
  N r;
  pack_digits(false, ni > 0 ? ni - 1 : -1, d, n, r.b, &r.n);
  return r;
}

constexpr Fx fx_add(const Fx& a, const Fx& b) {
  Fx r{};
  uint64_t c = 0;
  for (int i = 5; i >= 0; --i) {
    const uint64_t t = a.l[i] + b.l[i] + c;
    c = t >= kLimb && i > 0;
    r.l[i] = c ? t - kLimb : t;
  }
  return r;
}

constexpr Fx fx_sub(const Fx& a, const Fx& b) {  // a >= b
  Fx r{};
  uint64_t borrow = 0;
  for (int i = 5; i >= 0; --i) {
    const uint64_t t = b.l[i] + borrow;
    borrow = a.l[i] < t;
    r.l[i] = a.l[i] + (borrow ? kLimb : 0) - t;
  }
  return r;
}

constexpr Fx fx_mul(const Fx& a, const Fx& b) {  // the product below 10^9, the sixth place rounded off
  uint64_t c[7] = {};
  // A series term loses a limb every nine places: its leading zero limbs add nothing.
  int i0 = 0;
  while (i0 < 5 && a.l[i0] == 0) ++i0;
  for (int i = i0; i <= 5; ++i)
    for (int j = 0; j <= 6 - i && j <= 5; ++j) c[i + j] += a.l[i] * b.l[j];
  for (int k = 6; k > 0; --k) {
    c[k - 1] += c[k] / kLimb;
    c[k] %= kLimb;
  }
  Fx r{};
  for (int i = 0; i <= 5; ++i) r.l[i] = c[i];
  if (c[6] >= kLimb / 2) r = fx_add(r, Fx{{0, 0, 0, 0, 0, 1}});
  return r;
}

constexpr Fx fx_div(const Fx& a, uint32_t m) {  // 2 <= m < 2^14: one multiplication per limb
  const uint64_t inv = ~uint64_t{0} / m + 1;
  Fx r{};
  uint64_t rem = 0;
  for (int i = 0; i <= 5; ++i) {
    const uint64_t cur = rem * kLimb + a.l[i];  // below 2^44
    const uint64_t q = static_cast<uint64_t>((static_cast<unsigned __int128>(cur) * inv) >> 64);
    rem = cur - q * m;
    r.l[i] = q;
  }
  return r;
}

constexpr bool fx_zero(const Fx& a) {
  return (a.l[0] | a.l[1] | a.l[2] | a.l[3] | a.l[4] | a.l[5]) == 0;
}

// sin r (odd = true, alternate = true), cos r, sinh r, cosh r. Arguments from 0.01 to 1 in
// magnitude run in fixed point (45 places keep 43 significant digits of sin 0.01); smaller
// ones need only a few terms at full relative precision.
N series(const N& r, bool odd, bool alternate) {
  const bool minus = negative(r);
  const int ex = expo(r);
  if (ex == -1) {
    const Fx x = fx_of(minus ? neg(r) : r);
    const Fx s = fx_mul(x, x);
    Fx term = odd ? x : Fx{{1, 0, 0, 0, 0, 0}};
    Fx sum = term;
    uint32_t k = odd ? 1 : 0;
    for (int i = 0; i < kMaxTerms; ++i) {
      term = fx_div(fx_mul(term, s), (k + 1) * (k + 2));
      k += 2;
      if (fx_zero(term)) break;
      sum = (alternate && i % 2 == 0) ? fx_sub(sum, term) : fx_add(sum, term);
    }
    const N v = fx_to(sum);
    return (odd && minus) ? neg(v) : v;
  }
  const N s = mul(r, r);
  N term = odd ? r : one();
  N sum = term;
  uint32_t k = odd ? 1 : 0;
  for (int i = 0; i < kMaxTerms; ++i) {
    term = divs(mul(term, s), (k + 1) * (k + 2));
    k += 2;
    if (negligible(term, sum)) break;
    sum = (alternate && i % 2 == 0) ? sub(sum, term) : add(sum, term);
  }
  return sum;
}

// e^y - 1 for 0 <= y < 1/256 (or y below 4.6 at compile time, with more terms), in fixed
// point.
constexpr Fx expm1_series(const Fx& y) {
  Fx term = y;
  Fx sum = y;
  for (uint32_t k = 2; k <= kMaxTerms; ++k) {
    term = fx_div(fx_mul(term, y), k);
    if (fx_zero(term)) break;
    sum = fx_add(sum, term);
  }
  return sum;
}

// e^(j/16) for j = 0..73 (up to ln 100) and e^(i/256) for i = 0..15, computed by the compiler with the same
// fixed-point series.
struct ExpTable {
  Fx coarse[74];
  Fx fine[16];
};
constexpr Fx fx_sixteenths(uint64_t j) {
  return Fx{{j / 16, j % 16 * (kLimb / 16), 0, 0, 0, 0}};
}
constexpr Fx fx_256ths(uint64_t j) {
  return Fx{{j / 256, j % 256 * (kLimb / 256), 0, 0, 0, 0}};
}
constexpr ExpTable make_exp_table() {
  ExpTable t{};
  for (uint64_t j = 0; j < 74; ++j)
    t.coarse[j] = fx_add(expm1_series(fx_sixteenths(j)), Fx{{1, 0, 0, 0, 0, 0}});
  for (uint64_t i = 0; i < 16; ++i) t.fine[i] = fx_add(expm1_series(fx_256ths(i)), Fx{{1, 0, 0, 0, 0, 0}});
  return t;
}
constexpr ExpTable kExpTable = make_exp_table();

// e^r for |r| below about 3.1, in fixed point: |r| = j/256 + y with 0 <= y < 1/256, e^|r| =
// e^(j/16 [high part]) e^(j/256 [low part]) (1 + (e^y - 1)); a negative r takes the reciprocal.
N exp_small(const N& r) {
  const bool minus = negative(r);
  Fx y = fx_of(minus ? neg(r) : r);
  uint64_t j = y.l[0] * 256 + y.l[1] * 256 / kLimb;  // j/256 <= |r|
  if (j > 74 * 16 - 1) j = 74 * 16 - 1;              // not reached for |r| < 3.1; the series takes a larger y
  y = fx_sub(y, fx_256ths(j));
  const Fx base = fx_mul(kExpTable.coarse[j / 16], kExpTable.fine[j % 16]);
  const Fx sum = fx_add(base, fx_mul(expm1_series(y), base));
  const N e = fx_to(sum);
  return minus ? dvd(one(), e) : e;
}

// e^x for finite x, halved when half is set (e^(x - ln 2), so that cosh and sinh of large
// arguments do not overflow before their results do). x = n ln 100 + r exactly in a wide digit
// buffer, so the reduction loses nothing; then 100^n goes into the exponent byte.
N exp_value(const N& x, bool half) {
  Digits v;
  if (read_digits({x.b, x.n}, &v) == Kind::zero) return half ? divs(one(), 2) : one();
  // Eight digits of x are enough to choose n and to see the range; beyond 10^6 only the sign
  // matters.
  double xd = 0;
  if (v.e > 2) {
    xd = v.neg ? -1e6 : 1e6;
  } else if (v.e >= -3) {
    const int k = v.n < 4 ? v.n : 4;
    for (int i = 0; i < k; ++i) xd = xd * 100 + v.d[i];
    for (int i = k - 1; i < v.e; ++i) xd *= 100;
    for (int i = v.e; i < k - 1; ++i) xd /= 100;
    if (v.neg) xd = -xd;
  }
  if (xd > 400) return of({reinterpret_cast<const uint8_t*>("\xFF\x65"), 2});
  if (xd < -400) return zero();
  const long n = std::lround(xd / 4.605170185988091368);
  N r;
  if (n == 0 && !half) {
    r = x;
  } else {
    // Slots hold the digits at exponents 2, 1, 0, -1, ..., -(kSlots - 3).
    constexpr int kSlots = 48;
    int64_t w[kSlots] = {};
    for (int i = 0; i < v.n; ++i) {
      const int slot = 2 - (v.e - i);
      if (slot >= 0 && slot < kSlots) w[slot] += v.neg ? -v.d[i] : v.d[i];
    }
    for (int j = 0; j < 30; ++j) w[2 + j] -= n * kLn100[j];
    if (half)
      for (int j = 0; j < 30; ++j) w[3 + j] -= kLn2[j];
    for (int i = kSlots - 1; i > 0; --i) {
      int64_t c = w[i] >= 0 ? w[i] / 100 : -((99 - w[i]) / 100);
      w[i] -= c * 100;
      w[i - 1] += c;
    }
    bool rneg = w[0] < 0;
    if (rneg) {  // negate the whole buffer: digits 0..99 again
      for (int i = 0; i < kSlots; ++i) w[i] = -w[i];
      for (int i = kSlots - 1; i > 0; --i)
        if (w[i] < 0) w[i] += 100, w[i - 1] -= 1;
    }
    uint8_t d[kSlots];
    for (int i = 0; i < kSlots; ++i) d[i] = static_cast<uint8_t>(w[i]);
    pack_digits(rneg, 2, d, kSlots, r.b, &r.n);
  }
  N e = exp_small(r);
  // e is positive and finite: scale by 100^n in the exponent byte.
  const int newe = expo(e) + static_cast<int>(n);
  if (newe > kMaxExp) return of({reinterpret_cast<const uint8_t*>("\xFF\x65"), 2});
  if (newe < kMinExp) return zero();
  e.b[0] = static_cast<uint8_t>(193 + newe);
  return e;
}

N pos_inf() {
  return of({reinterpret_cast<const uint8_t*>("\xFF\x65"), 2});
}
N neg_inf() {
  N r;
  r.b[0] = 0;
  r.n = 1;
  return r;
}

// ---- Circular functions ----

// |x| = (4m + k) pi/2 + r with |r| <= pi/4: r and k (0..3).
N reduce_quarter(const Digits& v, int* quadrant) {
  // Below pi/4 there is nothing to reduce.
  if (v.e < -1 || (v.e == -1 && v.d[0] < 78)) {
    *quadrant = 0;
    N r;
    Digits a = v;
    a.neg = false;
    store_digits(a, r.b, &r.n);
    return r;
  }
  // The product |x| * 2/pi from the units down to 100^-depth: digit i of x (exponent e - i) times
  // digit j of 2/pi (exponent -1 - j) lands at exponent e - i - 1 - j, slot i + j + 1 - e.
  int depth = 26;
  for (;;) {
    int64_t acc[128] = {};
    for (int i = 0; i < v.n; ++i) {
      int j0 = v.e - i - 1;
      if (j0 < 0) j0 = 0;
      const int j1 = v.e - i - 1 + depth;
      for (int j = j0; j <= j1 && j < kTwoOverPiDigits; ++j) acc[i + j + 1 - v.e] += v.d[i] * kTwoOverPi[j];
    }
    for (int t = depth; t > 0; --t) {
      acc[t - 1] += acc[t] / 100;
      acc[t] %= 100;
    }
    int k = static_cast<int>(acc[0] % 4);
    uint8_t f[128];
    bool rneg = false;
    if (acc[1] >= 50) {  // fraction at least 1/2: take 1 - f, one quadrant on
      rneg = true;
      k = (k + 1) % 4;
      int borrow = 0;
      for (int t = depth; t >= 1; --t) {
        int d = -static_cast<int>(acc[t]) - borrow;
        borrow = d < 0;
        f[t] = static_cast<uint8_t>(d + (borrow ? 100 : 0));
      }
    } else {
      for (int t = 1; t <= depth; ++t) f[t] = static_cast<uint8_t>(acc[t]);
    }
    int lead = 1;
    while (lead <= depth && f[lead] == 0) ++lead;
    // 23 significant digits of the fraction are needed; look deeper when it starts late.
    if (depth - lead + 1 < 23 && depth < 100) {
      depth += 30;
      continue;
    }
    *quadrant = k;
    N fr;
    pack_digits(rneg, -1, f + 1, depth, fr.b, &fr.n);
    return mul(fr, of({kHalfPi, sizeof kHalfPi}));
  }
}

// Returns sin (want_sin), cos, or tan of x.
N circular(const Digits& v, int code) {
  int k;
  const N r = reduce_quarter(v, &k);
  auto s = [&] { return series(r, true, true); };
  auto c = [&] { return series(r, false, true); };
  N sn, cs;
  if (code != LNM_COS) sn = (k % 2 == 0) ? s() : c();  // sin |x| up to sign
  if (code != LNM_SIN) cs = (k % 2 == 0) ? c() : s();  // cos |x| up to sign
  // sin|x| = sin r, cos r, -sin r, -cos r; cos|x| = cos r, -sin r, -cos r, sin r for k = 0..3.
  if (code != LNM_COS && k >= 2) sn = neg(sn);
  if (code != LNM_SIN && (k == 1 || k == 2)) cs = neg(cs);
  if (code != LNM_COS && v.neg) sn = neg(sn);
  if (code == LNM_SIN) return sn;
  if (code == LNM_COS) return cs;
  return dvd(sn, cs);
}

// ---- Hyperbolic functions ----

N hyperbolic(const Digits& v, const N& x, int code) {
  const bool small = v.e < 0;  // |x| < 1: the series keep small results exact to the last digit
  N ax = x;
  if (v.neg) ax = neg(x);
  N r;
  const double mag = to_double(ax);
  if (code == LNM_TANH && mag > 47) {
    r = one();  // 1 - 2e^-94 and closer are 1 in 20 digits
  } else if (small) {
    if (code == LNM_COSH) return series(ax, false, false);
    const N sh = series(ax, true, false);
    r = code == LNM_SINH ? sh : dvd(sh, series(ax, false, false));
  } else if (mag > 46 && code != LNM_TANH) {
    r = exp_value(ax, true);  // e^-|x| is below the last digit
    if (code == LNM_COSH) return r;
  } else {
    const N e = exp_value(ax, false);
    const N inv = dvd(one(), e);
    if (code == LNM_COSH) return divs(add(e, inv), 2);
    if (code == LNM_SINH) {
      r = divs(sub(e, inv), 2);
    } else {
      const N e2 = mul(e, e);
      r = dvd(sub(e2, one()), add(e2, one()));
    }
  }
  return v.neg ? neg(r) : r;
}

// ---- Logarithm ----

// ln(1 + u) for |u| below 0.1, as 2 atanh(u / (2 + u)).
N ln1p_small(const N& u) {
  N two;
  lnmqaos(nullptr, 2, u.b, u.n, two.b, &two.n, 0);
  const N z = dvd(u, two);
  const N s = mul(z, z);
  N p = z, sum = z;
  for (uint32_t k = 3; k < 2 * kMaxTerms; k += 2) {
    p = mul(p, s);
    const N t = divs(p, k);
    if (negligible(t, sum)) break;
    sum = add(sum, t);
  }
  return add(sum, sum);
}

N ln_value(const N& x) {
  Digits v;
  switch (read_digits({x.b, x.n}, &v)) {
    case Kind::zero:
    case Kind::neg_inf:
      return neg_inf();
    case Kind::pos_inf:
      return pos_inf();
    case Kind::finite:
      break;
  }
  if (v.neg) return neg_inf();
  const N u = sub(x, one());
  // Within 0.1 of 1, u is exact and the series keeps the small result's digits.
  if (expo(u) < -1 || (expo(u) == -1 && (negative(u) ? 101 - u.b[1] : u.b[1] - 1) < 10)) return ln1p_small(u);
  // x = m 100^E with 1 <= m < 100; ln m = y0 + ln(m / e^y0), y0 a 15-digit estimate.
  N m = x;
  m.b[0] = 0xC1;
  uint64_t top = 0;  // the first 16 decimal digits of m, as exact as a conversion of m
  for (int i = 0; i < 8; ++i) top = top * 100 + (i < v.n ? v.d[i] : 0);
  const double y0d = std::log(static_cast<double>(top) * 1e-14);
  // y0 = j/256 at or just below ln m, so that e^y0 comes from the tables and u = m / e^y0 - 1
  // lies in [0, 0.004); ln(1 + u) = u - u^2/2 + u^3/3 ... in fixed point, the positive and
  // negative terms summed apart.
  const double jd = y0d * 256 - 1e-6;
  uint64_t j = jd > 0 ? static_cast<uint64_t>(jd) : 0;
  if (j > 74 * 16 - 1) j = 74 * 16 - 1;
  const N q = dvd(m, fx_to(fx_mul(kExpTable.coarse[j / 16], kExpTable.fine[j % 16])));
  const N un = sub(q, one());
  N lnm;
  if (negative(un)) {  // e^y0 rounded above m: a residue of the last digits only
    lnm = add(fx_to(fx_256ths(j)), ln1p_small(un));
  } else {
    const Fx fu = fx_of(un);
    Fx pos = fu, negs{}, pw = fu;
    for (uint32_t k = 2; k <= kMaxTerms; ++k) {
      pw = fx_mul(pw, fu);
      const Fx t = fx_div(pw, k);
      if (fx_zero(t)) break;
      if (k % 2 == 0)
        negs = fx_add(negs, t);
      else
        pos = fx_add(pos, t);
    }
    lnm = fx_to(fx_add(fx_256ths(j), fx_sub(pos, negs)));
  }
  if (v.e == 0) return lnm;
  N el;
  lnmmul(nullptr, v.e, kLn100Rounded, sizeof kLn100Rounded, el.b, &el.n);
  return add(el, lnm);
}

// ---- Square root ----

// A 128-bit integer (|v| below 2^100) as a double.
double wide_to_double(__int128 v) {
  const bool minus = v < 0;
  const auto u = static_cast<unsigned __int128>(minus ? -v : v);
  const double d = static_cast<double>(static_cast<uint64_t>(u >> 64)) * 18446744073709551616.0 +
                   static_cast<double>(static_cast<uint64_t>(u));
  return minus ? -d : d;
}

// Square root. With x = M 100^(2h), 1 <= M < 10^4, the root of M 10^38 is found as the integer
// R from a floating-point estimate plus one Newton step: res = M 10^38 - R^2 is exact in 128-bit
// arithmetic (computed modulo 2^128, where the small true value survives), and res / 2R, less
// the second-order term of the step, is developed to 24 decimal places, twelve at a time, each
// step a floating-point quotient whose remainder is taken exactly in integers. That gives the
// root to about 44 digits, rounded once to 20 base-100 digits.
N sqrt_value(const Digits& v) {
  using u128 = unsigned __int128;
  using i128 = __int128;
  switch (v.kind) {
    case Kind::zero:
      return zero();
    case Kind::neg_inf:
      return neg_inf();
    case Kind::pos_inf:
      return pos_inf();
    case Kind::finite:
      break;
  }
  if (v.neg) return neg_inf();
  const int h = v.e >= 0 ? v.e / 2 : -((1 - v.e) / 2);
  const int me = v.e - 2 * h;  // 0 or 1
  // M 10^38 modulo 2^128 from its 20 or 21 digits in three independent groups (2 or 3, 9, 9).
  const int nd = me + 20;
  uint8_t dig[24] = {};
  std::memcpy(dig, v.d, static_cast<size_t>(v.n));
  uint64_t g0 = 0, g1 = 0, g2 = 0;
  for (int i = 0; i < nd - 18; ++i) g0 = g0 * 100 + dig[i];
  for (int i = nd - 18; i < nd - 9; ++i) g1 = g1 * 100 + dig[i];
  for (int i = nd - 9; i < nd; ++i) g2 = g2 * 100 + dig[i];
  constexpr uint64_t p18 = 1000000000000000000u;
  const u128 m = (static_cast<u128>(g0) * p18 + g1) * p18 + g2;
  uint64_t hi = 0, lo = 0;  // the first 18 digits of v
  for (int i = 0; i < 9; ++i) hi = hi * 100 + dig[i];
  for (int i = 9; i < 18; ++i) lo = lo * 100 + dig[i];
  const double lead = static_cast<double>(hi) + static_cast<double>(lo) * 1e-18;
  const double r0d = std::sqrt(lead * (me ? 1e-14 : 1e-16));                        // 1 <= r0 < 100
  const u128 r = static_cast<u128>(static_cast<uint64_t>(r0d * 1e17 + 0.5)) * 100;  // ~ r0 10^19
  // Small: R is within a few 10^5 units, so res is below 10^27 and the step below 10^6.
  const i128 res = static_cast<i128>(m - r * r);
  const i128 two_r = static_cast<i128>(2 * r);
  const double inv = 1.0 / wide_to_double(two_r);
  // Nearest integer (ties away from zero) of a double well inside the 64-bit range.
  auto nearest = [](double x) { return static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5); };
  // res = q 2R + rem with 0 <= rem < 2R; the estimate is off by at most one.
  int64_t q = nearest(wide_to_double(res) * inv);
  i128 rem = res - static_cast<i128>(q) * two_r;
  while (rem < 0) rem += two_r, --q;
  while (rem >= two_r) rem -= two_r, ++q;
  // rem / 2R in units of 10^-24: f1 10^12 + f2, f1 from a floating quotient, f2 from the exact
  // remainder rem 10^12 - f1 2R (of either sign, small).
  constexpr int64_t p12 = 1000000000000;
  const double frac = wide_to_double(rem) * inv;
  int64_t f1 = static_cast<int64_t>(frac * 1e12);
  const i128 rem1 = rem * p12 - static_cast<i128>(f1) * two_r;
  int64_t f2 = nearest(wide_to_double(rem1) * inv * 1e12);
  // Less the second-order term d^2 / 2R of the step, d = q + rem / 2R.
  const double d = static_cast<double>(q) + frac;
  f2 -= nearest(d * d * inv * 1e24);
  f1 += f2 >= 0 ? f2 / p12 : -((p12 - 1 - f2) / p12);
  f2 -= (f2 >= 0 ? f2 / p12 : -((p12 - 1 - f2) / p12)) * p12;  // 0 <= f2 < 10^12
  u128 ip = static_cast<u128>(static_cast<i128>(r) + q);
  while (f1 < 0) f1 += p12, --ip;
  while (f1 >= p12) f1 -= p12, ++ip;
  // Root of M = ip 10^-19 + (f1 10^12 + f2) 10^-43 = G 100^-10 + c1 100^-16 + c2 100^-22, with
  // G = 10 ip + the first digit of f1 and c1, c2 the next 23 digits and a zero in two groups of
  // twelve; G (below 10^22) splits into gh 10^18 + gl.
  constexpr int64_t p11 = 100000000000;
  const u128 big = ip * 10 + static_cast<u128>(f1 / p11);
  const uint64_t c1 = static_cast<uint64_t>(f1 % p11 * 10 + f2 / p11);
  const uint64_t c2 = static_cast<uint64_t>(f2 % p11 * 10);
  auto gh = static_cast<uint64_t>(wide_to_double(static_cast<i128>(big)) / 1e18);
  auto gl = static_cast<i128>(big) - static_cast<i128>(gh) * p18;
  while (gl < 0) gl += p18, --gh;
  while (gl >= static_cast<i128>(p18)) gl -= p18, ++gh;
  uint8_t pairs[23];
  auto put_pairs = [&pairs](uint64_t w, int at, int count) {  // count pairs of w ending at at + count
    for (int i = at + count - 1; i >= at; --i) {
      pairs[i] = static_cast<uint8_t>(w % 100);
      w /= 100;
    }
  };
  put_pairs(gh, 0, 2);
  put_pairs(static_cast<uint64_t>(gl), 2, 9);
  put_pairs(c1, 11, 6);
  put_pairs(c2, 17, 6);
  N root;
  pack_digits(false, h, pairs, 23, root.b, &root.n);
  return root;
}

void put(const N& r, lnm_number* dst, int32_t* dstlen) {
  store(r.b, r.n, dst, dstlen);
}

N arg(const lnm_number* p, int32_t len, Digits* v) {
  uint8_t scratch[LNM_MAXLEN];
  const Bytes b = operand(p, len, scratch);
  N r;
  read_digits(b, v);
  store_digits(*v, r.b, &r.n);
  return r;
}

}  // namespace
}  // namespace zunt::num

using namespace zunt::num;

extern "C" {

ZUNT_API void lnmqtra(const lnm_number* x, int32_t xlen, lnm_number* dst, int32_t* dstlen, int32_t code) {
  Digits v;
  const N a = arg(x, xlen, &v);
  if (code < LNM_COS || code > LNM_EXP) return put(zero(), dst, dstlen);
  if (v.kind == Kind::zero)
    return put(code == LNM_COS || code == LNM_COSH || code == LNM_EXP ? one() : zero(), dst, dstlen);
  if (v.kind != Kind::finite) {
    const bool minus = v.kind == Kind::neg_inf;
    switch (code) {
      case LNM_COSH:
        return put(pos_inf(), dst, dstlen);
      case LNM_SINH:
        return put(minus ? neg_inf() : pos_inf(), dst, dstlen);
      case LNM_TANH:
        return put(minus ? neg(one()) : one(), dst, dstlen);
      case LNM_EXP:
        return put(minus ? zero() : pos_inf(), dst, dstlen);
      default:
        return put(neg_inf(), dst, dstlen);  // no circular function of an infinity
    }
  }
  if (code <= LNM_TAN) return put(circular(v, code), dst, dstlen);
  if (code <= LNM_TANH) return put(hyperbolic(v, a, code), dst, dstlen);
  put(exp_value(a, false), dst, dstlen);
}

ZUNT_API void lnmln(const lnm_number* x, int32_t xlen, lnm_number* dst, int32_t* dstlen) {
  Digits v;
  put(ln_value(arg(x, xlen, &v)), dst, dstlen);
}

ZUNT_API void lnmlog(const lnm_number* b, int32_t blen, const lnm_number* x, int32_t xlen, lnm_number* dst,
                     int32_t* dstlen) {
  Digits vb, vx;
  const N base = arg(b, blen, &vb);
  const N a = arg(x, xlen, &vx);
  const double bd = to_double(base);
  if (vb.kind == Kind::zero || vb.neg) return put(neg_inf(), dst, dstlen);
  const N lx = ln_value(a);
  if (bd == 10.0) return put(dvd(lx, of({lnml10 + 1, lnml10[0]})), dst, dstlen);
  put(dvd(lx, ln_value(base)), dst, dstlen);
}

ZUNT_API void lnmpow(const lnm_number* x, int32_t xlen, lnm_number* dst, int32_t* dstlen, int32_t n) {
  Digits v;
  N base = arg(x, xlen, &v);
  uint32_t m = static_cast<uint32_t>(n);
  if (n < 0) {
    base = dvd(one(), base);
    m = 0u - m;  // the magnitude, INT32_MIN included
  }
  N r = one();
  while (m) {
    if (m & 1) r = mul(r, base);
    m >>= 1;
    if (m) base = mul(base, base);
  }
  put(r, dst, dstlen);
}

ZUNT_API void lnmbex(const lnm_number* x, int32_t xlen, const lnm_number* y, int32_t ylen, lnm_number* dst,
                     int32_t* dstlen) {
  Digits vx, vy;
  const N a = arg(x, xlen, &vx);
  const N e = arg(y, ylen, &vy);
  const N t = mul(e, ln_value(a));
  Digits vt;
  switch (read_digits({t.b, t.n}, &vt)) {
    case Kind::neg_inf:
      return put(zero(), dst, dstlen);
    case Kind::pos_inf:
      return put(pos_inf(), dst, dstlen);
    default:
      break;
  }
  put(exp_value(t, false), dst, dstlen);
}

ZUNT_API void lnmsqr(const lnm_number* x, int32_t xlen, lnm_number* dst, int32_t* dstlen) {
  Digits v;
  read_arg(x, xlen, &v);
  put(sqrt_value(v), dst, dstlen);
}

}  // extern "C"
