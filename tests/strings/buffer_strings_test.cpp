// Strings on buffers and NUL-terminated strings: the copies as one table over
// (operation x set x room), appending, counting, truncating, wide arrays and identifiers.
#include <gtest/gtest.h>

#include "strings_testing.h"
#include "zunt/linguistic.h"
#include "zunt/strings.h"

namespace {

using namespace strings_testing;

// Chooses which of the five buffer copies a table row runs: lincop, lincpu, lincpl, lincpm or
// lincps, in that order, as the switch in BufferCopy.Table maps them.
enum class Op { kCop, kCpu, kCpl, kCpm, kCps };

// One row of the copy table: a character set, an optional sort laid on it with with_sort, the
// operation, the source bytes, the two lengths, and the expected bytes written and source bytes
// consumed.
struct BufCase {
  const char* set;
  const char* sort;  // null: the set's default
  Op op;
  Bytes src;
  // s is passed as the source length S and d as the room D. S may exceed src, as in the row with
  // S=10 over four bytes, where the copy stops at the NUL and consumes 4.
  uint32_t s, d;
  Bytes out;  // the whole result: result == out.size()
  // Expected st.count, the source bytes consumed, which can exceed what was written. In the row
  // {'a','b',0} with D=2, only "ab" is written, yet count is 3 because the NUL is taken as well.
  uint32_t count;
};

// Rows are grouped by operation. Within a group, the same source is run at different rooms, so
// each boundary shows both the fit and the cut.
const BufCase kBuffers[] = {
    {"WE8ISO8859P1", nullptr, Op::kCop, bytes("abc"), 3, 1, bytes("a"), 1},
    {"WE8ISO8859P1", nullptr, Op::kCop, bytes("abc"), 3, 4, {'a', 'b', 'c', 0}, 3},
    {"WE8ISO8859P1", nullptr, Op::kCop, {'a', 'b', 'c', 0}, 10, 9, {'a', 'b', 'c', 0}, 4},
    {"WE8ISO8859P1", nullptr, Op::kCop, {'a', 'b', 0}, 3, 2, {'a', 'b'}, 3},  // the NUL consumed
    {"WE8ISO8859P1", nullptr, Op::kCop, bytes("abc"), 0, 5, {0}, 0},
    {"WE8ISO8859P1", nullptr, Op::kCop, bytes("abc"), 3, 0, {}, 0},
    // JA16DBCS: the SI closing double-byte text is reserved; x would need its own SI.
    {"JA16DBCS", nullptr, Op::kCop, {SO, 0x45, 0x62, SI, 0xA7}, 5, 4, {SO, 0x45, 0x62, SI}, 4},
    {"JA16DBCS", nullptr, Op::kCop, {SO, 0x45, 0x62, SI, 0xA7}, 5, 9, {SO, 0x45, 0x62, SI, 0xA7, 0}, 5},
    {"JA16DBCS", nullptr, Op::kCop, {SO, 0x45, 0x62, 0x45, 0x66}, 5, 5, {SO, 0x45, 0x62, SI, 0}, 3},
    {"JA16DBCS", nullptr, Op::kCop, {SO, 0x45, 0x62}, 3, 3, {0}, 1},  // SO, the character and SI do not fit
    {"JA16DBCS", nullptr, Op::kCop, {SO, 0x45}, 2, 9, {0}, 1},        // the text ends inside a character
    {"JA16SJIS", nullptr, Op::kCop, {'a', 0x93, 0xFA}, 3, 2, {'a', 0}, 1},
    {"JA16SJIS", nullptr, Op::kCop, {'a', 0x93, 0xFA}, 3, 3, {'a', 0x93, 0xFA}, 3},
    // Case copies.
    {"WE8ISO8859P1",
     nullptr,
     Op::kCpu,
     bytes("stra\xDF"
           "e"),
     6,
     9,
     {'S', 'T', 'R', 'A', 0xDF, 'E', 0},
     6},
    {"WE8ISO8859P1",
     "XGERMAN",
     Op::kCpu,
     bytes("stra\xDF"
           "e"),
     6,
     9,
     {'S', 'T', 'R', 'A', 'S', 'S', 'E', 0},
     6},
    {"WE8ISO8859P1", nullptr, Op::kCpl, bytes("ABC"), 3, 2, bytes("ab"), 2},
    {"JA16SJIS", nullptr, Op::kCpl, {0x82, 0x60}, 2, 9, {0x82, 0x81, 0}, 2},
    // A copy that fills D in double-byte mode is taken back by one character for the SI.
    {"JA16DBCS", nullptr, Op::kCpu, {SO, 0x45, 0x62, 0x45, 0x66}, 5, 5, {SO, 0x45, 0x62, SI, 0}, 3},
    {"JA16DBCS", nullptr, Op::kCpu, {0x81, 0x82}, 2, 9, {0xC1, 0xC2, 0}, 2},
    // Width copies.
    {"JA16SJIS", nullptr, Op::kCpm, bytes("A1"), 2, 9, {0x82, 0x60, 0x82, 0x50, 0}, 2},
    {"JA16SJIS", nullptr, Op::kCpm, bytes("A1"), 2, 3, {0x82, 0x60, 0}, 1},
    {"JA16SJIS", nullptr, Op::kCps, {0x82, 0x60, 0x93, 0xFA}, 4, 9, {'A', 0x93, 0xFA, 0}, 4},
    {"JA16DBCS", nullptr, Op::kCpm, {0xC1}, 1, 9, {SO, 0x42, 0xC1, SI, 0}, 1},
    {"JA16DBCS", nullptr, Op::kCpm, {0xC1}, 1, 3, {0}, 0},  // SO, the form and SI need 4
    {"JA16DBCS", nullptr, Op::kCps, {SO, 0x42, 0xC1, SI}, 4, 9, {0xC1, 0}, 4},
    {"ZHT16DBT", nullptr, Op::kCps, {0xA4, 0x40}, 2, 9, {0xA4, 0x40, 0}, 2},  // no full-width table
};

TEST(BufferCopy, Table) {
  for (const BufCase& k : kBuffers) {
    SCOPED_TRACE(std::string(k.set) + " op " + std::to_string(static_cast<int>(k.op)) + ": " + hex(k.src) +
                 " S=" + std::to_string(k.s) + " D=" + std::to_string(k.d));
    li_handle h = handle_for(k.set);
    if (k.sort != nullptr) h = with_sort(h, k.sort);
    Bytes t = k.src;
    // Every D in the table stays within these 16 bytes, so untouched_from can show that nothing
    // past the returned length was written.
    Dest d(16);
    // A fresh status for each row, so count and code reflect only this row's call.
    li_status st = clean_status();
    uint32_t n = 0;
    switch (k.op) {
      case Op::kCop:
        n = lincop(d.data(), k.d, t.data(), k.s, &h, &st);
        break;
      case Op::kCpu:
        n = lincpu(d.data(), k.d, t.data(), k.s, &h, &st);
        break;
      case Op::kCpl:
        n = lincpl(d.data(), k.d, t.data(), k.s, &h, &st);
        break;
      case Op::kCpm:
        n = lincpm(d.data(), k.d, t.data(), k.s, &h, &st);
        break;
      case Op::kCps:
        n = lincps(d.data(), k.d, t.data(), k.s, &h, &st);
        break;
    }
    // The return is the whole written length, the final NUL included. For "abc" with S=3 and D=4,
    // it returns 4 (a b c NUL) while count stays 3.
    EXPECT_EQ(n, k.out.size());
    EXPECT_EQ(hex(d.head(n)), hex(k.out));
    EXPECT_TRUE(d.untouched_from(n));
    EXPECT_EQ(st.count, k.count);
    // Code is 0 in every row, including those the room cuts short, such as D=1 or D=0.
    EXPECT_EQ(st.code, 0);
  }
}

TEST(BufferAppend, StaysTerminated) {
  const li_handle latin = handle_for("WE8ISO8859P1");
  const li_handle dbcs = handle_for("JA16DBCS");
  // One status serves all cases, so each expectation relies on lincat setting count and result on
  // every call.
  li_status st = clean_status();
  struct Case {
    const li_handle* h;
    Bytes dst, src;
    uint32_t r;
    Bytes out;
    // appended is lincat's return, count is st.count (source bytes taken), and length is st.result
    // (the whole string with its NUL).
    uint32_t appended, count, length;
  };
  // In the R=2 row, "abc" plus "def" takes one source byte and a NUL: appended 2, count 1, length
  // 5. With R=1 only the NUL fits, and with R=0 nothing is written and the length reported is 0.
  const Case cases[] = {
      {&latin, {'a', 'b', 'c', 0}, {'d', 'e', 'f', 0}, 9, {'a', 'b', 'c', 'd', 'e', 'f', 0}, 4, 4, 7},
      // R cuts the source: still terminated (the old NUL replaced by a new one).
      {&latin, {'a', 'b', 'c', 0}, {'d', 'e', 'f', 0}, 2, {'a', 'b', 'c', 'd', 0}, 2, 1, 5},
      {&latin, {'a', 0}, {'d', 0}, 1, {'a', 0}, 1, 0, 2},
      {&latin, {'a', 0}, {'d', 0}, 0, {'a', 0}, 0, 0, 0},
      // JA16DBCS: the SI SO seam is joined.
      {&dbcs,
       {0xA7, SO, 0x45, 0x62, SI, 0},
       {SO, 0x45, 0x66, SI, 0},
       9,
       {0xA7, SO, 0x45, 0x62, 0x45, 0x66, SI, 0},
       4,
       5,
       8},
      {&dbcs,
       {0xA7, SO, 0x45, 0x62, SI, 0},
       {SO, 0x45, 0x66, SI, 0},
       1,
       {0xA7, SO, 0x45, 0x62, SI, 0},
       2,
       0,
       6},
  };
  for (const Case& k : cases) {
    Dest d(16);
    // The existing string is placed at the start of the 16-byte destination, and lincat finds its
    // end from there.
    std::copy(k.dst.begin(), k.dst.end(), d.buf.begin());
    Bytes s = k.src;
    const uint32_t n = lincat(d.data(), s.data(), k.r, k.h, &st);
    EXPECT_EQ(n, k.appended) << hex(k.dst) << " + " << hex(k.src) << " R " << k.r;
    EXPECT_EQ(hex(d.head(k.out.size())), hex(k.out));
    EXPECT_EQ(st.count, k.count);
    EXPECT_EQ(st.result, k.length);
  }
}

TEST(BufferCount, CharsColumnsBlanksTruncation) {
  const li_handle latin = handle_for("WE8ISO8859P1");
  const li_handle sjis = handle_for("JA16SJIS");
  const li_handle dbcs = handle_for("JA16DBCS");
  li_status st = clean_status();
  // The text holds two Shift-JIS characters of two bytes each around 'a', followed by a NUL.
  // linbyte for 2 characters gives 2+1=3 bytes. linchar over 4 bytes gets 2 characters because the
  // third is cut at byte 4. lindisp over 6 gives 2+1+2=5 columns.
  Bytes t = {0x93, 0xFA, 'a', 0x96, 0x7B, 0};
  EXPECT_EQ(linbyte(t.data(), 2, &sjis, &st), 3u);
  EXPECT_EQ(linchar(t.data(), 4, &sjis, &st), 2u);
  EXPECT_EQ(st.count, 3u);
  EXPECT_EQ(lindisp(t.data(), 6, &sjis, &st), 5u);
  EXPECT_EQ(st.count, 6u);  // the NUL within n counted
  Bytes sp = bytes("ab  ");
  // Trailing blanks are dropped ("ab  " gives 2). An inner blank is kept ("a b" stays 3).
  EXPECT_EQ(linrsp(sp.data(), 4, &latin, &st), 2u);
  Bytes sp2 = bytes("a b");
  EXPECT_EQ(linrsp(sp2.data(), 3, &latin, &st), 3u);
  Bytes ws = {0x93, 0xFA, ' ', 0x81, 0x40};  // an ideographic space ends a run, starts none
  EXPECT_EQ(linrsp(ws.data(), 5, &sjis, &st), 5u);

  Bytes a = {'a', 'b', 'c', 'd', 'e', 'f', 0};
  EXPECT_EQ(lintrn(a.data(), 4, &latin, &st), 4u);
  EXPECT_EQ(hex(a), hex(Bytes{'a', 'b', 'c', 'd', 'e', 'f', 0}));
  // With n beyond the text, the six letters and the NUL give 7.
  EXPECT_EQ(lintrn(a.data(), 10, &latin, &st), 7u);
  Bytes b = {SO, 0x45, 0x62, 0x45, 0x66, SI, 0};
  // In 5 bytes, only SO, one double-byte character, SI and NUL fit, so the second character is
  // dropped and the SI is written after the first.
  EXPECT_EQ(lintrn(b.data(), 5, &dbcs, &st), 5u);
  EXPECT_EQ(hex(b.data(), 5), hex(Bytes{SO, 0x45, 0x62, SI, 0}));
  Bytes c = {'a', SO, 0x45, 0x62, SI, 0};
  EXPECT_EQ(lintrn(c.data(), 3, &dbcs, &st), 2u);  // the double-byte character and its SI do not fit
  EXPECT_EQ(hex(c.data(), 2), hex(Bytes{'a', 0}));

  Bytes v = {0xA7, SO, 0x45, 0x62, 0x45, 0x66, SI};
  EXPECT_EQ(linvalid(v.data(), 7, &dbcs, &st), 7u);
  // A prefix of 5 ends in double-byte mode, so only the byte before the SO is counted as valid.
  EXPECT_EQ(linvalid(v.data(), 5, &dbcs, &st), 1u);
}

TEST(BufferWide, ArraysBothWays) {
  const li_handle latin = handle_for("WE8ISO8859P1");
  const li_handle dbcs = handle_for("JA16DBCS");
  li_status st = clean_status();
  uint32_t w[8];
  // A marker fill, so entries the conversion never wrote can be told apart.
  std::fill(std::begin(w), std::end(w), 0xEEEEEEEEu);
  Bytes ab = {'a', 'b', 0};
  // The room and the result are in bytes: 16 bytes hold four entries, and three entries (a, b, 0)
  // take 12.
  EXPECT_EQ(linm2w(w, 16, ab.data(), LIM_NULTERM, &latin, &st), 12u);
  EXPECT_EQ(w[0], 0x61u);
  EXPECT_EQ(w[1], 0x62u);
  EXPECT_EQ(w[2], 0u);
  EXPECT_EQ(w[3], 0xEEEEEEEEu);
  EXPECT_EQ(st.count, 3u);
  EXPECT_EQ(linm2w(w, 8, ab.data(), LIM_NULTERM, &latin, &st), 8u);  // no entry left for the 0
  EXPECT_EQ(lism2w(w, ab.data(), &latin, &st), 12u);

  const uint32_t codes[] = {0x41, 0x4142, 0};
  Dest d(8);
  // The double-byte code gets its own SO and SI around it: six bytes in all. The count of 12 is
  // the three source entries of 4 bytes.
  EXPECT_EQ(lisw2m(d.data(), codes, &dbcs, &st), 6u);
  EXPECT_EQ(hex(d.head(6)), hex(Bytes{0x41, SO, 0x41, 0x42, SI, 0}));
  EXPECT_EQ(st.count, 12u);
  Dest e(8);
  EXPECT_EQ(linw2m(e.data(), 8, codes, 12, &dbcs, &st), 6u);
  // An entry that does not fit ends the copy: nothing after it is written.
  const li_handle sjis = handle_for("JA16SJIS");
  const uint32_t mixed2[] = {0x41, 0x8260, 0x42, 0};
  Dest f(8);
  // Room 2 holds 'A' and the NUL, but not the two bytes of 0x8260. Only the first entry (4 bytes)
  // is consumed.
  EXPECT_EQ(linw2m(f.data(), 2, mixed2, 16, &sjis, &st), 2u);
  EXPECT_EQ(hex(f.head(2)), hex(Bytes{0x41, 0}));
  EXPECT_EQ(st.count, 4u);
  EXPECT_TRUE(f.untouched_from(2));
  const uint32_t low[] = {0x141, 0};
  Dest g(4);
  EXPECT_EQ(lisw2m(g.data(), low, &latin, &st), 2u);  // single-byte sets keep the low byte
  EXPECT_EQ(hex(g.head(2)), hex(Bytes{0x41, 0}));
}

TEST(BufferIdent, Identifiers) {
  const li_handle latin = handle_for("WE8ISO8859P1");
  const li_handle sjis = handle_for("JA16SJIS");
  // Starts at -1, so a call that never sets the status would still show a value distinct from the
  // success or failure codes.
  int32_t status = -1;
  for (const char* ok : {"EMP_NO", "X$1", "A#"}) EXPECT_EQ(liovid(ok, &latin, &status), 1) << ok;
  // A leading digit or underscore, a hyphen inside, and the empty string are each rejected.
  for (const char* bad : {"1ABC", "_X", "A-B", ""}) EXPECT_EQ(liovid(bad, &latin, &status), 0) << bad;
  const Bytes full = {'A', 0x81, 0x51, '1', 0};  // full-width low line
  EXPECT_EQ(liovid(full.data(), &sjis, &status), 1);
}

TEST(NulStrings, CopyAppendCaseWide) {
  const li_handle latin = handle_for("WE8ISO8859P1");
  const li_handle dbcs = handle_for("JA16DBCS");
  li_status st = clean_status();
  char buf[32] = "abc";
  // The return of 4 is "def" plus its NUL. The count of 4 is the source bytes with the NUL, and
  // the result of 7 is the whole string with its NUL.
  EXPECT_EQ(liscat(buf, "def", &latin, &st), 4u);
  EXPECT_STREQ(buf, "abcdef");
  EXPECT_EQ(st.count, 4u);
  EXPECT_EQ(st.result, 7u);
  char empty[4] = "";
  EXPECT_EQ(liscat(empty, "x", &latin, &st), 2u);  // an empty destination: no byte before it is read
  // Copying the empty string writes only the NUL.
  EXPECT_EQ(liscop(buf, "", &latin, &st), 1u);
  EXPECT_EQ(st.count, 1u);
  uint8_t d[16] = {'x', SO, 0x45, 0x62, SI, 0};
  const uint8_t s[] = {SO, 0x45, 0x66, SI, 0};
  // The SI ending the destination and the SO starting the source are dropped at the seam, so the
  // two double-byte runs join into one.
  EXPECT_EQ(liscat(d, s, &dbcs, &st), 4u);
  EXPECT_EQ(hex(d, 8), hex(Bytes{'x', SO, 0x45, 0x62, 0x45, 0x66, SI, 0}));
  EXPECT_EQ(st.count, 5u);

  const li_handle xg = with_sort(latin, "XGERMAN");
  char up[16];
  // Under XGERMAN, the sharp s becomes SS, so seven letters and the NUL return 8.
  EXPECT_EQ(liscpu(up,
                   "stra\xDF"
                   "e",
                   &xg, &st),
            8u);
  EXPECT_STREQ(up, "STRASSE");
  EXPECT_EQ(liscpl(up, "ABC", &latin, &st), 4u);
  EXPECT_STREQ(up, "abc");
  EXPECT_LT(liscmp("ABC", "abc", &latin, &st), 0);
  EXPECT_EQ(liscml("ABC", "abc", &latin, &st), 0);
  const li_handle german = with_sort(latin, "GERMAN");
  // Under GERMAN the accent is dropped, giving "apfel". Under the plain handle below, only the
  // case changes, giving 0xE4.
  EXPECT_EQ(lisbas(up, "\xC4pfel", &german, &st), 6u);
  EXPECT_STREQ(up, "apfel");
  EXPECT_EQ(st.result, 6u);
  EXPECT_EQ(lisbas(up, "\xC4pfel", &latin, &st), 6u);
  EXPECT_STREQ(up, "\xE4pfel");

  uint8_t mb[8];
  EXPECT_EQ(liscpu(mb, "\x0E\x45\x62\x0F", &dbcs, &st), 5u);  // the source's leading SO counted
  EXPECT_EQ(hex(mb, 5), hex(Bytes{SO, 0x45, 0x62, SI, 0}));
}

TEST(BufferCompare, ThroughTheSort) {
  const li_handle latin = handle_for("WE8ISO8859P1");
  li_status st = clean_status();
  // A shorter text that is a prefix sorts first. Comparing only 3 bytes of "abcd" makes the two
  // equal.
  EXPECT_LT(lincmp("abc", 3, "abcd", 4, &latin, &st), 0);
  EXPECT_EQ(lincmp("abc", 3, "abcd", 3, &latin, &st), 0);
  EXPECT_EQ(lincml("ABC", LIM_NULTERM, "abc", LIM_NULTERM, &latin, &st), 0);
}

}  // namespace

namespace {

// The buffer case copy of a single-byte set takes a short way when the sort has no special
// list; it writes what the cursor copy writes, and the NUL after it.
TEST(BufferCopy, SingleByteCaseMatchesCursorCopy) {
  uint32_t x = 31337;
  // A fixed-seed linear congruential generator, so every run draws the same cases. The comma
  // expression advances x, then returns its upper bits.
  auto rnd = [&x] { return x = x * 1103515245u + 12345u, x >> 16; };
  for (const char* set : {"WE8ISO8859P1", "WE8EBCDIC500", "CL8ISO8859P5"}) {
    const li_handle h = with_sort(handle_for(set), "GERMAN");
    for (int round = 0; round < 200; ++round) {
      Bytes t(rnd() % 10);
      // About one byte in seven is a NUL, so copies that stop early are exercised.
      for (uint8_t& b : t) b = static_cast<uint8_t>(rnd() % 7 == 0 ? 0 : rnd() % 256);
      const uint32_t s = static_cast<uint32_t>(t.size()), d = static_cast<uint32_t>(rnd() % 12);
      for (bool upper : {true, false}) {
        Dest a(16), b(16);
        li_status sa = clean_status(), sb = clean_status();
        // Both copies share one signature, so the ternary picks a function to call.
        const uint32_t na = (upper ? lincpu : lincpl)(a.data(), d, t.data(), s, &h, &sa);
        lim_cursor dc, sc;
        limopen(b.data(), d, &dc, &h, 1);
        limcpen(t.data(), s, &sc, &h);
        uint32_t nb = (upper ? liicpu : liicpl)(&dc, d, &sc, s, &sb);
        // The cursor copy writes no final NUL, so one is added where the buffer copy writes it.
        // With an empty source and room left, it is the only byte written.
        if (d > 0 && s == 0) b.buf[nb++] = 0;
        // Otherwise the NUL is added when room remains after a non-empty source and the copy did
        // not already end on a NUL.
        if (nb < d && (nb == 0 || b.buf[nb - 1] != 0) && s > 0) b.buf[nb++] = 0;
        ASSERT_EQ(hex(a.head(na)), hex(b.head(nb))) << set << " " << hex(t) << " D=" << d;
        // With no room, the buffer copy consumes nothing, while the cursor copy's count is then
        // not compared.
        ASSERT_EQ(sa.count, d == 0 ? 0u : sb.count);
      }
    }
  }
}

}  // namespace

namespace {

// linchar counts what a copy of the same bytes takes: the whole characters before a NUL,
// the end of n or a character cut short.
TEST(BufferCount, CharsAgreeWithTheCopy) {
  uint32_t x = 5150;
  auto rnd = [&x] { return x = x * 1103515245u + 12345u, x >> 16; };
  for (const char* set : {"WE8ISO8859P1", "JA16SJIS", "JA16EUC", "ZHT32EUC", "JA16DBCS"}) {
    const li_handle h = handle_for(set);
    for (int round = 0; round < 300; ++round) {
      Bytes t(1 + rnd() % 12);
      for (uint8_t& b : t)
        b = static_cast<uint8_t>(rnd() % 6 == 0 ? rnd() % 0x80 : rnd() % 9 == 0 ? 0 : 0x80 + rnd() % 0x80);
      // n runs from 1 to the whole buffer.
      const uint32_t n = 1 + static_cast<uint32_t>(rnd() % t.size());
      li_status st = clean_status();
      const uint32_t chars = linchar(t.data(), n, &h, &st);
      Bytes out(64);
      lim_cursor src, dst;
      limcpen(t.data(), n, &src, &h);
      limopen(out.data(), 64, &dst, &h, 1);
      li_status cs = clean_status();
      liicop(&dst, 64, &src, n, &cs);
      // True when the cursor copy ended by consuming a NUL. linchar's count excludes that NUL, so
      // one is taken off before comparing.
      const bool nul = cs.count > 0 && t[cs.count - 1] == 0 && src.cur == t.data() + cs.count;
      if (std::string(set) != "JA16DBCS") {
        EXPECT_EQ(st.count, cs.count - (nul ? 1 : 0)) << set << " " << hex(t) << " n=" << n;
      }
      // For every set, including JA16DBCS, the character count never exceeds the bytes examined.
      EXPECT_LE(chars, n) << set;
    }
  }
}

}  // namespace
