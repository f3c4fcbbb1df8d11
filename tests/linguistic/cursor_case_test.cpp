// Case mapping, base letters and comparison on cursors.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ling_testing.h"
#include "zunt/cursor.h"
#include "zunt/linguistic.h"

#if ZUNT_HAVE_ICU
#include <unicode/ustring.h>
#endif

using namespace ling_test;

namespace {

enum Op { kUpper, kLower, kWords, kBase };

struct Out {
  std::string text;
  uint32_t result, count;
  int32_t code;
};

// Runs a copy of `in` (source room s, destination room r) into a 64-byte buffer.
Out run(Op op, const li_handle& h, const std::string& in, uint32_t r, uint32_t s = 0xFFFF) {
  std::vector<uint8_t> buf(64, 0xEE);
  lim_cursor d, c;
  limopen(buf.data(), 64, &d, &h, 1);
  limopen(in.data(), len(in), &c, &h, 0);
  li_status st{};
  uint32_t n = 0;
  if (s == 0xFFFF) s = len(in);
  switch (op) {
    case kUpper:
      n = liicpu(&d, r, &c, s, &st);
      break;
    case kLower:
      n = liicpl(&d, r, &c, s, &st);
      break;
    case kWords:
      n = liicpc(&d, r, &c, s, &st);
      break;
    case kBase:
      n = liibas(&d, r, &c, s, &st);
      break;
  }
  EXPECT_EQ(static_cast<uint32_t>(d.cur - d.start), n);
  for (size_t i = n; i < buf.size(); ++i) EXPECT_EQ(buf[i], 0xEE) << "written past the result";
  return Out{std::string(buf.begin(), buf.begin() + n), n, st.count, st.code};
}

TEST(CursorCase, SpecialListsAndRooms) {
  const li_handle xde = handle("WE8ISO8859P1", "XGERMAN");
  const li_handle de = handle("WE8ISO8859P1", "GERMAN");
  const li_handle xch = handle("WE8ISO8859P1", "XSWISS");
  const li_handle xnl = handle("WE8ISO8859P1", "XDUTCH");
  const li_handle din = handle("WE8ISO8859P1", "XGERMAN_DIN");
  const li_handle bin = handle("WE8ISO8859P1");
  struct {
    Op op;
    const li_handle* h;
    const char* in;  // UTF-8, converted to Latin-1
    uint32_t r;
    const char* want;
    uint32_t count;
    int32_t code;
  } cases[] = {
      {kUpper, &xde, "straße", 64, "STRASSE", 6, 0},
      {kUpper, &de, "straße", 64, "STRAßE", 6, 0},
      {kUpper, &bin, "abc", 2, "AB", 2, 0},
      {kUpper, &xde, "aß", 2, "A", 1, 6},  // the second S does not fit: ß is not taken
      {kUpper, &xch, "ß", 64, "SZ", 1, 0},
      {kUpper, &xde, "ab", 64, "AB", 2, 0},
      {kWords, &bin, "hello wORLD", 64, "Hello World", 11, 0},
      {kWords, &bin, "o'neil 2nd", 64, "O'Neil 2nd", 10, 0},
      {kWords, &xde, "ßa", 64, "SSa", 2, 0},
      {kWords, &xnl, "ijssel", 64, "IJssel", 6, 0},
      {kLower, &xde, "ÄRGER", 64, "ärger", 5, 0},
      {kBase, &de, "Äpfel", 64, "apfel", 5, 0},
      {kBase, &bin, "Äpfel", 64, "äpfel", 5, 0},
      {kBase, &din, "Ärger", 64, "aerger", 5, 0},
      {kBase, &xde, "Fuß", 64, "fuss", 3, 0},
      {kBase, &de, "Äpfel", 3, "apf", 3, 6},
      {kBase, &din, "Ä", 1, "", 0, 6},
  };
  for (const auto& c : cases) {
    const Out o = run(c.op, *c.h, latin1(c.in), c.r);
    EXPECT_EQ(o.text, latin1(c.want)) << c.in;
    EXPECT_EQ(o.count, c.count) << c.in;
    EXPECT_EQ(o.code, c.code) << c.in;
  }
}

// The single-byte upper and lower case copies map runs of ordinary bytes in a loop of their
// own and take the byte that ends a run (a NUL, a special) one at a time. Beside a plain
// model of the rule, byte by byte from the sort's published lists, on random Latin-1 text
// under every sort, with rooms that end anywhere (inside a two-byte special included).
TEST(CursorCase, RunsMatchTheByteByByteRule) {
  const li_csdef* cs = nullptr;
  for (size_t i = 0; lictbn[i] != nullptr; ++i)
    if (std::string(lictbn[i]->cs_name) == "WE8ISO8859P1") cs = lictbn[i];
  ASSERT_NE(cs, nullptr);
  const std::string alphabet = latin1("aAiIjJsSzZäÄöÖüÜßÿéÉ -1") + std::string(1, '\0');
  std::mt19937 rng(77);
  for (uint16_t s = 0; s < LI_SORT_COUNT; ++s) {
    li_handle h = handle("WE8ISO8859P1");
    lipsset(s, &h);
    const li_sortdef* sort = listab[s];
    for (int t = 0; t < 60; ++t) {
      std::string in;
      const size_t n = 1 + rng() % (t % 4 == 1 ? 400 : 40);  // long texts take another loop
      for (size_t j = 0; j < n; ++j) in += alphabet[rng() % (alphabet.size() - (t % 2 == 0 ? 1 : 0))];
      const uint32_t room = t % 3 == 0 ? static_cast<uint32_t>(rng() % (n + 2)) + 1 : 2 * len(in) + 2;
      for (const bool upper : {true, false}) {
        // The model.
        const li_sort_special* list = upper ? sort->sort_upper_specials : sort->sort_lower_specials;
        const uint16_t feature = upper ? LI_SORT_HAS_UPPER_SPECIALS : LI_SORT_HAS_LOWER_SPECIALS;
        const uint8_t flag = upper ? LI_SORT_UPPER_SPECIAL : LI_SORT_LOWER_SPECIAL;
        std::string want;
        uint32_t taken = 0;
        int32_t code = LI_STATUS_OK;
        while (taken < len(in)) {
          const uint8_t b = static_cast<uint8_t>(in[taken]);
          const uint8_t u = (upper ? cs->cs_upper : cs->cs_lower)[b];
          std::string out(1, static_cast<char>(u));
          uint32_t used = 1;
          const uint16_t c = cs->cs_to_code[u];
          if (b != 0 && (sort->sort_features & feature) != 0 && sort->sort_code_flags != nullptr &&
              (sort->sort_code_flags[c] & flag) != 0) {
            const uint16_t c2 = taken + 1 < len(in) && in[taken + 1] != 0
                                    ? cs->cs_to_code[static_cast<uint8_t>(in[taken + 1])]
                                    : 0;
            for (const li_sort_special* e = list; e != nullptr && e->source_count != 0; ++e) {
              if (e->source[0] != c || (e->source_count == 2 && (c2 == 0 || e->source[1] != c2))) continue;
              out.assign(1, static_cast<char>(cs->cs_from_code[e->result[0]]));
              if (e->result_count == 2) out += static_cast<char>(cs->cs_from_code[e->result[1]]);
              used = e->source_count;
              break;
            }
          }
          if (out.size() > room - want.size()) {
            code = LI_STATUS_NO_ROOM;
            break;
          }
          want += out;
          taken += used;
          if (b == 0 || want.size() == room) break;
        }
        // The copy.
        std::vector<uint8_t> buf(room + 8, 0xEE);
        lim_cursor d, c;
        limopen(buf.data(), room + 8, &d, &h, 1);
        limopen(in.data(), len(in), &c, &h, 0);
        li_status st{};
        const uint32_t got = (upper ? liicpu : liicpl)(&d, room, &c, len(in), &st);
        ASSERT_EQ(std::string(buf.begin(), buf.begin() + got), want) << sort->sort_name << " " << upper;
        ASSERT_EQ(st.count, taken) << sort->sort_name << " " << upper;
        ASSERT_EQ(st.code, code) << sort->sort_name << " " << upper;
        for (size_t i = got; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xEE);
      }
    }
  }
}

TEST(CursorCase, NulEndsTheText) {
  const li_handle xde = handle("WE8ISO8859P1", "XGERMAN");
  const std::string in("ab\0cd", 5);
  Out o = run(kUpper, xde, in, 64);
  EXPECT_EQ(o.text, std::string("AB\0", 3));
  EXPECT_EQ(o.count, 3u);
  o = run(kBase, xde, in, 64);  // consumed, not written
  EXPECT_EQ(o.text, "ab");
  EXPECT_EQ(o.count, 3u);
  o = run(kUpper, xde, std::string("\0x", 2), 64);
  EXPECT_EQ(o.text, std::string(1, '\0'));
  EXPECT_EQ(o.count, 1u);
  EXPECT_EQ(run(kUpper, xde, "abc", 0).count, 0u);
  EXPECT_EQ(run(kUpper, xde, "abc", 64, 0).result, 0u);
}

TEST(CursorCase, MultibyteSets) {
  const li_handle sjis = handle("JA16SJIS", "XGERMAN");  // a sort without tables for this set
  Out o = run(kLower, sjis,
              "\x82\x60"
              "A",
              64);
  EXPECT_EQ(o.text,
            "\x82\x81"
            "a");
  o = run(kUpper, sjis, "a\x82\x81", 2);  // the full-width letter does not fit
  EXPECT_EQ(o.text, "A");
  EXPECT_EQ(o.count, 1u);
  o = run(kWords, sjis, "\x82\x81\x82\x81 a", 64);
  EXPECT_EQ(o.text, "\x82\x60\x82\x81 A");
  const li_handle dbcs = handle("JA16DBCS");
  o = run(kUpper, dbcs, "\x0E\x42\x81\x0F\x81", 64);  // full-width a, then EBCDIC a
  EXPECT_EQ(o.text, "\x0E\x42\xC1\x0F\xC1");
  EXPECT_EQ(o.count, 4u);  // the leading SO was taken by the cursor's opening
  o = run(kBase, dbcs, "\x0E\x42\xC1\x0F\xC1", 64);
  EXPECT_EQ(o.text, "\x0E\x42\x81\x0F\x81");
}

#if ZUNT_HAVE_ICU
// ICU's full upper-case mapping of Latin-1 words, where the result stays in Latin-1.
TEST(CursorCase, UpperCaseAgainstIcu) {
  const li_handle xde = handle("WE8ISO8859P1", "XGERMAN");
  const char* words[] = {"straße", "fußball", "große", "äöü éè", "ßß", "maß-voll", "çà", "Øre"};
  for (const char* w : words) {
    UChar in[64], up[128];
    int32_t n = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(in, 64, &n, w, -1, &err);
    const int32_t m = u_strToUpper(up, 128, in, n, "de", &err);
    ASSERT_TRUE(U_SUCCESS(err));
    char utf8[256];
    int32_t k = 0;
    u_strToUTF8(utf8, 256, &k, up, m, &err);
    EXPECT_EQ(run(kUpper, xde, latin1(w), 64).text, latin1(std::string(utf8, static_cast<size_t>(k)))) << w;
  }
}
#endif

int cmp(const li_handle& h, const std::string& a, const std::string& b, bool fold = false) {
  lim_cursor c1, c2;
  limopen(a.data(), len(a), &c1, &h, 0);
  limopen(b.data(), len(b), &c2, &h, 0);
  li_status st{};
  st.code = 99;
  const int r = fold ? liicml(&c1, len(a), &c2, len(b), &st) : liicmp(&c1, len(a), &c2, len(b), &st);
  EXPECT_EQ(st.code, 0);
  EXPECT_EQ(c1.cur, c1.start);
  return r;
}

TEST(CursorCompare, ExamplesOfThePart) {
  const li_handle bin = handle("WE8ISO8859P1");
  EXPECT_EQ(cmp(bin, "abc", "abcd"), -1);
  EXPECT_EQ(cmp(bin, "abcd", "abc"), 1);
  EXPECT_EQ(cmp(bin, "abc", "abc"), 0);
  EXPECT_EQ(cmp(bin, "ABC", "abc", true), 0);
  EXPECT_LT(cmp(bin, "ABC", "abc"), 0);
  const li_handle de = handle("WE8ISO8859P1", "GERMAN");
  EXPECT_GT(cmp(de, latin1("äb"), "ab"), 0);
  EXPECT_LT(cmp(de, latin1("äb"), "ac"), 0);
  // Expansions and contractions apply on cursors.
  const li_handle xes = handle("WE8ISO8859P1", "XSPANISH");
  EXPECT_GT(cmp(xes, "chico", "cuna"), 0);
  EXPECT_LT(cmp(handle("WE8ISO8859P1", "SPANISH"), "chico", "cuna"), 0);
  EXPECT_EQ(cmp(xes, "CHICO", "chico", true), 0);  // lower-cased before the contraction
  EXPECT_GT(cmp(xes, "llama", "luz"), 0);
  const li_handle xde = handle("WE8ISO8859P1", "XGERMAN");
  EXPECT_GT(cmp(xde, latin1("Straße"), "Strasse"), 0);
  EXPECT_LT(cmp(xde, latin1("Straße"), "Strasst"), 0);
  const li_handle xdk = handle("WE8ISO8859P1", "XDANISH");
  EXPECT_GT(cmp(xdk, "aalborg", latin1("zürich")), 0);  // "aa" sorts as å, after z
  EXPECT_LT(cmp(xdk, "Aalborg", latin1("zürich")), 0);  // "Aa" is no contraction
  // Byte counts and NULs bound the strings.
  EXPECT_EQ(cmp(de, std::string("ab\0x", 4), std::string("ab\0y", 4)), 0);
  // Multibyte sets: by characters, a longer character after a shorter one.
  const li_handle sjis = handle("JA16SJIS");
  EXPECT_GT(cmp(sjis, "\x82\x60", "z"), 0);
  EXPECT_EQ(cmp(sjis, "\x82\x60", "\x82\x81", true), 0);
  EXPECT_EQ(cmp(sjis, "a\x82", "a"), 0);  // a character cut short ends the string
}

TEST(CursorCompare, AgainstNulTerminatedBytes) {
  const li_handle de = handle("WE8ISO8859P1", "GERMAN");
  const std::string a = "Hello";
  lim_cursor c;
  limopen(a.data(), len(a), &c, &de, 0);
  li_status st{};
  EXPECT_EQ(liicms(&c, 5, "Hello", 65024, &st), 0);
  EXPECT_NE(liicms(&c, 5, "hello", 65024, &st), 0);
  EXPECT_EQ(liicmi(&c, 5, "hello", 65024, &st), 0);
  EXPECT_LT(liicms(&c, 5, "Hello world", 65024, &st), 0);
  EXPECT_EQ(liicms(&c, 3, "Hel", 3, &st), 0);
}

}  // namespace
