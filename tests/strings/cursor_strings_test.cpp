// Strings on cursors: the copies as one table over (operation x set x room), the fields
// (padding and digits), counting, skipping and searching, with the bounds cases.
#include <gtest/gtest.h>

#include <climits>

#include "strings_testing.h"
#include "zunt/strings.h"

namespace {

using namespace strings_testing;

enum class Op { kBytes, kCursor, kChars, kColumns };

struct CopyCase {
  const char* set;
  Op op;
  Bytes src;
  uint32_t s;  // S (N characters for kChars)
  uint32_t r;  // R; the destination's len is 16
  uint32_t w;  // columns (kColumns)
  Bytes out;   // bytes written, a final NUL included even when not counted
  uint32_t result;
  uint32_t count;
  uint32_t dst_shifted;  // destination mode at entry
};

const CopyCase kCopies[] = {
    // liicps, single-byte: the final NUL is written, not counted; a NUL just past the copy is
    // consumed when S allows.
    {"WE8ISO8859P1", Op::kBytes, {'a', 'b', 'c', 0}, 4, 16, 0, {'a', 'b', 'c', 0}, 3, 4, 0},
    {"WE8ISO8859P1", Op::kBytes, {'a', 'b', 'c', 0}, 3, 16, 0, {'a', 'b', 'c'}, 3, 3, 0},
    {"WE8ISO8859P1",
     Op::kBytes,
     {'a', 'b', 'c', 0, 'x', 'x', 'x', 'x', 'x', 'x'},
     10,
     16,
     0,
     {'a', 'b', 'c', 0},
     3,
     4,
     0},
    {"WE8ISO8859P1", Op::kBytes, {'a', 'b', 'c', 0}, 4, 3, 0, {'a', 'b', 'c'}, 3, 4, 0},  // room before the
                                                                                          // NUL
    {"WE8ISO8859P1", Op::kBytes, {'a', 'b'}, 2, 0, 0, {}, 0, 0, 0},
    {"WE8ISO8859P1", Op::kBytes, {'a', 'b'}, 0, 5, 0, {}, 0, 0, 0},
    // liicps, Shift-JIS: a double-byte character into one byte; the text ending inside one.
    {"JA16SJIS", Op::kBytes, {0x93, 0xFA}, 2, 1, 0, {}, 0, 0, 0},
    {"JA16SJIS", Op::kBytes, {'a', 0x93, 0xFA, 0}, 4, 3, 0, {'a', 0x93, 0xFA}, 3, 4, 0},
    {"JA16SJIS", Op::kBytes, {'a', 0x93}, 2, 9, 0, {'a'}, 1, 1, 0},
    // liicps, JA16DBCS: shift bytes written as the modes change, the room for them reserved.
    {"JA16DBCS", Op::kBytes, {SO, 0x45, 0x62, SI, 0xA7}, 5, 16, 0, {SO, 0x45, 0x62, SI, 0xA7}, 5, 5, 0},
    {"JA16DBCS", Op::kBytes, {SO, 0x45, 0x62, SI, 0xA7}, 5, 4, 0, {SO, 0x45, 0x62}, 3, 4, 0},
    {"JA16DBCS", Op::kBytes, {SO, 0x45, 0x62}, 3, 2, 0, {}, 0, 0, 0},
    {"JA16DBCS", Op::kBytes, {SO, 0x45, 0x62}, 3, 2, 1, {}, 0, 0, 0},
    {"JA16DBCS", Op::kBytes, {0x45, 0x62}, 2, 2, 1, {SI, 0x45}, 2, 1, 1},  // destination in double-byte mode
    {"JA16DBCS", Op::kBytes, {SO, 0x45, 0x62, 0}, 4, 9, 0, {SO, 0x45, 0x62, SI, 0}, 4, 4, 0},
    // liicop: a NUL copied is counted; no NUL beyond the copy is consumed.
    {"WE8ISO8859P1", Op::kCursor, {'a', 'b', 0}, 3, 16, 0, {'a', 'b', 0}, 3, 3, 0},
    {"WE8ISO8859P1", Op::kCursor, {'a', 'b', 0}, 3, 2, 0, {'a', 'b'}, 2, 2, 0},
    {"JA16EUC", Op::kCursor, {0xC6, 0xFC, 0xCB, 0xDC}, 4, 3, 0, {0xC6, 0xFC}, 2, 2, 0},
    {"JA16EUC", Op::kCursor, {0xC6, 0xFC, 0xCB, 0xDC}, 3, 16, 0, {0xC6, 0xFC}, 2, 2, 0},
    {"JA16DBCS",
     Op::kCursor,
     {0xA7, SO, 0x45, 0x62, SI},
     5,
     16,
     0,
     {0xA7, SO, 0x45, 0x62},
     4,
     5,
     0},  // left in double-byte mode
    {"JA16DBCS", Op::kCursor, {0xA7, SO, 0x45, 0x62, SI}, 5, 2, 0, {0xA7}, 1, 2, 0},  // SO consumed: the
                                                                                      // cursor keeps the mode
    // liiccp: N characters; shift bytes are not characters.
    {"JA16DBCS", Op::kChars, {SO, 0x45, 0x62, 0x45, 0x66, SI, 0}, 1, 16, 0, {SO, 0x45, 0x62}, 3, 3, 0},
    {"JA16DBCS", Op::kChars, {SO, 0x45, 0x62, SI, 0}, 5, 16, 0, {SO, 0x45, 0x62, SI, 0}, 4, 5, 0},
    {"WE8ISO8859P1", Op::kChars, {'a', 'b', 'c', 0}, 2, 16, 0, {'a', 'b'}, 2, 2, 0},
    {"WE8ISO8859P1", Op::kChars, {'a', 'b', 0}, 5, 2, 0, {'a', 'b'}, 2, 3, 0},  // NUL consumed at the room
    // liicdp: two double-width characters in three columns; a NUL after the columns.
    {"JA16SJIS", Op::kColumns, {0x93, 0xFA, 0x96, 0x7B}, 4, 16, 3, {0x93, 0xFA}, 2, 2, 0},
    {"JA16SJIS", Op::kColumns, {0x93, 0xFA, 'a', 0}, 4, 16, 3, {0x93, 0xFA, 'a', 0}, 4, 4, 0},
    {"JA16SJIS", Op::kColumns, {0x93, 0xFA, 'a', 'b'}, 4, 16, 3, {0x93, 0xFA, 'a'}, 3, 3, 0},
    {"JA16SJIS", Op::kColumns, {0xB1, 0xB2}, 2, 16, 2, {0xB1, 0xB2}, 2, 2, 0},  // half-width katakana
};

TEST(CursorCopy, Table) {
  for (const CopyCase& k : kCopies) {
    SCOPED_TRACE(std::string(k.set) + " op " + std::to_string(static_cast<int>(k.op)) + ": " + hex(k.src) +
                 " S=" + std::to_string(k.s) + " R=" + std::to_string(k.r));
    const li_handle h = handle_for(k.set);
    Bytes t = k.src;
    Dest d(16);
    lim_cursor dst;
    limopen(d.data(), 16, &dst, &h, 1);
    dst.shifted = k.dst_shifted;
    li_status st = clean_status();
    uint32_t wrote = 0;
    lim_cursor src;
    limopen(t.data(), static_cast<uint32_t>(t.size()), &src, &h, 1);
    switch (k.op) {
      case Op::kBytes:
        wrote = liicps(&dst, k.r, t.data(), k.s, &st);
        break;
      case Op::kCursor:
        wrote = liicop(&dst, k.r, &src, k.s, &st);
        break;
      case Op::kChars:
        wrote = liiccp(&dst, k.r, t.data(), k.s, &st);
        break;
      case Op::kColumns:
        wrote = liicdp(&dst, k.r, &src, k.s, k.w, &st);
        break;
    }
    EXPECT_EQ(wrote, k.result);
    EXPECT_EQ(st.count, k.count);
    EXPECT_EQ(st.code, 0);
    EXPECT_EQ(hex(d.head(k.out.size())), hex(k.out));
    EXPECT_TRUE(d.untouched_from(k.out.size()));
    EXPECT_EQ(dst.cur, d.data() + k.result);
    if (k.op == Op::kCursor || k.op == Op::kColumns) {
      EXPECT_EQ(src.cur, t.data() + k.count);
    }
  }
}

// Copies from a cursor that continue where the last one stopped for room give the text
// back exactly: the source cursor keeps its mode, the destination its own.
TEST(CursorCopy, ResumedCopiesJoinUp) {
  const li_handle h = handle_for("JA16DBCS");
  Bytes text = {0xA7, SO, 0x45, 0x62, 0x45, 0x66, SI, 0xA8, SO, 0x45, 0x62, SI};
  for (uint32_t r = 3; r <= 5; ++r) {
    Bytes out(64, 0);
    lim_cursor dst, src;
    limopen(out.data(), 64, &dst, &h, 1);
    limcpen(text.data(), static_cast<uint32_t>(text.size()), &src, &h);
    uint32_t pos = 0;
    for (int guard = 0; pos < text.size() && guard < 40; ++guard) {
      li_status st = clean_status();
      liicop(&dst, r, &src, static_cast<uint32_t>(text.size()) - pos, &st);
      pos += st.count;
    }
    limwclose(&dst);
    EXPECT_EQ(pos, text.size()) << r;
    EXPECT_EQ(hex(out.data(), static_cast<size_t>(dst.cur - out.data())), hex(text)) << r;
  }
}

TEST(CursorFields, Digits) {
  const li_handle us = handle_for("WE8ISO8859P1");
  const li_handle ebcdic = handle_for("WE8EBCDIC500");
  struct Case {
    const li_handle* h;
    int32_t value;
    uint32_t w, r;
    int32_t group;
    const char* out;  // null: status 6
  };
  const Case cases[] = {
      {&us, -1234, 0, 16, 1, "-1,234"},
      {&us, -1234, 8, 16, 1, "-001,234"},
      {&us, -1234, 9, 16, 1, "-0001,234"},
      {&us, 94, 5, 16, 1, "0,094"},
      {&us, 7, 0, 16, 0, "7"},
      {&us, 7, 3, 16, 0, "007"},
      {&us, 0, 0, 16, 1, "0"},
      {&us, INT_MIN, 0, 16, 1, "-2,147,483,648"},
      {&us, INT_MAX, 0, 16, 0, "2147483647"},
      {&us, 123, 2, 16, 0, nullptr},  // the field is narrower than the number
      {&us, 123, 0, 2, 0, nullptr},   // R too small
      {&us, 123, 4, 3, 0, nullptr},   // W beyond R
  };
  for (const Case& k : cases) {
    Dest d(16);
    lim_cursor c;
    limopen(d.data(), 16, &c, k.h, 1);
    int32_t status = -1;
    const uint32_t n = lii42b(&c, k.r, k.value, k.w, k.group, &status);
    if (k.out == nullptr) {
      EXPECT_EQ(status, LI_STATUS_NO_ROOM) << k.value;
      EXPECT_EQ(n, 0u);
      EXPECT_TRUE(d.untouched_from(0));
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.data()), n), k.out);
      EXPECT_TRUE(d.untouched_from(n));
    }
  }
  // EBCDIC digits and sign; the SI a double-byte field needs comes first.
  Dest d(8);
  lim_cursor c;
  limopen(d.data(), 8, &c, &ebcdic, 1);
  int32_t status = -1;
  EXPECT_EQ(lii42b(&c, 8, -12, 0, 0, &status), 3u);
  EXPECT_EQ(hex(d.head(3)), hex(Bytes{0x60, 0xF1, 0xF2}));
  const li_handle dbcs = handle_for("JA16DBCS");
  Dest e(8);
  limopen(e.data(), 8, &c, &dbcs, 1);
  c.shifted = 1;
  EXPECT_EQ(lii42b(&c, 8, 5, 0, 0, &status), 2u);
  EXPECT_EQ(hex(e.head(2)), hex(Bytes{SI, 0xF5}));
  EXPECT_EQ(c.shifted, 0u);
}

TEST(CursorFields, Padding) {
  const li_handle latin = handle_for("WE8ISO8859P1");
  const li_handle dbcs = handle_for("JA16DBCS");
  li_status st = clean_status();
  {  // "MAY" to width 9
    Bytes src = {'M', 'A', 'Y', 0};
    Dest d(12);
    lim_cursor s, c;
    limcpen(src.data(), LIM_NULTERM, &s, &latin);
    limopen(d.data(), 12, &c, &latin, 1);
    EXPECT_EQ(liipad(&s, LIM_NULTERM, &c, ' ', 9, &st), 9u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(d.data()), 9), "MAY      ");
    EXPECT_EQ(st.count, 4u);  // the NUL consumed
    EXPECT_TRUE(d.untouched_from(9));
    // W 0 always fails; a width beyond the destination is cut to it, then too small.
    EXPECT_EQ(liipad(&s, 3, &c, ' ', 0, &st), 0u);
    EXPECT_EQ(st.code, LI_STATUS_NO_ROOM);
  }
  {  // a text without NUL in its buffer, given as NUL-terminated: bounded by its len
    Bytes src = {'a', 'b'};
    Dest d(6);
    lim_cursor s, c;
    limcpen(src.data(), 2, &s, &latin);
    limopen(d.data(), 6, &c, &latin, 1);
    EXPECT_EQ(liipad(&s, LIM_NULTERM, &c, '.', 4, &st), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(d.data()), 4), "ab..");
  }
  {  // in place, a double-byte text closed with SI before the padding
    Bytes buf = {SO, 0x45, 0x62, 0, 0, 0, 0};
    lim_cursor c;
    limopen(buf.data(), 7, &c, &dbcs, 1);
    EXPECT_EQ(liipad(&c, 3, &c, 0x40, 6, &st), 6u);
    EXPECT_EQ(hex(buf), hex(Bytes{SO, 0x45, 0x62, SI, 0x40, 0x40, 0}));
  }
  {  // liipdc: an SI counted inside the column; beyond the column or the len fails
    Dest d(8);
    lim_cursor c;
    limopen(d.data(), 8, &c, &dbcs, 1);
    c.shifted = 1;
    EXPECT_EQ(liipdc(&c, 3, 0x40, &st), 3u);
    EXPECT_EQ(st.result, 3u);
    EXPECT_EQ(hex(d.head(3)), hex(Bytes{SI, 0x40, 0x40}));
    EXPECT_TRUE(d.untouched_from(3));
    EXPECT_EQ(liipdc(&c, 2, 0x40, &st), 0u);
    EXPECT_EQ(st.code, LI_STATUS_NO_ROOM);
    EXPECT_EQ(liipdc(&c, 9, 0x40, &st), 0u);
    EXPECT_EQ(st.code, LI_STATUS_NO_ROOM);
    EXPECT_TRUE(d.untouched_from(3));
    // liipdd: n + 1 in double-byte mode
    c.shifted = 1;
    EXPECT_EQ(liipdd(&c, 5, 0x40, &st), 0u);
    EXPECT_EQ(st.code, LI_STATUS_NO_ROOM);
    EXPECT_EQ(liipdd(&c, 4, 0x40, &st), 5u);
    EXPECT_TRUE(d.untouched_from(8));
  }
}

TEST(CursorCount, ByteSkipValid) {
  const li_handle sjis = handle_for("JA16SJIS");
  const li_handle dbcs = handle_for("JA16DBCS");
  li_status st = clean_status();
  Bytes t = {0x93, 0xFA, 'a', 0x96, 0x7B, 0};
  lim_cursor c;
  limcpen(t.data(), LIM_NULTERM, &c, &sjis);
  EXPECT_EQ(liibyte(&c, 2, &st), 3u);
  EXPECT_EQ(liibyte(&c, 10, &st), 5u);  // stops at the NUL
  EXPECT_EQ(c.cur, t.data());
  EXPECT_EQ(liiskip(&c, 4, &st), 3u);  // the next character does not fit in 4
  EXPECT_EQ(c.cur, t.data() + 3);
  int32_t status = -1;
  lim_cursor k;
  limcpen(t.data(), 5, &k, &sjis);
  EXPECT_EQ(liiskcx(&k, 4, &status), 0u);
  EXPECT_EQ(status, LI_STATUS_SHORT);
  EXPECT_EQ(k.cur, t.data());
  EXPECT_EQ(liiskcx(&k, 3, &status), 5u);
  EXPECT_EQ(status, 0);
  // liivalid: the prefix must not end in double-byte mode.
  Bytes s = {0xA7, SO, 0x45, 0x62, 0x45, 0x66, SI, 0xA8};
  lim_cursor v;
  limcpen(s.data(), 8, &v, &dbcs);
  EXPECT_EQ(liivalid(&v, 8, &st), 8u);
  EXPECT_EQ(liivalid(&v, 6, &st), 1u);
  EXPECT_EQ(liivalid(&v, 7, &st), 7u);
  EXPECT_EQ(st.count, 7u);
  Bytes u = {'a', 0x93, 0xFA, 0};
  limcpen(u.data(), LIM_NULTERM, &v, &sjis);
  EXPECT_EQ(liivalid(&v, 2, &st), 1u);   // cut inside the double-byte character
  EXPECT_EQ(liivalid(&v, 10, &st), 4u);  // the NUL counted
}

TEST(CursorSearch, CharacterAndPattern) {
  const li_handle latin = handle_for("WE8ISO8859P1");
  const li_handle sjis = handle_for("JA16SJIS");
  li_status st = clean_status();
  Bytes text = {'a', 'b', 'c', 'd', 'x', 0};
  Bytes pat = {'c', 'd', 0};
  lim_cursor c, p;
  limcpen(text.data(), LIM_NULTERM, &c, &latin);
  limcpen(pat.data(), LIM_NULTERM, &p, &latin);
  EXPECT_EQ(liifnd(&c, 5, &p, 2, &st), 2);
  EXPECT_EQ(st.count, 4u);
  EXPECT_EQ(c.cur, text.data() + 2);
  Bytes text2 = {'a', 'b', 'c', 'd', 0};
  limcpen(text2.data(), LIM_NULTERM, &c, &latin);
  EXPECT_EQ(liifnd(&c, LIM_NULTERM, &p, 2, &st), 2);
  EXPECT_EQ(st.count, 5u);
  limcpen(text2.data(), LIM_NULTERM, &c, &latin);
  EXPECT_EQ(liifnd(&c, 3, &p, 2, &st), -1);  // the match would pass n1
  EXPECT_EQ(c.cur, text2.data());
  EXPECT_EQ(liifnd(&c, 0, &p, 2, &st), -1);
  EXPECT_EQ(st.count, 0u);

  // liisch: a character; a NUL-free buffer given as NUL-terminated stays within its len.
  Bytes sj = {'a', 0x82, 0x60, 'A'};
  Bytes want = {'A'};
  lim_cursor w;
  limcpen(sj.data(), 4, &c, &sjis);
  limcpen(want.data(), 1, &w, &sjis);
  EXPECT_EQ(liisch(&c, LIM_NULTERM, &w, &st), 3);
  EXPECT_EQ(st.count, 4u);
  Bytes none = {'z'};
  limcpen(none.data(), 1, &w, &sjis);
  limcpen(sj.data(), 4, &c, &sjis);
  EXPECT_EQ(liisch(&c, LIM_NULTERM, &w, &st), -1);
  EXPECT_EQ(st.count, 4u);
  EXPECT_EQ(c.cur, sj.data());
}

}  // namespace
