// Spelled numbers (cardinals, ordinals, years, ordinal suffixes) and Roman numerals. The
// words are held in US7ASCII; the text is built whole in a local buffer, measured, and only
// then converted into the handle's character set and written.
#include "zunt/spell.h"

#include <string.h>

#include "nlsstr/cursor_inl.h"
#include "zunt/nlsconv.h"
#include "zunt/util.h"

namespace {

// A word table entry: its text, padded so that it is always copied as one 16-byte block,
// and for ordinal replacements the bytes to take back from the end of the text before
// appending it.
struct Word {
  char text[16];
  uint8_t len;
  uint8_t back;
};

constexpr Word W(const char* t, uint8_t back = 0) {
  Word w{};
  while (t[w.len] != '\0') {
    w.text[w.len] = t[w.len];
    ++w.len;
  }
  w.back = back;
  return w;
}

constexpr Word kUnits[20] = {W(""),        W("one"),     W("two"),       W("three"),    W("four"),
                             W("five"),    W("six"),     W("seven"),     W("eight"),    W("nine"),
                             W("ten"),     W("eleven"),  W("twelve"),    W("thirteen"), W("fourteen"),
                             W("fifteen"), W("sixteen"), W("seventeen"), W("eighteen"), W("nineteen")};
constexpr Word kTens[10] = {W(""),      W(""),      W("twenty"),  W("thirty"), W("forty"),
                            W("fifty"), W("sixty"), W("seventy"), W("eighty"), W("ninety")};
constexpr Word kHundred = W("hundred");
constexpr Word kZero = W("zero"), kZeroeth = W("zeroeth");
constexpr Word kScales[3] = {W(""), W("thousand"), W("million")};

// The words a text can end with, for the ordinal replacement of the last one.
enum LastWord : uint8_t { kLastUnit = 0, kLastTens = 20, kLastHundred = 21, kLastScale = 22 };

// Ordinal replacements: units and teens by value, then any tens word, "hundred", and the
// scale words.
constexpr Word kOrdinals[23] = {W(""),       W("first", 3), W("second", 3), W("ird", 3), W("th"), W("fth", 2),
                                W("th"),     W("th"),       W("h"),         W("th", 1),  W("th"), W("th"),
                                W("fth", 2), W("th"),       W("th"),        W("th"),     W("th"), W("th"),
                                W("th"),     W("th"),       W("ieth", 1),   W("th"),     W("th")};

// Suffixes of numbers in digits, by the value 0 to 19 they are chosen with.
constexpr Word kSuffixes[4] = {W("th"), W("st"), W("nd"), W("rd")};

constexpr uint32_t kLargest = 999999999;  // three groups of three digits

// The text under construction. Its longest content (the two halves of a year of ten
// digits) stays far below 256 bytes; the rest leaves room for the block copies.
struct Text {
  char buf[256 + 32];
  uint32_t len = 0;
  uint8_t last = kLastUnit;

  void put(const Word& w) {
    memcpy(buf + len, w.text, sizeof w.text);
    len += w.len;
  }
  void put(char ch) { buf[len++] = ch; }
  void space() {
    if (len != 0) put(' ');
  }
};

// The spelling of every group value 0 to 999 ("seven hundred seventy-seven" is the longest,
// 27 bytes), built at compile time from the word tables, with the ordinal replacement that
// its last word takes. A number is spelled by copying at most three of them, each as one
// 32-byte block.
struct Group {
  char text[32];
  uint8_t len;
  uint8_t last;
};

constexpr void append(Group& g, const Word& w) {
  for (uint32_t i = 0; i < w.len; ++i) g.text[g.len++] = w.text[i];
}
constexpr void append(Group& g, char ch) {
  g.text[g.len++] = ch;
}

constexpr Group make_group(uint32_t v) {
  Group g{};
  const uint32_t h = v / 100, r = v % 100;
  if (h != 0) {
    append(g, kUnits[h]);
    append(g, ' ');
    append(g, kHundred);
    g.last = kLastHundred;
  }
  if (r != 0) {
    if (h != 0) append(g, ' ');
    if (r < 20) {
      append(g, kUnits[r]);
      g.last = static_cast<uint8_t>(r);
    } else {
      append(g, kTens[r / 10]);
      g.last = kLastTens;
      if (r % 10 != 0) {
        append(g, '-');
        append(g, kUnits[r % 10]);
        g.last = static_cast<uint8_t>(r % 10);
      }
    }
  }
  return g;
}

constexpr struct GroupTable {
  Group g[1000];
  constexpr GroupTable() : g{} {
    for (uint32_t v = 0; v < 1000; ++v) g[v] = make_group(v);
  }
} kGroups;

// Appends the spelling of a number of at most nine digits (joined to what the text holds by
// a space).
void spell(Text& t, uint32_t n, bool ordinal) {
  if (n == 0) {
    t.space();
    t.put(ordinal ? kZeroeth : kZero);
    return;
  }
  const uint32_t groups[3] = {n / 1000000, n / 1000 % 1000, n % 1000};
  for (uint32_t g = 0; g < 3; ++g) {
    if (groups[g] == 0) continue;
    const Group& e = kGroups.g[groups[g]];
    t.space();
    memcpy(t.buf + t.len, e.text, sizeof e.text);
    t.len += e.len;
    t.last = e.last;
    if (g != 2) {  // the scale word of the millions and thousands
      t.put(' ');
      t.put(kScales[2 - g]);
      t.last = kLastScale;
    }
  }
  if (ordinal) {
    const Word& o = kOrdinals[t.last];
    t.len -= o.back;
    t.put(o);
  }
}

// Converts US7ASCII text into the handle's character set; false when the conversion reports
// anything but success (no route, or a text that did not fit).
bool from_ascii(const li_handle* h, const char* text, uint32_t len, uint8_t* out, uint32_t room,
                uint32_t* written) {
  li_status st;
  memset(&st, 0, sizeof st);
  const int32_t n = ligcnv(out, LI_HANDLE_CSDEF(h), static_cast<int32_t>(room), text, lihci2h(1),
                           static_cast<int32_t>(len), &st);
  if (st.code != LI_STATUS_OK || n < 0) return false;
  *written = static_cast<uint32_t>(n);
  return true;
}

// Writes the finished ASCII text to the output: null when it does not fit, or when its
// conversion into the handle's set fails or does not fit; nothing is written then.
uint8_t* emit(const li_handle* h, const char* text, uint32_t len, uint8_t* out, uint32_t size, bool ascii) {
  if (len > size || out == nullptr) return nullptr;
  if (ascii || h == nullptr || LI_HANDLE_CSDEF(h)->cs_id == 1) {
    memcpy(out, text, len);
    return out + len;
  }
  uint8_t converted[512];
  const uint32_t room = size < sizeof converted ? size : static_cast<uint32_t>(sizeof converted);
  uint32_t n = 0;
  if (!from_ascii(h, text, len, converted, room, &n)) return nullptr;
  memcpy(out, converted, n);
  return out + n;
}

// Roman numerals: the entries of each digit 1 to 9 at the ones, tens, hundreds and
// thousands positions (no thousands entry above 3).
constexpr Word kRoman[4][10] = {
    {W(""), W("i"), W("ii"), W("iii"), W("iv"), W("v"), W("vi"), W("vii"), W("viii"), W("ix")},
    {W(""), W("x"), W("xx"), W("xxx"), W("xl"), W("l"), W("lx"), W("lxx"), W("lxxx"), W("xc")},
    {W(""), W("c"), W("cc"), W("ccc"), W("cd"), W("d"), W("dc"), W("dcc"), W("dccc"), W("cm")},
    {W(""), W("m"), W("mm"), W("mmm"), W(""), W(""), W(""), W(""), W(""), W("")}};

// Months as Roman numerals, longest first so that the first match is the longest.
struct RomanMonth {
  uint8_t len;
  uint8_t value;
  const char* text;
};
constexpr RomanMonth kRomanMonths[] = {{4, 8, "VIII"}, {3, 3, "III"}, {3, 7, "VII"}, {3, 12, "XII"},
                                       {2, 2, "II"},   {2, 4, "IV"},  {2, 6, "VI"},  {2, 9, "IX"},
                                       {2, 11, "XI"},  {1, 1, "I"},   {1, 5, "V"},   {1, 10, "X"}};

}  // namespace

extern "C" {

uint8_t* lispln(const li_handle* handle, uint32_t number, uint8_t* out, uint32_t size, uint32_t flags) {
  if (number > kLargest) return nullptr;
  Text t;
  spell(t, number, (flags & LIS_ORDINAL) != 0);
  return emit(handle, t.buf, t.len, out, size, (flags & LIS_ASCII) != 0);
}

uint8_t* lisply(const li_handle* handle, uint32_t year, uint8_t* out, uint32_t size) {
  const uint32_t hundreds = year / 100, rest = year % 100;
  if (rest < 10) return lispln(handle, year, out, size, 0);
  Text t;
  if (hundreds != 0) spell(t, hundreds, false);  // below 42,949,673: always spelled
  spell(t, rest, false);
  return emit(handle, t.buf, t.len, out, size, false);
}

uint8_t* lisplth(const li_handle* handle, uint32_t number, uint8_t* out, uint32_t size) {
  if (number == 0 || size < 4) return nullptr;
  uint32_t i = number % 100;
  if (i >= 20) i %= 10;
  const Word& w = kSuffixes[i < 4 ? i : 0];
  return emit(handle, w.text, w.len, out, size, false);
}

uint32_t litnum(int32_t number, uint8_t* out, uint32_t size, uint32_t kind, const li_handle* /*handle*/,
                int32_t* status) {
  int32_t local = 0;
  if (status == nullptr) status = &local;
  *status = LI_STATUS_OK;
  if (kind != LIT_ROMAN) {
    *status = LI_STATUS_KIND;
    return 0;
  }
  if (number < 1 || number > 3999) {
    *status = LI_STATUS_RANGE;
    return 0;
  }
  const uint32_t n = static_cast<uint32_t>(number);
  const uint32_t digits[4] = {n % 10, n / 10 % 10, n / 100 % 10, n / 1000};
  uint32_t len = 0;
  bool started = false;
  for (uint32_t pos = 4; pos-- > 0;) {
    if (!started && digits[pos] == 0) continue;
    started = true;
    const Word& e = kRoman[pos][digits[pos]];
    if (len + e.len > size || (e.len != 0 && out == nullptr)) {
      *status = LI_STATUS_NO_ROOM;
      return 0;
    }
    memcpy(out + len, e.text, e.len);
    len += e.len;
  }
  return len;
}

uint32_t litrmm(lim_cursor* c, uint32_t remaining, li_status* status) {
  li_status local;
  if (status == nullptr) status = &local;
  status->code = LI_STATUS_OK;
  status->count = 0;
  // The caller's count, but never beyond the cursor's text.
  const uint32_t left = zunt::cursor::left(*c);
  uint32_t avail = remaining < left ? remaining : left;
  if (c->len == LIM_NULTERM)
    avail = static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(c->cur), avail));
  for (const RomanMonth& m : kRomanMonths)
    if (m.len <= avail && lmemlcomp(c->cur, m.text, m.len) == 0) {
      status->count = m.len;
      c->cur += m.len;
      return m.value;
    }
  status->code = LI_STATUS_NO_MATCH;
  return 0;
}

}  // extern "C"
