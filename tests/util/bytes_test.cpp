// Bit vectors, memory blocks, EBCDIC translation, comparisons, search and replacement, tab
// handling, sorting and the small helpers of the byte utilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "zunt/util.h"

namespace {

// Builds a string of exactly n bytes, so embedded NULs and bytes past a terminator take part in
// the comparisons.
std::string S(const void* p, uint32_t n) {
  return std::string(static_cast<const char*>(p), n);
}

TEST(BitVectors, PackKeepsHighBitsOfPartialByte) {
  const uint8_t bytes[5] = {1, 0, 1, 1, 0};
  uint8_t bits[1] = {0xE0};
  // With mask 1, bytes 0, 2 and 3 give bits 0x0D. The three high bits of the partial last byte are
  // kept, so 0xE0 | 0x0D = 0xED.
  lbitvpk(bits, bytes, 5, 1);
  EXPECT_EQ(bits[0], 0xED);

  // Whole bytes are written whole; mask selects which byte bits count.
  uint8_t many[10] = {2, 2, 0, 0, 0, 0, 0, 3, 1, 2};
  uint8_t out[2] = {0xFF, 0xFF};
  // With mask 2, only bytes whose bit 1 is set count: indexes 0, 1, 7 and 9 (index 8 holds 1).
  // Byte 0 therefore becomes 0x83 whatever it held before.
  lbitvpk(out, many, 10, 2);
  EXPECT_EQ(out[0], 0x83);
  EXPECT_EQ(out[1], 0xFE);  // bit 9 set, bit 8 clear, bits 2..7 untouched
}

TEST(BitVectors, UnpackSetsAndClearsMaskBits) {
  const uint8_t bits[2] = {0x05, 0x01};  // bits 0, 2 and 8
  uint8_t bytes[9];
  std::memset(bytes, 0xF0, sizeof bytes);
  // Each byte gets the mask set when its bit is on and cleared when it is off: 0xF0 | 0x11 = 0xF1
  // and 0xF0 & ~0x11 = 0xE0. Bits outside the mask stay.
  lbitvu(bytes, bits, 9, 0x11);
  const uint8_t want[9] = {0xF1, 0xE0, 0xF1, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xF1};
  EXPECT_EQ(0, std::memcmp(bytes, want, 9));
}

TEST(BitVectors, CopyFromAnyStartMatchesBitByBit) {
  std::mt19937 rng(7);
  uint8_t src[6];
  for (auto& b : src) b = uint8_t(rng());
  // Bit i of a vector is bit i % 8 of byte i / 8, lowest bit first.
  auto bit = [&](uint32_t i) { return (src[i / 8] >> (i % 8)) & 1; };
  // Every start from 0 to 15 is paired with every length reaching up to bit 48, so all alignments
  // of start and length meet. dst is fresh zeros each time.
  for (uint32_t s = 0; s < 16; ++s)
    for (uint32_t n = 1; s + n <= 48; ++n) {
      uint8_t dst[6] = {};
      lbitvcp(dst, src, s, n);
      for (uint32_t i = 0; i < n; ++i) ASSERT_EQ((dst[i / 8] >> (i % 8)) & 1, bit(s + i)) << s << " " << n;
    }
}

TEST(BitVectors, OrAndXorReturnByteCount) {
  const uint8_t a[2] = {0x0F, 0xAA}, b[2] = {0xF1, 0x0A};
  uint8_t d[2] = {};
  // The return is the number of bytes touched, the bit count rounded up to whole bytes: 9 bits
  // give 2 and 0 bits give 0. Here 0x0F | 0xF1 = 0xFF.
  EXPECT_EQ(lbitvo(d, a, b, 9), 2u);
  EXPECT_EQ(d[0], 0xFF);
  EXPECT_EQ(d[1], 0xAA);
  // 0x0F ^ 0xF1 = 0xFE and 0xAA ^ 0x0A = 0xA0.
  EXPECT_EQ(lbitvx(d, a, b, 16), 2u);
  EXPECT_EQ(d[0], 0xFE);
  EXPECT_EQ(d[1], 0xA0);
  EXPECT_EQ(lbitvx(d, a, b, 0), 0u);
}

TEST(Ebcdic, FixedPointsAndRoundTrip) {
  struct {
    uint8_t ascii, ebcdic;
  } rows[] = {{0x00, 0x00}, {' ', 0x40},  {'0', 0xF0},  {'A', 0xC1},  {'J', 0xD1}, {'Z', 0xE9},
              {'a', 0x81},  {'z', 0xA9},  {'[', 0x4A},  {']', 0x5A},  {'|', 0x6A}, {0x7F, 0x07},
              {0x85, 0x15}, {0x9F, 0xE1}, {0xFF, 0xFF}, {'\n', 0x25}, {'\t', 0x05}};
  // Each row is checked in both directions, one byte at a time.
  for (auto r : rows) {
    uint8_t e = 0, a = 0;
    lmema2e(&e, &r.ascii, 1);
    lmeme2a(&a, &r.ebcdic, 1);
    EXPECT_EQ(e, r.ebcdic) << int(r.ascii);
    EXPECT_EQ(a, r.ascii) << int(r.ebcdic);
  }
  uint8_t all[256], there[256], back[256];
  std::iota(all, all + 256, 0);
  lmema2e(there, all, 256);
  lmeme2a(back, there, 256);
  // Translating all 256 values there and back restores every byte. Sorting the translated values
  // gives 0..255 again, so no two bytes share a code.
  EXPECT_EQ(0, std::memcmp(all, back, 256));
  std::sort(there, there + 256);
  EXPECT_EQ(0, std::memcmp(all, there, 256));  // a permutation
}

TEST(MemoryBlocks, CaseCopiesAllowOverlap) {
  char buf[16] = "abcDEF12";
  lmemup(buf + 2, buf, 8);  // destination starts inside the source
  // The source was read before the overlapping destination overwrote it: "ab" stays and the eight
  // bytes follow in upper case.
  EXPECT_EQ(S(buf, 10), "abABCDEF12");
  char low[] = "MiXeD [@]";
  // lmemlo returns its destination. Only letters change, so " [@]" stays as it was.
  EXPECT_EQ(S(lmemlo(low, low, 9), 9), "mixed [@]");
  char e[8] = "HELLO";
  // Translating into EBCDIC one byte forward and back in place restores "HELLO", now at offset 1
  // after the kept 'H'.
  lmema2e(e + 1, e, 5);
  lmeme2a(e + 1, e + 1, 5);
  EXPECT_EQ(S(e, 6), "HHELLO");
}

TEST(MemoryBlocks, CaseInsensitiveCompare) {
  // The result is the difference of the first differing bytes after letters fold to lower case, as
  // 'c' - 'd' shows. A length of 0 gives 0.
  EXPECT_EQ(lmemlcomp("GERMAN", "german", 6), 0);
  EXPECT_EQ(lmemlcomp("Abc", "abD", 3), 'c' - 'd');
  EXPECT_EQ(lmemlcomp("[", "{", 1), '[' - '{');  // only letters fold
  EXPECT_EQ(lmemlcomp("x", "y", 0), 0);
  EXPECT_GT(lmemlcomp("\xE9", "e", 1), 0);  // bytes are unsigned
}

TEST(MemoryBlocks, BlankPaddedCompare) {
  struct {
    const char* a;
    const char* b;
    int32_t want;
  } rows[] = {{"AB", "AB  ", 0},  {"ABC", "ABD", -3}, {"AB\t", "AB", -3}, {"AB", "AB\t", 3}, {"ABx", "AB", 3},
              {"AB", "AB !", -4}, {"", "", 0},        {"B", "A", 1},      {"\x80", "a", 1},  {"", "  ", 0}};
  // The shorter side is padded with blanks, and the result is ± the position of the first
  // difference, counted from 1. "ABC" against "ABD" differs at 3 and C < D gives -3. A tab at
  // position 3 sorts below the padding blank, also giving -3.
  for (auto& r : rows)
    EXPECT_EQ(lmemcpp(r.a, uint32_t(strlen(r.a)), r.b, uint32_t(strlen(r.b))), r.want) << r.a << "|" << r.b;
}

TEST(MemoryBlocks, CompareGivesPositionOrPrefixLength) {
  // When one side is a prefix, the result is the position just past it, signed by which side is
  // shorter: "AB" against "ABC" gives -3. Otherwise it is the first differing position, signed by
  // byte order: 'X' > 'B' at 2 gives 2.
  EXPECT_EQ(lmfcmp("AB", 2, "ABC", 3), -3);
  EXPECT_EQ(lmfcmp("ABC", 3, "AB", 2), 3);
  EXPECT_EQ(lmfcmp("ABC", 3, "ABC", 3), 0);
  EXPECT_EQ(lmfcmp("AXC", 3, "ABC", 3), 2);
  EXPECT_EQ(lmfcmp("", 0, "A", 1), -1);
}

TEST(MemoryBlocks, Search) {
  // The result is the offset of the first match, or the text length when there is none, including
  // when the pattern is longer than the text. An empty pattern matches at 0.
  EXPECT_EQ(lmemsub("hello world", 11, "o", 1), 4u);
  EXPECT_EQ(lmemsub("hello world", 11, "world", 5), 6u);
  EXPECT_EQ(lmemsub("hello", 5, "xyz", 3), 5u);
  EXPECT_EQ(lmemsub("hi", 2, "high", 4), 2u);
  EXPECT_EQ(lmemsub("hi", 2, "", 0), 0u);
  EXPECT_EQ(lmemsub("a\0b", 3, "\0b", 2), 1u);  // NUL is an ordinary byte
}

TEST(MemoryBlocks, ReplaceInPlace) {
  struct {
    const char* text;
    uint32_t cap;
    const char* pat;
    const char* rep;
    const char* want;
    int stop_at;  // offset of the reported occurrence in the result, -1 for none
  } rows[] = {
      {"a-b-c", 32, "-", "--", "a--b--c", -1},
      {"aaa", 32, "a", "aa", "aaaaaa", -1},  // continues after each replacement
      {"xyxy", 32, "xy", "", "", -1},
      {"abcabc", 32, "", "z", "abcabc", -1},
      {"a-b-c", 6, "-", "--", "a--b-c", 4},  // second replacement would exceed 6 bytes
      {"one", 32, "one", "three", "three", -1},
  };
  for (auto& r : rows) {
    char buf[32] = {};
    uint32_t n = uint32_t(strlen(r.text));
    std::memcpy(buf, r.text, n);
    // stop starts non-null, so each row proves lmemrep writes it: null when all replacements fit,
    // otherwise the occurrence whose replacement would pass cap.
    void* stop = reinterpret_cast<void*>(1);
    uint32_t got =
        lmemrep(buf, n, r.cap, r.pat, uint32_t(strlen(r.pat)), r.rep, uint32_t(strlen(r.rep)), &stop);
    // The return is the new length. buf holds 32 bytes, so no row's cap goes past the array.
    EXPECT_EQ(S(buf, got), r.want) << r.text;
    if (r.stop_at < 0)
      EXPECT_EQ(stop, nullptr) << r.text;
    else
      EXPECT_EQ(stop, buf + r.stop_at) << r.text;
  }
}

TEST(MemoryBlocks, ReplacingCopyStopsWhenFull) {
  struct {
    const char* src;
    uint32_t cap;
    const char* pat;
    const char* rep;
    const char* want;
    uint32_t unconsumed;
  } rows[] = {
      {"a.b.c", 16, ".", "::", "a::b::c", 0},
      {"a.b.c", 4, ".", "::", "a::b", 2},  // the second ".::" does not fit whole
      {"a.b.c", 2, ".", "::", "a", 4},
      {"abc", 2, "", "x", "ab", 1},
      {"a..", 8, "..", "", "a", 0},
      {"aXX", 3, "XX", "YYY", "a", 2},
  };
  for (auto& r : rows) {
    char out[16];
    // Starts at 99, so each row proves the count of unread source bytes is written.
    uint32_t left = 99;
    uint32_t n = lmemcpr(out, r.cap, r.src, uint32_t(strlen(r.src)), r.pat, uint32_t(strlen(r.pat)), r.rep,
                         uint32_t(strlen(r.rep)), &left);
    // The return is the number of bytes written. A replacement that does not fit whole stops the
    // copy before its occurrence: cap 2 writes "a" and leaves ".b.c", 4 bytes. With an empty
    // pattern the call is a plain copy up to cap.
    EXPECT_EQ(S(out, n), r.want) << r.src << " cap " << r.cap;
    EXPECT_EQ(left, r.unconsumed) << r.src << " cap " << r.cap;
  }
}

TEST(MemoryBlocks, TabCompression) {
  struct {
    const char* in;
    const char* want;
  } rows[] = {
      {"abcdefgh   x", "abcdefgh   x"},  // the run ends at column 11, not a stop
      {"abc     x", "abc\tx"},
      {"abcdefg x", "abcdefg x"},  // a single blank at a stop stays
      {"ab      cd      e", "ab\tcd\te"},
      {"x   \n        y", "x   \n\ty"},  // line feed restarts the column count
      {"abc     ", "abc"},               // trailing blanks go before anything else
      {"   ", ""},
      {"a\t        b", "a\t\tb"},  // tab restarts the count too
      {"abc          z", "abc\t     z"},
  };
  for (auto& r : rows) {
    std::string in = r.in;
    // One byte more than the input. No result here is longer than its input, which also lets the
    // in-place call share the buffer.
    std::vector<char> out(in.size() + 1);
    uint32_t n = lmemcps(in.data(), out.data(), uint32_t(in.size()));
    // Tab stops fall every 8 columns, and a blank run that reaches a stop becomes a tab. "abc"
    // plus 5 blanks reaches column 8 and becomes one tab. "abc" plus 10 blanks gives a tab and
    // then 5 blanks up to column 13.
    EXPECT_EQ(S(out.data(), n), r.want) << r.in;
    // In place gives the same.
    uint32_t m = lmemcps(in.data(), in.data(), uint32_t(in.size()));
    EXPECT_EQ(in.substr(0, m), r.want) << r.in;
  }
}

TEST(MemoryBlocks, TabExpansion) {
  // LMEMRTB_MAX is the most the expansion writes.
  char out[LMEMRTB_MAX];
  // Each tab advances to the next multiple of 8. After "a" at column 1 come 7 blanks; after 8
  // letters come a full 8.
  EXPECT_EQ(S(out, lmemrtb(out, "a\tb", 3)), "a       b");
  EXPECT_EQ(S(out, lmemrtb(out, "abcdefgh\tx", 10)), "abcdefgh        x");
  EXPECT_EQ(S(out, lmemrtb(out, "\t\t", 2)), std::string(16, ' '));
  // The result is cut at the work area's size, never beyond.
  std::string tabs(1000, '\t');
  // 1000 tabs would give 8000 blanks, so the return is LMEMRTB_MAX and every byte written is a
  // blank.
  EXPECT_EQ(lmemrtb(out, tabs.data(), 1000), LMEMRTB_MAX);
  EXPECT_EQ(std::count(out, out + LMEMRTB_MAX, ' '), LMEMRTB_MAX);
  // Expansion into an overlapping destination.
  char buf[32] = "x\ty";
  EXPECT_EQ(S(buf, lmemrtb(buf, buf, 3)), "x       y");
}

TEST(Misc, Primes) {
  struct {
    uint32_t n, p;
  } rows[] = {{0, 3},
              {2, 3},
              {3, 3},
              {9, 11},
              {10, 11},
              {11, 11},
              {24, 29},
              {7919, 7919},
              {1000000, 1000003},
              {4294967291u, 4294967291u},
              {4294967292u, 0},
              {0xFFFFFFFFu, 0}};
  // lmfprim gives the smallest prime not below n, never less than 3, so 0 and 2 both give 3. It
  // returns 0 for n above 4294967291, the largest 32-bit prime.
  for (auto r : rows) EXPECT_EQ(lmfprim(r.n), r.p) << r.n;
}

// Reads through memcpy, so element addresses need no int alignment. Returns -1, 0 or 1, which
// avoids the overflow x - y could hit.
int cmp_int(const void* a, const void* b) {
  int x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return (x > y) - (x < y);
}

// ctx[0] is the modulus and ctx[1] counts the calls, so the test can prove the context reached the
// comparator.
int cmp_mod(void* ctx, const void* a, const void* b) {
  int m = *static_cast<int*>(ctx);
  int x = *static_cast<const int*>(a) % m, y = *static_cast<const int*>(b) % m;
  ++static_cast<int*>(ctx)[1];
  return (x > y) - (x < y);
}

TEST(Misc, HeapsortAgainstStdSort) {
  std::mt19937 rng(3);
  // Sizes cover the empty, tiny and power-of-two cases up to 1001. Keys lie in -25..24, so
  // duplicates occur, and std::sort gives the expected order.
  for (uint32_t count : {0u, 1u, 2u, 3u, 7u, 8u, 100u, 1001u}) {
    std::vector<int> v(count);
    for (auto& x : v) x = int(rng() % 50) - 25;  // with duplicates
    auto want = v;
    std::sort(want.begin(), want.end());
    lmfsrt(v.data(), count, sizeof(int), cmp_int);
    EXPECT_EQ(v, want) << count;
  }
  // Odd element sizes are swapped as bytes.
  char recs[5][3] = {{'d', '1', '1'}, {'b', '2', '2'}, {'e', '3', '3'}, {'a', '4', '4'}, {'c', '5', '5'}};
  // Three-byte records are sorted by their first byte, and the other two bytes move with their
  // record.
  lmfsrt(recs, 5, 3, [](const void* a, const void* b) { return *(const char*)a - *(const char*)b; });
  EXPECT_EQ(S(recs, 15), "a44b22c55d11e33");

  int ctx[2] = {10, 0};
  std::vector<int> v = {19, 3, 45, 21, 8};
  // The keys mod 10 are 9, 3, 5, 1 and 8, so ordering by key gives 21, 3, 45, 8, 19.
  lmfsrx(v.data(), 5, sizeof(int), cmp_mod, ctx);
  EXPECT_EQ(v, (std::vector<int>{21, 3, 45, 8, 19}));
  EXPECT_GT(ctx[1], 0);  // the context reached the comparisons
}

TEST(Misc, SwapClearAndTables) {
  char a[] = "abc", b[] = "xyz";
  // slswap exchanges the contents and returns its first argument.
  EXPECT_EQ(slswap(a, b, 3), a);
  EXPECT_STREQ(a, "xyz");
  EXPECT_STREQ(b, "abc");
  lmfclr(a, 3);
  // Only 3 bytes are cleared; the fourth was already the string's NUL.
  EXPECT_EQ(S(a, 4), std::string(4, '\0'));

  const ltbent table[] = {{"ALPHA", 1}, {"BETA", 2}, {"DELTA", 4}, {"GAMMA", 3}, {"OMEGA", 24}};
  // ltbnam finds the name for a value and gives null when the value is absent.
  EXPECT_STREQ(ltbnam(table, 5, 3), "GAMMA");
  EXPECT_EQ(ltbnam(table, 5, 99), nullptr);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(ltbval(table, 5, table[i].name, 0), table[i].value);
  // The last argument selects case folding: "delta" matches only with 1. Unknown names and an
  // empty table give 0.
  EXPECT_EQ(ltbval(table, 5, "delta", 0), 0);
  EXPECT_EQ(ltbval(table, 5, "delta", 1), 4);
  EXPECT_EQ(ltbval(table, 5, "EPSILON", 1), 0);
  EXPECT_EQ(ltbval(table, 0, "ALPHA", 0), 0);
}

TEST(Misc, BannerEmptyStringAndTemporaryBlock) {
  char buf[64];
  std::memset(buf, 'x', sizeof buf);
  // A 47-byte buffer is refused with 0 and left untouched. 48 bytes fit the 47-character banner
  // with its NUL.
  EXPECT_EQ(lmfver(buf, 47), 0);
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(lmfver(buf, 48), 48);
  EXPECT_STREQ(buf, "ZUNT Version 2.3.4.0.4 - Production (LSF Alpha)");
  EXPECT_EQ(std::memcmp(lunulstr, "\0\0\0\0", 4), 0);
  lunoop();

  struct Seen {
    void* block = nullptr;
    int calls = 0;
  } seen;
  // smaacb passes the argument and a block of the requested size to the callback once, then
  // returns 1. A null callback returns 0.
  EXPECT_EQ(smaacb(
                [](void* arg, void* block) {
                  auto* s = static_cast<Seen*>(arg);
                  s->block = block;
                  ++s->calls;
                  std::memset(block, 0xAB, 100);  // the whole size is usable
                },
                &seen, 100),
            1);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_NE(seen.block, nullptr);
  EXPECT_EQ(smaacb(nullptr, &seen, 8), 0);
}

}  // namespace
