// Single-value operations: encoding, sign, absolute value, negation, integer test, increment,
// machine integers, binary floating point, the byte-digit form and the constants.
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "num_test_util.h"
#include "numbers/number_internal.h"

using namespace numtest;

namespace {

// Each helper below wraps one library call with a 22-byte result buffer in the bare form. The
// source goes in as pointer and byte length, the result length comes back through n, and from_bare
// rebuilds a Num from both.
Num neg(const Num& v) {
  uint8_t out[22];
  int32_t n = -1;
  lnmneg(v.p(), v.n(), out, &n);
  return from_bare(out, n);
}
Num abs_(const Num& v) {
  uint8_t out[22];
  int32_t n = -1;
  lnmabs(v.p(), v.n(), out, &n);
  return from_bare(out, n);
}
// Size 4 with kind 2 reads x as a signed 32-bit integer. A status other than 0 fails the calling
// test through the EXPECT inside this helper.
Num from_int(int32_t x) {
  uint8_t out[22];
  int32_t n = -1;
  EXPECT_EQ(lnmmin(&x, 4, 2, out, &n), 0);
  return from_bare(out, n);
}
// Size 8 tells lnmren that the source is a double. DoubleToNumber also passes 4 for a float, and
// shows that any other size converts 0.0.
Num from_double(double d) {
  uint8_t out[22];
  int32_t n = -1;
  lnmren(&d, 8, out, &n);
  return from_bare(out, n);
}
// The preset -12345.0 survives only if lnmnur stores nothing, so a missed store shows up as a
// wrong value.
double to_double(const Num& v) {
  double d = -12345.0;
  lnmnur(v.p(), v.n(), &d, 8);
  return d;
}

// Zero is the lone byte 0x80, positive infinity takes two bytes, and negative infinity is the lone
// byte 0x00. SignAndInteger checks all three through lnmsgn and lnmint.
const Num kZero = bytes({0x80});
const Num kPosInf = bytes({0xFF, 0x65});
const Num kNegInf = bytes({0x00});

// These encodings from dec underlie every other test. The first byte carries the sign and the
// base-100 exponent, and each later byte one base-100 digit, as the decoding in
// DoubleToNumberAcrossTheRange spells out.
TEST(NumberValues, DecimalHelperEncodesAsDocumented) {
  EXPECT_EQ(dec("0.3"), bytes({0xC0, 0x1F}));
  EXPECT_EQ(dec("100"), bytes({0xC2, 0x02}));
  EXPECT_EQ(dec("-2147483648"), bytes({0x3A, 0x50, 0x36, 0x35, 0x41, 0x35, 0x66}));
  EXPECT_EQ(dec("1e-130"), bytes({0x80, 0x02}));
  EXPECT_EQ(dec("0.05"), bytes({0xC0, 0x06}));
}

// lnmsgn gives -1, 0 or 1. lnmint gives 1 for an integer, 2 for a fraction, 3 for positive
// infinity and 4 for negative infinity. digits(d, e) is 0.d1d2... times 100^(e+1) in base-100
// digits, so with e = 19 the 20 digits fill every place left of the point, and e = 18 leaves the
// last one after it.
TEST(NumberValues, SignAndInteger) {
  struct Case {
    Num v;
    int sgn;
    int cls;
  } cases[] = {
      {kZero, 0, 1},
      {bytes({0x80, 0x02}), 1, 2},  // 10^-130: differs from zero only by its length
      {kPosInf, 1, 3},
      {kNegInf, -1, 4},
      {bytes({0xFF, 0x06}), 1, 1},  // 5 * 100^62
      {dec("-7"), -1, 1},
      {dec("-7.5"), -1, 2},
      {dec("123400"), 1, 1},
      {dec("1234.01"), 1, 2},
      {dec("0.5"), 1, 2},
      {digits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 19, true), -1, 1},
      {digits({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 18, true), -1, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lnmsgn(c.v.p(), c.v.n()), c.sgn) << c.v;
    EXPECT_EQ(lnmint(c.v.p(), c.v.n()), c.cls) << c.v;
  }
  // Length-prefixed form and a machine integer.
  const uint8_t pre[4] = {3, 0x3E, 0x63, 0x66};  // -2
  // A length of 0 means the pointer addresses a prefix byte that holds the length, here 3 bytes of
  // encoding.
  EXPECT_EQ(lnmsgn(pre, 0), -1);
  EXPECT_EQ(lnmint(pre, 0), 1);
  // With a null pointer, the length argument is read as the machine integer value itself, so -5 is
  // negative and 0 is zero. lnmabs and lnm_unpack_digits below read it the same way.
  EXPECT_EQ(lnmsgn(nullptr, -5), -1);
  EXPECT_EQ(lnmsgn(nullptr, 0), 0);
}

TEST(NumberValues, NegateAndAbsolute) {
  // Negating 10^-130 gives a three-byte negative encoding that ends in the 102 terminator. {0xFF,
  // 0x06} negates to a finite value, longer than the one-byte negative infinity.
  EXPECT_EQ(neg(bytes({0x80, 0x02})), bytes({0x7F, 0x64, 0x66}));
  EXPECT_EQ(neg(bytes({0xFF, 0x06})), bytes({0x00, 0x60, 0x66}));  // finite, not -inf
  EXPECT_EQ(neg(kZero), kZero);
  EXPECT_EQ(neg(kPosInf), kNegInf);
  EXPECT_EQ(neg(kNegInf), kPosInf);
  EXPECT_EQ(abs_(kNegInf), kPosInf);
  EXPECT_EQ(abs_(kPosInf), kPosInf);
  EXPECT_EQ(neg(dec("-12.5")), dec("12.5"));

  // A negative 19-digit number needs its code, its digits and the 102 terminator, 21 bytes in all.
  // With 20 digits the terminator is left off, so the length stays at 21 and the last byte is a
  // digit.
  std::vector<int> d19, d20;
  for (int i = 1; i <= 19; ++i) d19.push_back(i * 5);
  d20 = d19;
  d20.push_back(7);
  Num p19 = digits(d19, 3), p20 = digits(d20, -4);
  Num n19 = neg(p19), n20 = neg(p20);
  EXPECT_EQ(n19.b.size(), 21u);
  EXPECT_EQ(n19.b.back(), 102);
  EXPECT_EQ(n19, digits(d19, 3, true));
  EXPECT_EQ(n20.b.size(), 21u);
  EXPECT_NE(n20.b.back(), 102);
  EXPECT_EQ(n20, digits(d20, -4, true));
  // Absolute value and double negation must undo both forms, including the one without a
  // terminator.
  EXPECT_EQ(abs_(n19), p19);
  EXPECT_EQ(abs_(n20), p20);
  EXPECT_EQ(neg(n19), p19);
  EXPECT_EQ(abs_(p19), p19);

  // Machine integer, length-prefixed result, and the result over its own source.
  uint8_t out[22];
  // A null result-length pointer makes the result length-prefixed. INT32_MIN has no 32-bit
  // absolute value, but the result is a number, so 2147483648 is held exactly.
  lnmabs(nullptr, -2147483647 - 1, out, nullptr);
  EXPECT_EQ(from_prefixed(out), dec("2147483648"));
  uint8_t buf[22] = {3, 0x3E, 0x63, 0x66};  // -2, length-prefixed
  // Source and destination are the same buffer, so each call must read its input before
  // overwriting it.
  lnmabs(buf, 0, buf, nullptr);
  EXPECT_EQ(from_prefixed(buf), dec("2"));
  lnmneg(buf, 0, buf, nullptr);
  EXPECT_EQ(from_prefixed(buf), dec("-2"));
}

// lnminc updates the value in place. A value of at least 1 and below 100^19 gets 1 added, carrying
// through 99 digits: 99 becomes 100, and 36 nines become 10^36. Anything below 1, at or above
// 100^19, or infinite restarts at 1.
TEST(NumberValues, Increment) {
  struct Case {
    Num in, out;
  } cases[] = {
      {dec("99"), bytes({0xC2, 0x02})},
      {dec("100"), bytes({0xC2, 0x02, 0x02})},
      {dec("0.5"), dec("1")},
      {dec("0"), dec("1")},
      {dec("-5"), dec("1")},
      {dec("1e38"), dec("1")},  // 100^19 is outside the counter's range
      {dec("9999"), dec("10000")},
      {dec("199"), dec("200")},
      {dec("1e36"), dec("1000000000000000000000000000000000001")},
      {dec("999999999999999999999999999999999999"), dec("1e36")},
      {dec("1.5"), dec("2.5")},  // fractional values get the ordinary sum
      {kPosInf, dec("1")},
  };
  for (const auto& c : cases) {
    // The buffer is zeroed and sized 22 because the result can grow a byte beyond its input, as
    // 100 does on its way to 101.
    uint8_t buf[22] = {};
    std::memcpy(buf, c.in.p(), c.in.b.size());
    int32_t n = c.in.n();
    lnminc(buf, &n);
    EXPECT_EQ(from_bare(buf, n), c.out) << c.in;
    // Length-prefixed.
    uint8_t pbuf[22] = {static_cast<uint8_t>(c.in.n())};
    std::memcpy(pbuf + 1, c.in.p(), c.in.b.size());
    lnminc(pbuf, nullptr);
    EXPECT_EQ(from_prefixed(pbuf), c.out) << c.in;
  }
}

// lnmmin(source, size, kind, out, n) turns a machine integer into a number. As the cases show,
// kind 0 reads the integer unsigned, and kinds 1 and 2 read it signed.
TEST(NumberValues, MachineIntegerToNumber) {
  EXPECT_EQ(from_int(-2147483647 - 1), bytes({0x3A, 0x50, 0x36, 0x35, 0x41, 0x35, 0x66}));
  EXPECT_EQ(from_int(0), kZero);
  EXPECT_EQ(from_int(100), bytes({0xC2, 0x02}));
  EXPECT_EQ(from_int(-1), bytes({0x3E, 0x64, 0x66}));
  EXPECT_EQ(from_int(2147483647), dec("2147483647"));

  uint8_t out[22];
  int32_t n;
  uint32_t u = 4294967295u;
  ASSERT_EQ(lnmmin(&u, 4, 0, out, &n), 0);
  EXPECT_EQ(from_bare(out, n), dec("4294967295"));
  int8_t s8 = -128;
  ASSERT_EQ(lnmmin(&s8, 1, 1, out, &n), 0);
  EXPECT_EQ(from_bare(out, n), dec("-128"));
  uint8_t u8 = 200;
  ASSERT_EQ(lnmmin(&u8, 1, 0, out, &n), 0);
  EXPECT_EQ(from_bare(out, n), dec("200"));
  int16_t s16 = -30000;
  ASSERT_EQ(lnmmin(&s16, 2, 2, out, nullptr), 0);
  EXPECT_EQ(from_prefixed(out), dec("-30000"));

  // Unsupported size or kind: status 3 and nothing written.
  int32_t x = 5;
  // Each pair has an unsupported size (3, 8 or 0) or an unsupported kind (3 or -1). The sentinels
  // in out and n show that status 3 comes back before anything is written.
  for (auto [size, kind] : {std::pair{3, 0}, {8, 2}, {0, 1}, {4, 3}, {4, -1}}) {
    std::memset(out, 0xAA, sizeof out);
    n = 77;
    EXPECT_EQ(lnmmin(&x, size, kind, out, &n), 3);
    EXPECT_EQ(n, 77);
    EXPECT_EQ(out[0], 0xAA);
  }
}

// lnmsni(source, length, destination, size, kind) returns a status. It gives 0 when the value fits
// after truncation toward zero (7.9 becomes 7). It gives 1 when the value is out of range and
// clamped: 3000000000 into signed 32 bits stores 2147483647, and -1 into unsigned stores 0. It
// gives 3 for an unsupported size or kind. -0.5 is the only case with status 2, and it stores 0.
TEST(NumberValues, NumberToMachineInteger) {
  struct Case {
    Num v;
    int size, kind, status;
    int64_t stored;
  } cases[] = {
      {dec("3000000000"), 4, 2, 1, 2147483647},
      {dec("3000000000"), 4, 0, 0, 3000000000LL},
      {dec("-0.5"), 4, 2, 2, 0},
      {dec("7.9"), 4, 2, 0, 7},
      {dec("-7.9"), 4, 2, 0, -7},
      {dec("0"), 4, 2, 0, 0},
      {dec("-3000000000"), 4, 2, 1, -2147483647 - 1},
      {dec("-2147483648"), 4, 2, 0, -2147483647 - 1},  // the most negative value is in range
      {dec("-129"), 1, 2, 1, -128},
      {dec("-128"), 1, 2, 0, -128},
      {dec("128"), 1, 2, 1, 127},
      {dec("255"), 1, 0, 0, 255},
      {dec("256"), 1, 0, 1, 255},
      {dec("-1"), 1, 0, 1, 0},
      {dec("-1"), 2, 1, 1, 0},
      {dec("65535"), 2, 0, 0, 65535},
      {dec("32768"), 2, 1, 1, 32767},
      {dec("1e20"), 4, 2, 1, 2147483647},  // positions beyond the stored digits
      {dec("2e9"), 4, 2, 0, 2000000000},
      {kPosInf, 4, 2, 1, 2147483647},
      {kNegInf, 4, 2, 1, -2147483647 - 1},
      {kNegInf, 4, 0, 1, 0},
      // Wrapping: the accumulation continues modulo 2^32 and is cut to the size.
      {dec("4294967296"), 4, 0x8000, 1, 0},
      {dec("4294967301"), 4, 0x8000, 1, 5},
      {dec("300"), 1, 0x8000, 1, 44},
      {dec("-300"), 1, 0x8002, 1, -44},
      {dec("1"), 4, 3, 3, -1},
      {dec("1"), 3, 2, 3, -1},
  };
  // A nonzero kind & 0x7F selects a signed destination. Each destination is preset to all ones so
  // that a missing store shows.
  for (const auto& c : cases) {
    int64_t stored = -1;
    int32_t st;
    if (c.size == 1) {
      if (c.kind & 0x7F) {
        int8_t x = -1;
        st = lnmsni(c.v.p(), c.v.n(), &x, 1, c.kind);
        // Status 3 stores nothing, so stored keeps -1.
        if (st != 3) stored = x;
      } else {
        uint8_t x = 0xFF;
        st = lnmsni(c.v.p(), c.v.n(), &x, 1, c.kind);
        if (st != 3) stored = x;
      }
    } else if (c.size == 2) {
      if (c.kind & 0x7F) {
        int16_t x = -1;
        st = lnmsni(c.v.p(), c.v.n(), &x, 2, c.kind);
        if (st != 3) stored = x;
      } else {
        uint16_t x = 0xFFFF;
        st = lnmsni(c.v.p(), c.v.n(), &x, 2, c.kind);
        if (st != 3) stored = x;
      }
    } else {
      // Size 4 and the unsupported size 3 share a 32-bit destination. Signed results go through
      // int32_t so that -1 and INT32_MIN compare as negatives.
      uint32_t x = 0xFFFFFFFFu;
      st = lnmsni(c.v.p(), c.v.n(), &x, c.size, c.kind);
      if (st != 3) stored = (c.kind & 0x7F) ? static_cast<int64_t>(static_cast<int32_t>(x)) : x;
    }
    EXPECT_EQ(st, c.status) << c.v << " size " << c.size << " kind " << c.kind;
    EXPECT_EQ(stored, c.stored) << c.v << " size " << c.size << " kind " << c.kind;
  }
}

// lnmren(source, size, out, n) reads a double for size 8 or a float for size 4. Magnitudes from
// 10^126 up become infinity. Those below 10^-130 become zero, and so do NaN and both signed zeros.
TEST(NumberValues, DoubleToNumber) {
  struct Case {
    double x;
    Num v;
  } cases[] = {
      {0.3, bytes({0xC0, 0x1F})},
      {-0.3, dec("-0.3")},
      {1e126, kPosInf},
      {-1e126, kNegInf},
      {1e-131, kZero},
      {0.0, kZero},
      {-0.0, kZero},
      {1.0, dec("1")},
      {0.1, dec("0.1")},
      {0.01, dec("0.01")},
      {1e-4, dec("1e-4")},
      {12.345, dec("12.345")},
      {123456789.0, dec("123456789")},
      {1.0 / 3.0, dec("0.33333333333333")},    // 14 significant digits for 0.1 <= x < 1
      {2.0 / 3.0, dec("0.66666666666666")},    // digits are cut, not rounded
      {10.0 / 3.0, dec("3.333333333333")},     // 13 for an even decimal exponent
      {100.0 / 3.0, dec("33.3333333333333")},  // 15 for an odd decimal exponent
      {1e125, dec("1e125")},
      {9.99999999999999e125, kPosInf},  // its 13 digits round up to 10^126
      {1e-130, dec("1e-130")},
      {1e-200, kZero},  // far below the range: no power-of-100 lookup outside the table
      {5e-324, kZero},
      {123.456e-100, dec("1.23456e-98")},
      {HUGE_VAL, kPosInf},
      {std::nan(""), kZero},
  };
  for (const auto& c : cases) EXPECT_EQ(from_double(c.x), c.v) << c.x;

  // Singles keep 6 or 7 significant digits.
  uint8_t out[22];
  int32_t n;
  float f = 0.1f;
  lnmren(&f, 4, out, &n);
  EXPECT_EQ(from_bare(out, n), dec("0.1"));
  f = 3.14159265f;
  lnmren(&f, 4, out, &n);
  EXPECT_EQ(from_bare(out, n), dec("3.14159"));
  // Other sizes convert 0.0.
  double d = 5.0;
  // Size 6 is neither float nor double, so the source is ignored and the result is zero.
  lnmren(&d, 6, out, nullptr);
  EXPECT_EQ(from_prefixed(out), kZero);
}

// Doubles with up to 11 significant digits come out exactly as printed.
TEST(NumberValues, DoubleToNumberPrintedExactly) {
  // The fixed seed gives the same 20000 literals on every run.
  std::srand(7);
  for (int i = 0; i < 20000; ++i) {
    // The first digit is 1 to 9, so nd counts significant digits. The decimal exponent runs from
    // -125 to 124, which keeps every literal inside the representable range.
    int nd = 1 + std::rand() % 11;
    char text[64];
    int len = 0;
    if (std::rand() % 2) text[len++] = '-';
    text[len++] = static_cast<char>('1' + std::rand() % 9);
    text[len++] = '.';
    for (int k = 1; k < nd; ++k) text[len++] = static_cast<char>('0' + std::rand() % 10);
    std::snprintf(text + len, sizeof text - static_cast<size_t>(len), "e%d", std::rand() % 250 - 125);
    double x = std::strtod(text, nullptr);
    // Eleven digits stay below the 13 that lnmren keeps at the least, so its cut-off never applies
    // and the result must equal dec of the same text.
    EXPECT_EQ(from_double(x), dec(text)) << text;
  }
}

// Any double in range converts to a canonical value within the 13 significant digits kept at
// the least (relative error below 1e-12), compared with the platform's own decimal reading.
TEST(NumberValues, DoubleToNumberAcrossTheRange) {
  // A xorshift generator with shifts 13, 7 and 17 gives a repeatable sequence of 200000 values.
  uint64_t s = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 200000; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // Uniform in the exponent from 1e-130 to 1e125, uniform mantissa bits.
    double x =
        std::ldexp(1.0 + static_cast<double>(s >> 12) / 4503599627370496.0, static_cast<int>(s % 847) - 431);
    // The mantissa above, 1 + (s >> 12) / 2^52, lies in [1, 2). The binary exponent s % 847 - 431
    // runs from -431 to 415, about 1.8e-130 to 1.7e125. The low bit of s picks the sign.
    if (s & 1) x = -x;
    Num v = from_double(x);
    ASSERT_TRUE(canonical(v)) << x << " " << v;
    // Values that become zero or infinity have no digits to compare.
    if (std::fabs(x) < 1e-130 || std::fabs(x) >= 9.9999999999999e125) continue;
    // The value printed by the platform from the number's digits.
    std::string text = (v.b[0] & 0x80) ? "0." : "-0.";
    // The text is rebuilt as 0.<pairs>e<exp>. A set top bit in the first byte means positive, with
    // e = byte - 193 and each digit = byte - 1. Otherwise e = 62 - byte and each digit = 101 -
    // byte, stopping at the 102 terminator. For 0.3, encoded {0xC0, 0x1F}, e = -1 and the digit is
    // 30, giving 0.30e0.
    bool negative = (v.b[0] & 0x80) == 0;
    int e = negative ? 62 - v.b[0] : v.b[0] - 193;
    for (size_t k = 1; k < v.b.size(); ++k) {
      if (negative && v.b[k] == 102) break;
      int d = negative ? 101 - v.b[k] : v.b[k] - 1;
      text += static_cast<char>('0' + d / 10);
      text += static_cast<char>('0' + d % 10);
    }
    char ex[16];
    // Each base-100 place spans two decimal places, and the leading "0." shifts the value by one
    // place, hence 2 * (e + 1).
    std::snprintf(ex, sizeof ex, "e%d", 2 * (e + 1));
    text += ex;
    double back = std::strtod(text.c_str(), nullptr);
    ASSERT_LE(std::fabs(back - x), std::fabs(x) * 1e-12) << x << " -> " << text;
  }
}

// lnmnur(source, length, destination, size) writes a double for size 8 or a float for size 4.
// Infinities map to the largest finite value of the type, while a finite value beyond the float
// range becomes float infinity.
TEST(NumberValues, NumberToDouble) {
  EXPECT_EQ(to_double(kPosInf), DBL_MAX);
  EXPECT_EQ(to_double(kNegInf), -DBL_MAX);
  EXPECT_EQ(to_double(kZero), 0.0);
  float f = 0;
  lnmnur(kPosInf.p(), kPosInf.n(), &f, 4);
  EXPECT_EQ(f, 3.4028234663852886e38f);
  lnmnur(kNegInf.p(), kNegInf.n(), &f, 4);
  EXPECT_EQ(f, -3.4028234663852886e38f);
  Num big = dec("1e100");
  lnmnur(big.p(), big.n(), &f, 4);  // beyond the float range
  EXPECT_TRUE(std::isinf(f));
  Num v = dec("-12.5");
  lnmnur(v.p(), v.n(), &f, 4);
  EXPECT_EQ(f, -12.5f);
  double keep = 9.0;
  lnmnur(v.p(), v.n(), &keep, 2);  // other sizes store nothing
  EXPECT_EQ(keep, 9.0);

  // Short values round-trip through their double.
  for (double x : {0.3, 0.5, 1.25, -7.75, 100.0, 1e10, 123456.0, 0.01, -2.5e-7, 4e20})
    EXPECT_EQ(to_double(from_double(x)), x) << x;

  // Against the platform's decimal conversion: the repeated scaling by 100 costs at most one
  // rounding per step.
  std::srand(11);
  // Each number gets 1 to 20 base-100 digits, with nonzero first and last digits so that it is
  // canonical, and a base-100 exponent from -65 to 62.
  for (int i = 0; i < 20000; ++i) {
    std::vector<int> d;
    int nd = 1 + std::rand() % 20;
    for (int k = 0; k < nd; ++k) d.push_back(std::rand() % 100);
    d[0] = 1 + std::rand() % 99;
    d.back() = 1 + std::rand() % 99;
    int e = std::rand() % 128 - 65;
    bool negative = std::rand() % 2;
    Num x = digits(d, e, negative);
    std::string text = negative ? "-0." : "0.";
    char pair[3];
    for (int k : d) {
      std::snprintf(pair, sizeof pair, "%02d", k);
      text += pair;
    }
    char ex[16];
    std::snprintf(ex, sizeof ex, "e%d", 2 * (e + 1));
    text += ex;
    double want = std::strtod(text.c_str(), nullptr);
    double got = to_double(x);
    // The bound allows one rounding per digit, one per scaling step still left after the first 19
    // digits, and two spare. For example, 3 digits with e = 4 allow 3 + |5 - 3| + 2 = 7 epsilons.
    int steps = nd + std::abs(e + 1 - std::min(nd, 19)) + 2;
    EXPECT_LE(std::fabs(got - want), std::fabs(want) * steps * DBL_EPSILON) << text;
  }
}

// Each constant is length-prefixed, and its prefix of 21 means a code byte followed by all 20
// digits.
TEST(NumberValues, Constants) {
  struct Case {
    const lnm_number* c;
    const char* text;
  } cases[] = {
      {lnmpi, "3.14159265358979323846264338327950288419"},
      {lnme, "2.71828182845904523536028747135266249775"},
      {lnml10, "2.30258509299404568401799145468436420760"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.c[0], 21);
    EXPECT_EQ(from_prefixed(c.c), dec(c.text)) << c.text;
  }
  double pi = 0;
  // Length 0 makes lnmnur read the prefix byte, the same convention the other calls use.
  lnmnur(lnmpi, 0, &pi, 8);
  EXPECT_NEAR(pi, M_PI, 4 * DBL_EPSILON);
}

// lnmqnrm(buffer, length) normalises the byte-digit form in place: a code byte followed by plain
// base-100 digits, where 0x41 puts the first digit in the units place. It strips leading zero
// digits and lowers the code by one for each, drops trailing zeros, and returns the remaining
// length. An all-zero or empty value becomes 0x80, and so does a code pushed below its smallest
// value. A leading digit of 100 marks infinity as {0x7F, 100}.
TEST(NumberValues, ByteDigitNormalise) {
  struct Case {
    std::vector<uint8_t> in;
    int32_t result;
    std::vector<uint8_t> out;  // code and digits after the call
  } cases[] = {
      {{0x41, 0, 0, 0}, 1, {0x80}},      // all digits zero
      {{0x41, 100, 5}, 2, {0x7F, 100}},  // infinity
      {{0x41, 0, 0, 12, 34, 0, 0}, 3, {0x3F, 12, 34}},
      {{0x41, 7}, 2, {0x41, 7}},
      {{0x01, 0, 0, 5}, 1, {0x80}},  // below the smallest exponent
      {{0x41}, 1, {0x80}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> b = c.in;
    int32_t r = lnmqnrm(b.data(), static_cast<int32_t>(b.size()));
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + static_cast<long>(c.out.size())), c.out);
  }
  // 21 digits: the 21st rounds half up, carries drop the 99s, a full carry adds a digit.
  uint8_t b[22] = {0x41};
  // Digits 1 to 20 followed by 50 in the 21st place round the 20th digit from 20 up to 21, and 21
  // bytes come back.
  for (int i = 1; i <= 21; ++i) b[i] = static_cast<uint8_t>(i);
  b[21] = 50;
  EXPECT_EQ(lnmqnrm(b, 22), 21);
  EXPECT_EQ(b[20], 21);
  // When all digits are 99, the carry leaves the top digit, so the code rises to 0x42 and a single
  // digit 1 remains.
  for (int i = 1; i <= 21; ++i) b[i] = 99;
  b[0] = 0x41;
  EXPECT_EQ(lnmqnrm(b, 22), 2);
  EXPECT_EQ(b[0], 0x42);
  EXPECT_EQ(b[1], 1);
  // A 49 in the 21st place rounds down and leaves the 99s as they are.
  for (int i = 1; i <= 21; ++i) b[i] = 99;
  b[0] = 0x41;
  b[21] = 49;
  EXPECT_EQ(lnmqnrm(b, 22), 21);
  EXPECT_EQ(b[20], 99);
  // A carry past the largest exponent becomes infinity instead of wrapping the code.
  for (int i = 1; i <= 21; ++i) b[i] = 99;
  b[0] = 0x7F;
  EXPECT_EQ(lnmqnrm(b, 22), 2);
  EXPECT_EQ(b[0], 0x7F);
  EXPECT_EQ(b[1], 100);
}

// lnmqprs(digits, out, n, negative) encodes a byte-digit value as a number. The lambda runs it
// once in the bare form and once, with nullptr for the count, in the length-prefixed form, and
// requires both results to agree. b is refilled and its tail zeroed so that the second call sees
// the same input as the first.
TEST(NumberValues, BytePack) {
  auto pack = [](std::vector<uint8_t> in, int neg) {
    uint8_t b[22] = {};
    std::memcpy(b, in.data(), in.size());
    uint8_t out[22];
    int32_t n;
    lnmqprs(b, out, &n, neg);
    Num v = from_bare(out, n);
    uint8_t pre[22];
    std::memcpy(b, in.data(), in.size());
    std::memset(b + in.size(), 0, 22 - in.size());
    lnmqprs(b, pre, nullptr, neg);
    EXPECT_EQ(from_prefixed(pre), v);
    return v;
  };
  EXPECT_EQ(pack({0x41, 12, 50}, 0), dec("12.5"));
  EXPECT_EQ(pack({0x41, 12, 50}, 1), dec("-12.5"));
  EXPECT_EQ(pack({0x41, 0, 0}, 1), kZero);
  EXPECT_EQ(pack({0x41, 100}, 0), kPosInf);
  EXPECT_EQ(pack({0x41, 100}, 1), kNegInf);
  // Code 0x40 puts the first digit one base-100 place below the units, which digits writes as e =
  // -1. All 20 digits are used, so the negative result is the full-length form without a
  // terminator.
  std::vector<uint8_t> twenty = {0x40};
  for (int i = 0; i < 20; ++i) twenty.push_back(static_cast<uint8_t>(i + 1));
  std::vector<int> d(twenty.begin() + 1, twenty.end());
  EXPECT_EQ(pack(twenty, 1), digits(d, -1, true));
  EXPECT_EQ(pack(twenty, 0), digits(d, -1));
}

// lnm_unpack_digits(out, capacity, source, length) reverses the packing. It returns 1 for a
// negative value and 0 otherwise, and writes the digit count, the code and the digits. Both
// infinities unpack to {1, 0x7F, 100}, and zero unpacks to a count of 0.
TEST(NumberValues, UnpackDigits) {
  using zunt::num::lnm_unpack_digits;
  uint8_t out[22];
  EXPECT_EQ(lnm_unpack_digits(out, 22, dec("-12.5").p(), dec("-12.5").n()), 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{2, 0x41, 12, 50, 0}));
  EXPECT_EQ(lnm_unpack_digits(out, 22, kNegInf.p(), 1), 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{1, 0x7F, 100}));
  EXPECT_EQ(lnm_unpack_digits(out, 22, kPosInf.p(), 2), 0);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{1, 0x7F, 100}));
  EXPECT_EQ(lnm_unpack_digits(out, 22, kZero.p(), 1), 0);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{0, 0, 0}));
  // A null source reads -250 as a machine integer: 0.0250 times 100^2, written as code 0x42 with
  // digits 2 and 50.
  EXPECT_EQ(lnm_unpack_digits(out, 22, nullptr, -250), 1);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{2, 0x42, 2, 50}));
  // A short destination is filled only up to its size.
  uint8_t small[4] = {9, 9, 9, 9};
  lnm_unpack_digits(small, 3, dec("123456").p(), dec("123456").n());
  EXPECT_EQ(small[3], 9);
}

// Arguments outside the conventions read no more than they are given and write no more than
// 22 bytes.
TEST(NumberValues, BadArgumentsStayInBounds) {
  // src holds 21 bytes of 0x55. The lengths cover a negative value, 21, 22 and one far larger.
  // After each call the prefix must be at most 21 and out[22] must be untouched.
  uint8_t src[21];
  std::memset(src, 0x55, sizeof src);
  uint8_t out[40];
  for (int32_t len : {-7, 21, 22, 1000}) {
    std::memset(out, 0xEE, sizeof out);
    lnmabs(src, len, out, nullptr);
    lnmneg(src, len, out, nullptr);
    EXPECT_LE(out[0], 21);
    EXPECT_EQ(out[22], 0xEE);
    // Every one of these lengths must still yield a nonzero class.
    EXPECT_NE(lnmint(src, len), 0);
  }
  uint8_t pre[22];
  std::memset(pre, 0x42, sizeof pre);
  pre[0] = 200;  // prefix beyond 21
  std::memset(out, 0xEE, sizeof out);
  lnmneg(pre, 0, out, nullptr);
  EXPECT_EQ(out[22], 0xEE);
  // An input length of 500 must not make lnminc report more than 21 bytes.
  int32_t n = 500;
  uint8_t inc[22];
  std::memset(inc, 0xC5, sizeof inc);
  lnminc(inc, &n);
  EXPECT_LE(n, 21);
  uint8_t digitsbuf[22];
  std::memset(digitsbuf, 0xFE, sizeof digitsbuf);
  // Digit bytes of 0xFE lie far above 100, yet packing them must still give a prefix of at most
  // 21.
  digitsbuf[0] = 0x41;
  uint8_t res[22];
  lnmqprs(digitsbuf, res, nullptr, 1);
  EXPECT_LE(res[0], 21);
}

}  // namespace
