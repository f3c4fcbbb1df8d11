// Integer text: the decimal and hexadecimal readers in ASCII, EBCDIC, lead-byte multibyte
// and shift-sensitive sets, against glibc strtol/strtoul where the rules coincide.
#include "zunt/inttext.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "text_support.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"

namespace {

li_handle handle_with_group(const char* set, uint8_t group) {
  int32_t not_found = 1;
  li_handle h = zunt_support::handle_for(set, &not_found);
  EXPECT_EQ(not_found, 0) << set;
  h.group_char_cs = group;
  return h;
}

enum Reader { kDec32, kDec16, kHex32, kHex16 };

struct Outcome {
  int64_t value;
  int32_t code;
  uint32_t count;
  uint32_t shifted;
};

// Runs a reader over text held in a block of exactly its size (counted, so nothing may be
// read beyond it).
Outcome run(Reader r, const li_handle& h, const std::string& text, uint32_t max = 10, uint32_t group = 0) {
  std::vector<uint8_t> buf(text.begin(), text.end());
  lim_cursor c;
  limcpen(buf.data(), static_cast<uint32_t>(buf.size()), &c, &h);
  li_status st;
  std::memset(&st, 0xAB, sizeof st);
  uint8_t* const opened = c.cur;
  int64_t v = 0;
  switch (r) {
    case kDec32:
      v = lit24s(&c, max, group, &st);
      break;
    case kDec16:
      v = lit2ws(&c, max, group, &st);
      break;
    case kHex32:
      v = lith24(&c, &st);
      break;
    case kHex16:
      v = lith2w(&c, &st);
      break;
  }
  EXPECT_EQ(st.count, static_cast<uint32_t>(c.cur - opened)) << text;
  return {v, st.code, st.count, c.shifted};
}

struct Case {
  const char* set;
  Reader reader;
  std::string text;
  uint32_t max, group;
  int64_t value;
  int32_t code;
  uint32_t count;
};

TEST(IntText, Table) {
  const std::string so = "\x0E", si = "\x0F";
  const Case cases[] = {
      {"US7ASCII", kDec32, "-123x", 10, 0, -123, 0, 4},
      {"US7ASCII", kDec32, "+42", 10, 0, 42, 0, 3},
      {"US7ASCII", kDec32, "2147483647", 10, 0, 2147483647, 0, 10},
      {"US7ASCII", kDec32, "2147483648", 10, 0, 0, 10, 9},  // stops on the last digit
      {"US7ASCII", kDec32, "-2147483648", 11, 0, 0, 10, 10},
      {"US7ASCII", kDec32, "99999999999", 11, 0, 0, 10, 9},
      {"US7ASCII", kDec32, "12345", 3, 0, 123, 0, 3},
      {"US7ASCII", kDec32, "0000000000007", 13, 0, 7, 0, 13},
      {"US7ASCII", kDec32, "1,234", 10, 1, 1234, 0, 5},
      {"US7ASCII", kDec32, "1,234", 10, 0, 1, 0, 1},
      {"US7ASCII", kDec32, "1,", 10, 1, 1, 0, 2},     // a trailing separator is taken
      {"US7ASCII", kDec32, "1,2,3", 2, 1, 12, 0, 3},  // none after the last allowed digit
      {"US7ASCII", kDec32, "1,,2", 10, 1, 1, 0, 2},   // one separator per digit
      {"US7ASCII", kDec32, ",1", 10, 1, 0, 9, 0},
      {"US7ASCII", kDec32, "-x", 10, 0, 0, 9, 1},  // the sign stays consumed
      {"US7ASCII", kDec32, "", 10, 0, 0, 9, 0},
      {"US7ASCII", kDec32, "-", 10, 0, 0, 9, 1},
      {"US7ASCII", kDec32, " 1", 10, 0, 0, 9, 0},  // no white space is skipped
      {"US7ASCII", kDec32, "12", 0, 0, 0, 0, 0},
      {"US7ASCII", kDec16, "32767", 10, 0, 32767, 0, 5},
      {"US7ASCII", kDec16, "32768", 10, 0, 0, 10, 4},
      {"US7ASCII", kDec16, "-32768", 10, 0, 0, 10, 5},
      {"US7ASCII", kDec16, "-32767", 10, 0, -32767, 0, 6},
      {"WE8EBCDIC500", kDec32, "\x60\xF1\xF2\xF3", 10, 0, -123, 0, 4},
      {"WE8EBCDIC500", kDec32, "\x4E\xF9", 10, 0, 9, 0, 2},
      {"WE8EBCDIC500", kDec32, "123", 10, 0, 0, 9, 0},  // ASCII digits are not EBCDIC digits
      {"JA16SJIS", kDec32, "12\x82\x51", 10, 0, 12, 0, 2},
      {"JA16SJIS", kDec32, "\x82\x4F", 10, 0, 0, 9, 0},  // a full-width digit is not read
      {"JA16EUC", kDec32, "-7\xA3\xB0", 10, 0, -7, 0, 2},
      {"JA16DBCS", kDec32, "\xF1\xF2" + so + "\x42\x42", 10, 0, 12, 0, 3},
      {"JA16DBCS", kDec32, so + "\xF1\xF2", 10, 0, 0, 0, 0},  // double-byte mode: nothing
      {"JA16DBCS", kDec32, "\xF5" + si, 10, 0, 5, 0, 1},
      {"US7ASCII", kHex32, "1aF", 0, 0, 0x1AF, 0, 3},
      {"US7ASCII", kHex32, "FFFFFFFF", 0, 0, 0xFFFFFFFF, 0, 8},
      {"US7ASCII", kHex32, "000000000FFFFFFFF", 0, 0, 0xFFFFFFFF, 0, 17},
      {"US7ASCII", kHex32, "123456789", 0, 0, 0, 10, 8},
      {"US7ASCII", kHex32, "g", 0, 0, 0, 9, 0},
      {"US7ASCII", kHex32, "", 0, 0, 0, 9, 0},
      {"US7ASCII", kHex32, "0x1F", 0, 0, 0, 0, 1},  // no "0x" prefix: "0", then "x" ends it
      {"US7ASCII", kHex16, "FFFF", 0, 0, 0xFFFF, 0, 4},
      {"US7ASCII", kHex16, "10000", 0, 0, 0, 10, 4},
      {"JA16SJIS", kHex32, "\x82\x60", 0, 0, 0, 9, 0},
      {"JA16SJIS", kHex32, "ab\x82\x60", 0, 0, 0xAB, 0, 2},
      {"JA16DBCS", kHex32, "\xF1" + so + "\xC1\xC1", 0, 0, 0, 0, 2},  // EBCDIC digits read 0
      {"JA16TSTSET", kHex32, "1" + si + "2" + so + "AA", 0, 0, 0x12, 0, 4},
      {"WE8EBCDIC500", kHex32, "\xC1\xF1", 0, 0, 0, 0, 2},
  };
  for (const Case& k : cases) {
    const li_handle h = handle_with_group(k.set, ',');
    const Outcome o = run(k.reader, h, k.text, k.max, k.group);
    EXPECT_EQ(o.value, k.value) << k.set << " \"" << k.text << "\"";
    EXPECT_EQ(o.code, k.code) << k.set << " \"" << k.text << "\"";
    EXPECT_EQ(o.count, k.count) << k.set << " \"" << k.text << "\"";
  }
}

TEST(IntText, ShiftOutAfterDigitsEntersDoubleByteMode) {
  const li_handle h = handle_with_group("JA16DBCS", ',');
  EXPECT_EQ(run(kDec32, h, "\xF4\x0E\x42\x42").shifted, 1u);
  EXPECT_EQ(run(kDec32, h, "\xF4\xF4").shifted, 0u);
}

TEST(IntText, NulTerminatedTextWithoutSeparatorSet) {
  // A handle whose converted separator is unset: the NUL that ends the text is no separator.
  const li_handle h = handle_with_group("US7ASCII", 0);
  const char text[] = "12";
  lim_cursor c;
  limcpen(text, LIM_NULTERM, &c, &h);
  li_status st;
  EXPECT_EQ(lit24s(&c, 10, 1, &st), 12);
  EXPECT_EQ(st.count, 2u);
}

// Random decimal text, in ASCII and its EBCDIC image: where the text is a sign and digits
// whose value stays inside the range, the reader agrees with strtol; past the range it stops
// with code 10 on the digit that overflows.
TEST(IntText, DecimalAgreesWithStrtol) {
  const li_handle ascii = handle_with_group("US7ASCII", ',');
  const li_handle ebcdic = handle_with_group("WE8EBCDIC500", ',');
  std::mt19937 rng(7);
  const char alphabet[] = "0123456789+-x";
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    const int n = static_cast<int>(rng() % 14);
    for (int j = 0; j < n; ++j) s += alphabet[rng() % (j == 0 ? 13 : 11)];
    const uint32_t max = rng() % 4 == 0 ? static_cast<uint32_t>(rng() % 12) : 20;
    // What the text holds as far as the reader may look: sign, then up to max digits.
    size_t sign = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    size_t digits = 0;
    while (sign + digits < s.size() && digits < max &&
           std::isdigit(static_cast<unsigned char>(s[sign + digits])))
      ++digits;
    const std::string prefix = s.substr(0, sign + digits);
    errno = 0;
    char* endp = nullptr;
    const long ref = std::strtol(prefix.c_str(), &endp, 10);
    std::string e;
    for (char ch : s)
      e += ch == '+' ? '\x4E' : ch == '-' ? '\x60' : ch == 'x' ? 'x' : static_cast<char>(0xF0 + (ch - '0'));
    for (int kind = 0; kind < 2; ++kind) {
      const Outcome o = run(kDec32, kind ? ebcdic : ascii, kind ? e : s, max);
      if (max == 0) {
        EXPECT_EQ(o.count, 0u);
        continue;
      }
      if (digits == 0) {
        EXPECT_EQ(o.code, 9) << s;
        EXPECT_EQ(o.count, sign) << s;
      } else if (ref > -2147483648L && ref <= 2147483647L) {
        EXPECT_EQ(o.code, 0) << s;
        EXPECT_EQ(o.value, ref) << s;
        EXPECT_EQ(o.count, static_cast<uint32_t>(endp - prefix.c_str())) << s;
      } else {
        // The first prefix whose magnitude leaves the range ends on the overflowing digit.
        size_t k = sign;
        long long v = 0;
        while (v * 10 + (s[k] - '0') <= 2147483647LL) v = v * 10 + (s[k++] - '0');
        EXPECT_EQ(o.code, 10) << s;
        EXPECT_EQ(o.value, 0) << s;
        EXPECT_EQ(o.count, k) << s;
      }
    }
  }
}

// Random hexadecimal text: agrees with strtoul(..., 16) up to 0xFFFFFFFF.
TEST(IntText, HexAgreesWithStrtoul) {
  const li_handle h = handle_with_group("WE8ISO8859P1", ',');
  std::mt19937 rng(11);
  const char alphabet[] = "0123456789abcdefABCDEFg";
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    const int n = static_cast<int>(rng() % 12);
    for (int j = 0; j < n; ++j) s += alphabet[rng() % 23];
    char* endp = nullptr;
    const unsigned long ref = std::strtoul(s.c_str(), &endp, 16);
    const size_t used = static_cast<size_t>(endp - s.c_str());
    const Outcome o = run(kHex32, h, s);
    if (used == 0) {
      EXPECT_EQ(o.code, 9) << s;
    } else if (ref <= 0xFFFFFFFFul) {
      EXPECT_EQ(o.code, 0) << s;
      EXPECT_EQ(o.value, static_cast<int64_t>(ref)) << s;
      EXPECT_EQ(o.count, used) << s;
    } else {
      EXPECT_EQ(o.code, 10) << s;
      EXPECT_EQ(o.value, 0) << s;
    }
  }
}

}  // namespace
