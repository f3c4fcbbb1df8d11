// Rounding, truncation, floor and ceiling, significant digits, scaling and the modulus: the
// cases that pin the rules down, then random canonical values of every length and exponent
// against exact rational arithmetic (GMP).
#include <climits>

#include "num_exact.h"

using namespace numtest;

namespace {

Num rou(const Num& a, int32_t p) {
  uint8_t out[22];
  int32_t n = 0;
  lnmrou(a.p(), a.n(), out, &n, p);
  return from_bare(out, n);
}
Num tru(const Num& a, int32_t p) {
  uint8_t out[22];
  int32_t n = 0;
  lnmtru(a.p(), a.n(), out, &n, p);
  return from_bare(out, n);
}
Num flo(const Num& a, int32_t ceiling) {
  uint8_t out[22];
  int32_t n = 0;
  lnmflo(a.p(), a.n(), out, &n, ceiling);
  return from_bare(out, n);
}
Num fpr(const Num& a, int32_t d) {
  uint8_t out[22];
  int32_t n = 0;
  lnmfpr(a.p(), a.n(), out, &n, d);
  return from_bare(out, n);
}
Num mod(const Num& a, const Num& b) {
  uint8_t out[22];
  int32_t n = 0;
  lnmmod(a.p(), a.n(), b.p(), b.n(), out, &n);
  return from_bare(out, n);
}

const Num kPosInf = bytes({0xFF, 0x65});
const Num kNegInf = bytes({0x00});
const Num kZero = bytes({0x80});

TEST(Round, Cases) {
  struct C {
    char op;
    const char* a;
    int32_t p;
    const char* want;
  } cases[] = {
      {'r', "2.5", 0, "3"},
      {'r', "-2.5", 0, "-3"},
      {'r', "1234.5678", -2, "1200"},
      {'r', "0.004", 2, "0"},
      {'r', "99.995", 2, "100"},
      {'r', "9.96", 1, "10"},
      {'r', "0.5", 0, "1"},
      {'r', "0.05", 0, "0"},
      {'r', "50", -2, "100"},
      {'r', "49", -2, "0"},
      {'r', "-0.0451", 3, "-0.045"},
      {'r', "123.456", 10, "123.456"},
      {'r', "7", INT32_MIN, "0"},
      {'r', "7", INT32_MAX, "7"},
      {'t', "-7.9", 0, "-7"},
      {'t', "0.0999", 1, "0"},
      {'t', "987.65", -1, "980"},
      {'t', "7", INT32_MIN, "0"},
      {'f', "-7.2", 0, "-8"},
      {'c', "7.2", 0, "8"},
      {'f', "-7", 0, "-7"},
      {'c', "0", 0, "0"},
      {'c', "0.3", 0, "1"},
      {'f', "-0.3", 0, "-1"},
      {'f', "0.3", 0, "0"},
      {'c', "-0.3", 0, "0"},
      {'c', "99.01", 0, "100"},
      {'p', "123456", 2, "120000"},
      {'p', "0.00123456", 3, "0.00123"},
      {'p', "987", 0, "1000"},
      {'p', "1.5", INT32_MAX, "1.5"},
      {'p', "1.5", INT32_MIN, "0"},
  };
  for (const C& c : cases) {
    const Num a = dec(c.a);
    Num got;
    switch (c.op) {
      case 'r':
        got = rou(a, c.p);
        break;
      case 't':
        got = tru(a, c.p);
        break;
      case 'f':
        got = flo(a, 0);
        break;
      case 'c':
        got = flo(a, 1);
        break;
      default:
        got = fpr(a, c.p);
    }
    EXPECT_EQ(got, dec(c.want)) << c.op << " " << c.a << " " << c.p;
  }
  // A carry out of the largest exponent gives the infinity of the sign.
  EXPECT_EQ(rou(digits({99, 50}, 62), -124), kPosInf);
  EXPECT_EQ(rou(digits({99, 50}, 62, true), -124), kNegInf);
  EXPECT_EQ(flo(digits({99, 99, 1}, 1), 1), dec("10000"));
  // Infinities and zero pass through; a value rounded in the same buffer.
  for (const Num& v : {kPosInf, kNegInf, kZero}) {
    EXPECT_EQ(rou(v, 3), v);
    EXPECT_EQ(tru(v, -3), v);
    EXPECT_EQ(flo(v, 1), v);
    EXPECT_EQ(fpr(v, 2), v);
  }
  uint8_t buf[22] = {4, 0xC2, 0x0D, 0x23, 0x39};  // 1234.56, length-prefixed
  lnmrou(buf, 0, buf, nullptr, 1);
  EXPECT_EQ(from_prefixed(buf), dec("1234.6"));
  // Non-canonical input reads as its value: 7.00 has no fraction, so its ceiling is 7.
  EXPECT_EQ(flo(bytes({0xC1, 0x08, 0x01}), 1), dec("7"));
  // A machine integer.
  uint8_t out[22];
  int32_t n = 0;
  lnmrou(nullptr, -1250, out, &n, -2);
  EXPECT_EQ(from_bare(out, n), dec("-1300"));
}

TEST(Round, Scale) {
  struct C {
    Num a;
    int32_t limit, scale;
    Num want;
    int32_t flag;
  } cases[] = {
      {dec("123.456"), 3, 1, dec("123.5"), 0},
      {dec("123.456"), 2, 1, dec("123.5"), 1},
      {dec("99.96"), 2, 1, dec("100"), 1},
      {dec("0"), 0, 0, dec("0"), 0},
      {dec("-5.5"), 1, 0, dec("-6"), 0},
      {kPosInf, 10, 2, kPosInf, 1},
      {kNegInf, 10, 2, kNegInf, 1},  // negative infinity overflows like positive infinity
      {dec("0.001"), 0, 2, dec("0"), 0},
  };
  for (const C& c : cases) {
    uint8_t out[22];
    int32_t n = 0, flag = -1;
    lnmsca(c.a.p(), c.a.n(), out, &n, c.limit, c.scale, &flag);
    EXPECT_EQ(from_bare(out, n), c.want) << c.a;
    EXPECT_EQ(flag, c.flag) << c.a;
  }
  uint8_t out[22];
  lnmsca(nullptr, 5, out, nullptr, 0, 0, nullptr);  // the flag pointer may be null
  EXPECT_EQ(from_prefixed(out), dec("5"));
}

TEST(Round, ModulusCases) {
  EXPECT_EQ(mod(dec("7"), dec("3")), dec("1"));
  EXPECT_EQ(mod(dec("-7"), dec("3")), dec("-1"));
  EXPECT_EQ(mod(dec("7"), dec("-3")), dec("1"));
  EXPECT_EQ(mod(dec("7"), kZero), dec("7"));
  EXPECT_EQ(mod(dec("7"), kPosInf), dec("7"));
  EXPECT_EQ(mod(kPosInf, dec("3")), kPosInf);
  EXPECT_EQ(mod(dec("5.5"), dec("0.25")), kZero);
  // A quotient just below an integer: the rounded quotient would reach it and leave -1e-31.
  EXPECT_EQ(
      mod(dec("99675677.51055852445382522982331150556891"), dec("692192.2049344341975960085404396632331181")),
      dec("692192.2049344341975960085404396632330217"));
}

// Exact reference: v rounded at 10^-p.
enum class Mode { half_away, down, floor, ceiling };
void reference(mpq_t out, const mpq_t v, long p, Mode m) {
  mpz_t scale, num, q, r;
  mpz_inits(scale, num, q, r, nullptr);
  Q x;
  mpz_ui_pow_ui(scale, 10, static_cast<unsigned long>(p < 0 ? -p : p));
  mpq_set(x.v, v);
  if (p >= 0)
    mpz_mul(mpq_numref(x.v), mpq_numref(x.v), scale);
  else
    mpz_mul(mpq_denref(x.v), mpq_denref(x.v), scale);
  mpq_canonicalize(x.v);
  switch (m) {
    case Mode::down:
      mpz_tdiv_q(q, mpq_numref(x.v), mpq_denref(x.v));
      break;
    case Mode::floor:
      mpz_fdiv_q(q, mpq_numref(x.v), mpq_denref(x.v));
      break;
    case Mode::ceiling:
      mpz_cdiv_q(q, mpq_numref(x.v), mpq_denref(x.v));
      break;
    case Mode::half_away: {
      // trunc(|x| + 1/2) with the sign of x
      Q h;
      mpq_abs(h.v, x.v);
      Q half;
      mpq_set_ui(half.v, 1, 2);
      mpq_add(h.v, h.v, half.v);
      mpz_tdiv_q(q, mpq_numref(h.v), mpq_denref(h.v));
      if (mpq_sgn(x.v) < 0) mpz_neg(q, q);
    }
  }
  mpq_set_z(out, q);
  if (p >= 0)
    mpz_mul(mpq_denref(out), mpq_denref(out), scale);
  else
    mpz_mul(mpq_numref(out), mpq_numref(out), scale);
  mpq_canonicalize(out);
  mpz_clears(scale, num, q, r, nullptr);
}

// Decimal digits of the integer part and of the fraction of a finite non-zero value.
void decimal_digits(const Num& v, long* idig, long* fdig) {
  Parts p = parts(v);
  *idig = 2 * (p.e + 1) - (p.d.front() < 10);
  *fdig = 2 * (static_cast<long>(p.d.size()) - p.e - 1) - (p.d.back() % 10 == 0);
}

bool equals(const Num& got, const mpq_t want) {
  if (is_inf(got)) return false;
  Q g;
  value(g.v, got);
  return mpq_equal(g.v, want) != 0;
}

TEST(Round, AgainstExact) {
  Rng r{2024};
  Q v, want;
  Q limit;
  pow100(limit.v, 63);
  for (int i = 0; i < 40000; ++i) {
    const Num a = random_num(r);
    value(v.v, a);
    long idig, fdig;
    decimal_digits(a, &idig, &fdig);
    // Places around the value's own digits, and far outside them.
    long p = r.below(8) == 0 ? (r.below(2) ? 200 - r.below(400) : (r.below(2) ? INT32_MAX : INT32_MIN))
                             : fdig - r.below(static_cast<int>(idig + fdig) + 3);
    const long pc = std::max(-300L, std::min(300L, p));
    struct {
      Num got;
      Mode m;
    } runs[] = {{rou(a, static_cast<int32_t>(p)), Mode::half_away},
                {tru(a, static_cast<int32_t>(p)), Mode::down},
                {flo(a, 0), Mode::floor},
                {flo(a, 1), Mode::ceiling}};
    for (auto& run : runs) {
      const long pp = (run.m == Mode::floor || run.m == Mode::ceiling) ? 0 : pc;
      reference(want.v, v.v, pp, run.m);
      ASSERT_TRUE(canonical(run.got)) << a << " " << p;
      Q mag;
      mpq_abs(mag.v, want.v);
      if (mpq_cmp(mag.v, limit.v) >= 0) {
        EXPECT_TRUE(is_inf(run.got)) << a << " " << p;
        continue;
      }
      EXPECT_TRUE(equals(run.got, want.v))
          << a << " places " << pp << " mode " << static_cast<int>(run.m) << " -> " << run.got;
    }
    // Significant digits: rounding to d - I places.
    const int d = r.below(45) - 2;
    const Num g = fpr(a, d);
    if (idig + fdig <= d) {
      EXPECT_EQ(g, a);
    } else {
      reference(want.v, v.v, d - idig, Mode::half_away);
      Q mag;
      mpq_abs(mag.v, want.v);
      if (mpq_cmp(mag.v, limit.v) < 0) {
        EXPECT_TRUE(equals(g, want.v)) << a << " digits " << d << " -> " << g;
      }
    }
    // Scaling: rounds only past the scale, flags more integer digits than the limit.
    const int32_t scale = r.below(60) - 20, lim = r.below(60) - 10;
    uint8_t out[22];
    int32_t n = 0, flag = -1;
    lnmsca(a.p(), a.n(), out, &n, lim, scale, &flag);
    const Num s = from_bare(out, n);
    if (fdig > scale) {
      EXPECT_EQ(s, rou(a, scale));
    } else {
      EXPECT_EQ(s, a);
    }
    if (is_inf(s)) {
      EXPECT_EQ(flag, 1);
    } else if (!is_zero(s)) {
      long si, sf;
      decimal_digits(s, &si, &sf);
      EXPECT_EQ(flag, si > lim ? 1 : 0) << a << " " << lim << " " << scale;
    } else {
      EXPECT_EQ(flag, 0);
    }
  }
}

TEST(Round, ModulusAgainstExact) {
  Rng r{99};
  Q va, vb, q, want, got, diff, unit;
  mpz_t t;
  mpz_init(t);
  for (int i = 0; i < 40000; ++i) {
    const Num a = random_num(r);
    Parts pa = parts(a);
    // Divisors from just below the dividend down to quotients of 40 digits; beyond that the
    // rounded quotient is used and the result is not reduced.
    const int eb = std::max(-65, pa.e - r.below(20));
    const Num b = random_num(r, eb);
    const Num m = mod(a, b);
    ASSERT_TRUE(canonical(m)) << a << " mod " << b;
    value(va.v, a);
    value(vb.v, b);
    mpq_div(q.v, va.v, vb.v);
    mpz_tdiv_q(t, mpq_numref(q.v), mpq_denref(q.v));
    mpq_set_z(want.v, t);
    mpq_mul(want.v, want.v, vb.v);
    mpq_sub(want.v, va.v, want.v);
    if (mpq_sgn(want.v) == 0) {
      EXPECT_TRUE(is_zero(m)) << a << " mod " << b << " = " << m;
      continue;
    }
    ASSERT_FALSE(is_inf(m));
    Q tiny;
    pow100(tiny.v, -65);
    mpq_abs(diff.v, want.v);
    if (is_zero(m) && mpq_cmp(diff.v, tiny.v) < 0) continue;  // below the range
    ASSERT_FALSE(is_zero(m)) << a << " mod " << b;
    EXPECT_EQ(parts(m).neg, pa.neg) << a << " mod " << b << " = " << m;
    // Within half a unit of the result's 20th digit.
    value(got.v, m);
    mpq_sub(diff.v, got.v, want.v);
    mpq_abs(diff.v, diff.v);
    pow100(unit.v, parts(m).e - 19);
    mpq_div_2exp(unit.v, unit.v, 1);
    EXPECT_LE(mpq_cmp(diff.v, unit.v), 0) << a << " mod " << b << " = " << m;
  }
  mpz_clear(t);
}

}  // namespace
