// The walking core: whole characters copied into a room in single-byte, lead-byte and
// shift-sensitive sets, with the shift bytes reserved, written and consumed exactly.
#include "nlsstr/walk.h"

#include <gtest/gtest.h>

#include "strings_testing.h"
#include "zunt/strings.h"

namespace {

using namespace strings_testing;
using zunt::walk::Options;
using zunt::walk::Stop;
using zunt::walk::Trailing;

struct WalkCopyCase {
  const char* set;
  Bytes src;
  uint32_t s;  // source room
  uint32_t r;  // destination room
  bool reserve_si;
  Trailing trailing;
  Bytes out;
  uint32_t consumed;
  Stop stop;
};

const WalkCopyCase kCopies[] = {
    // Single-byte: stops after a NUL, at the room, at the source room.
    {"WE8ISO8859P1",
     {'a', 'b', 'c', 0, 'x'},
     5,
     10,
     false,
     Trailing::kKeep,
     {'a', 'b', 'c', 0},
     4,
     Stop::kNul},
    {"WE8ISO8859P1", {'a', 'b', 'c'}, 3, 2, false, Trailing::kKeep, {'a', 'b'}, 2, Stop::kRoom},
    {"WE8ISO8859P1", {'a', 'b', 'c'}, 2, 9, false, Trailing::kKeep, {'a', 'b'}, 2, Stop::kEnd},
    {"WE8ISO8859P1", {'a'}, 1, 0, false, Trailing::kKeep, {}, 0, Stop::kRoom},
    // Shift-JIS: a double-byte character that does not fit, one cut by the source room, by
    // the end of the text and by a NUL.
    {"JA16SJIS", {0x93, 0xFA, 'A'}, 3, 1, false, Trailing::kKeep, {}, 0, Stop::kRoom},
    {"JA16SJIS", {0x93, 0xFA, 'A'}, 1, 9, false, Trailing::kKeep, {}, 0, Stop::kPartial},
    {"JA16SJIS", {'A', 0x93}, 2, 9, false, Trailing::kKeep, {'A'}, 1, Stop::kPartial},
    {"JA16SJIS", {'A', 0x93, 0, 'B'}, 4, 9, false, Trailing::kKeep, {'A'}, 1, Stop::kPartial},
    {"JA16SJIS",
     {0x93, 0xFA, 'A', 0x82, 0x60},
     5,
     4,
     false,
     Trailing::kKeep,
     {0x93, 0xFA, 'A'},
     3,
     Stop::kRoom},
    // Four-byte EUC character into three bytes.
    {"ZHT32EUC", {0x8E, 0xA2, 0xA1, 0xA1}, 4, 3, false, Trailing::kKeep, {}, 0, Stop::kRoom},
    {"ZHT32EUC",
     {0x8E, 0xA2, 0xA1, 0xA1},
     4,
     4,
     false,
     Trailing::kKeep,
     {0x8E, 0xA2, 0xA1, 0xA1},
     4,
     Stop::kEnd},
    // JA16DBCS: shift bytes copied as the modes change.
    {"JA16DBCS",
     {SO, 0x45, 0x62, SI, 'x'},
     5,
     9,
     false,
     Trailing::kKeep,
     {SO, 0x45, 0x62, SI, 'x'},
     5,
     Stop::kEnd},
    // The room ends exactly before the SI that 'x' needs: the SI of the source is consumed
    // (kSafe) or left for the next copy (kKeep).
    {"JA16DBCS", {SO, 0x45, 0x62, SI, 'x'}, 5, 3, false, Trailing::kSafe, {SO, 0x45, 0x62}, 4, Stop::kRoom},
    {"JA16DBCS", {SO, 0x45, 0x62, SI, 'x'}, 5, 3, false, Trailing::kKeep, {SO, 0x45, 0x62}, 3, Stop::kRoom},
    // With the closing SI reserved the same room holds nothing.
    {"JA16DBCS", {SO, 0x45, 0x62, SI, 'x'}, 5, 3, true, Trailing::kKeep, {}, 0, Stop::kRoom},
    {"JA16DBCS",
     {SO, 0x45, 0x62, 0x45, 0x66, SI},
     6,
     5,
     true,
     Trailing::kKeep,
     {SO, 0x45, 0x62},
     3,
     Stop::kRoom},
    // An SO before a character that does not fit is kept by a byte-string source (its next
    // copy starts in single-byte mode) and consumed by a cursor source.
    {"JA16DBCS", {'a', SO, 0x45, 0x62}, 4, 2, false, Trailing::kSafe, {'a'}, 1, Stop::kRoom},
    {"JA16DBCS", {'a', SO, 0x45, 0x62}, 4, 2, false, Trailing::kAll, {'a'}, 2, Stop::kRoom},
    // Redundant shift bytes change nothing; shift bytes at the end are consumed.
    {"JA16DBCS",
     {SI, SI, 'a', SO, SO, 0x45, 0x62, SO},
     8,
     9,
     false,
     Trailing::kKeep,
     {'a', SO, 0x45, 0x62},
     8,
     Stop::kEnd},
    // A double-byte character cut by a stray SI, or by the end of the text.
    {"JA16DBCS", {SO, 0x45, SI, 'a'}, 4, 9, false, Trailing::kKeep, {}, 0, Stop::kPartial},
    {"JA16DBCS", {'a', SO, 0x45}, 3, 9, false, Trailing::kKeep, {'a'}, 1, Stop::kPartial},
    // A NUL in double-byte mode is a single-byte character: SI, then the NUL.
    {"JA16DBCS",
     {SO, 0x45, 0x62, 0, 'z'},
     5,
     9,
     false,
     Trailing::kKeep,
     {SO, 0x45, 0x62, SI, 0},
     4,
     Stop::kNul},
    {"JA16DBCS", {SO, 0x45, 0x62}, 0, 9, false, Trailing::kKeep, {}, 0, Stop::kEnd},
};

TEST(WalkCopy, RoomsShiftsAndCutCharacters) {
  for (const WalkCopyCase& k : kCopies) {
    SCOPED_TRACE(std::string(k.set) + ": " + hex(k.src) + " S=" + std::to_string(k.s) +
                 " R=" + std::to_string(k.r));
    const li_handle h = handle_for(k.set);
    Bytes text = k.src;
    Dest d(12);
    lim_cursor src, dst;
    limopen(text.data(), static_cast<uint32_t>(text.size()), &src, &h, 1);
    limopen(d.data(), 12, &dst, &h, 1);
    Options opt;
    opt.reserve_si = k.reserve_si;
    opt.trailing = k.trailing;
    const zunt::walk::Copied c = zunt::walk::copy(dst, k.r, src, k.s, opt);
    EXPECT_EQ(hex(d.head(c.written)), hex(k.out));
    EXPECT_EQ(c.written, k.out.size());
    EXPECT_TRUE(d.untouched_from(c.written));
    EXPECT_EQ(c.consumed, k.consumed);
    EXPECT_EQ(src.cur, text.data() + k.consumed);
    EXPECT_EQ(static_cast<int>(c.stop), static_cast<int>(k.stop));
  }
}

// The room never passes the destination cursor's len, whatever R says.
TEST(WalkCopy, RoomBoundedByLen) {
  const li_handle h = handle_for("JA16DBCS");
  Bytes text = {SO, 0x45, 0x62, 0x45, 0x66};
  Dest d(8);
  lim_cursor src, dst;
  limopen(text.data(), 5, &src, &h, 1);
  limopen(d.data(), 4, &dst, &h, 1);
  const zunt::walk::Copied c = zunt::walk::copy(dst, 1000, src, 1000, Options{});
  EXPECT_EQ(c.written, 3u);
  EXPECT_TRUE(d.untouched_from(3));
}

// A mapped copy: the glyph may change size and mode; the room is checked on the glyph.
TEST(WalkCopy, MappedGlyphs) {
  const li_handle h = handle_for("JA16DBCS");
  Bytes text = {'a', 'b'};
  Dest d(8);
  lim_cursor src, dst;
  limopen(text.data(), 2, &src, &h, 1);
  limopen(d.data(), 8, &dst, &h, 1);
  auto to_wide = [](const lim_cursor& s, uint32_t) { return zunt::walk::glyph_of(0x4500u + *s.cur, s); };
  const zunt::walk::Copied c = zunt::walk::copy(dst, 4, src, 2, Options{}, to_wide);
  EXPECT_EQ(hex(d.head(c.written)), hex(Bytes{SO, 0x45, 0x61}));
  EXPECT_EQ(c.consumed, 1u);
  EXPECT_EQ(static_cast<int>(c.stop), static_cast<int>(Stop::kRoom));
  EXPECT_EQ(dst.shifted, 1u);
  EXPECT_EQ(zunt::walk::close_within(dst, 1), 1u);
  EXPECT_EQ(d.buf[3], SI);
}

}  // namespace

namespace {

// The lead-byte fast path and the general loop agree on random bytes and rooms.
TEST(WalkCopy, LeadFastPathMatchesGeneralLoop) {
  struct SameButMapped {
    zunt::walk::Glyph operator()(const lim_cursor& s, uint32_t n) const { return zunt::walk::Same()(s, n); }
  };
  uint32_t x = 2024;
  auto rnd = [&x] { return x = x * 1103515245u + 12345u, x >> 16; };
  for (const char* set : {"JA16SJIS", "JA16EUC", "ZHT32EUC", "ZHT16BIG5", "KO16KSC5601"}) {
    const li_handle h = handle_for(set);
    for (int round = 0; round < 400; ++round) {
      Bytes text(rnd() % 12);
      for (uint8_t& b : text) b = static_cast<uint8_t>(rnd() % 5 == 0 ? rnd() % 0x80 : 0x80 + rnd() % 0x80);
      const uint32_t s = static_cast<uint32_t>(rnd() % 14), r = static_cast<uint32_t>(rnd() % 14);
      const bool nulterm = rnd() % 4 == 0;
      if (nulterm) text.push_back(0);
      const uint32_t len = nulterm ? LIM_NULTERM : static_cast<uint32_t>(text.size());
      Dest d1(16), d2(16);
      lim_cursor s1, s2, o1, o2;
      limopen(text.data(), len, &s1, &h, 1);
      s2 = s1;
      limopen(d1.data(), 16, &o1, &h, 1);
      limopen(d2.data(), 16, &o2, &h, 1);
      const zunt::walk::Copied a = zunt::walk::copy(o1, r, s1, s, zunt::walk::Options{});
      const zunt::walk::Copied b = zunt::walk::copy(o2, r, s2, s, zunt::walk::Options{}, SameButMapped());
      ASSERT_EQ(a.consumed, b.consumed) << set << " " << hex(text) << " S=" << s << " R=" << r;
      ASSERT_EQ(a.written, b.written);
      ASSERT_EQ(static_cast<int>(a.stop), static_cast<int>(b.stop)) << set << " " << hex(text) << " S=" << s;
      ASSERT_EQ(d1.buf, d2.buf);
      ASSERT_EQ(s1.cur, s2.cur);
    }
  }
}

}  // namespace

namespace {

// Cursors of different sets: nothing is checked between them, but the copy stays within
// the source text and the destination room whatever the mix.
TEST(WalkCopy, DifferentSetsStayInBounds) {
  const char* const sets[] = {"WE8ISO8859P1", "JA16SJIS", "JA16DBCS", "ZHT32EUC"};
  const Bytes text = {SO, 0x45, 0x62, SI, 0x8E, 0xA2, 0xA1, 0xA1, 0x82, 0x60, 'a', SO};
  for (const char* from : sets) {
    for (const char* to : sets) {
      const li_handle hs = handle_for(from), hd = handle_for(to);
      for (uint32_t r = 0; r < 8; ++r) {
        Bytes t = text;
        Dest d(16);
        lim_cursor src, dst;
        limcpen(t.data(), static_cast<uint32_t>(t.size()), &src, &hs);
        limopen(d.data(), 16, &dst, &hd, 1);
        li_status st = clean_status();
        const uint32_t n = liicop(&dst, r, &src, 100, &st);
        EXPECT_LE(n, r) << from << " -> " << to;
        EXPECT_TRUE(d.untouched_from(r));
        EXPECT_LE(src.cur, t.data() + t.size());
      }
    }
  }
}

}  // namespace
