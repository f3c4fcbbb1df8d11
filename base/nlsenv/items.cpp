// NLS items: the numbered texts and numbers of a handle's language, territory, character
// set and sort, handed out in the handle's character set, and the matching of input text
// against the names of days and months and the words of a language.
#include "nlsenv/items.h"

#include <cstring>

#include "nlsenv/env.h"
#include "zunt/linguistic.h"
#include "zunt/strings.h"

namespace zunt::env {
namespace {

// Where a text item lives: the record, the handle number that selects it, the field.
enum Rec : uint8_t { kHandle, kLanguage, kTerritory, kCharset, kSort };
// Selects the handle field whose number picks the definition record; selected() maps each value to
// that field, and kNone marks values held in the handle itself.
enum Sel : uint8_t {
  kNone,
  kDateLanguage,
  kLanguageSel,
  kTerritorySel,
  kIsoTerritory,
  kCharsetSel,
  kSortSel
};
// Fields are resolved by lang_text, terr_text or the handle branch of item_text; a field asked of
// a record that does not hold it yields a null text, which item_text turns into an empty one.
enum Field : uint8_t {
  kDayName,
  kDayAbbrev,
  kMonthName,
  kMonthAbbrev,
  kYes,
  kNo,
  kAm,
  kPm,
  kAd,
  kBc,
  kTerrDecimal,
  kTerrGroup,
  kTerrIso,
  kTerrCurrency,
  kTerrCDate,
  kTerrCTime,
  kTerrDateFmt,
  kTerrTimeFmt,
  kLangName,
  kLangAbbrev,
  kLangCsName,
  kLangTerrName,
  kDecimal,
  kGroup,
  kCurrency,
  kTerrName,
  kNumChars,
  kDateFmt,
  kCsName,
  kSortName,
};

// One item's location. A nonzero fixed makes item_text report that many bytes instead of scanning
// for a NUL; item 60, for example, reports 2 bytes read from decimal_char onward.
struct Row {
  Rec rec;
  Sel sel;
  Field field;
  uint8_t entry;  // entry of a name array
  uint8_t fixed;  // fixed length, 0: NUL-terminated
};

// Indexed directly by item number after item_text's range check, so row order must stay equal to
// item numbering. Rows 0-43 are the ones find and lihlfind search, and the ranges in same_group
// mirror their groups.
constexpr Row kRows[LI_ITEM_LAST_TEXT + 1] = {
    // 0-6 day names, 7-13 abbreviated day names
    {kLanguage, kDateLanguage, kDayName, 0, 0},
    {kLanguage, kDateLanguage, kDayName, 1, 0},
    {kLanguage, kDateLanguage, kDayName, 2, 0},
    {kLanguage, kDateLanguage, kDayName, 3, 0},
    {kLanguage, kDateLanguage, kDayName, 4, 0},
    {kLanguage, kDateLanguage, kDayName, 5, 0},
    {kLanguage, kDateLanguage, kDayName, 6, 0},
    {kLanguage, kDateLanguage, kDayAbbrev, 0, 0},
    {kLanguage, kDateLanguage, kDayAbbrev, 1, 0},
    {kLanguage, kDateLanguage, kDayAbbrev, 2, 0},
    {kLanguage, kDateLanguage, kDayAbbrev, 3, 0},
    {kLanguage, kDateLanguage, kDayAbbrev, 4, 0},
    {kLanguage, kDateLanguage, kDayAbbrev, 5, 0},
    {kLanguage, kDateLanguage, kDayAbbrev, 6, 0},
    // 14-25 month names
    {kLanguage, kDateLanguage, kMonthName, 0, 0},
    {kLanguage, kDateLanguage, kMonthName, 1, 0},
    {kLanguage, kDateLanguage, kMonthName, 2, 0},
    {kLanguage, kDateLanguage, kMonthName, 3, 0},
    {kLanguage, kDateLanguage, kMonthName, 4, 0},
    {kLanguage, kDateLanguage, kMonthName, 5, 0},
    {kLanguage, kDateLanguage, kMonthName, 6, 0},
    {kLanguage, kDateLanguage, kMonthName, 7, 0},
    {kLanguage, kDateLanguage, kMonthName, 8, 0},
    {kLanguage, kDateLanguage, kMonthName, 9, 0},
    {kLanguage, kDateLanguage, kMonthName, 10, 0},
    {kLanguage, kDateLanguage, kMonthName, 11, 0},
    // 26-37 abbreviated month names
    {kLanguage, kDateLanguage, kMonthAbbrev, 0, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 1, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 2, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 3, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 4, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 5, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 6, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 7, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 8, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 9, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 10, 0},
    {kLanguage, kDateLanguage, kMonthAbbrev, 11, 0},
    // 38-43 words
    {kLanguage, kLanguageSel, kYes, 0, 0},
    {kLanguage, kLanguageSel, kNo, 0, 0},
    {kLanguage, kDateLanguage, kAm, 0, 0},
    {kLanguage, kDateLanguage, kPm, 0, 0},
    {kLanguage, kDateLanguage, kAd, 0, 0},
    {kLanguage, kDateLanguage, kBc, 0, 0},
    // 44-51 territory texts
    {kTerritory, kTerritorySel, kTerrDecimal, 0, 0},
    {kTerritory, kTerritorySel, kTerrGroup, 0, 0},
    {kTerritory, kIsoTerritory, kTerrIso, 0, 0},
    {kTerritory, kTerritorySel, kTerrCurrency, 0, 0},
    {kTerritory, kTerritorySel, kTerrCDate, 0, 0},
    {kTerritory, kTerritorySel, kTerrCTime, 0, 0},
    {kTerritory, kTerritorySel, kTerrDateFmt, 0, 0},
    {kTerritory, kTerritorySel, kTerrTimeFmt, 0, 0},
    // 52-55 the language and what it names
    {kLanguage, kLanguageSel, kLangName, 0, 0},
    {kLanguage, kLanguageSel, kLangAbbrev, 0, 0},
    {kLanguage, kLanguageSel, kLangCsName, 0, 0},
    {kLanguage, kLanguageSel, kLangTerrName, 0, 0},
    // 56-61 values held by the handle, 59 the ISO territory's name
    {kHandle, kNone, kDecimal, 0, 1},
    {kHandle, kNone, kGroup, 0, 1},
    {kHandle, kNone, kCurrency, 0, 0},
    {kTerritory, kIsoTerritory, kTerrName, 0, 0},
    {kHandle, kNone, kNumChars, 0, 2},
    {kHandle, kNone, kDateFmt, 0, 0},
    // 62-65 names of the handle's selections
    {kLanguage, kDateLanguage, kLangName, 0, 0},
    {kTerritory, kTerritorySel, kTerrName, 0, 0},
    {kCharset, kCharsetSel, kCsName, 0, 0},
    {kSort, kSortSel, kSortName, 0, 0},
};

// kNone yields 0; rows of the handle record ignore the number.
uint32_t selected(const li_handle* h, Sel s) noexcept {
  switch (s) {
    case kDateLanguage:
      return h->date_language;
    case kLanguageSel:
      return h->language;
    case kTerritorySel:
      return h->territory;
    case kIsoTerritory:
      return h->iso_territory;
    case kCharsetSel:
      return h->charset;
    case kSortSel:
      return h->sort;
    case kNone:
      break;
  }
  return 0;
}

// Texts of the first switch are stored in the language's own text set (US7ASCII when that set is
// unknown); names reached by the second switch are reported in set 0. e comes from a kRows entry,
// 0-6 for days and 0-11 for months, and is not range-checked here.
const char* lang_text(const li_langdef* l, Field f, uint32_t e, const li_csdef** cs) noexcept {
  *cs = charset_or_ascii(l->lang_text_charset);
  switch (f) {
    case kDayName:
      return l->lang_day_names[e];
    case kDayAbbrev:
      return l->lang_day_abbrevs[e];
    case kMonthName:
      return l->lang_month_names[e];
    case kMonthAbbrev:
      return l->lang_month_abbrevs[e];
    case kYes:
      return l->lang_yes;
    case kNo:
      return l->lang_no;
    case kAm:
      return l->lang_am;
    case kPm:
      return l->lang_pm;
    case kAd:
      return l->lang_ad;
    case kBc:
      return l->lang_bc;
    case kLangAbbrev:
      return l->lang_abbrev;
    default:
      break;
  }
  *cs = lictbn[0];
  // Reached only for fields the first switch did not return, so cs is reset to set 0 for these
  // names.
  switch (f) {
    case kLangName:
      return l->lang_name;
    case kLangCsName: {
      const li_csdef* c = nls::charset_def(l->lang_charset);
      return c ? c->cs_name : nullptr;
    }
    case kLangTerrName: {
      const li_terrdef* t = nls::territory_def(l->lang_territory);
      return t ? t->terr_name : nullptr;
    }
    default:
      return nullptr;
  }
}

// All territory texts except the territory's name are in the territory's text set; the name is
// reported in set 0.
const char* terr_text(const li_terrdef* t, Field f, const li_csdef** cs) noexcept {
  *cs = charset_or_ascii(t->terr_text_charset);
  switch (f) {
    case kTerrDecimal:
      return t->terr_decimal;
    case kTerrGroup:
      return t->terr_group;
    case kTerrIso:
      return t->terr_iso_currency;
    case kTerrCurrency:
      return t->terr_currency;
    case kTerrCDate:
      return t->terr_c_date_fmt;
    case kTerrCTime:
      return t->terr_c_time_fmt;
    case kTerrDateFmt:
      return t->terr_date_format;
    case kTerrTimeFmt:
      return t->terr_time_format;
    case kTerrName:
      *cs = lictbn[0];
      return t->terr_name;
    default:
      return nullptr;
  }
}

}  // namespace

// Fails only for a null handle or an item outside 0 to LI_ITEM_LAST_TEXT. An unknown definition,
// or a language record without a name, still succeeds with an empty text of length 0.
bool item_text(const li_handle* h, int32_t item, ItemText* out) noexcept {
  if (h == nullptr || item < 0 || item > LI_ITEM_LAST_TEXT) return false;
  const Row& r = kRows[item];
  const char* text = nullptr;
  const li_csdef* cs = lictbn[0];
  // Computed for every row; rows of the handle record get 0 and do not use it.
  const uint32_t n = selected(h, r.sel);
  switch (r.rec) {
    case kHandle:
      switch (r.field) {
        case kDecimal:
          text = reinterpret_cast<const char*>(&h->decimal_char);
          cs = charset_or_ascii(h->numchar_charset);
          break;
        case kGroup:
          text = reinterpret_cast<const char*>(&h->group_char);
          cs = charset_or_ascii(h->numchar_charset);
          break;
        case kNumChars:
          text = reinterpret_cast<const char*>(&h->decimal_char);
          cs = charset_or_ascii(h->numchar_charset);
          break;
        case kCurrency:
          text = h->currency;
          cs = charset_or_ascii(h->currency_charset);
          break;
        case kDateFmt:
          text = h->date_format;
          cs = charset_or_ascii(h->datefmt_charset);
          break;
        default:
          break;
      }
      break;
    case kLanguage: {
      const li_langdef* l = nls::language_def(n);
      if (l != nullptr && l->lang_name != nullptr) text = lang_text(l, r.field, r.entry, &cs);
      break;
    }
    case kTerritory: {
      const li_terrdef* t = nls::territory_def(n);
      if (t != nullptr) text = terr_text(t, r.field, &cs);
      break;
    }
    case kCharset: {
      const li_csdef* c = nls::charset_def(n);
      if (c != nullptr) text = c->cs_name;
      break;
    }
    case kSort: {
      const li_sortdef* s = nls::sort_def(n);
      if (s != nullptr) text = s->sort_name;
      break;
    }
  }
  // Callers always receive a non-null text, even when the definition or its field is missing.
  if (text == nullptr) text = "";
  out->text = text;
  // The handle fields are bounded by their widths; name arrays by their entry widths.
  int32_t max = 255;
  // Names without a NUL within their bound are reported at the bound: a day name of 30 bytes with
  // no NUL reports 21.
  if (r.field == kDayName || r.field == kMonthName) max = 21;
  if (r.field == kDayAbbrev || r.field == kMonthAbbrev) max = 11;
  if (r.field == kCurrency) max = 11;
  if (r.field == kDateFmt) max = 31;
  // Fixed items skip the scan: decimal and group report 1 byte and the numeric characters 2.
  out->length = r.fixed ? r.fixed : bounded_length(text, max);
  out->charset = cs;
  return true;
}

// Bytes of whole characters of the handle's set among the first n of the `avail` bytes of
// text: a character that n cuts is left out (for a shift-sensitive set, with what follows).
int32_t whole_chars(const li_handle* h, const char* text, int32_t avail, int32_t n) noexcept {
  // Single-byte sets need no scan, since every byte is a whole character; a negative n becomes 0.
  if (n <= 0 || (h->flags & LI_FLAG_SINGLE_BYTE)) return n < 0 ? 0 : n;
  // The cursor must cover at least the n bytes being judged, even when the caller passes a shorter
  // avail.
  if (avail < n) avail = n;
  lim_cursor c;
  limopen(text, static_cast<uint32_t>(avail), &c, h, 1);
  int32_t ok = 0;
  // ok tracks the end of the last character that ends at or before n. A limfwdx that does not
  // advance stops the loop instead of spinning on the same byte.
  while (lim_offset(&c) < c.len) {
    const uint8_t* before = c.cur;
    limfwdx(&c);
    if (c.cur == before) break;
    const int32_t at = static_cast<int32_t>(c.cur - c.start);
    if (at > n) break;
    if (!c.shifted) ok = at;  // shift-sensitive text is cut in single-byte mode only
  }
  // A lead byte at the very end of the text with no partner is a cut character too.
  if (ok == n && ok == avail && !(h->flags & LI_FLAG_SHIFT) && ok > 0) {
    // Finds where the last character starts by walking the whole text.
    int32_t last = 0;
    lim_cursor t;
    limopen(text, static_cast<uint32_t>(avail), &t, h, 1);
    while (lim_offset(&t) < t.len) {
      last = static_cast<int32_t>(t.cur - t.start);
      limfwdx(&t);
    }
    // The byte is paired with a second byte so the set can report how many bytes a character
    // starting with it takes. With avail = n = 5 and the last character starting at 4 needing 2
    // bytes, ok drops to 4.
    const uint8_t probe[2] = {static_cast<uint8_t>(text[last]), 0x41};
    limopen(probe, 2, &t, h, 1);
    if (last == avail - 1 && lim_charbytes(&t) > 1) ok = last;
  }
  return ok;
}

// The converting path leaves cutting to convert_text. The same-set path passes the full stored
// length as avail, so a character running past room is dropped: room 3 over two 2-byte characters
// copies 2 bytes.
int32_t item_in_set(const li_handle* h, int32_t item, char* buffer, int32_t room) noexcept {
  ItemText t;
  if (room <= 0 || !item_text(h, item, &t)) return 0;
  const li_csdef* to = nls::handle_charset(h);
  int32_t n = t.length < room ? t.length : room;
  if (t.charset != to) return convert_text(buffer, room, t.text, n, to, t.charset);
  n = whole_chars(h, t.text, t.length, n);
  std::memcpy(buffer, t.text, static_cast<size_t>(n));
  return n;
}

}  // namespace zunt::env

using namespace zunt;

namespace {

// Lower-case image of a single byte in the handle's set.
inline uint8_t lower_of(const li_handle* h, uint8_t b) noexcept {
  // Sets without a lower-case table compare bytes unchanged.
  const li_csdef* cs = nls::handle_charset(h);
  return cs->cs_lower != nullptr ? cs->cs_lower[b] : b;
}

// True only when first..last lies inside one group: days, abbreviated days, months, abbreviated
// months, yes/no, am/pm and ad/bc. For example, 14..37 spans months and their abbreviations and is
// refused.
bool same_group(int32_t first, int32_t last) noexcept {
  static constexpr int32_t kGroups[][2] = {{0, 6}, {7, 13}, {14, 25}, {26, 37}, {38, 39}, {40, 41}, {42, 43}};
  for (const auto& g : kGroups)
    if (first >= g[0] && last <= g[1] && first <= last) return true;
  return false;
}

// Compares the candidate (in the handle's set) with the input at the cursor, character by
// character on lower-case forms. Returns the input bytes matched, or -1.
int32_t prefix_match(const li_handle* h, const lim_cursor* at, uint32_t length, const char* cand,
                     int32_t clen, bool yes_no, bool* first_only) noexcept {
  *first_only = false;
  if (clen <= 0) return -1;
  // Works on a copy, so the caller's cursor does not move here.
  lim_cursor in = *at;
  lim_cursor cc;
  limopen(cand, static_cast<uint32_t>(clen), &cc, h, 0);
  const uint8_t* base = at->cur;
  uint32_t matched_chars = 0;
  // Stops at the first differing character, at the end of the input, or when an input character
  // would pass length. Single-byte characters compare on lower-case images; multibyte ones need
  // identical bytes.
  while (lim_offset(&cc) < cc.len) {
    const uint32_t used = static_cast<uint32_t>(in.cur - base);
    if (used >= length || lim_offset(&in) >= in.len) break;
    const uint32_t ki = lim_charbytes(&in), kc = lim_charbytes(&cc);
    bool eq;
    if (ki == 1 && kc == 1)
      eq = lower_of(h, *in.cur) == lower_of(h, *cc.cur);
    else
      eq = ki == kc && std::memcmp(in.cur, cc.cur, ki) == 0;
    if (!eq || used + ki > length) break;
    limfwdx(&in);
    limfwdx(&cc);
    ++matched_chars;
  }
  // Yes and no: the first character alone already names the word.
  if (yes_no && matched_chars >= 1) {
    *first_only = true;
    lim_cursor one = *at;
    limfwdx(&one);
    return static_cast<int32_t>(one.cur - base);
  }
  // Only a fully consumed candidate matches, so input shorter than the word gives -1.
  if (lim_offset(&cc) >= cc.len) return static_cast<int32_t>(in.cur - base);
  return -1;
}

// Searches items first..last (at most 43, the words) at the cursor. On a match it moves the cursor
// past the matched characters and sets st->count to the bytes moved; on no match it returns
// LI_ITEM_NO_MATCH with the cursor unmoved.
int32_t find(lim_cursor* c, int32_t length, int32_t first, int32_t last, li_status* st,
             bool longest) noexcept {
  if (st != nullptr) st->count = 0;
  if (c == nullptr || c->hdl == nullptr || length <= 0 || first < 0 || last > 43 || first > last)
    return LI_ITEM_NO_MATCH;
  const li_handle* h = c->hdl;
  uint32_t len = static_cast<uint32_t>(length);
  // Candidates are at most 255 bytes, so longer input cannot match more than that.
  if (len > 255) len = 255;
  int32_t best = LI_ITEM_NO_MATCH, best_len = -1;
  for (int32_t item = first; item <= last; ++item) {
    char text[256];
    const int32_t n = env::item_in_set(h, item, text, 255);
    bool first_only = false;
    const int32_t m = prefix_match(
        h, c, len, text, n, (item == 38 || item == 39) && (h->flags & LI_FLAG_BYTEWISE) != 0, &first_only);
    if (m < 0) continue;
    // First-match mode takes the earliest item in range that matches.
    if (!longest) {
      best = item;
      best_len = m;
      break;
    }
    if (first_only) {
      // Taken only while nothing else matched; the whole word is then not compared.
      if (best == LI_ITEM_NO_MATCH) {
        best = item;
        best_len = m;
      }
      continue;
    }
    // Strictly longer wins, so of two equally long matches the lower item number stays.
    if (m > best_len) {
      best = item;
      best_len = m;
    }
  }
  if (best == LI_ITEM_NO_MATCH) return best;
  const uint8_t* start = c->cur;
  // Advances by whole characters until best_len bytes are passed; a stalled limfwdx stops the
  // walk.
  while (c->cur - start < best_len && lim_offset(c) < c->len) {
    const uint8_t* before = c->cur;
    limfwdx(c);
    if (c->cur == before) break;
  }
  if (st != nullptr) st->count = static_cast<uint32_t>(c->cur - start);
  return best;
}

}  // namespace

extern "C" {

// Writes the item in the handle's set as a NUL-terminated text, using size - 1 bytes for the text.
// A null handle or bad item gives an empty text. A null buffer or size <= 0 is returned untouched.
char* lihlinfo(const li_handle* handle, int32_t item, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return buffer;
  const int32_t n = env::item_in_set(handle, item, buffer, size - 1);
  buffer[n] = 0;
  return buffer;
}

// status->result is cleared first, so every failure reports 0 written.
void lilinfo(lim_cursor* cursor, int32_t size, int32_t item, li_status* status) {
  if (status == nullptr) return;
  status->result = 0;
  if (cursor == nullptr || cursor->hdl == nullptr || item < 0 || item > LI_ITEM_LAST_TEXT) {
    status->code = LI_STATUS_NO_DIGITS;
    return;
  }
  char text[256];
  const int32_t n = env::item_in_set(cursor->hdl, item, text, 255);
  env::ItemText t;
  // Read again only to compare the stored length with the bytes item_in_set produced.
  env::item_text(cursor->hdl, item, &t);
  // A text that was cut by the work area or does not fit is never written in part.
  if (size <= 0 || n > size - 1 || (t.charset == nls::handle_charset(cursor->hdl) && t.length > n)) {
    status->code = LI_STATUS_NO_ROOM;
    return;
  }
  status->code = LI_STATUS_OK;
  // liicps does the writing at the cursor; its return becomes the result.
  const uint32_t w = liicps(cursor, static_cast<uint32_t>(size), text, static_cast<uint32_t>(n), status);
  status->result = w;
}

// Returns -1 for a null handle, a missing definition or any item outside 67-81. A date-language
// record without a name counts as missing.
int32_t lihninfo(const li_handle* h, int32_t item) {
  if (h == nullptr) return -1;
  const li_terrdef* t = nls::territory_def(h->territory);
  const li_langdef* d = nls::language_def(h->date_language);
  const li_sortdef* s = nls::sort_def(h->sort);
  if (d != nullptr && d->lang_name == nullptr) d = nullptr;
  switch (item) {
    case 67:
      return t ? t->terr_attr_a : -1;
    case 68:
      return t ? t->terr_attr_b : -1;
    case 69:
      return d ? d->lang_attr_a : -1;
    case 70:
      return d ? d->lang_attr_b : -1;
    case 71:
      return d ? d->lang_max_month : -1;
    case 72:
      return d ? d->lang_max_month_abbrev : -1;
    case 73:
      return d ? d->lang_max_day : -1;
    case 74:
      return d ? d->lang_max_day_abbrev : -1;
    case 75:
      return t ? t->terr_first_weekday : -1;
    case 76:
      return t ? t->terr_attr_c : -1;
    case 77:
      // Not guarded: the handle's set is used directly.
      return nls::handle_charset(h)->cs_base_id;
    case 78:
      // Items 78-81 report the sort's width for the feature when the sort has it, and 1 otherwise.
      return !s                                                ? -1
             : (s->sort_features & LI_SORT_HAS_UPPER_SPECIALS) ? static_cast<int32_t>(s->sort_upper_width)
                                                               : 1;
    case 79:
      return !s                                                ? -1
             : (s->sort_features & LI_SORT_HAS_LOWER_SPECIALS) ? static_cast<int32_t>(s->sort_lower_width)
                                                               : 1;
    case 80:
      return !s                                            ? -1
             : (s->sort_features & LI_SORT_HAS_EXPANSIONS) ? static_cast<int32_t>(s->sort_expansion_width)
                                                           : 1;
    case 81:
      return !s                                               ? -1
             : (s->sort_features & LI_SORT_HAS_BASE_SPECIALS) ? static_cast<int32_t>(s->sort_base_width)
                                                              : 1;
    default:
      return -1;
  }
}

int32_t lihlfind(const li_handle* h, const char* text, int32_t length, int32_t first, int32_t last) {
  // Unlike find, this requires first..last to lie within a single group.
  if (h == nullptr || text == nullptr || length <= 0 || !same_group(first, last)) return LI_ITEM_NO_MATCH;
  // Candidates are read into 99 bytes, so longer input could never equal one.
  if (length > 99) return LI_ITEM_NO_MATCH;  // no item is that long
  const bool single = (h->flags & LI_FLAG_SINGLE_BYTE) != 0;
  for (int32_t item = first; item <= last; ++item) {
    char cand[100];
    const int32_t n = env::item_in_set(h, item, cand, 99);
    cand[n] = 0;
    // Length - 1 allows input whose count includes a terminating NUL; the candidate's NUL set at
    // cand[n] is then compared against it.
    if (n == length || n == length - 1) {
      // Compare `length` bytes of both; the candidate's NUL stands against a trailing NUL.
      bool eq = true;
      if (h->flags & LI_FLAG_BYTEWISE) {
        eq = lihslncmp(cand, text, static_cast<uint32_t>(length), h) == 0;
      } else {
        lim_cursor a, b;
        // Covers n + 1 bytes so the candidate's NUL takes part in a length-byte comparison.
        limopen(cand, static_cast<uint32_t>(n + 1), &a, h, 0);
        limopen(text, static_cast<uint32_t>(length), &b, h, 0);
        li_status st{};
        eq = liicml(&a, static_cast<uint32_t>(length), &b, static_cast<uint32_t>(length), &st) == 0;
      }
      if (eq) return item;
    }
    // In single-byte sets a one-byte input names yes or no by its first letter, case-folded: "y"
    // matches a yes word beginning with "Y" even though the lengths differ.
    if ((item == 38 || item == 39) && length == 1 && single && n > 0 &&
        lower_of(h, static_cast<uint8_t>(cand[0])) == lower_of(h, static_cast<uint8_t>(text[0])))
      return item;
  }
  return LI_ITEM_NO_MATCH;
}

// First item in range that matches at the cursor.
int32_t lilfind(lim_cursor* c, int32_t length, int32_t first, int32_t last, li_status* status) {
  return find(c, length, first, last, status, false);
}

// Longest match in range; a yes/no first-letter match counts only while nothing else has matched.
int32_t lilfndl(lim_cursor* c, int32_t length, int32_t first, int32_t last, li_status* status) {
  return find(c, length, first, last, status, true);
}

}  // extern "C"
