// Linguistic comparison, keys and case mapping of plain strings.
#include "zunt/linguistic.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ling_testing.h"

using namespace ling_test;

namespace {

int cmp(const std::string& a, const std::string& b, const li_handle& h) {
  return lihscmp(a.c_str(), b.c_str(), &h);
}

std::vector<uint8_t> key(const std::string& s, const li_handle& h, uint32_t size, uint32_t* rem) {
  std::vector<uint8_t> k(size + 16, 0xEE);
  const uint32_t n = lihmcoll(k.data(), size, u8(s), len(s), rem, &h);
  for (size_t i = size; i < k.size(); ++i) EXPECT_EQ(k[i], 0xEE) << "key written past its size";
  k.resize(n);
  return k;
}

TEST(Compare, WeightsOfThePart) {
  const li_handle we = handle("WE8ISO8859P1", "WEST_EUROPEAN");
  const li_handle de = handle("WE8ISO8859P1", "GERMAN");
  EXPECT_EQ(cmp("a-b", "ab", we), 0);  // the hyphen is weightless
  EXPECT_LT(cmp("Ab", "ab", we), 0);   // upper case first
  EXPECT_LT(cmp("ab", "Ab", de), 0);   // lower case first
  EXPECT_LT(cmp("ab", "abc", de), 0);
  EXPECT_GT(cmp("b", "abc", de), 0);  // the primary pass decides first
  EXPECT_GT(cmp("a1", "az", de), 0);
  // ä shares the primary weight of a: after "ab" by the secondary pass, before "ac".
  EXPECT_GT(cmp(latin1("äb"), "ab", de), 0);
  EXPECT_LT(cmp(latin1("äb"), "ac", de), 0);
  // The n-forms stop after n bytes; a NUL ends either form.
  EXPECT_EQ(lihsncmp("abX", "abY", 2, &de), 0);
  EXPECT_NE(lihsncmp("abX", "abY", 3, &de), 0);
  EXPECT_EQ(lihsncmp("ab\0X", "ab\0Y", 4, &de), 0);
  // Case-insensitive forms.
  EXPECT_EQ(lihslcmp("STRASSE", "strasse", &de), 0);
  EXPECT_EQ(lihslcmp(latin1("ÄRGER").c_str(), latin1("ärger").c_str(), &de), 0);
  EXPECT_EQ(lihslncmp("ABCx", "abcy", 3, &de), 0);
  // The plain-string forms ignore expansions: under XGERMAN ß weighs as itself.
  const li_handle xde = handle("WE8ISO8859P1", "XGERMAN");
  EXPECT_EQ(sign(cmp(latin1("Straße"), "Strasse", xde)), sign(cmp(latin1("Straße"), "Strasse", de)));
}

TEST(Compare, BinaryIsByteOrder) {
  const li_handle bin = handle("WE8ISO8859P1");
  const char* words[] = {"", "a", "A", "ab", "abc", "Zebra", "zebra", "\xC9t\xE9", "\xE9t\xE9", "a b"};
  for (const char* a : words)
    for (const char* b : words) {
      EXPECT_EQ(sign(lihscmp(a, b, &bin)), sign(strcmp(a, b))) << a << " " << b;
      EXPECT_EQ(sign(lihsncmp(a, b, 2, &bin)), sign(strncmp(a, b, 2))) << a << " " << b;
      if ((a[0] & 0x80) == 0 && (b[0] & 0x80) == 0) {
        EXPECT_EQ(sign(lihslcmp(a, b, &bin)), sign(strcasecmp(a, b))) << a << " " << b;
      }
    }
  // lstrlcomp folds A to Z only; lihslncmp folds through the set's lower-case map.
  EXPECT_NE(lihslcmp("\xC9", "\xE9", &bin), 0);
  EXPECT_EQ(lihslncmp("\xC9", "\xE9", 1, &bin), 0);
  // A multibyte set compares in byte order whatever its sort.
  li_handle sjis = handle("JA16SJIS", "GERMAN");
  EXPECT_EQ(sign(lihscmp("ab", "Ab", &sjis)), 1);
}

// lihscmp takes a shorter road than the bounded comparisons (it resolves only the tables it
// weighs with and skips equal leading bytes); lihsncmp with a bound past every NUL walks the
// general one. Both must give the same value, not just the same sign, for every sort and
// kind of set, on words that share prefixes, differ in case and accents, and hold bytes
// that weigh nothing.
TEST(Compare, NulTerminatedMatchesTheBoundedComparison) {
  const char* sets[] = {"WE8ISO8859P1", "EE8ISO8859P2", "CL8ISO8859P5",
                        "D8EBCDIC273",  "JA16SJIS",     "US7ASCII"};
  std::mt19937 rng(1313);
  std::vector<std::string> words;
  const std::string alphabet = latin1("aAbBsSzZäÄöÖüÜßéÈ-' .1") + std::string("\x01\x7F\x80\x9F\xFF\x0E\x0F");
  for (int i = 0; i < 400; ++i) {
    std::string w = i > 0 && i % 3 == 0 ? words[rng() % words.size()].substr(0, rng() % 5) : std::string();
    const size_t n = rng() % 7;
    for (size_t j = 0; j < n; ++j) w += alphabet[rng() % alphabet.size()];
    words.push_back(w);
  }
  for (const char* set : sets)
    for (uint16_t s = 0; s < LI_SORT_COUNT; ++s) {
      li_handle h = handle(set);
      lipsset(s, &h);
      for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i % 5; j < words.size(); j += 5) {
          const char *a = words[i].c_str(), *b = words[j].c_str();
          ASSERT_EQ(lihscmp(a, b, &h), lihsncmp(a, b, UINT32_MAX, &h))
              << set << " " << listab[s]->sort_name << " '" << words[i] << "' '" << words[j] << "'";
        }
    }
}

TEST(Compare, LowerCaseByteComparison) {
  const li_handle h = handle("WE8ISO8859P1");
  struct {
    const char *a, *b;
    uint32_t na, nb;
    int want;
  } cases[] = {
      {"abc", "ABD", 3, 3, 'c' - 'd'},
      {"abc", "ABC", 3, 3, 0},
      {"abc", "ab", 3, 2, 1},
      {"ab", "abc", 2, 3, -1},
      {"ab\0x", "AB", 4, 2, 0},
      {"", "", 0, 0, 0},
      {"\xC4x", "\xE4y", 2, 2, 'x' - 'y'},
  };
  for (const auto& c : cases) EXPECT_EQ(lihlncm(c.a, c.b, c.na, c.nb, &h), c.want) << c.a << " " << c.b;
}

TEST(SortKey, LayoutOfThePart) {
  const li_handle we = handle("WE8ISO8859P1", "WEST_EUROPEAN");
  uint32_t rem = 99;
  EXPECT_EQ(key("a-b", we, 64, &rem), (std::vector<uint8_t>{20, 25, 0, 2, 2, 0}));
  EXPECT_EQ(rem, 0u);
  EXPECT_EQ(key("abc", we, 1, &rem), (std::vector<uint8_t>{0}));
  EXPECT_EQ(rem, 3u);
  EXPECT_EQ(key("abc", we, 0, &rem).size(), 0u);
  EXPECT_EQ(rem, 3u);
  // A size of 5 gives h = 2: one character.
  EXPECT_EQ(key("abc", we, 5, &rem), (std::vector<uint8_t>{20, 0, 2, 0}));
  EXPECT_EQ(rem, 2u);
  // The empty text.
  EXPECT_EQ(key("", we, 8, &rem), (std::vector<uint8_t>{0, 0}));
  // BINARY: the bytes and a NUL.
  const li_handle bin = handle("WE8ISO8859P1");
  EXPECT_EQ(key("ab", bin, 10, &rem), (std::vector<uint8_t>{'a', 'b', 0}));
  EXPECT_EQ(key("abc", bin, 3, &rem), (std::vector<uint8_t>{'a', 'b', 0}));
  EXPECT_EQ(rem, 1u);
}

TEST(SortKey, ThaiKey) {
  const li_handle th = handle("TH8TISASCII", "THAI_DICTIONARY");
  uint32_t rem = 9;
  // A vowel written before its consonant: the consonant comes first in the key.
  std::vector<uint8_t> k = key("\xE0\xA1", th, 16, &rem);
  ASSERT_GE(k.size(), 3u);
  EXPECT_EQ(k[0], 0xA1);
  EXPECT_EQ(k[1], 0xE0);
  EXPECT_EQ(rem, 0u);
  // Consonant, tone mark: the tone goes to the mark area at the consonant's column.
  k = key("\xA1\xE8", th, 16, &rem);
  EXPECT_EQ(k, (std::vector<uint8_t>{0xA1, 0, 0xE8, 0}));
  // Class 4 and 5 signs.
  k = key("\xA1\xEC\xCF", th, 16, &rem);
  EXPECT_EQ(k, (std::vector<uint8_t>{0xA1, 0x1F, 0x7F, 0, 0, 0, 0}));
  // The empty text needs two bytes; in one byte the key is cut and reported.
  EXPECT_EQ(key("", th, 2, &rem), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(key("\xA1\xA2\xE8", th, 4, &rem).size(), 4u);
  EXPECT_EQ(rem, 3u);
  // A class-2 vowel as the last byte is an ordinary byte.
  k = key("\xA1\xE0", th, 16, &rem);
  EXPECT_EQ(k[0], 0xA1);
  EXPECT_EQ(k[1], 0xE0);
}

// Random words over a Latin-1 alphabet with the characters the sorts treat specially.
std::vector<std::string> random_words(uint32_t seed, size_t count) {
  static const std::string alphabet = latin1("aAbcCdhHlLsSzZjJIyn-' 1ßäÄöÖüÜæÆéÉñ");
  std::mt19937 rng(seed);
  std::vector<std::string> words;
  for (size_t i = 0; i < count; ++i) {
    std::string w;
    const size_t n = rng() % 7;
    for (size_t j = 0; j < n; ++j) w += alphabet[rng() % alphabet.size()];
    words.push_back(w);
  }
  return words;
}

TEST(SortKey, KeysOrderAsTheComparison) {
  const char* sorts[] = {"WEST_EUROPEAN", "GERMAN",  "XGERMAN",    "XSPANISH", "XDANISH",
                         "XTURKISH",      "SWEDISH", "XHUNGARIAN", "XCZECH",   "BINARY"};
  const std::vector<std::string> words = random_words(7, 300);
  for (const char* s : sorts) {
    const li_handle h = handle("WE8ISO8859P1", s);
    std::vector<std::vector<uint8_t>> keys;
    for (const auto& w : words) keys.push_back(key(w, h, 2 * len(w) + 2, nullptr));
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t j = 0; j < words.size(); j += 7) {
        const int c = sign(lihsncmp(words[i].c_str(), words[j].c_str(), 64, &h));
        const int k = sign(
            std::lexicographical_compare(keys[i].begin(), keys[i].end(), keys[j].begin(), keys[j].end()) ? -1
            : keys[i] == keys[j]                                                                         ? 0
                                                                                                         : 1);
        ASSERT_EQ(c, k) << s << " '" << words[i] << "' '" << words[j] << "'";
      }
  }
}

TEST(CaseMap, CopiesThroughTheMaps) {
  const li_handle h = handle("WE8ISO8859P1", "GERMAN");
  std::string in = latin1("straße über ÉTÉ 1x");
  std::string out(in.size(), '\0');
  lihmupr(out.data(), in.data(), len(in), &h);
  EXPECT_EQ(out, latin1("STRAßE ÜBER ÉTÉ 1X"));  // ß has no single upper-case byte
  lihmlwr(out.data(), in.data(), len(in), &h);
  EXPECT_EQ(out, latin1("straße über été 1x"));
  // Initial capitals.
  const std::string cap = "o'neil 2nd-rate";
  std::string c(cap.size(), '\0');
  lihmcap(c.data(), cap.data(), len(cap), &h);
  EXPECT_EQ(c, "O'Neil 2nd-Rate");
  // NUL-terminated forms, and a destination that overlaps the source from above.
  char buf[32] = "hello";
  EXPECT_EQ(lihsupr(buf + 2, buf, &h), buf + 2);
  EXPECT_STREQ(buf + 2, "HELLO");
  char low[8];
  EXPECT_STREQ(lihslwr(low, "MiXeD", &h), "mixed");
  // Shift-JIS: a trail byte in the range of lower-case letters stays; the full-width letter
  // is upper-cased as a whole character.
  const li_handle sjis = handle("JA16SJIS");
  const std::string mb = "a\x82\x81\x83\x61z";
  std::string mo(mb.size(), '\0');
  lihmupr(mo.data(), mb.data(), len(mb), &sjis);
  EXPECT_EQ(mo, "A\x82\x60\x83\x61Z");
}

}  // namespace
