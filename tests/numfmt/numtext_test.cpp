// Reading, measuring and writing number text: the cases that pin the rules down, random
// literals against an independent reading (exact rationals), every field width, and the round
// trip from a written field back to the value.
#include "zunt/numtext.h"

#include <climits>
#include <cstring>
#include <string>

#include "num_exact.h"

using namespace numtest;

namespace {

struct Read {
  Num v;
  int32_t used;
};

// Wraps lnmcpn(text, length, out, n, has_prec, prec, has_scale, scale, used, handle). used starts
// at -1 so that an unset count shows; after the call, 0 means no literal was accepted.
Read cpn(const std::string& s, const li_handle* h = nullptr, bool has_prec = false, int32_t prec = 0,
         bool has_scale = false, int32_t scale = 0) {
  uint8_t out[22];
  int32_t n = 0, used = -1;
  lnmcpn(s.data(), static_cast<int32_t>(s.size()), out, &n, has_prec, prec, has_scale, scale, &used, h);
  return {from_bare(out, n), used};
}

// Writes the field four bytes into an 80-byte buffer of '@' and fails if any byte before the field
// or past its |w| characters changes. A negative w asks for the scientific form in the same width.
std::string nuc(const Num& v, int32_t w, const li_handle* h = nullptr) {
  char buf[80];
  std::memset(buf, '@', sizeof buf);
  const int32_t aw = w < 0 ? -w : w;
  lnmnuc(v.p(), v.n(), buf + 4, w, h);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buf[i], '@');
  for (int i = 4 + aw; i < 80; ++i) EXPECT_EQ(buf[i], '@') << "written beyond the field of " << w;
  return std::string(buf + 4, static_cast<size_t>(aw));
}

const Num kPosInf = bytes({0xFF, 0x65});
const Num kNegInf = bytes({0x00});
const Num kZero = bytes({0x80});

// Leading and trailing blanks count as used, but an exponent letter with no digits after it does
// not. Text with no digit on either side of the point reads as zero with 0 used. Out-of-range
// magnitudes become infinity or zero but still count every character. Byte 0xA0 is not taken as a
// blank.
TEST(NumText, ReadCases) {
  struct C {
    const char* text;
    Num want;
    int32_t used;
  } cases[] = {
      {" -12.50 ", dec("-12.5"), 8},
      {"12abc", dec("12"), 2},
      {"abc", kZero, 0},
      {"1e", dec("1"), 1},
      {"", kZero, 0},
      {"1e200", kPosInf, 5},
      {"-1e200", kNegInf, 6},
      {"1e-200", kZero, 6},
      {".5", dec("0.5"), 2},
      {"5.", dec("5"), 2},
      {".", kZero, 0},
      {"- 5", kZero, 0},
      {"+7", dec("7"), 2},
      {"0.000", kZero, 5},
      {"1e+3", dec("1000"), 4},
      {"1E-3x", dec("0.001"), 4},
      {"1e1000", kPosInf, 6},
      {"1e-1000", kZero, 7},
      {"00012.3400", dec("12.34"), 10},
      {"1e125", dec("1e125"), 5},
      {"1e126", kPosInf, 5},
      {"1e-130", dec("1e-130"), 6},
      {"1e-131", kZero, 6},
      {"\t\n12\v", dec("12"), 5},
      {"\xA0"
       "1",
       kZero, 0},
      {"1\xA0", dec("1"), 1},
      {"1e0125", dec("1e125"), 6},
      {"1e0127", kPosInf, 6},
  };
  for (const C& c : cases) {
    const Read r = cpn(c.text);
    EXPECT_EQ(r.v, c.want) << '"' << c.text << '"';
    EXPECT_EQ(r.used, c.used) << '"' << c.text << '"';
  }
  // 45 significant digits: rounded half up on the first digit that does not fit.
  EXPECT_EQ(cpn("1.23456789012345678901234567890123456789512345").v,
            dec("1.2345678901234567890123456789012345679"));
  // The first text starts with a single decimal digit that fills a whole base-100 digit, so only
  // 38 decimal digits fit. This one starts with 12 and keeps 40.
  EXPECT_EQ(cpn("12.3456789012345678901234567890123456789512345").v,
            dec("12.34567890123456789012345678901234567895"));
  // Forty-one nines round up through every digit to 10^41.
  EXPECT_EQ(cpn("99999999999999999999999999999999999999999").v, dec("1e41"));
  // Precision and scale.
  EXPECT_EQ(cpn("123.456", nullptr, true, 4, true, 1).v, dec("123.5"));
  // Precision 4 with scale 1 keeps one fractional digit, so 123.456 rounds to 123.5 and all 7
  // characters count as used.
  EXPECT_EQ(cpn("123.456", nullptr, true, 4, true, 1).used, 7);
  // Precision 3 cannot hold 123.5, which needs 4 digits, so nothing is accepted.
  EXPECT_EQ(cpn("123.456", nullptr, true, 3, true, 1).used, 0);
  EXPECT_EQ(cpn("-1e200", nullptr, true, 10, false, 0).used, 0);  // negative infinity overflows too
  EXPECT_EQ(cpn("1e200", nullptr, true, 10, false, 0).used, 0);
  EXPECT_EQ(cpn("123.456", nullptr, false, 0, true, 2).v, dec("123.46"));
  // INT32_MIN as a scale without a precision is still accepted, while INT32_MIN as a precision
  // rejects the text.
  EXPECT_EQ(cpn("123.456", nullptr, false, 0, true, INT32_MIN).used, 7);
  EXPECT_EQ(cpn("123.456", nullptr, true, INT32_MIN, true, INT32_MAX).used, 0);
  // The handle's decimal character; a null destination and count; length-prefixed text.
  li_handle h{};
  // The handle's comma replaces the point as the decimal character, so the point in 3.25 ends the
  // literal after the 3.
  h.decimal_char_cs = ',';
  h.decimal_char = ',';
  EXPECT_EQ(cpn("3,25", &h).v, dec("3.25"));
  EXPECT_EQ(cpn("3.25", &h).used, 1);
  // A null destination, count and used are all accepted.
  lnmcpn("12", 2, nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr);
  uint8_t out[22];
  // Length 0 means the first byte gives the text length.
  lnmcpn("\x03-42", 0, out, nullptr, 0, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(from_prefixed(out), dec("-42"));
  // 64 KiB of digits, and a long exponent.
  std::string big(65536, '7');
  // 65536 digits overflow to infinity but are all consumed. 65530 zeros after the point push the
  // single 1 below the smallest exponent. A 5000-digit exponent is still read to its end, 2 + 5000
  // characters.
  const Read r = cpn(big);
  EXPECT_EQ(r.v, kPosInf);
  EXPECT_EQ(r.used, 65536);
  const Read r2 = cpn("0." + std::string(65530, '0') + "1");
  EXPECT_EQ(r2.v, kZero);
  EXPECT_EQ(cpn("1e" + std::string(5000, '9')).used, 5002);
}

// lnmscn measures a literal without converting it. Unlike lnmcpn, it counts an exponent letter and
// sign that have no digits after them, so 12E measures 3.
TEST(NumText, Measure) {
  struct C {
    const char* text;
    int32_t want;
  } cases[] = {{"12E", 3}, {" .5 ", 4},      {"abc", 0}, {"-", 0},
               {"1e+", 3}, {"-1.5e-7 x", 8}, {"", 0},    {".", 0}};
  for (const C& c : cases)
    EXPECT_EQ(lnmscn(c.text, static_cast<int32_t>(std::strlen(c.text)), nullptr), c.want) << c.text;
  // A null text measures 0 whatever length is given.
  EXPECT_EQ(lnmscn(nullptr, 5, nullptr), 0);
  EXPECT_EQ(lnmscn("\x02"
                   "42",
                   0, nullptr),
            2);
}

// Fields are right-aligned and padded with blanks. A value that does not fit is rounded to fewer
// digits, and if it still does not fit the field is all #. Negative widths give an E exponent and
// ~ marks infinity. 0.5 in width 2 becomes .5, and a value that rounds to 0 loses its sign.
TEST(NumText, WriteCases) {
  struct C {
    Num v;
    int32_t w;
    const char* want;
  } cases[] = {
      {dec("123.456"), 6, "123.46"},
      {dec("123.456"), 4, " 123"},
      {dec("123.456"), 3, "123"},
      {dec("123.456"), 2, "##"},
      {dec("0.00001234"), 8, "1.23E-05"},
      {dec("-5"), 1, "#"},
      {dec("-5"), 3, " -5"},
      {kZero, 3, "  0"},
      {kZero, -6, " 0E+00"},
      {kZero, -3, "###"},
      {kPosInf, 2, " ~"},
      {kNegInf, 1, "#"},
      {kNegInf, 3, " -~"},
      {dec("0.4"), 1, "0"},
      {dec("-0.4"), 2, " 0"},
      {dec("0.5"), 2, ".5"},
      {dec("1e20"), 25, "    100000000000000000000"},
      {dec("12345"), -10, "1.2345E+04"},
      {dec("-12345"), -10, "-1.235E+04"},
      {dec("1e-100"), -9, "1.00E-100"},
      {dec("9.996e99"), -9, "9.996E+99"},
      {dec("9.996e99"), -8, "1.0E+100"},
      {dec("99.96"), 4, " 100"},
      {dec("99.96"), 2, "##"},
      {dec("1.5"), 1, "2"},
      {dec("123456"), 5, "#####"},
      {dec("123456"), 10, "    123456"},
      {dec("0.001234"), 6, ".00123"},
  };
  for (const C& c : cases) EXPECT_EQ(nuc(c.v, c.w), c.want) << c.v << " in " << c.w;
  // The handle's decimal character applies to writing too.
  li_handle h{};
  h.decimal_char = ',';
  EXPECT_EQ(nuc(dec("2.5"), 4, &h), " 2,5");
  // Nothing is written for widths 0 and INT32_MIN.
  char buf[4] = {'@', '@', '@', '@'};
  // Widths 0 and INT32_MIN write nothing, even for a source that would read as the machine integer
  // 5.
  lnmnuc(nullptr, 5, buf, 0, nullptr);
  lnmnuc(nullptr, 5, buf, INT32_MIN, nullptr);
  EXPECT_EQ(std::string(buf, 4), "@@@@");
}

// ---- Independent reading: the literal's exact value rounded half up to 20 base-100 digits ----

struct Literal {
  std::string text;
  bool valid;          // has a literal at its start
  std::string digits;  // mantissa digits as written (with the point removed)
  long point = 0;      // digits before the point
  long exp = 0;
  bool neg = false;
  // used is the length up to and including the trailing blanks, or 0 when there are no digits.
  size_t used = 0;
  size_t measured = 0;  // what lnmscn counts: an exponent letter without digits too
};

// Builds a random literal and what it means.
Literal make(Rng& r) {
  Literal l;
  static const char* blanks[] = {"", " ", "  ", "\t"};
  std::string s = blanks[r.below(4)];
  const int sign = r.below(3);
  if (sign == 1) s += '-', l.neg = true;
  if (sign == 2) s += '+';
  // Up to 45 integer digits and 39 fraction digits exceed the 20 base-100 digits kept, so rounding
  // gets exercised. A point with no digits on either side makes an invalid literal.
  const int ni = r.below(3) == 0 ? 0 : 1 + r.below(45);
  const int nf = r.below(2) ? r.below(40) : 0;
  const bool point = nf > 0 || r.below(4) == 0;
  std::string id, fd;
  for (int i = 0; i < ni; ++i) id += static_cast<char>('0' + (i == 0 && r.below(3) == 0 ? 0 : r.below(10)));
  for (int i = 0; i < nf; ++i) fd += static_cast<char>('0' + (r.below(4) == 0 ? 0 : r.below(10)));
  s += id;
  if (point) s += '.';
  s += fd;
  l.valid = ni + nf > 0;
  l.digits = id + fd;
  l.point = ni;
  const bool with_exp = l.valid && r.below(2);
  if (with_exp) {
    const int e = r.below(280) - 140;
    s += r.below(2) ? 'e' : 'E';
    // Every negative exponent gets a sign, and half of the others get a '+'.
    if (e < 0 || r.below(2)) s += e < 0 ? '-' : '+';
    s += std::to_string(e < 0 ? -e : e);
    l.exp = e;
  }
  const std::string trail = blanks[r.below(4)];
  s += trail;
  l.used = l.valid ? s.size() : 0;
  static const char* junk[] = {"", "", "x", "e", "e+", ",5", "-"};
  const char* j = junk[r.below(7)];
  s += j;
  l.measured = l.used;
  // lnmscn also counts an e or e+ junk suffix that comes right after the digits when no exponent
  // was written, as in 1e+ measuring 3.
  if (l.valid && !with_exp && trail.empty() && j[0] == 'e') l.measured += std::strlen(j);
  l.text = s;
  return l;
}

TEST(NumText, ReadAgainstExact) {
  Rng r{5};
  Q v, unit, tmp;
  Q limit, tiny;
  // Rounded magnitudes from 100^63 up read as infinity.
  pow100(limit.v, 63);
  pow100(tiny.v, -65);
  for (int i = 0; i < 30000; ++i) {
    const Literal l = make(r);
    const Read got = cpn(l.text);
    ASSERT_TRUE(canonical(got.v)) << l.text;
    EXPECT_EQ(got.used, static_cast<int32_t>(l.used)) << '"' << l.text << '"';
    EXPECT_EQ(lnmscn(l.text.data(), static_cast<int32_t>(l.text.size()), nullptr),
              static_cast<int32_t>(l.measured))
        << '"' << l.text << '"';
    // The exact value: digits * 10^(point - len + exp).
    size_t lead = l.digits.find_first_not_of('0');
    // No literal, or nothing but zero digits, reads as zero.
    if (!l.valid || lead == std::string::npos) {
      EXPECT_EQ(got.v, kZero) << l.text;
      continue;
    }
    // For 0.05 the digits are 005, with point 1 and lead 2, so d10 = 1 - 2 - 1 = -2.
    const long d10 = l.point - static_cast<long>(lead) - 1 + l.exp;  // exponent of the first digit
    if (d10 > 125) {
      EXPECT_EQ(got.v, l.neg ? kNegInf : kPosInf) << l.text;
      continue;
    }
    if (d10 < -130) {
      EXPECT_EQ(got.v, kZero) << l.text;
      continue;
    }
    mpz_t m;
    mpz_init_set_str(m, l.digits.c_str(), 10);
    mpq_set_z(v.v, m);
    // The exact value is the digit string times 10^scale, held as a canonical rational.
    const long scale = l.point - static_cast<long>(l.digits.size()) + l.exp;
    mpz_ui_pow_ui(m, 10, static_cast<unsigned long>(scale < 0 ? -scale : scale));
    if (scale >= 0)
      mpz_mul(mpq_numref(v.v), mpq_numref(v.v), m);
    else
      mpz_mul(mpq_denref(v.v), mpq_denref(v.v), m);
    mpq_canonicalize(v.v);
    // Half up at 20 base-100 digits from the first one.
    const long e100 = d10 >= 0 ? d10 / 2 : -((1 - d10) / 2);
    pow100(unit.v, static_cast<int>(e100 - 19));
    mpq_div(tmp.v, v.v, unit.v);
    Q half;
    mpq_set_ui(half.v, 1, 2);
    mpq_add(tmp.v, tmp.v, half.v);
    mpz_fdiv_q(m, mpq_numref(tmp.v), mpq_denref(tmp.v));
    mpq_set_z(tmp.v, m);
    mpq_mul(tmp.v, tmp.v, unit.v);
    mpz_clear(m);
    // Rounding can carry the value up to 100^63, which reads as infinity.
    if (mpq_cmp(tmp.v, limit.v) >= 0) {
      EXPECT_EQ(got.v, l.neg ? kNegInf : kPosInf) << l.text;
      continue;
    }
    if (l.neg) mpq_neg(tmp.v, tmp.v);
    Q g;
    value(g.v, got.v);
    EXPECT_TRUE(mpq_equal(g.v, tmp.v)) << '"' << l.text << "\" read as " << got.v;
  }
}

// Every width from -30 to 30: exactly |w| characters, either number signs or text that reads back
// as the value rounded to the digits shown; wide fields give the value back exactly.
TEST(NumText, WriteEveryWidth) {
  Rng r{8};
  for (int i = 0; i < 3000; ++i) {
    const Num v = random_num(r, r.below(3) == 0 ? 1000 : r.below(20) - 10);
    for (int32_t w = -30; w <= 30; ++w) {
      const std::string s = nuc(v, w);
      // Width 0 writes nothing, so there is nothing to check.
      if (w == 0) continue;
      if (s.find('#') != std::string::npos) {
        EXPECT_EQ(s, std::string(s.size(), '#'));
        continue;
      }
      // A field must hold more than blanks.
      EXPECT_NE(s[0] == ' ' ? s.find_first_not_of(' ') : 0, std::string::npos) << v << " " << w;
      const Read back = cpn(s);
      // The reader must consume the whole field, blanks included.
      EXPECT_EQ(back.used, static_cast<int32_t>(s.size())) << v << " " << w << " '" << s << "'";
      if (w < 0) {
        EXPECT_NE(s.find('E'), std::string::npos) << v << " " << w;
      }
      // Within half a unit of the last digit shown of the value.
      const size_t e = s.find('E');
      const std::string mant = s.substr(0, e);
      const size_t pt = mant.find('.');
      const long shown = pt == std::string::npos ? 0 : static_cast<long>(mant.size() - pt - 1);
      const long ex = e == std::string::npos ? 0 : std::stol(s.substr(e + 1));
      Q a, b, diff, unit, ten;
      value(a.v, v);
      value(b.v, back.v);
      mpq_sub(diff.v, a.v, b.v);
      mpq_abs(diff.v, diff.v);
      mpz_t p;
      mpz_init(p);
      // The bound is half a unit in the last written place. For 1.23E-05, two digits shown and
      // exponent -5 give k = -7, a bound of 10^-7 / 2.
      const long k = ex - shown;
      mpz_ui_pow_ui(p, 10, static_cast<unsigned long>(k < 0 ? -k : k));
      mpq_set_z(unit.v, p);
      if (k < 0) mpq_inv(unit.v, unit.v);
      mpq_div_2exp(unit.v, unit.v, 1);
      mpz_clear(p);
      EXPECT_LE(mpq_cmp(diff.v, unit.v), 0) << v << " in " << w << ": '" << s << "'";
    }
    // Round trip where the field holds every digit.
    const std::string sci = nuc(v, -48);
    EXPECT_EQ(cpn(sci).v, v) << sci;
  }
}

}  // namespace
