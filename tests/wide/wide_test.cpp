// Wide character codes: the same answers as the cursor gives for the character at hand, in
// every kind of set; case maps checked against ICU on the decoded characters; codes that no
// set holds.
#include "zunt/wide.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "handle_testing.h"
#include "text_support.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"

#ifdef ZUNT_HAVE_ICU
#include <unicode/uchar.h>
#endif

namespace {

using zunt_testing::handle_for;

li_handle handle_of(uint16_t number) {
  li_handle h;
  std::memset(&h, 0, sizeof h);
  liplset(1, &h);
  liptset(0, &h);
  lipcset(number, &h);
  return h;
}

struct ClassPair {
  const char* name;
  uint32_t (*wide)(uint32_t, const li_handle*);
  uint32_t (*cursor)(const lim_cursor*);
};

const ClassPair kClasses[] = {
    {"alpha", liwalpx, limalpx},  {"alnum", liwalnx, limalnx}, {"digit", liwdigx, limdigx},
    {"xdigit", liwxdix, limxdix}, {"space", liwspax, limspax}, {"blank", liwblax, limblax},
    {"punct", liwpunx, limpunx},  {"graph", liwgrax, limgrax}, {"print", liwprix, limprix},
    {"upper", liwuppx, limuppx},  {"lower", liwlowx, limlowx}, {"cntrl", liwcntx, limcntx},
};

// Every class of the code equals the cursor's answer for the character's bytes; returns
// false after reporting the first difference.
bool same_as_cursor(const li_handle& h, uint32_t code, const uint8_t* text, uint32_t n) {
  lim_cursor c;
  limcpen(text, n, &c, &h);
  for (const ClassPair& k : kClasses)
    if (k.wide(code, &h) != k.cursor(&c)) {
      ADD_FAILURE() << h.charset << " " << std::hex << code << " " << k.name;
      return false;
    }
  if (code > 0xFF && liwdspx(code, &h) != limdspx(&c)) {
    ADD_FAILURE() << h.charset << " width " << std::hex << code;
    return false;
  }
  return true;
}

// Every character of every set: single-byte sets byte by byte, multibyte sets over their
// single-byte characters and every two-byte character (four-byte characters through the
// lead bytes that introduce them), shift-sensitive sets in both modes.
TEST(Wide, AgreesWithCursorInEverySet) {
  for (uint16_t s = 0; lictbn[s] != nullptr; ++s) {
    const li_handle h = handle_of(s);
    const li_csdef* d = lictbn[s];
    bool ok = true;
    for (uint32_t b = 0; b < 256 && ok; ++b) {
      const uint8_t t[1] = {static_cast<uint8_t>(b)};
      if (d->cs_flags & LI_CSF_SHIFT && (b == h.shift_in || b == h.shift_out)) continue;
      if (!(d->cs_flags & LI_CSF_SINGLE) && !(d->cs_flags & LI_CSF_SHIFT) &&
          (d->cs_lead_attrs[b] & LI_MBA_TRAIL))
        continue;
      ok = same_as_cursor(h, b, t, 1);
    }
    if (d->cs_flags & LI_CSF_SINGLE) {
      // No character of a single-byte set lies above 255.
      EXPECT_EQ(liwalpx(0x8260, &h), 0u) << d->cs_name;
      EXPECT_EQ(liwc2ux(0x8281, &h), 0x8281u) << d->cs_name;
      EXPECT_EQ(liwcicx(0x100, 0x41, &h), 1) << d->cs_name;
      continue;
    }
    for (uint32_t b0 = 0x80; b0 < 256 && ok; ++b0) {
      const bool shift = (d->cs_flags & LI_CSF_SHIFT) != 0;
      const uint32_t trail = shift ? 1 : d->cs_lead_attrs[b0] & LI_MBA_TRAIL;
      if (trail == 0 && !shift) continue;
      for (uint32_t b1 = 0x21; b1 < 256 && ok; ++b1) {
        uint8_t t[6] = {h.shift_out, static_cast<uint8_t>(b0), static_cast<uint8_t>(b1), 0xA1, 0xA1, 0};
        const uint32_t n = trail + 1;
        const uint8_t* p = shift ? t : t + 1;
        uint32_t code = 0;
        for (uint32_t i = 0; i < n; ++i) code = (code << 8) | t[1 + i];
        lim_cursor c;
        limcpen(p, n + (shift ? 1 : 0), &c, &h);
        if (lim_charbytes(&c) != n) continue;  // not a whole character here
        ok = same_as_cursor(h, code, p, n + (shift ? 1 : 0));
      }
    }
    // Shift-sensitive text in double-byte mode runs over bytes 0x40 and up.
    if (d->cs_flags & LI_CSF_SHIFT) {
      for (uint32_t b0 = 0x40; b0 < 0x80 && ok; ++b0)
        for (uint32_t b1 = 0x40; b1 < 256 && ok; ++b1) {
          const uint8_t t[3] = {h.shift_out, static_cast<uint8_t>(b0), static_cast<uint8_t>(b1)};
          ok = same_as_cursor(h, b0 << 8 | b1, t, 3);
        }
    }
  }
}

struct WideCase {
  const char* set;
  uint32_t (*op)(uint32_t, const li_handle*);
  uint32_t code;
  uint32_t expected;  // for classes: 1 means nonzero
  bool is_class;
};

TEST(Wide, Examples) {
  const WideCase cases[] = {
      {"JA16SJIS", liwdigx, 0x824F, 1, true},  // the full-width zero
      {"JA16SJIS", liwdigx, 0x30, 1, true},
      {"JA16SJIS", liwdigx, 0x8260, 0, true},
      {"JA16SJIS", liwc2lx, 0x8260, 0x8281, false},
      {"JA16SJIS", liwc2ux, 0x8281, 0x8260, false},
      {"JA16SJIS", liwc2ux, 0x61, 0x41, false},
      {"JA16SJIS", liwdspx, 0x82A0, 2, false},  // a hiragana letter
      {"JA16SJIS", liwdspx, 0x41, 1, false},
      {"JA16SJIS", liwcntx, 0x8140, 0, true},
      {"JA16SJIS", liwcntx, 0x0A, 1, true},
      {"JA16SJIS", liwprix, 0x8140, 1, true},  // the ideographic space prints ...
      {"JA16SJIS", liwgrax, 0x8140, 0, true},  // ... but is not graphic
      {"JA16SJIS", liwalpx, 0xFFFFFFFF, 0, true},
      {"JA16SJIS", liwc2ux, 0xFFFFFFFF, 0xFFFFFFFF, false},
      {"JA16EUC", liwuppx, 0xA3C1, 1, true},
      {"JA16EUC", liwc2lx, 0xA3C1, 0xA3E1, false},
      {"WE8ISO8859P1", liwuppx, 0xC4, 1, true},
      {"WE8ISO8859P1", liwc2lx, 0xC4, 0xE4, false},
      {"WE8ISO8859P1", liwdigx, 0x35, 1, true},
      {"WE8EBCDIC500", liwdigx, 0xF5, 1, true},
      {"WE8EBCDIC500", liwc2ux, 0x81, 0xC1, false},
      {"WE8ISO8859P1", liwalpx, 0x1C4, 0, true},
      {"WE8ISO8859P1", liwdspx, 0xC4, 1, false},
  };
  for (const WideCase& k : cases) {
    const li_handle h = handle_for(k.set);
    const uint32_t got = k.op(k.code, &h);
    if (k.is_class)
      EXPECT_EQ(got != 0, k.expected != 0) << k.set << " " << std::hex << k.code;
    else
      EXPECT_EQ(got, k.expected) << k.set << " " << std::hex << k.code;
  }
}

TEST(Wide, FullWidthAndCaseInsensitiveCompare) {
  const li_handle sjis = handle_for("JA16SJIS");
  EXPECT_EQ(liwctex(0x8140, 0x20, &sjis), 1);  // the ideographic space is the wide blank
  EXPECT_EQ(liwctex(0x20, 0x20, &sjis), 1);
  EXPECT_EQ(liwctex(0x8260, 'A', &sjis), 1);
  EXPECT_EQ(liwctex(0x8260, 'B', &sjis), 0);
  EXPECT_EQ(liwcicx(0x61, 0x41, &sjis), 0);
  EXPECT_EQ(liwcicx(0x8281, 0x8260, &sjis), 0);
  EXPECT_EQ(liwcicx(0x41, 0x42, &sjis), -1);
  EXPECT_EQ(liwcicx(0x8261, 0x8260, &sjis), 1);
  const li_handle latin = handle_for("WE8ISO8859P1");
  EXPECT_EQ(liwcicx(0xE4, 0xC4, &latin), 0);
  EXPECT_EQ(liwctex(0x41, 'A', &latin), 1);
  EXPECT_EQ(liwctex(0x141, 'A', &latin), 0);
  EXPECT_EQ(liwalpx(0x41, nullptr), 0u);
  EXPECT_EQ(liwc2ux(0x61, nullptr), 0x61u);
}

#ifdef ZUNT_HAVE_ICU
// The multibyte case maps of the Japanese sets take every upper-case letter to the
// character that ICU names its lower-case partner, and back.
TEST(Wide, MultibyteCaseMapsMatchUnicode) {
  const struct {
    const char* set;
    const char* iconv_name;
  } sets[] = {{"JA16SJIS", "SHIFT_JIS"}, {"JA16EUC", "EUC-JP"}, {"KO16KSC5601", "EUC-KR"}};
  for (const auto& s : sets) {
    const li_handle h = handle_for(s.set);
    int mapped = 0;
    for (uint32_t code = 0x8140; code <= 0xFEFE; ++code) {
      if (!liwuppx(code, &h) && !liwlowx(code, &h)) continue;
      const uint32_t other = liwuppx(code, &h) ? liwc2lx(code, &h) : liwc2ux(code, &h);
      if (other == code) continue;  // a letter whose partner the set lacks (the angstrom sign)
      auto decode = [&](uint32_t c) {
        const std::string bytes{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
        std::string u32;
        if (!zunt_support::iconv_convert(bytes, s.iconv_name, "UTF-32LE", &u32) || u32.size() != 4)
          return static_cast<UChar32>(-1);
        UChar32 u;
        std::memcpy(&u, u32.data(), 4);
        return u;
      };
      const UChar32 u = decode(code), v = decode(other);
      if (u < 0) continue;  // a character iconv does not know
      EXPECT_EQ(v, liwuppx(code, &h) ? u_tolower(u) : u_toupper(u)) << s.set << " " << std::hex << code;
      ++mapped;
    }
    EXPECT_GT(mapped, 100) << s.set;
  }
}
#endif

}  // namespace
