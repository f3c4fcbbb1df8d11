// Case mapping, base letters and comparison on cursors.
#include <gtest/gtest.h>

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
