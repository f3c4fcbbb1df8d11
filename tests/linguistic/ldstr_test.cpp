// Length-delimited values: copies, comparisons, keys and replacement, NUL being data.
#include "zunt/ldstr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ling_testing.h"

using namespace ling_test;

namespace {

using Fn = uint32_t (*)(void*, uint32_t, const void*, uint32_t, const li_handle*, li_status*);

// Holds the bytes written, st.count as the number of source bytes consumed, and st.code.
struct Res {
  std::string out;
  uint32_t count;
  int32_t code;
};

// Gives the function d bytes of room inside a buffer with 16 more guard bytes of 0x7E, so any
// write past the stated room changes a guard and fails. The output string is built from the
// returned length, so embedded NULs are kept.
Res call(Fn f, const li_handle& h, const std::string& in, uint32_t d) {
  std::vector<char> buf(d + 16, '\x7E');
  li_status st{};
  const uint32_t n = f(buf.data(), d, in.data(), len(in), &h, &st);
  EXPECT_LE(n, d);
  for (size_t i = d; i < buf.size(); ++i) EXPECT_EQ(buf[i], '\x7E') << "written past D";
  return Res{std::string(buf.data(), n), st.count, st.code};
}

TEST(Values, Copies) {
  const li_handle bin = handle("WE8ISO8859P1");
  const li_handle xde = handle("WE8ISO8859P1", "XGERMAN");
  const li_handle dbcs = handle("JA16DBCS");
  // In the shift-sensitive rows, room is kept for the closing SI. With d = 5, SO plus one two-byte
  // character plus SI is 4 bytes, but a second character would need 6, so only 3 source bytes are
  // consumed. In the doubled-SO row, all 7 bytes are consumed but the redundant SO is not written,
  // giving 6.
  struct {
    Fn f;
    const li_handle* h;
    std::string in;
    uint32_t d;
    std::string want;
    uint32_t count;
  } cases[] = {
      {lircop, &bin, std::string("a\0b", 3), 10, std::string("a\0b", 3), 3},
      {lircop, &bin, std::string("ab\0", 3), 2, "ab", 2},  // the NUL is data: not consumed
      {lircpu, &xde, latin1("straße"), 20, "STRASSE", 6},
      {lircpu, &xde, latin1(std::string("a\0ß", 4)), 20, std::string("A\0SS", 4), 3},
      {lircpl, &xde, std::string("AB\0CD", 5), 20, std::string("ab\0cd", 5), 5},
      {lirmcp, &bin, std::string("hello\0world", 11), 20, std::string("Hello\0World", 11), 11},
      // Shift-sensitive: the closing SI is kept room for and written.
      {lircop, &dbcs, "\x0E\x42\xC1\x42\xC2\x0F", 20, "\x0E\x42\xC1\x42\xC2\x0F", 6},
      {lircop, &dbcs, "\x0E\x42\xC1\x42\xC2\x0F", 5, "\x0E\x42\xC1\x0F", 3},
      {lircop, &dbcs, "\x0E\x42\xC1\x0E\x42\xC2\x0F", 20, "\x0E\x42\xC1\x42\xC2\x0F", 7},
      {lircpu, &dbcs, "\x0E\x42\x81\x0F\x81", 20, "\x0E\x42\xC1\x0F\xC1", 5},
  };
  // Only the output and the consumed count are checked here; st.code is not.
  for (const auto& c : cases) {
    const Res r = call(c.f, *c.h, c.in, c.d);
    EXPECT_EQ(r.out, c.want) << c.in;
    EXPECT_EQ(r.count, c.count) << c.in;
  }
}

// Both forms take explicit lengths, so NULs inside the values are compared as data.
int cmp(const li_handle& h, const std::string& a, const std::string& b, bool fold = false) {
  li_status st{};
  return fold ? lircml(a.data(), len(a), b.data(), len(b), &h, &st)
              : lircmp(a.data(), len(a), b.data(), len(b), &h, &st);
}

TEST(Values, Comparisons) {
  const li_handle bin = handle("WE8ISO8859P1");
  // The exact value -3 is checked here, not just its sign.
  EXPECT_EQ(cmp(bin, "ab", "ab "), -3);
  EXPECT_LT(cmp(bin, "A", "a"), 0);
  EXPECT_EQ(cmp(bin, "A", "a", true), 0);
  // Under BINARY the NUL is an ordinary byte, so the comparison is decided by the third byte.
  EXPECT_GT(cmp(bin, std::string("a\0b", 3), std::string("a\0a", 3)), 0);
  const li_handle de = handle("WE8ISO8859P1", "GERMAN");
  EXPECT_EQ(cmp(de, std::string("a\0", 2), "a"), 0);  // NUL weighs nothing
  // Because the NUL is skipped, "a\0c" weighs as "ac" and sorts after "ab".
  EXPECT_GT(cmp(de, std::string("a\0c", 3), "ab"), 0);
  const li_handle xde = handle("WE8ISO8859P1", "XGERMAN");
  EXPECT_GT(cmp(xde, latin1("Straße"), "Strasse"), 0);  // expansions apply
  const li_handle xes = handle("WE8ISO8859P1", "XSPANISH");
  EXPECT_GT(cmp(xes, "chico", "cuna"), 0);
  const li_handle sjis = handle("JA16SJIS");
  EXPECT_GT(cmp(sjis, "\x82\x60", "z"), 0);
  // Under JA16SJIS the NUL counts as a character, so the longer "a\0" sorts after "a".
  EXPECT_EQ(cmp(sjis, std::string("a\0", 2), std::string("a\0", 2)), 0);
  EXPECT_LT(cmp(sjis, "a", std::string("a\0", 2)), 0);
}

// Builds a key with lirmcl into d bytes of room, followed by 16 guard bytes of 0xEE. It reports
// st.count through count when count is not null, and trims the key to the returned length.
std::vector<uint8_t> mkey(const li_handle& h, const std::string& s, uint32_t d, uint32_t* count) {
  std::vector<uint8_t> k(d + 16, 0xEE);
  li_status st{};
  const uint32_t n = lirmcl(k.data(), d, s.data(), len(s), &h, &st);
  for (size_t i = d; i < k.size(); ++i) EXPECT_EQ(k[i], 0xEE) << "key written past D";
  if (count != nullptr) *count = st.count;
  k.resize(n);
  return k;
}

TEST(Values, Keys) {
  const li_handle bin = handle("WE8ISO8859P1");
  // A BINARY key is the bytes followed by a NUL. With d = 1 only that NUL fits, and with d = 0
  // nothing is written.
  EXPECT_EQ(mkey(bin, "ab", 10, nullptr), (std::vector<uint8_t>{'a', 'b', 0}));
  EXPECT_EQ(mkey(bin, "ab", 1, nullptr), (std::vector<uint8_t>{0}));
  EXPECT_EQ(mkey(bin, "ab", 0, nullptr).size(), 0u);
  const li_handle xde = handle("WE8ISO8859P1", "XGERMAN");
  uint32_t count = 0;
  // ß expands to two weights in each part: the whole key of S bytes needs 4S + 2.
  EXPECT_EQ(mkey(xde, latin1("ß"), 6, &count), (std::vector<uint8_t>{105, 105, 0, 1, 2, 0}));
  for (uint32_t d = 2; d <= 20; ++d) {
    const std::vector<uint8_t> k = mkey(xde, latin1("ßßßß"), d, &count);
    // Each half of the key gets h = d / 2 bytes, one of which is its terminator. Each ß takes two
    // bytes per half, so (h - 1) / 2 whole characters fit, capped at the four given. For example,
    // d = 10 gives h = 5 and 2 characters, so the key is 2 + 8 = 10 bytes. d = 7 gives h = 3, one
    // character, and 6 bytes. d = 2 gives just the two terminators.
    EXPECT_EQ(k.size(), 2 + 4 * ((d / 2 - 1) / 2 < 4 ? (d / 2 - 1) / 2 : 4)) << d;
  }
  // The contraction takes two bytes: a key cut after it counts both.
  const li_handle xes = handle("WE8ISO8859P1", "XSPANISH");
  // With d = 4 each half holds one weight and its terminator: the single weight of the "ch"
  // contraction, then its secondary weight.
  EXPECT_EQ(mkey(xes, "cha", 4, &count), (std::vector<uint8_t>{32, 0, 3, 0}));
  EXPECT_EQ(count, 2u);
}

// Random words of up to six bytes, NUL included, get full-size keys of 4n + 2 bytes. The sign of
// the comparison must then equal the lexicographic order of the key vectors, where a key that is a
// prefix of another sorts first.
TEST(Values, KeysOrderAsTheComparison) {
  static const std::string alphabet = latin1("aAcChHlLsSnNdDzZ-' 1ßäÄöÖüæÆñ") + std::string(1, '\0');
  const char* sorts[] = {"GERMAN",     "XGERMAN", "XGERMAN_DIN", "XSPANISH", "XDANISH", "XTURKISH",
                         "XHUNGARIAN", "XSLOVAK", "XCZECH",      "XDUTCH",   "BINARY"};
  std::mt19937 rng(11);
  std::vector<std::string> words;
  for (int i = 0; i < 250; ++i) {
    std::string w;
    const size_t n = rng() % 7;
    for (size_t j = 0; j < n; ++j) w += alphabet[rng() % alphabet.size()];
    words.push_back(w);
  }
  for (const char* s : sorts) {
    const li_handle h = handle("WE8ISO8859P1", s);
    std::vector<std::vector<uint8_t>> keys;
    for (const auto& w : words) keys.push_back(mkey(h, w, 4 * len(w) + 2, nullptr));
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t j = i % 5; j < words.size(); j += 5) {
        const int c = sign(cmp(h, words[i], words[j]));
        const int k = keys[i] < keys[j] ? -1 : keys[i] == keys[j] ? 0 : 1;
        ASSERT_EQ(c, k) << s << " '" << words[i] << "' '" << words[j] << "'";
      }
  }
}

// Runs lirrep with d bytes of room and 8 guard bytes of 0x7E after it.
Res rep(const li_handle& h, const std::string& in, const std::string& search, const std::string& with,
        uint32_t d = 64) {
  std::vector<char> buf(d + 8, '\x7E');
  li_status st{};
  const uint32_t n =
      lirrep(buf.data(), d, in.data(), len(in), search.data(), len(search), with.data(), len(with), &h, &st);
  for (size_t i = d; i < buf.size(); ++i) EXPECT_EQ(buf[i], '\x7E');
  return Res{std::string(buf.data(), n), st.count, st.code};
}

TEST(Values, Replacement) {
  const li_handle bin = handle("WE8ISO8859P1");
  const li_handle xde = handle("WE8ISO8859P1", "XGERMAN");
  for (const li_handle* h : {&bin, &xde}) {
    EXPECT_EQ(rep(*h, "aXbXc", "X", "--").out, "a--b--c");
    // An empty search string leaves the input unchanged.
    EXPECT_EQ(rep(*h, "aXbXc", "", "--").out, "aXbXc");
    EXPECT_EQ(rep(*h, "aXbXc", "X", "").out, "abc");
    EXPECT_EQ(rep(*h, std::string("a\0X", 3), "X", "y").out, std::string("a\0y", 3));
    EXPECT_EQ(rep(*h, "a'b a-b", "a-b", "Z").out, "a'b Z");  // exact characters only
    const Res r = rep(*h, "aXbXc", "X", "--", 4);            // a replacement that does not fit ends it
    EXPECT_EQ(r.out, "a--b");
    // "a--b" fills all four bytes; the second "--" does not fit, so only the 3 source bytes "aXb"
    // count as consumed.
    EXPECT_EQ(r.count, 3u);
  }
  const li_handle dbcs = handle("JA16DBCS");
  // The search is one shifted double-byte character. After the replacement, the shift run is
  // closed with SI before the single-byte \xC2, giving 6 bytes.
  EXPECT_EQ(rep(dbcs, "\x0E\x42\xC1\x42\xC2\x0F\xC1", "\x0E\x42\xC2\x0F", "\xC2").out,
            "\x0E\x42\xC1\x0F\xC2\xC1");
}

}  // namespace
