// Mathematical functions against MPFR at 200 bits on random canonical arguments of every length,
// domain by domain: the worst relative error of each is printed (the accuracy table of the
// numbers guide) and held to a bound per function.
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "num_exact.h"

using namespace numtest;

namespace {

// Holds an MPFR value at 200 bits and frees it on scope exit; copying is deleted so that no two
// objects ever clear the same mpfr_t.
struct M {
  mpfr_t v;
  M() { mpfr_init2(v, 200); }
  ~M() { mpfr_clear(v); }
  M(const M&) = delete;
  M& operator=(const M&) = delete;
};

// Goes through text(x), which is exact decimal, so the precision already set on out decides how
// closely x is held.
void set(mpfr_t out, const Num& x) {
  mpfr_set_str(out, text(x).c_str(), 10, MPFR_RNDN);
}

// Reads the result as bare bytes of the length that f writes to n; 22 bytes leave room for any
// encoding that canonical() accepts.
Num call1(void (*f)(const lnm_number*, int32_t, lnm_number*, int32_t*), const Num& x) {
  uint8_t out[22];
  int32_t n = 0;
  f(x.p(), x.n(), out, &n);
  return from_bare(out, n);
}
// The code picks the function; the tables below pair 0 to 6 with cos, sin, tan, cosh, sinh, tanh
// and exp.
Num qtra(const Num& x, int code) {
  uint8_t out[22];
  int32_t n = 0;
  lnmqtra(x.p(), x.n(), out, &n, code);
  return from_bare(out, n);
}

// A random argument: digits of random length, exponent in [elo, ehi], sign as asked.
Num arg(Rng& r, int elo, int ehi, int sign) {
  // One call in three gives the full 20 digits; otherwise the length is uniform in 1 to 20.
  int n = r.below(3) == 0 ? 20 : 1 + r.below(20);
  std::vector<int> d(static_cast<size_t>(n));
  for (auto& x : d) x = r.below(100);
  // The first and last digits are never zero, so digits() yields a canonical value.
  d.front() = 1 + r.below(99);
  d.back() = 1 + r.below(99);
  // A negative sign gives negative values, a positive sign positive ones, and zero picks the sign
  // at random.
  bool neg = sign < 0 || (sign == 0 && r.below(2));
  return digits(d, elo + r.below(ehi - elo + 1), neg);
}

// One line of the printed accuracy table.
struct Row {
  const char* fn;
  const char* domain;
  double worst;
  double bound;
};
// Function-local static that measure() appends to in test order and ZzAccuracyTable prints.
std::vector<Row>& table() {
  static std::vector<Row> t;
  return t;
}

// Runs rounds of gen/ours/ref and records the worst relative error; results whose exact value
// lies beyond the range must be the matching infinity or zero.
void measure(const char* fn, const char* domain, double bound, int rounds, uint64_t seed,
             const std::function<Num(Rng&)>& gen, const std::function<Num(const Num&)>& ours,
             const std::function<void(mpfr_t, const Num&)>& ref) {
  Rng r{seed};
  M want, got, diff;
  double worst = 0;
  for (int i = 0; i < rounds; ++i) {
    const Num x = gen(r);
    const Num y = ours(x);
    ASSERT_TRUE(canonical(y)) << fn << " " << text(x) << " -> " << y;
    ref(want.v, x);
    const double w = mpfr_get_d(want.v, MPFR_RNDN);
    // An infinity passes only when the reference exceeds 9e125; this margin under the 1e126 limit
    // tolerates results that round across the edge. The first byte 0xFF marks positive infinity.
    if (is_inf(y)) {
      EXPECT_GT(std::fabs(w), 9e125) << fn << " " << text(x);
      EXPECT_EQ(y.b[0] == 0xFF, w > 0) << fn << " " << text(x);
      continue;
    }
    // A reference past 1e126 that came back finite is a failure and is not measured.
    if (std::fabs(w) > 1e126) {
      ADD_FAILURE() << fn << " " << text(x) << " finite " << y << " for " << w;
      continue;
    }
    // Below 1e-130 the result must be zero, except in the band from 9e-131 to 1e-130, where any
    // result passes. Either way, no error is measured.
    if (std::fabs(w) < 1e-130) {
      EXPECT_TRUE(is_zero(y) || std::fabs(w) > 9e-131) << fn << " " << text(x);
      continue;
    }
    set(got.v, y);
    // The relative error is taken at 200 bits before narrowing to double. For example, a result 1
    // unit off in the 40th digit of a value near 1 gives e of about 1e-39.
    mpfr_sub(diff.v, got.v, want.v, MPFR_RNDN);
    mpfr_div(diff.v, diff.v, want.v, MPFR_RNDN);
    const double e = std::fabs(mpfr_get_d(diff.v, MPFR_RNDN));
    if (e > worst) worst = e;
    if (e > bound) ADD_FAILURE() << fn << "(" << text(x) << ") = " << text(y) << " relative error " << e;
  }
  // The worst error is recorded even when some rounds failed, so the table shows how far over the
  // bound a function went.
  table().push_back({fn, domain, worst, bound});
}

using MpfrFn = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
// Wraps a one-argument MPFR function as a reference that widens the argument before calling it.
std::function<void(mpfr_t, const Num&)> ref1(MpfrFn f) {
  return [f](mpfr_t out, const Num& x) {
    M a;
    // Wide enough that the argument's absolute error stays below 1e-60 even at 1e126 (where
    // the circular functions depend on its last digits) and 1 + u keeps u to 1e-40.
    mpfr_set_prec(a.v, 600 + 8 * std::max(0, parts(x).e));
    set(a.v, x);
    // The result is rounded to out's 200 bits.
    f(out, a.v, MPFR_RNDN);
  };
}

constexpr double kCircular = 5e-38;  // a few units of the 40th digit
// Bound for the hyperbolic functions and exp.
constexpr double kTight = 1e-37;

// The domain exponents count base-100 digits: exponent e covers [100^e, 100^(e+1)), so -30 to -11
// spans 1e-60 to just under 1e-20.
TEST(Math, Circular) {
  struct D {
    const char* name;
    int elo, ehi;
    double bound;
  } domains[] = {{"|x| < 1e-20", -30, -11, kCircular},
                 {"1e-20 <= |x| < 1", -10, -1, kCircular},
                 {"1 <= |x| < 1e4", 0, 1, kCircular},
                 {"1e4 <= |x| < 1e40", 2, 19, kCircular},
                 {"1e40 <= |x| < 1e126", 20, 62, kCircular}};
  struct F {
    const char* fn;
    int code;
    MpfrFn ref;
  } fns[] = {{"sin", 1, mpfr_sin}, {"cos", 0, mpfr_cos}, {"tan", 2, mpfr_tan}};
  // Each pair of function and domain takes the next seed, so reordering either table changes every
  // later sample.
  uint64_t seed = 11;
  for (const F& f : fns)
    for (const D& d : domains) {
      if (f.code == 0 && d.elo < -10) continue;  // cos of tiny values is 1
      measure(
          f.fn, d.name, d.bound, 600, seed++, [&](Rng& r) { return arg(r, d.elo, d.ehi, 0); },
          [&](const Num& x) { return qtra(x, f.code); }, ref1(f.ref));
    }
}

// The bound is kTight in every domain.
TEST(Math, Hyperbolic) {
  struct D {
    const char* name;
    int elo, ehi;
  } domains[] = {{"|x| < 1", -30, -1}, {"1 <= |x| < 100", 0, 0}, {"100 <= |x| < 300", 1, 1}};
  struct F {
    const char* fn;
    int code;
    MpfrFn ref;
  } fns[] = {{"sinh", 4, mpfr_sinh}, {"cosh", 3, mpfr_cosh}, {"tanh", 5, mpfr_tanh}, {"exp", 6, mpfr_exp}};
  uint64_t seed = 101;
  for (const F& f : fns)
    for (const D& d : domains)
      measure(
          f.fn, d.name, kTight, 600, seed++,
          [&](Rng& r) {
            Num x = arg(r, d.elo, d.ehi, 0);
            // Exponent 1 alone covers 100 to 9999. Only the leading digit is rewritten, which
            // keeps the value canonical.
            if (d.elo == 1) {  // 100 to 299: keep exp below the overflow
              // Negative values store each digit d as 101 - d and positive ones as d + 1, so both
              // branches set a leading digit of 1 or 2.
              const bool neg = (x.b[0] & 0x80) == 0;
              x.b[1] = static_cast<uint8_t>(neg ? 101 - 1 - r.below(2) : 2 + r.below(2));
            }
            return x;
          },
          [&](const Num& x) { return qtra(x, f.code); }, ref1(f.ref));
}

TEST(Math, Logarithms) {
  uint64_t seed = 201;
  measure(
      "ln", "any positive", 3e-37, 1500, seed++, [](Rng& r) { return arg(r, -65, 62, 1); },
      [](const Num& x) { return call1(lnmln, x); }, ref1(mpfr_log));
  // Near 1: 1 + h and 1 - h for h from 1e-38 to 0.1.
  measure(
      "ln", "|x - 1| < 0.1", 3e-37, 1500, seed++,
      [](Rng& r) {
        // Exponents -19 to -1 give |h| from 1e-38 up to just under 1.
        Num h = arg(r, -19, -1, r.below(2) ? 1 : -1);
        uint8_t out[22];
        int32_t n = 0;
        // A null first pointer makes the length argument a machine integer, here 1. Mode 0 adds,
        // so the result is 1 + h.
        lnmqaos(nullptr, 1, h.p(), h.n(), out, &n, 0);
        return from_bare(out, n);
      },
      [](const Num& x) { return call1(lnmln, x); }, ref1(mpfr_log));
  measure(
      "log", "base and x positive", 3e-37, 800, seed++, [](Rng& r) { return arg(r, -30, 30, 1); },
      [](const Num& x) {
        // base: x's digits reversed into another value keeps the test self-contained
        uint8_t out[22];
        int32_t n = 0;
        // The base is the machine integer 7, matching the reference, which divides ln x by ln 7.
        lnmlog(nullptr, 7, x.p(), x.n(), out, &n);
        return from_bare(out, n);
      },
      [](mpfr_t out, const Num& x) {
        M a, b;
        set(a.v, x);
        mpfr_log(a.v, a.v, MPFR_RNDN);
        mpfr_set_ui(b.v, 7, MPFR_RNDN);
        mpfr_log(b.v, b.v, MPFR_RNDN);
        mpfr_div(out, a.v, b.v, MPFR_RNDN);
      });
}

// The bound is tighter than for the other functions.
TEST(Math, SquareRoot) {
  measure(
      "sqrt", "any positive", 1e-38, 3000, 301, [](Rng& r) { return arg(r, -65, 62, 1); },
      [](const Num& x) { return call1(lnmsqr, x); }, ref1(mpfr_sqrt));
}

TEST(Math, Powers) {
  uint64_t seed = 401;
  measure(
      "pow", "|x| < 100, |n| <= 60", 1e-36, 1500, seed++, [](Rng& r) { return arg(r, -3, 0, 0); },
      [](const Num& x) {
        uint8_t out[22];
        int32_t n = 0;
        // The byte length runs from 2 to 21, so the exponent runs from -24 to 33. For example, a
        // one-digit positive value (2 bytes) is raised to the -24th power.
        const int e = static_cast<int>(x.b.size()) * 3 - 30;  // a deterministic exponent per value
        lnmpow(x.p(), x.n(), out, &n, e);
        return from_bare(out, n);
      },
      [](mpfr_t out, const Num& x) {
        M a;
        set(a.v, x);
        // Uses the same formula as the function under test, so both sides see the same exponent.
        mpfr_pow_si(out, a.v, static_cast<long>(x.b.size()) * 3 - 30, MPFR_RNDN);
      });
  measure(
      "bex", "0 < x < 100, y = 1.5 - 9.5", 3e-36, 1500, seed++, [](Rng& r) { return arg(r, -3, 0, 1); },
      [](const Num& x) {
        uint8_t out[22];
        int32_t n = 0;
        // An odd byte length gives 9.5 and an even one gives -1.5; the reference repeats this
        // choice.
        const Num y = dec(x.b.size() % 2 ? "9.5" : "-1.5");
        lnmbex(x.p(), x.n(), y.p(), y.n(), out, &n);
        return from_bare(out, n);
      },
      [](mpfr_t out, const Num& x) {
        M a, y;
        set(a.v, x);
        mpfr_set_d(y.v, x.b.size() % 2 ? 9.5 : -1.5, MPFR_RNDN);
        mpfr_pow(out, a.v, y.v, MPFR_RNDN);
      });
}

// The defined values, the faults of the literal steps (signs below -pi, small arguments
// cancelling to zero, early overflow of sinh and tanh, ln of infinity, INT32_MIN powers) and
// infinities into every function.
TEST(Math, Cases) {
  // Positive infinity is the two bytes FF 65, negative infinity the single byte 00, and zero the
  // single byte 80, as canonical() accepts.
  const Num pinf = bytes({0xFF, 0x65}), ninf = bytes({0x00}), zero = bytes({0x80}), one = dec("1");
  EXPECT_EQ(qtra(zero, LNM_COS), one);
  EXPECT_EQ(qtra(zero, LNM_SIN), zero);
  EXPECT_EQ(qtra(zero, LNM_EXP), one);
  // The first byte of a prefixed buffer is its length.
  const Num pi = from_prefixed(lnmpi);
  M want, got;
  // Compares the absolute difference, not the relative one, with tol.
  auto near = [&](const Num& y, const char* ref, double tol) {
    mpfr_set_str(want.v, ref, 10, MPFR_RNDN);
    set(got.v, y);
    mpfr_sub(got.v, got.v, want.v, MPFR_RNDN);
    return std::fabs(mpfr_get_d(got.v, MPFR_RNDN)) <= tol;
  };
  // sin(pi - δ) is about δ, so the sine of the stored pi is the gap δ = pi - lnmpi.
  EXPECT_TRUE(near(qtra(pi, LNM_SIN), "7.1693993751058209749445923078164062862089986280348e-39",
                   1e-77));  // pi - lnmpi
  EXPECT_TRUE(near(qtra(dec("-4"), LNM_SIN), "0.756802495307928251372639094511829094135912887336", 1e-38));
  EXPECT_TRUE(near(qtra(dec("-4"), LNM_TAN), "-1.157821282349577583137342418267323923119762767367", 1e-38));
  EXPECT_TRUE(near(qtra(one, LNM_EXP), "2.718281828459045235360287471352662497757247093700", 3e-38));
  EXPECT_EQ(qtra(dec("-2000000"), LNM_EXP), zero);
  EXPECT_EQ(qtra(dec("2000000"), LNM_EXP), pinf);
  // x^3/6 is near 1e-76 here, far below the 20th digit, so the argument comes back unchanged.
  EXPECT_EQ(qtra(dec("1e-25"), LNM_SIN), dec("1e-25"));
  EXPECT_EQ(qtra(dec("1e-25"), LNM_SINH), dec("1e-25"));
  EXPECT_EQ(qtra(dec("1e-25"), LNM_TANH), dec("1e-25"));
  // The next term, 5e-41, lies beyond 20 base-100 digits.
  EXPECT_EQ(qtra(dec("1e-20"), LNM_EXP), dec("1.00000000000000000001"));
  // An absolute tolerance of 1e50 on a value of 3.6e86 is about 3e-37 relative.
  EXPECT_TRUE(near(qtra(dec("200"), LNM_SINH), "3.61298688406287462908873852109465284867843721426e86", 1e50));
  EXPECT_EQ(qtra(dec("200"), LNM_TANH), one);
  EXPECT_EQ(qtra(dec("-200"), LNM_TANH), dec("-1"));
  // cosh(291) is about e^291/2, roughly 10^126.1, which is past the 1e126 limit.
  EXPECT_EQ(qtra(dec("291"), LNM_COSH), pinf);
  EXPECT_EQ(call1(lnmln, one), zero);
  // The logarithm of zero or of a negative value gives negative infinity.
  EXPECT_EQ(call1(lnmln, zero), ninf);
  EXPECT_EQ(call1(lnmln, dec("-1")), ninf);
  EXPECT_EQ(call1(lnmln, pinf), pinf);
  EXPECT_TRUE(near(call1(lnmln, dec("100")), "4.605170185988091368035982909368728415202", 1e-38));
  uint8_t out[22];
  int32_t n = 0;
  const Num thousand = dec("1000");
  lnmlog(nullptr, 10, thousand.p(), thousand.n(), out, &n);
  EXPECT_TRUE(near(from_bare(out, n), "3", 1e-38));
  // A base of 0 or a negative base gives negative infinity.
  lnmlog(nullptr, 0, thousand.p(), thousand.n(), out, &n);
  EXPECT_EQ(from_bare(out, n), ninf);
  lnmlog(nullptr, -2, thousand.p(), thousand.n(), out, &n);
  EXPECT_EQ(from_bare(out, n), ninf);
  struct P {
    int32_t x, n;
    Num want;
  } pows[] = {{2, 10, dec("1024")},       {2, -2, dec("0.25")}, {2, INT32_MIN, zero}, {1, INT32_MIN, one},
              {-1, INT32_MAX, dec("-1")}, {0, -1, pinf},        {7, 0, one}};
  for (const P& p : pows) {
    lnmpow(nullptr, p.x, out, &n, p.n);
    EXPECT_EQ(from_bare(out, n), p.want) << p.x << "^" << p.n;
  }
  struct B {
    Num x, y;
    Num want;
  } bexes[] = {
      {zero, dec("2.5"), zero}, {dec("-2"), dec("2"), zero}, {zero, zero, one}, {zero, dec("-1"), pinf}};
  for (const B& b : bexes) {
    lnmbex(b.x.p(), b.x.n(), b.y.p(), b.y.n(), out, &n);
    EXPECT_EQ(from_bare(out, n), b.want) << b.x << "^" << b.y;
  }
  const Num four = dec("4"), half = dec("0.5");
  lnmbex(four.p(), four.n(), half.p(), half.n(), out, &n);
  EXPECT_TRUE(near(from_bare(out, n), "2", 1e-38));
  EXPECT_EQ(call1(lnmsqr, four), dec("2"));
  EXPECT_EQ(call1(lnmsqr, dec("-4")), ninf);
  EXPECT_EQ(call1(lnmsqr, pinf), pinf);
  // Halving the exponent is exact: 1e-130 is 100^-65, whose root is 100^-32.5 = 1e-65.
  EXPECT_EQ(call1(lnmsqr, dec("1e-130")), dec("1e-65"));
  EXPECT_TRUE(near(call1(lnmsqr, dec("2")), "1.414213562373095048801688724209698078569671875377", 1e-38));
  // Infinities: defined values, never a hang.
  const int codes[] = {LNM_COS, LNM_SIN, LNM_TAN, LNM_COSH, LNM_SINH, LNM_TANH, LNM_EXP};
  // Expected values in the order of codes, first for positive infinity and then, on the next line,
  // for negative infinity.
  const Num want_pos[] = {ninf, ninf, ninf, pinf, pinf, one, pinf};
  const Num want_neg[] = {ninf, ninf, ninf, pinf, ninf, dec("-1"), zero};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(qtra(pinf, codes[i]), want_pos[i]) << codes[i];
    EXPECT_EQ(qtra(ninf, codes[i]), want_neg[i]) << codes[i];
  }
  // In place, length-prefixed.
  uint8_t buf[22] = {2, 0xC1, 0x03};  // 2
  // A null length pointer with input length 0 reads buf as a prefixed value and writes the result
  // back into buf in the same form.
  lnmsqr(buf, 0, buf, nullptr);
  EXPECT_TRUE(near(from_prefixed(buf), "1.414213562373095048801688724209698078569671875377", 1e-38));
}

// Prints the table once every measurement has run (test order is declaration order).
TEST(Math, ZzAccuracyTable) {
  std::printf("%-6s %-28s %-12s %s\n", "func", "domain", "worst", "bound");
  // Prints the rows in the order measure() appended them.
  for (const Row& r : table()) std::printf("%-6s %-28s %-12.2e %.0e\n", r.fn, r.domain, r.worst, r.bound);
}

}  // namespace
