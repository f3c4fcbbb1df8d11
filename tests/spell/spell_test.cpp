// Spelled numbers, ordinals, years and Roman numerals: ICU's English spell-out rules where
// they agree with ours, our own forms where they differ ("zeroeth", years), the output size
// limits, values at and above the largest spelled number, and the conversion into the
// handle's character set.
#include "zunt/spell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "handle_testing.h"
#include "text_support.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"

#ifdef ZUNT_HAVE_ICU
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#endif

namespace {

using zunt_testing::handle_for;

// One US7ASCII handle, built on first use, is shared by every test.
const li_handle& ascii() {
  static const li_handle h = handle_for("US7ASCII");
  return h;
}

// The text a speller produces with ample room ("<null>" when it refuses).
template <typename F>
std::string text_of(F&& f) {
  // 300 bytes are set to 0xEE but the speller is told 256, so the byte just past the text can be
  // checked. A null end means the speller refused.
  uint8_t buf[300];
  std::memset(buf, 0xEE, sizeof buf);
  const uint8_t* end = f(buf, 256u);
  if (end == nullptr) return "<null>";
  EXPECT_EQ(buf[end - buf], 0xEE);  // nothing written past the text, no NUL
  return std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(end - buf));
}

std::string spelled(uint32_t n, uint32_t flags = 0, const li_handle* h = &ascii()) {
  return text_of([&](uint8_t* b, uint32_t size) { return lispln(h, n, b, size, flags); });
}
std::string year(uint32_t y, const li_handle* h = &ascii()) {
  return text_of([&](uint8_t* b, uint32_t size) { return lisply(h, y, b, size); });
}
std::string suffix(uint32_t n, uint32_t size = 4) {
  // The speller gets size instead of text_of's 256, so the 4-byte minimum can be tested.
  return text_of([&](uint8_t* b, uint32_t) { return lisplth(&ascii(), n, b, size); });
}

TEST(Spell, Examples) {
  const struct {
    uint32_t n;
    const char* cardinal;
    const char* ordinal;
  } cases[] = {
      {0, "zero", "zeroeth"},
      {1, "one", "first"},
      {2, "two", "second"},
      {3, "three", "third"},
      {5, "five", "fifth"},
      {8, "eight", "eighth"},
      {9, "nine", "ninth"},
      {12, "twelve", "twelfth"},
      {20, "twenty", "twentieth"},
      {21, "twenty-one", "twenty-first"},
      {40, "forty", "fortieth"},
      {100, "one hundred", "one hundredth"},
      {101, "one hundred one", "one hundred first"},
      {115, "one hundred fifteen", "one hundred fifteenth"},
      {2000, "two thousand", "two thousandth"},
      {100000, "one hundred thousand", "one hundred thousandth"},
      {1000000, "one million", "one millionth"},
      {1000001, "one million one", "one million first"},
      {2449718, "two million four hundred forty-nine thousand seven hundred eighteen",
       "two million four hundred forty-nine thousand seven hundred eighteenth"},
      {999999999,
       "nine hundred ninety-nine million nine hundred ninety-nine thousand nine hundred "
       "ninety-nine",
       "nine hundred ninety-nine million nine hundred ninety-nine thousand nine hundred "
       "ninety-ninth"},
      // Nothing above the largest group: refused, nothing written.
      {1000000000, "<null>", "<null>"},
      {4000000000u, "<null>", "<null>"},
      {0xFFFFFFFFu, "<null>", "<null>"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(spelled(k.n), k.cardinal) << k.n;
    EXPECT_EQ(spelled(k.n, LIS_ORDINAL), k.ordinal) << k.n;
    // Flags beyond LIS_ORDINAL are ignored, and LIS_ASCII changes nothing with an ASCII handle.
    EXPECT_EQ(spelled(k.n, LIS_ORDINAL | LIS_ASCII | 0x7E), k.ordinal) << k.n;  // other bits
  }
}

TEST(Spell, Years) {
  const struct {
    uint32_t y;
    const char* text;
  } cases[] = {
      {1994, "nineteen ninety-four"},
      {2000, "two thousand"},
      {1905, "one thousand nine hundred five"},
      {1910, "nineteen ten"},
      {99, "ninety-nine"},
      {5, "five"},
      {0, "zero"},
      {110, "one ten"},
      {10010, "one hundred ten"},
      {2010, "twenty ten"},
      {1000000005, "<null>"},  // spelled whole (last digits below 10): too large
      {4294967295u,
       "forty-two million nine hundred forty-nine thousand six hundred "
       "seventy-two ninety-five"},
  };
  // Years are split after their last two digits when those digits are 10 or more. So 1994 reads
  // "nineteen ninety-four", 110 reads "one ten", 10010 reads "one hundred ten", and 4294967295
  // splits into 42949672 and 95. 1905 and 1000000005 end below 10 and are spelled whole, so
  // 1000000005 is too large.
  for (const auto& k : cases) EXPECT_EQ(year(k.y), k.text) << k.y;
}

TEST(Spell, Suffixes) {
  const struct {
    uint32_t n;
    const char* text;
  } cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},     {4, "th"},          {11, "th"},
               {12, "th"},  {13, "th"},  {21, "st"},    {22, "nd"},         {23, "rd"},
               {111, "th"}, {101, "st"}, {0, "<null>"}, {4294967295u, "th"}};
  // 11, 12, 13 and 111 take "th" despite their last digit, and 0 is refused.
  for (const auto& k : cases) EXPECT_EQ(suffix(k.n), k.text) << k.n;
  EXPECT_EQ(suffix(1, 3), "<null>");  // room for 4 bytes is required
  EXPECT_EQ(suffix(1, 0), "<null>");
}

// A text exactly as long as the size fits; one byte less writes nothing.
TEST(Spell, OutputSize) {
  for (uint32_t n : {0u, 7u, 21u, 2449718u}) {
    for (uint32_t flags : {0u, 1u}) {
      const std::string full = spelled(n, flags);
      const uint32_t len = static_cast<uint32_t>(full.size());
      std::vector<uint8_t> buf(len + 1, 0xEE);
      // For example, 21 is "twenty-one", 10 bytes: a size of 10 returns buf + 10, and a size of 9
      // returns null with every byte still 0xEE.
      EXPECT_EQ(lispln(&ascii(), n, buf.data(), len, flags), buf.data() + len);
      EXPECT_EQ(std::string(buf.begin(), buf.begin() + len), full);
      std::fill(buf.begin(), buf.end(), 0xEE);
      EXPECT_EQ(lispln(&ascii(), n, buf.data(), len - 1, flags), nullptr);
      EXPECT_EQ(buf, std::vector<uint8_t>(len + 1, 0xEE));
    }
  }
  uint8_t b[32];
  EXPECT_EQ(lisply(&ascii(), 1994, b, 19), nullptr);  // "nineteen ninety-four" is 20
  // A size of exactly 20, the length of "nineteen ninety-four", is accepted.
  EXPECT_EQ(lisply(&ascii(), 1994, b, 20), b + 20);
}

TEST(Roman, Examples) {
  const struct {
    int32_t n;
    uint32_t size, kind;
    const char* text;
    int32_t status;
  } cases[] = {
      {4, 16, 1, "iv", 0},   {1994, 16, 1, "mcmxciv", 0}, {3999, 16, 1, "mmmcmxcix", 0},
      {1000, 16, 1, "m", 0}, {1, 1, 1, "i", 0},           {4000, 16, 1, "", 10},
      {0, 16, 1, "", 10},    {-5, 16, 1, "", 10},         {1994, 16, 2, "", 11},
      {4000, 16, 2, "", 11}, {1994, 3, 1, "mcm", 6},  // whole entries stay written
      {1994, 0, 1, "", 6},
  };
  // Status 10 means the value is outside 1 to 3999, 11 means a kind other than 1, and 6 means the
  // buffer is short. With 1994 in 3 bytes, "mcm" stays written but 0 is returned. "i" fits in 1
  // byte because no terminator is written, and buf is zeroed before each case.
  for (const auto& k : cases) {
    uint8_t buf[16];
    std::memset(buf, 0, sizeof buf);
    int32_t status = -1;
    const uint32_t n = litnum(k.n, buf, k.size, k.kind, &ascii(), &status);
    EXPECT_EQ(status, k.status) << k.n;
    EXPECT_EQ(n, k.status == 0 ? std::strlen(k.text) : 0u) << k.n;
    EXPECT_STREQ(reinterpret_cast<char*>(buf), k.text) << k.n;
  }
}

TEST(Roman, Months) {
  const struct {
    const char* text;
    uint32_t remaining;
    uint32_t month;
    uint32_t count;
  } cases[] = {
      {"viii", 4, 8, 4}, {"VIII", 4, 8, 4}, {"ViIi", 4, 8, 4}, {"IXA", 3, 9, 2},
      {"IIII", 4, 3, 3}, {"XII", 1, 10, 1}, {"XII", 3, 12, 3}, {"xi", 2, 11, 2},
      {"M", 1, 0, 0},    {"", 0, 0, 0},     {"XII", 0, 0, 0},  {"iv", 2, 4, 2},
  };
  // litrmm reads a month numeral, in any case, from at most remaining characters and stops at the
  // longest valid month. "IXA" gives 9 after 2 characters, "IIII" gives 3 after 3, and "XII"
  // limited to 1 character gives 10. A failed read leaves the cursor in place and returns 0.
  for (const auto& k : cases) {
    const uint32_t len = static_cast<uint32_t>(std::strlen(k.text));
    std::vector<uint8_t> buf(k.text, k.text + len);
    lim_cursor c;
    limcpen(buf.data(), len, &c, &ascii());
    li_status st;
    // Filling the status with 0xAB shows that both code and count are always written.
    std::memset(&st, 0xAB, sizeof st);
    EXPECT_EQ(litrmm(&c, k.remaining, &st), k.month) << k.text;
    EXPECT_EQ(st.code, k.month ? 0 : LI_STATUS_NO_MATCH) << k.text;
    EXPECT_EQ(st.count, k.count) << k.text;
    EXPECT_EQ(c.cur - c.start, static_cast<ptrdiff_t>(k.count)) << k.text;
  }
  // A count beyond the text, or NUL-terminated text, is read no further than the text.
  uint8_t one[1] = {'V'};
  lim_cursor c;
  limcpen(one, 1, &c, &ascii());
  li_status st;
  // Only the single 'V' is read, so the result is 5 even though 100 characters were allowed.
  EXPECT_EQ(litrmm(&c, 100, &st), 5u);
  const char nul[] = "I";
  // A NUL-terminated text stops at the NUL, so "I" gives 1.
  limcpen(nul, LIM_NULTERM, &c, &ascii());
  EXPECT_EQ(litrmm(&c, 100, &st), 1u);
}

// Into other sets the text is converted: the bytes glibc's iconv gives for it, in the same
// output size; LIS_ASCII keeps it as it is.
TEST(Spell, ConvertsIntoTheHandlesSet) {
  const struct {
    const char* set;
    const char* iconv_name;
  } sets[] = {{"WE8EBCDIC500", "IBM500"},
              {"WE8ISO8859P1", "ISO-8859-1"},
              {"JA16SJIS", "SHIFT_JIS"},
              {"WE8PC850", "IBM850"}};
  for (const auto& s : sets) {
    const li_handle h = handle_for(s.set);
    for (uint32_t n : {0u, 21u, 1994u, 2449718u}) {
      std::string expected;
      // The ASCII spelling, run through iconv, gives the bytes expected from a handle in that
      // character set.
      ASSERT_TRUE(zunt_support::iconv_convert(spelled(n, LIS_ORDINAL), "ASCII", s.iconv_name, &expected));
      EXPECT_EQ(spelled(n, LIS_ORDINAL, &h), expected) << s.set << " " << n;
      EXPECT_EQ(spelled(n, LIS_ORDINAL | LIS_ASCII, &h), spelled(n, LIS_ORDINAL)) << s.set;
      std::string year_expected;
      ASSERT_TRUE(zunt_support::iconv_convert(year(n), "ASCII", s.iconv_name, &year_expected));
      EXPECT_EQ(year(n, &h), year_expected) << s.set << " " << n;
    }
    uint8_t buf[4];
    // The suffix "nd" is also converted, inside the required 4 bytes.
    const uint8_t* end = lisplth(&h, 2, buf, sizeof buf);
    ASSERT_NE(end, nullptr);
    std::string nd;
    ASSERT_TRUE(zunt_support::iconv_convert("nd", "ASCII", s.iconv_name, &nd));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(end - buf)), nd);
  }
}

#ifdef ZUNT_HAVE_ICU
std::string icu_format(icu::RuleBasedNumberFormat& f, int64_t n) {
  icu::UnicodeString s;
  f.format(n, s);
  std::string out;
  // ICU formats into a UnicodeString, which is converted to UTF-8 to compare with the ASCII
  // output.
  s.toUTF8String(out);
  return out;
}

// Cardinals and ordinals agree with ICU's English spell-out rules everywhere but the
// ordinal of zero ("zeroeth" here, "zeroth" there).
TEST(Spell, AgreesWithIcuSpellout) {
  UErrorCode err = U_ZERO_ERROR;
  icu::RuleBasedNumberFormat cardinal(icu::URBNF_SPELLOUT, icu::Locale::getEnglish(), err);
  icu::RuleBasedNumberFormat ordinal(icu::URBNF_SPELLOUT, icu::Locale::getEnglish(), err);
  ordinal.setDefaultRuleSet("%spellout-ordinal", err);
  icu::RuleBasedNumberFormat years(icu::URBNF_SPELLOUT, icu::Locale::getEnglish(), err);
  years.setDefaultRuleSet("%spellout-numbering-year", err);
  // ICU calls do nothing once err holds a failure, so a single check covers all three formatters.
  ASSERT_TRUE(U_SUCCESS(err));
  // Seed 1 gives the same random numbers on every run.
  std::mt19937 rng(1);
  std::vector<uint32_t> numbers;
  for (uint32_t n = 1; n <= 3000; ++n) numbers.push_back(n);
  // Values are taken modulo 1000000000, staying below the refused range.
  for (int i = 0; i < 3000; ++i) numbers.push_back(static_cast<uint32_t>(rng() % 1000000000u));
  for (uint32_t n : {999999999u, 1000000u, 1000u, 100000000u, 900000009u}) numbers.push_back(n);
  for (uint32_t n : numbers) {
    ASSERT_EQ(spelled(n), icu_format(cardinal, n)) << n;
    ASSERT_EQ(spelled(n, LIS_ORDINAL), icu_format(ordinal, n)) << n;
  }
  EXPECT_EQ(icu_format(ordinal, 0), "zeroth");
  // Years of four digits whose last two are 10 or more read in halves in both; the others
  // (1905, 110) are where the two differ.
  for (uint32_t y = 1000; y <= 9999; ++y)
    if (y % 100 >= 10) {
      ASSERT_EQ(year(y), icu_format(years, y)) << y;
    }
}

TEST(Roman, AgreesWithIcuBothWays) {
  UErrorCode err = U_ZERO_ERROR;
  icu::RuleBasedNumberFormat roman(icu::URBNF_NUMBERING_SYSTEM, icu::Locale::getEnglish(), err);
  roman.setDefaultRuleSet("%roman-lower", err);
  ASSERT_TRUE(U_SUCCESS(err));
  for (int32_t n = 1; n <= 3999; ++n) {
    uint8_t buf[16];
    int32_t status = -1;
    // Numerals from 1 to 3999 are at most 15 characters long, so 16 bytes always fit.
    const uint32_t len = litnum(n, buf, sizeof buf, LIT_ROMAN, &ascii(), &status);
    ASSERT_EQ(status, 0);
    std::string ours(reinterpret_cast<char*>(buf), len);
    ASSERT_EQ(ours, icu_format(roman, n)) << n;
    icu::Formattable back;
    icu::ParsePosition pos;
    roman.parse(icu::UnicodeString::fromUTF8(ours), back, pos);
    ASSERT_EQ(back.getLong(), n) << ours;
    // The parse must use the whole string, not just a valid prefix.
    ASSERT_EQ(pos.getIndex(), static_cast<int32_t>(len)) << ours;
    if (n <= 12) {  // months read back, in either case
      for (char& ch : ours) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      lim_cursor c;
      limcpen(ours.data(), len, &c, &ascii());
      li_status st;
      EXPECT_EQ(litrmm(&c, len, &st), static_cast<uint32_t>(n));
      // Upper-case numerals for 1 to 12 are read back whole as months, using every character.
      EXPECT_EQ(st.count, len);
    }
  }
}
#endif

}  // namespace
