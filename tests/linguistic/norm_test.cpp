// The normalised forms of the password verifier: lihmnorm (low byte first) and lirnorm
// (high byte first).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ling_testing.h"
#include "zunt/ldstr.h"
#include "zunt/linguistic.h"

using namespace ling_test;

namespace {

std::vector<uint8_t> norm(bool high_first, const std::string& s, const char* set, uint32_t cap) {
  std::vector<uint8_t> out(cap + 8, 0xEE);
  const li_csdef* d = set != nullptr ? lihchtoid(set, static_cast<int32_t>(strlen(set))) : nullptr;
  const uint32_t n = high_first ? lirnorm(out.data(), cap, s.data(), len(s), d)
                                : lihmnorm(out.data(), cap, s.data(), len(s), d);
  for (size_t i = n; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "written past the result";
  out.resize(n);
  return out;
}

TEST(Normalise, LowByteFirstThroughTheBaseSet) {
  const std::vector<uint8_t> pass = {0x50, 0, 0x41, 0, 0x53, 0, 0x53, 0};
  EXPECT_EQ(norm(false, "pass", "WE8ISO8859P1", 10), pass);
  EXPECT_EQ(norm(false, "pass", "WE8DEC", 10), pass);
  EXPECT_EQ(norm(false, "pass", nullptr, 10), pass);
  // Upper-cased in the set, then written in ISO 8859-1: EBCDIC and PC text normalise alike.
  const std::vector<uint8_t> e_acute = {0xC9, 0};
  EXPECT_EQ(norm(false, "\xE9", "WE8ISO8859P1", 4), e_acute);
  EXPECT_EQ(norm(false, "\x51", "WE8EBCDIC500", 4), e_acute);  // é in code page 500
  EXPECT_EQ(norm(false, "\x82", "WE8PC850", 4), e_acute);      // é in code page 850
  // Capacity: whole units only.
  EXPECT_EQ(norm(false, "abcd", "WE8ISO8859P1", 5).size(), 4u);
  EXPECT_EQ(norm(false, "abcd", "WE8ISO8859P1", 0).size(), 0u);
}

TEST(Normalise, LatinOneAgainstPythonUpper) {
  // Every Latin-1 letter whose upper case stays one Latin-1 character (Python's
  // ord(ch.upper())), besides the two without one: ß and ÿ stay themselves.
  for (int b = 0x20; b < 0x100; ++b) {
    if (b >= 0x7F && b < 0xA0) continue;
    const std::string s(1, static_cast<char>(b));
    int want = b;
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) want = b - 0x20;
    if (b == 0xB5) want = 0xB5;  // micro sign: its upper case is Greek
    const std::vector<uint8_t> got = norm(false, s, "WE8ISO8859P1", 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], want) << "byte " << b;
  }
}

TEST(Normalise, HighByteFirstInternalCodes) {
  EXPECT_EQ(norm(true, "abc", nullptr, 8), (std::vector<uint8_t>{0, 0x41, 0, 0x42, 0, 0x43}));
  EXPECT_EQ(norm(true, "abcd", nullptr, 5).size(), 4u);
  // é upper-cases to É, internal code 319 (0x013F): high byte first.
  EXPECT_EQ(norm(true, "\xE9", "WE8ISO8859P1", 2), (std::vector<uint8_t>{0x01, 0x3F}));
  // A NUL inside the length is a character.
  EXPECT_EQ(norm(true, std::string("a\0b", 3), nullptr, 8), (std::vector<uint8_t>{0, 0x41, 0, 0, 0, 0x42}));
}

TEST(Normalise, MultibyteSets) {
  // Shift-JIS: ASCII letters upper-cased, a double-byte character stands as "?".
  EXPECT_EQ(norm(true, "ab\x82\xA0", "JA16SJIS", 20), (std::vector<uint8_t>{0, 0x41, 0, 0x42, 0, 0x3F}));
  // lihmnorm keeps the character: the full-width small a (82 81) upper-cases to 82 60.
  EXPECT_EQ(norm(false, "a\x82\x81", "JA16SJIS", 20), (std::vector<uint8_t>{0x41, 0, 0x60, 0x82}));
  // A character cut off by the end is not taken.
  EXPECT_EQ(norm(false, "a\x82", "JA16SJIS", 20), (std::vector<uint8_t>{0x41, 0}));
  // Shift bytes give no unit.
  EXPECT_EQ(norm(false, "\x0E\x42\xC1\x0F", "JA16DBCS", 20).size(), 2u);
}

}  // namespace
