// Single characters: case forms and full-width forms against Python's codecs, comparison,
// look-ahead and the one-character copies with their rooms and shift bytes.
#include <gtest/gtest.h>

#include <map>

#include "strings_testing.h"
#include "zunt/strings.h"

namespace {

using namespace strings_testing;

struct CaseRow {
  uint32_t code, upper, lower;
};
struct WidthRow {
  uint32_t byte, wide;
};

#include "data/charmap_expect.inc"

// Cursor over the bytes of a wide code (big-endian, 1 to 4 bytes), in double-byte mode for
// a multibyte code of a shift-sensitive set.
struct CodeCursor {
  CodeCursor(const li_handle& h, uint32_t code) {
    const uint32_t n = code < 0x100 ? 1 : code < 0x10000 ? 2 : code < 0x1000000 ? 3 : 4;
    for (uint32_t i = n; i-- > 0;) bytes.push_back(static_cast<uint8_t>(code >> (8 * i)));
    limopen(bytes.data(), n, &c, &h, 1);
    if (n > 1 && c.shiftset) c.shifted = 1;
  }
  Bytes bytes;
  lim_cursor c;
};

// The built-in Korean data gives the Roman numerals (0xA5A1-0xA5AA small, 0xA5B0-0xA5B9
// capital) and the D with stroke (0xA8A2, 0xA9A3) no case partners, where Unicode pairs them.
bool korean_unpaired(uint32_t code) {
  return (code >= 0xA5A1 && code <= 0xA5B9) || code == 0xA8A2 || code == 0xA9A3;
}

template <size_t N>
void check_mb_case(const char* set, const CaseRow (&rows)[N], bool (*skip)(uint32_t) = nullptr) {
  SCOPED_TRACE(set);
  const li_handle h = handle_for(set);
  std::map<uint32_t, CaseRow> expect;
  for (const CaseRow& r : rows) expect[r.code] = r;
  // Every two-byte code the set's lead bytes allow: the forms are the reference's partners,
  // or the code itself.
  const uint16_t* attrs = static_cast<const uint16_t*>(LI_HANDLE_REF(h.aux_ref));
  int mismatches = 0;
  for (uint32_t b0 = 0x81; b0 <= 0xFE; ++b0) {
    if ((attrs[b0] & LI_MBA_TRAIL) != 1) continue;
    for (uint32_t b1 = 0x40; b1 <= 0xFE; ++b1) {
      const uint32_t code = (b0 << 8) | b1;
      if (skip != nullptr && skip(code)) continue;
      CodeCursor cc(h, code);
      const auto it = expect.find(code);
      const uint32_t up = it != expect.end() ? it->second.upper : code;
      const uint32_t lo = it != expect.end() ? it->second.lower : code;
      if (lim2wux(&cc.c) != up || lim2wlx(&cc.c) != lo) {
        ADD_FAILURE() << std::hex << code << ": upper " << lim2wux(&cc.c) << " (" << up << "), lower "
                      << lim2wlx(&cc.c) << " (" << lo << ")";
        if (++mismatches > 10) return;
      }
    }
  }
}

TEST(CharCase, MultibyteAgainstPythonCodecs) {
  check_mb_case("JA16SJIS", kJA16SJISCase);
  check_mb_case("JA16EUC", kJA16EUCCase);
  check_mb_case("KO16KSC5601", kKO16KSC5601Case, korean_unpaired);
}

template <size_t N>
void check_sb_case(const char* set, const CaseRow (&rows)[N]) {
  SCOPED_TRACE(set);
  const li_handle h = handle_for(set);
  for (const CaseRow& r : rows) {
    CodeCursor cc(h, r.code);
    EXPECT_EQ(lim2wux(&cc.c), r.upper) << std::hex << r.code;
    EXPECT_EQ(lim2wlx(&cc.c), r.lower) << std::hex << r.code;
  }
}

TEST(CharCase, SingleByteAgainstPythonCodecs) {
  check_sb_case("WE8ISO8859P1", kWE8ISO8859P1Case);
  check_sb_case("WE8EBCDIC500", kWE8EBCDIC500Case);
  check_sb_case("WE8EBCDIC37", kWE8EBCDIC37Case);
  check_sb_case("WE8PC850", kWE8PC850Case);
  check_sb_case("EE8ISO8859P2", kEE8ISO8859P2Case);
  check_sb_case("CL8ISO8859P5", kCL8ISO8859P5Case);
  check_sb_case("EL8ISO8859P7", kEL8ISO8859P7Case);
}

// Full-width forms: limcpm writes the reference's form of each ASCII graphic byte, and
// limtos takes it back.
template <size_t N>
void check_width(const char* set, const WidthRow (&rows)[N]) {
  SCOPED_TRACE(set);
  const li_handle h = handle_for(set);
  for (const WidthRow& r : rows) {
    CodeCursor narrow(h, r.byte), wide(h, r.wide);
    Dest d(4);
    lim_cursor dst;
    limopen(d.data(), 4, &dst, &h, 1);
    li_status st = clean_status();
    EXPECT_EQ(limcpm(&dst, 4, &narrow.c, 1, &st), 2u) << std::hex << r.byte;
    EXPECT_EQ(hex(d.head(2)), hex(wide.bytes)) << std::hex << r.byte;
    EXPECT_EQ(st.count, 1u);
    EXPECT_EQ(limtos(&wide.c, &st), r.byte) << std::hex << r.wide;
    EXPECT_EQ(st.count, 2u);
  }
}

TEST(CharWidth, FullWidthFormsAgainstNfkc) {
  check_width("JA16SJIS", kJA16SJISWidth);
  check_width("JA16EUC", kJA16EUCWidth);
  check_width("KO16KSC5601", kKO16KSC5601Width);
}

TEST(CharCompare, LengthsFirstThenBytes) {
  const li_handle sjis = handle_for("JA16SJIS");
  const li_handle latin = handle_for("WE8ISO8859P1");
  CodeCursor z(sjis, 'z'), kanji(sjis, 0x889F), fa(sjis, 0x8260), fsa(sjis, 0x8281);
  EXPECT_LT(limcmp(&z.c, &kanji.c), 0);
  EXPECT_GT(limcmp(&kanji.c, &z.c), 0);
  EXPECT_LT(limcmp(&fa.c, &fsa.c), 0);
  EXPECT_EQ(limcml(&fa.c, &fsa.c), 0);
  EXPECT_EQ(limcml(&fsa.c, &fa.c), 0);
  CodeCursor a(latin, 'A'), sa(latin, 'a'), b(latin, 'b');
  EXPECT_EQ(limcml(&a.c, &sa.c), 0);
  EXPECT_EQ(limcml(&a.c, &b.c), -1);
  EXPECT_EQ(limcml(&b.c, &a.c), 1);
  EXPECT_EQ(limbeqx(&fa.c, &fa.c), 1);
  EXPECT_EQ(limbeqx(&fa.c, &fsa.c), 0);
  EXPECT_EQ(limbeqx(&z.c, &kanji.c), 0);
  // Characters at the end of their text: nothing to compare, nothing read.
  lim_cursor end = z.c;
  end.cur += 1;
  EXPECT_LT(limcmp(&end, &z.c), 0);
  EXPECT_EQ(limcmp(&end, &end), 0);
  EXPECT_EQ(limbeqx(&end, &end), 0);
  EXPECT_EQ(lim2wux(&end), 0u);
}

TEST(CharLookAhead, BoundedByNulAndLen) {
  const li_handle latin = handle_for("WE8ISO8859P1");
  const li_handle sjis = handle_for("JA16SJIS");
  struct Case {
    const li_handle* h;
    Bytes text;
    uint32_t len, n;
    uint8_t ch;
    int32_t result;
    uint32_t count;
  };
  const Case cases[] = {
      {&latin, bytes("abcx"), LIM_NULTERM, 3, 'x', 1, 3},
      {&latin, {'a', 'b', 0}, LIM_NULTERM, 3, 'x', 0, 3},  // two steps and the NUL
      {&latin, bytes("ab"), 2, 3, 'x', 0, 2},              // no NUL inside the buffer
      {&sjis, {0x93, 0xFA, 'x'}, 3, 1, 'x', 1, 2},
      {&sjis, {0x93, 0xFA, 0x82, 0x60}, 4, 1, 'A', 0, 2},  // full-width is not single-byte
      {&latin, bytes("ab"), 2, 0, 'a', 1, 0},
  };
  for (const Case& k : cases) {
    Bytes t = k.text;
    lim_cursor c;
    limcpen(t.data(), k.len, &c, k.h);
    li_status st = clean_status();
    EXPECT_EQ(limnceq(&c, k.n, k.ch, &st), k.result) << hex(t);
    EXPECT_EQ(st.count, k.count) << hex(t);
    EXPECT_EQ(c.cur, t.data());
  }
}

// The one-character copies: (operation x set x room), the destination checked byte for byte
// and untouched beyond what was written.
enum class Op { kUpper, kLower, kCopy, kSingle, kFull };

struct OneCase {
  const char* set;
  Op op;
  Bytes src;
  bool src_opened;  // open the source as input (its leading shift byte consumed)
  uint32_t dst_shifted;
  uint32_t room;  // destination len (and R)
  Bytes out;
  uint32_t count;
  int32_t code;
};

const OneCase kOnes[] = {
    {"WE8ISO8859P1", Op::kUpper, {0xE9, 'x'}, true, 0, 4, {0xC9}, 1, 0},
    {"WE8ISO8859P1", Op::kUpper, {'a'}, true, 0, 0, {}, 0, LI_STATUS_NO_ROOM},  // full destination
    {"WE8ISO8859P1", Op::kLower, {'A'}, true, 0, 1, {'a'}, 1, 0},
    {"JA16SJIS", Op::kLower, {0x82, 0x60}, true, 0, 4, {0x82, 0x81}, 2, 0},
    {"JA16SJIS", Op::kUpper, {0x82, 0x81}, true, 0, 1, {}, 0, LI_STATUS_NO_ROOM},
    {"JA16SJIS", Op::kCopy, {0x93, 0xFA}, true, 0, 2, {0x93, 0xFA}, 2, 0},
    {"JA16SJIS", Op::kCopy, {0x93, 0xFA}, true, 0, 1, {}, 0, LI_STATUS_NO_ROOM},
    {"JA16SJIS", Op::kCopy, {0x93}, true, 0, 4, {}, 0, 0},  // text ends inside the character
    {"JA16SJIS", Op::kSingle, {0x82, 0x60}, true, 0, 4, {'A'}, 2, 0},
    {"JA16SJIS", Op::kSingle, {0x88, 0x9F}, true, 0, 4, {0x88, 0x9F}, 2, 0},
    {"JA16SJIS", Op::kFull, {'A'}, true, 0, 4, {0x82, 0x60}, 1, 0},
    {"JA16SJIS", Op::kFull, {0xB1}, true, 0, 4, {0xB1}, 1, 0},  // half-width katakana: no form
    {"JA16SJIS", Op::kFull, {'A'}, true, 0, 1, {}, 0, LI_STATUS_NO_ROOM},
    // JA16DBCS: the shift byte the destination needs is written first and counted; a
    // trailing SI of the source is consumed.
    {"JA16DBCS", Op::kCopy, {SO, 0x45, 0x62, SI}, true, 0, 4, {SO, 0x45, 0x62}, 3, 0},
    {"JA16DBCS", Op::kCopy, {SO, 0x45, 0x62, SI}, true, 0, 2, {}, 0, LI_STATUS_NO_ROOM},
    {"JA16DBCS", Op::kCopy, {SO, 0x45, 0x62, SI}, true, 1, 2, {0x45, 0x62}, 3, 0},
    {"JA16DBCS", Op::kUpper, {0x81, SO}, true, 1, 2, {SI, 0xC1}, 2, 0},      // EBCDIC "a"
    {"JA16DBCS", Op::kUpper, {0x81}, true, 1, 1, {}, 0, LI_STATUS_NO_ROOM},  // SI does not fit  // SI does
                                                                             // not fit
    // Single-byte form in double-byte mode: SI and the byte.
    {"JA16DBCS", Op::kSingle, {SO, 0x42, 0xC1}, true, 1, 4, {SI, 0xC1}, 2, 0},
    {"JA16DBCS", Op::kFull, {0xC1}, true, 0, 3, {SO, 0x42, 0xC1}, 1, 0},
    {"JA16DBCS", Op::kFull, {0xC1}, true, 0, 2, {}, 0, LI_STATUS_NO_ROOM},
    // A set without a full-width table: no single-byte forms, nothing crashes.
    {"ZHT16DBT", Op::kSingle, {0xA4, 0x40}, true, 0, 4, {0xA4, 0x40}, 2, 0},
};

TEST(CharCopy, OneCharacterTable) {
  for (const OneCase& k : kOnes) {
    SCOPED_TRACE(std::string(k.set) + " op " + std::to_string(static_cast<int>(k.op)) + ": " + hex(k.src) +
                 " room " + std::to_string(k.room));
    const li_handle h = handle_for(k.set);
    Bytes t = k.src;
    Dest d(8);
    lim_cursor src, dst;
    limopen(t.data(), static_cast<uint32_t>(t.size()), &src, &h, k.src_opened ? 0 : 1);
    const uint8_t* before = src.cur;
    limopen(d.data(), k.room, &dst, &h, 1);
    dst.shifted = k.dst_shifted;
    li_status st = clean_status();
    uint32_t wrote = 0;
    switch (k.op) {
      case Op::kUpper:
        wrote = limcpu(&dst, &src, &st);
        break;
      case Op::kLower:
        wrote = limcpl(&dst, &src, &st);
        break;
      case Op::kCopy:
        wrote = limccp(&dst, &src, &st);
        break;
      case Op::kSingle:
        wrote = limcps(&dst, 100, &src, 100, &st);
        break;
      case Op::kFull:
        wrote = limcpm(&dst, 100, &src, 100, &st);
        break;
    }
    EXPECT_EQ(wrote, k.out.size());
    EXPECT_EQ(hex(d.head(wrote)), hex(k.out));
    EXPECT_TRUE(d.untouched_from(wrote));
    EXPECT_EQ(st.count, k.count);
    EXPECT_EQ(st.code, k.code);
    EXPECT_EQ(src.cur, before + k.count);
    EXPECT_EQ(dst.cur, d.data() + wrote);
  }
}

// Rooms R and S of the width copies: 0, too small, and the single-byte form of a
// double-byte character fitting where the character itself would not.
TEST(CharCopy, WidthRooms) {
  const li_handle h = handle_for("JA16SJIS");
  Bytes t = {0x82, 0x60};
  for (uint32_t r = 0; r <= 2; ++r) {
    for (uint32_t s = 0; s <= 2; ++s) {
      lim_cursor src, dst;
      Dest d(4);
      limcpen(t.data(), 2, &src, &h);
      limopen(d.data(), 4, &dst, &h, 1);
      li_status st = clean_status();
      const uint32_t wrote = limcps(&dst, r, &src, s, &st);
      const bool fits = r >= 1 && s >= 2;
      EXPECT_EQ(wrote, fits ? 1u : 0u) << r << " " << s;
      EXPECT_EQ(st.count, fits ? 2u : 0u);
      EXPECT_TRUE(d.untouched_from(wrote));
    }
  }
}

}  // namespace
