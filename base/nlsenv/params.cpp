// NLS parameters: a text of name=value pairs parsed into a settings record, the record
// applied to a handle and written back as text, single values changed from text, and the
// fixed marks that keep explicitly chosen values through later changes.
#include <cstring>

#include "nlsenv/env.h"
#include "nlsenv/items.h"
#include "util/ascii.h"
#include "zunt/util.h"

namespace {

using namespace zunt;

// One parameter name. Only the first length bytes of name are compared and written; bit is tested
// against lihcnv's allowed mask.
struct Param {
  char name[24];  // blank-padded to 22 characters, then two NULs
  uint32_t length;
  uint32_t bit;
};

constexpr Param kParams[7] = {
    {"nls_sort              ", 8, LI_PARAM_SORT},
    {"nls_currency          ", 12, LI_PARAM_CURRENCY},
    {"nls_iso_currency      ", 16, LI_PARAM_ISO_CURRENCY},
    {"nls_date_language     ", 17, LI_PARAM_DATE_LANGUAGE},
    {"nls_numeric_characters", 22, LI_PARAM_NUMERIC_CHARACTERS},
    {"nls_language          ", 12, LI_PARAM_LANGUAGE},
    {"nls_territory         ", 13, LI_PARAM_TERRITORY},
};
// Indexes into kParams, so the order must stay equal to that table's order.
enum { kSort, kCurrency, kIso, kDateLanguage, kNumeric, kLanguage, kTerritory };

// Values of kValueArea bytes or more fail to parse, and lihi2s's rendering buffer is sized from
// it.
constexpr uint32_t kValueArea = 100;  // the parser's work area for one value

bool is_american(uint16_t language) noexcept {
  const li_langdef* l = nls::language_def(language);
  // A date language is American only when its name is exactly AMERICAN.
  return l != nullptr && l->lang_name != nullptr && std::strcmp(l->lang_name, "AMERICAN") == 0;
}

// A decimal or group character must be a single-byte character that is no digit and none
// of + - < >.
bool bad_numeric_char(uint8_t c) noexcept {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '<' || c == '>';
}

// The numeric characters: at least two bytes, two different single-byte characters.
bool numeric_ok(const li_handle* h, const char* v, int32_t n) noexcept {
  // Only the first two bytes are used; any bytes after them are ignored. "., " passes, ".." fails
  // on equality and "1," on the digit.
  if (n < 2 || v[0] == v[1]) return false;
  lim_cursor c;
  limopen(v, static_cast<uint32_t>(n), &c, h, 1);
  for (int i = 0; i < 2; ++i) {
    if (lim_offset(&c) >= c.len || lim_charbytes(&c) != 1 || bad_numeric_char(*c.cur)) return false;
    // A shift byte ahead of a character moves the cursor off byte i, and the value is refused.
    if (c.cur != reinterpret_cast<const uint8_t*>(v) + i) return false;  // a shift byte in between
    limfwdx(&c);
  }
  return true;
}

// The bytes of a text up to its length or its first NUL, whichever comes first.
int32_t text_length(const char* text, int32_t length) noexcept {
  if (text == nullptr || length <= 0) return 0;
  // Without the marker, the length is capped at the first NUL within length bytes.
  if (length == LIM_NULTERM) return static_cast<int32_t>(std::strlen(text));
  const void* nul = std::memchr(text, 0, static_cast<size_t>(length));
  return nul ? static_cast<int32_t>(static_cast<const char*>(nul) - text) : length;
}

// A lead byte of a multibyte character whose other bytes the input does not hold: the
// character is longer than the remaining input and ends the value.
bool cut_character(const lim_cursor* c, uint32_t end) noexcept {
  // Applies only to multibyte sets without shifts, and only at the final byte of the input.
  if (c->sb || c->shiftset || lim_offset(c) + 1 != end) return false;
  const uint8_t probe[2] = {*c->cur, 0x41};
  lim_cursor t;
  limopen(probe, 2, &t, c->hdl, 1);
  return lim_charbytes(&t) > 1;
}

// Parses one value at the cursor into area; returns its length, or -1 when the parse fails.
int32_t parse_value(lim_cursor* c, uint32_t end, char* area) noexcept {
  while (lim_offset(c) < end && lim_isspace(c)) limfwdx(c);
  // Whitespace alone is not a value.
  if (lim_offset(c) >= end) return -1;
  const bool quoted = lim_charbytes(c) == 1 && *c->cur == '\'';
  if (quoted) limfwdx(c);
  uint32_t n = 0;
  while (lim_offset(c) < end) {
    const uint32_t k = lim_charbytes(c);
    // Stops at an undecodable character, one that runs past end, or a lead byte cut off by end.
    if (k == 0 || lim_offset(c) + k > end || cut_character(c, end)) break;
    const bool quote = k == 1 && *c->cur == '\'';
    // Inside quotes a doubled quote stores one quote (through the append below), and a single
    // quote closes the value: 'a''b' gives a'b, 3 bytes.
    if (quoted && quote) {
      limfwdx(c);
      if (lim_offset(c) < end && lim_charbytes(c) == 1 && *c->cur == '\'') {
        limfwdx(c);
      } else {
        break;
      }
    } else if (!quoted && quote) {
      // A quote in an unquoted value fails the parse.
      return -1;
    } else if (!quoted && lim_isspace(c)) {
      // The blank that ends an unquoted value is consumed.
      limfwdx(c);
      break;
    } else {
      // The character with any shift byte that follows it, so the bytes stay as given.
      const uint8_t* at = c->cur;
      limfwdx(c);
      const auto len = static_cast<uint32_t>(c->cur - at);
      // One byte of the area always stays unused.
      if (n + len >= kValueArea) return -1;  // longer than the work area
      std::memcpy(area + n, at, len);
      n += len;
      continue;
    }
    if (n + 1 >= kValueArea) return -1;
    area[n++] = '\'';
  }
  // A value that leaves shift-sensitive text in double-byte mode is not whole.
  if (c->shiftset && c->shifted) return -1;
  // An empty value such as '' fails.
  return n == 0 ? -1 : static_cast<int32_t>(n);
}

// Stores one parsed value in the record. Repeating a parameter returns false, which fails the
// whole lihcnv parse, and so does a name the lookup does not find (nf != 0).
bool store(const li_handle* h, int which, const char* v, int32_t n, li_settings* s) noexcept {
  int32_t nf = 0;
  switch (which) {
    case kSort:
      if (s->has_sort) return false;
      s->set_sort = lipsget(v, n, h->language, &nf);
      s->has_sort = 1;
      break;
    case kCurrency: {
      if (s->has_currency) return false;
      // Keeps at most 10 bytes, cut to whole characters of the handle's set.
      const int32_t k = env::whole_chars(h, v, n, n < 10 ? n : 10);
      if (k == 0) return false;  // no whole character within 10 bytes
      std::memset(s->set_currency, 0, sizeof s->set_currency);
      std::memcpy(s->set_currency, v, static_cast<size_t>(k));
      // Currency and numeric values share set_charset, so both are recorded as the handle's set.
      s->set_charset = h->charset;
      s->has_currency = 1;
      break;
    }
    case kIso:
      if (s->has_iso_currency) return false;
      s->set_iso_territory = liptget(v, n, h->language, &nf);
      s->has_iso_currency = 1;
      break;
    case kDateLanguage:
      if (s->has_date_language) return false;
      s->set_date_language = liplget(v, n, &nf);
      s->has_date_language = 1;
      break;
    case kNumeric:
      if (s->has_numeric || !numeric_ok(h, v, n)) return false;
      s->set_decimal = static_cast<uint8_t>(v[0]);
      s->set_group = static_cast<uint8_t>(v[1]);
      s->set_charset = h->charset;
      s->has_numeric = 1;
      break;
    case kLanguage:
      if (s->has_language) return false;
      s->set_language = liplget(v, n, &nf);
      s->has_language = 1;
      break;
    case kTerritory:
      if (s->has_territory) return false;
      s->set_territory = liptget(v, n, h->language, &nf);
      s->has_territory = 1;
      break;
    default:
      return false;
  }
  return nf == 0;
}

// Calls f(bytes, length, single) for each character of v in the handle's set (each byte
// without a handle).
template <typename F>
void each_char(const li_handle* h, const char* v, int32_t n, F f) noexcept {
  // Without a handle every byte is a one-byte character that is never a blank.
  if (h == nullptr) {
    for (int32_t i = 0; i < n; ++i) f(v + i, 1u, true, false);
    return;
  }
  lim_cursor c;
  limopen(v, static_cast<uint32_t>(n), &c, h, 1);
  while (lim_offset(&c) < c.len) {
    const uint8_t* at = c.cur;
    const bool single = lim_charbytes(&c) == 1;
    const bool space = lim_isspace(&c) != 0;
    limfwdx(&c);
    // A stalled cursor ends the walk, so the remaining bytes are not passed on.
    if (c.cur == at) break;
    f(reinterpret_cast<const char*>(at), static_cast<uint32_t>(c.cur - at), single, space);
  }
}

// The value as written: quoted, quotes doubled, when it holds a blank (by the handle's
// classes, which may count bytes above 0x7F), a comma, a quote or an equals sign, so that
// it parses back whole. Only single-byte characters count: a quote byte inside a multibyte
// character is part of that character. Returns its length.
int32_t render(const li_handle* h, const char* v, int32_t n, char* out) noexcept {
  // First pass only decides whether to quote. Examples: a,b becomes 'a,b' and it's becomes
  // 'it''s'. out needs up to 2n + 2 bytes.
  bool quote = false;
  each_char(h, v, n, [&](const char* p, uint32_t, bool single, bool space) {
    if (space ||
        (single && (util::is_space(static_cast<uint8_t>(*p)) || *p == ',' || *p == '\'' || *p == '=')))
      quote = true;
  });
  if (!quote) {
    std::memcpy(out, v, static_cast<size_t>(n));
    return n;
  }
  int32_t k = 0;
  out[k++] = '\'';
  each_char(h, v, n, [&](const char* p, uint32_t len, bool single, bool) {
    if (single && *p == '\'') out[k++] = '\'';
    std::memcpy(out + k, p, len);
    k += static_cast<int32_t>(len);
  });
  out[k++] = '\'';
  return k;
}

// pos counts the bytes written into buf so far.
struct Out {
  char* buf;
  uint32_t size;
  uint32_t pos = 0;
};

// Writes name "=" value " ": the name needs more than its length + 1 bytes of room, the
// value more than its length + 1 and at least `min_room`.
bool put(Out& o, const li_handle* h, int which, const char* value, int32_t n, uint32_t min_room) noexcept {
  const Param& p = kParams[which];
  // If the value check fails after this, pos already includes the name and '=', and lihi2s reports
  // that count.
  if (o.size - o.pos <= p.length + 1) return false;
  std::memcpy(o.buf + o.pos, p.name, p.length);
  o.pos += p.length;
  o.buf[o.pos++] = '=';
  char shown[2 * kValueArea + 2];
  const int32_t k = render(h, value, n, shown);
  const uint32_t ku = static_cast<uint32_t>(k);
  // min_room asks for more space than the value needs: 4 for numeric characters and 13 for a
  // currency.
  if (o.size - o.pos <= ku + 1 || o.size - o.pos < min_room) return false;
  std::memcpy(o.buf + o.pos, shown, ku);
  o.pos += ku;
  o.buf[o.pos++] = ' ';
  return true;
}

// Each given field must name an existing definition, and language fields also need a name. lihi2s
// and lihlod rely on this before dereferencing definitions.
bool record_in_range(const li_settings* s) noexcept {
  const auto lang_ok = [](uint16_t n) {
    return nls::language_def(n) != nullptr && nls::language_def(n)->lang_name;
  };
  if (s->has_date_language && !lang_ok(s->set_date_language)) return false;
  if (s->has_language && !lang_ok(s->set_language)) return false;
  if (s->has_iso_currency && nls::territory_def(s->set_iso_territory) == nullptr) return false;
  if (s->has_territory && nls::territory_def(s->set_territory) == nullptr) return false;
  if (s->has_sort && nls::sort_def(s->set_sort) == nullptr) return false;
  if ((s->has_numeric || s->has_currency) && nls::charset_def(s->set_charset) == nullptr) return false;
  return true;
}

// Copies at most max bytes of whole characters of the handle's set into a cleared field.
void set_field(const li_handle* h, char* field, size_t width, const char* v, int32_t n,
               int32_t max) noexcept {
  std::memset(field, 0, width);
  // A cut multibyte character is left out rather than stored in part.
  const int32_t k = env::whole_chars(h, v, n, n < max ? n : max);
  std::memcpy(field, v, static_cast<size_t>(k));
}

}  // namespace

extern "C" {

// Parses name=value pairs into s, keeping only parameters whose bit is in allowed. Returns 1 only
// when the whole text parses; blank or empty text gives 0. On failure set_valid stays 0, so lihi2s
// and lihlod refuse any partly filled record.
int32_t lihcnv(const li_handle* h, const char* text, int32_t length, int32_t allowed, li_settings* s) {
  if (s == nullptr) return 0;
  std::memset(s, 0, sizeof *s);
  const int32_t len = text_length(text, length);
  if (h == nullptr || len == 0) return 0;
  lim_cursor c;
  limopen(text, static_cast<uint32_t>(len), &c, h, 1);
  const uint32_t end = static_cast<uint32_t>(len);
  // Skips only single-byte blanks, judged by util::is_space.
  const auto skip_white = [&] {
    while (lim_offset(&c) < end && lim_charbytes(&c) == 1 && util::is_space(*c.cur)) limfwdx(&c);
  };
  skip_white();
  if (lim_offset(&c) >= end) return 0;
  while (lim_offset(&c) < end) {
    // Pairs are separated by whitespace alone; anything else where a name should start ends the
    // parse.
    if (*c.cur != 'n' && *c.cur != 'N') return 0;
    const uint32_t left = end - lim_offset(&c);
    int which = -1;
    for (int i = 0; i < 7 && which < 0; ++i) {
      const Param& p = kParams[i];
      // Needs at least one byte after the name; the first allowed parameter whose name matches is
      // taken.
      if ((static_cast<uint32_t>(allowed) & p.bit) && p.length < left &&
          lmemlcomp(c.cur, p.name, p.length) == 0)
        which = i;
    }
    if (which < 0) return 0;
    // Names are single-byte text, so the pointer moves by bytes directly.
    c.cur += kParams[which].length;
    skip_white();
    // Needs '=' and at least one byte after it.
    if (end - lim_offset(&c) < 2 || *c.cur != '=') return 0;
    limfwdx(&c);
    char value[kValueArea];
    const int32_t n = parse_value(&c, end, value);
    if (n < 0 || !store(h, which, value, n, s)) return 0;
    skip_white();
  }
  s->set_valid = 1;
  return 1;
}

// Writes the record as text: given names first (as stored, unconverted), then numeric characters
// and currency converted from the record's set into the handle's set, or into the record's own set
// when there is no handle. On no room it returns 0 with count set to the bytes already written.
int32_t lihi2s(char* buffer, int32_t size, const li_settings* s, const li_handle* h, li_status* status) {
  if (status == nullptr) return 0;
  status->count = 0;
  if (s == nullptr || s->set_valid != 1 || !record_in_range(s)) {
    status->code = LI_STATUS_BAD_FORMAT;
    return 0;
  }
  if (buffer == nullptr || size <= 0) {
    status->code = LI_STATUS_NO_ROOM;
    return 0;
  }
  Out o{buffer, static_cast<uint32_t>(size)};
  // With no handle, to equals from and no conversion happens.
  const li_csdef* to = h != nullptr ? nls::handle_charset(h) : env::charset_or_ascii(s->set_charset);
  const li_csdef* from = env::charset_or_ascii(s->set_charset);
  // Names of definitions, in the order they are written (the record is range-checked).
  const struct {
    int32_t given;
    int which;
    const char* name;
  } names[] = {
      {s->has_date_language, kDateLanguage,
       s->has_date_language ? nls::language_def(s->set_date_language)->lang_name : ""},
      {s->has_iso_currency, kIso,
       s->has_iso_currency ? nls::territory_def(s->set_iso_territory)->terr_name : ""},
      {s->has_sort, kSort, s->has_sort ? nls::sort_def(s->set_sort)->sort_name : ""},
      {s->has_language, kLanguage, s->has_language ? nls::language_def(s->set_language)->lang_name : ""},
      {s->has_territory, kTerritory, s->has_territory ? nls::territory_def(s->set_territory)->terr_name : ""},
  };
  bool ok = true;
  for (const auto& n : names)
    if (ok && n.given) ok = put(o, h, n.which, n.name, static_cast<int32_t>(std::strlen(n.name)), 0);
  if (ok && s->has_numeric) {
    const char in[2] = {static_cast<char>(s->set_decimal), static_cast<char>(s->set_group)};
    char v[8];
    const int32_t n = env::convert_text(v, 2, in, 2, to, from);
    ok = put(o, h, kNumeric, v, n, 4);
  }
  if (ok && s->has_currency) {
    char v[16];
    const int32_t n =
        env::convert_text(v, 10, s->set_currency, env::bounded_length(s->set_currency, 10), to, from);
    ok = put(o, h, kCurrency, v, n, 13);
  }
  if (!ok) {
    status->count = o.pos;
    status->code = LI_STATUS_NO_ROOM;
    status->result = 0;
    return 0;
  }
  status->code = LI_STATUS_OK;
  // A valid record with nothing given yields an empty text.
  if (o.pos == 0) {  // nothing to write: an empty text
    buffer[0] = 0;
    status->count = 0;
    return 1;
  }
  // Replaces the final blank; count includes that NUL. "nls_sort=X " is 11 bytes: byte 10 becomes
  // NUL and count is 11.
  buffer[o.pos - 1] = 0;  // the last blank ends the text
  status->count = o.pos;
  return 1;
}

// Applies each given field of a valid, range-checked record to the handle. Explicit numeric
// characters and currency come after the territory, so they are what the handle ends with.
int32_t lihlod(li_handle* h, const li_settings* s) {
  if (h == nullptr || s == nullptr || s->set_valid != 1 || !record_in_range(s)) return 0;
  if (s->has_language) liplset(s->set_language, h);
  if (s->has_territory) {
    liptset(s->set_territory, h);
    // Fixed marks set by lihlck keep earlier values through a territory change.
    if (!(h->flags & LI_FLAG_FIXED_NUMCHARS)) env::refresh_numeric(h);
    if (!(h->flags & LI_FLAG_FIXED_CURRENCY)) env::refresh_currency(h);
  }
  if (s->has_date_language) {
    h->date_language = s->set_date_language;
    // The American mark follows the date language's name.
    h->flags = is_american(s->set_date_language) ? h->flags | LI_FLAG_DATE_AMERICAN
                                                 : h->flags & ~uint32_t{LI_FLAG_DATE_AMERICAN};
  }
  if (s->has_iso_currency) h->iso_territory = s->set_iso_territory;
  if (s->has_sort) lipsset(s->set_sort, h);
  if (s->has_numeric) {
    h->decimal_char = s->set_decimal;
    h->group_char = s->set_group;
    h->numchar_charset = s->set_charset;
    env::refresh_numeric(h);
  }
  if (s->has_currency) {
    std::memcpy(h->currency, s->set_currency, sizeof h->currency);
    // Forces termination after at most 10 bytes of currency.
    h->currency[10] = 0;
    h->currency_charset = s->set_charset;
    env::refresh_currency(h);
  }
  return 1;
}

// Changes one handle value from text. An empty value succeeds only with use_default, taking the
// territory's value. For the lookup codes, a name not found is accepted with use_default, and
// whatever the lookup returned is used.
int32_t lihlmod(li_handle* h, const char* value, int32_t length, int32_t code, int32_t component,
                int32_t use_default) {
  if (h == nullptr || code < LI_CHANGE_CURRENCY || code > LI_CHANGE_LANGUAGE) return 0;
  int32_t n = text_length(value, length);
  const char* v = n > 0 ? value : "";
  if (component) {
    int32_t part = -1;
    if (code == LI_CHANGE_DATE_LANGUAGE || code == LI_CHANGE_LANGUAGE) part = LI_COMPONENT_LANGUAGE;
    if (code == LI_CHANGE_ISO_CURRENCY || code == LI_CHANGE_TERRITORY) part = LI_COMPONENT_TERRITORY;
    if (code == LI_CHANGE_CHARSET) part = LI_COMPONENT_CHARSET;
    // With component set, v and n are replaced by the part lipname returns for the language,
    // territory or character-set component.
    if (part >= 0) v = lipname(v, n, part, &n);
  }
  const li_terrdef* terr = nls::territory_def(h->territory);
  int32_t nf = 0;
  switch (code) {
    case LI_CHANGE_CURRENCY:
      if (n == 0) {
        if (!use_default || terr == nullptr) return 0;
        std::memset(h->currency, 0, sizeof h->currency);
        std::memcpy(h->currency, terr->terr_currency,
                    static_cast<size_t>(env::bounded_length(terr->terr_currency, 10)));
        h->currency_charset = terr->terr_text_charset;
      } else {
        lim_cursor c;
        limopen(v, static_cast<uint32_t>(n), &c, h, 1);
        // A currency starting with a digit or one of + - < > is refused.
        if (lim_charbytes(&c) == 1 && bad_numeric_char(*c.cur)) return 0;
        if (env::whole_chars(h, v, n, n < 10 ? n : 10) == 0) return 0;  // nothing whole to keep
        set_field(h, h->currency, sizeof h->currency, v, n, 10);
        h->currency_charset = h->charset;
      }
      // The converted currency depends on currency_charset, so it is rebuilt on either path.
      env::refresh_currency(h);
      return 1;
    case LI_CHANGE_ISO_CURRENCY: {
      const uint16_t t = liptget(v, n, h->language, &nf);
      if (nf && !use_default) return 0;
      h->iso_territory = t;
      return 1;
    }
    case LI_CHANGE_NUMERIC:
      if (n == 0) {
        if (!use_default || terr == nullptr) return 0;
        h->decimal_char = static_cast<uint8_t>(terr->terr_decimal[0]);
        h->group_char = static_cast<uint8_t>(terr->terr_group[0]);
        h->numchar_charset = terr->terr_text_charset;
      } else {
        if (!numeric_ok(h, v, n)) return 0;
        h->decimal_char = static_cast<uint8_t>(v[0]);
        h->group_char = static_cast<uint8_t>(v[1]);
        h->numchar_charset = h->charset;
      }
      env::refresh_numeric(h);
      return 1;
    case LI_CHANGE_DATE_FORMAT:
      if (n == 0) {
        if (!use_default || terr == nullptr) return 0;
        std::memset(h->date_format, 0, sizeof h->date_format);
        std::memcpy(h->date_format, terr->terr_date_format,
                    static_cast<size_t>(env::bounded_length(terr->terr_date_format, 30)));
        h->datefmt_charset = terr->terr_text_charset;
      } else {
        set_field(h, h->date_format, sizeof h->date_format, v, n, 30);
        h->datefmt_charset = h->charset;
      }
      // Marked as set on both the default and the explicit path.
      h->flags |= LI_FLAG_DATE_FORMAT;
      return 1;
    case LI_CHANGE_DATE_LANGUAGE: {
      const uint16_t l = liplget(v, n, &nf);
      if (nf && !use_default) return 0;
      h->date_language = l;
      h->flags =
          is_american(l) ? h->flags | LI_FLAG_DATE_AMERICAN : h->flags & ~uint32_t{LI_FLAG_DATE_AMERICAN};
      return 1;
    }
    case LI_CHANGE_TERRITORY: {
      const uint16_t t = liptget(v, n, h->language, &nf);
      if (nf && !use_default) return 0;
      liptset(t, h);
      if (!(h->flags & LI_FLAG_FIXED_NUMCHARS)) env::refresh_numeric(h);
      if (!(h->flags & LI_FLAG_FIXED_CURRENCY)) env::refresh_currency(h);
      return 1;
    }
    case LI_CHANGE_CHARSET: {
      const uint16_t cs = lipcget(v, n, h->language, &nf);
      if (nf && !use_default) return 0;
      lipcset(cs, h);
      // Both converted values depend on the handle's set, so both are rebuilt.
      env::refresh(h);
      return 1;
    }
    case LI_CHANGE_SORT: {
      const uint16_t s = lipsget(v, n, h->language, &nf);
      if (nf && !use_default) return 0;
      lipsset(s, h);
      return 1;
    }
    default: {  // LI_CHANGE_LANGUAGE
      const uint16_t l = liplget(v, n, &nf);
      if (nf && !use_default) return 0;
      liplset(l, h);
      return 1;
    }
  }
}

// Only character-set changes are accepted, by numeric id. An unknown id falls back to the
// language's character set when use_default is set and the language has a name.
int32_t lihnmod(li_handle* h, uint16_t id, int32_t code, int32_t use_default) {
  if (h == nullptr || code != LI_CHANGE_CHARSET) return 0;
  int32_t nf = 0;
  uint16_t cs = lipuget(id, &nf);
  if (nf) {
    const li_langdef* l = nls::language_def(h->language);
    if (!use_default || l == nullptr || l->lang_name == nullptr) return 0;
    cs = l->lang_charset;
  }
  lipcset(cs, h);
  env::refresh(h);
  return 1;
}

// Sets or clears fixed marks and returns value unchanged, even for a null handle. An unknown code
// leaves the flags as they were. In this file only the currency and numeric marks are read, by
// lihlod and by territory changes in lihlmod.
int32_t lihlck(li_handle* h, int32_t code, int32_t value) {
  if (h == nullptr) return value;
  uint32_t bits = 0;
  switch (code) {
    case LI_CHANGE_CURRENCY:
      bits = LI_FLAG_FIXED_CURRENCY;
      break;
    case LI_CHANGE_ISO_CURRENCY:
      bits = LI_FLAG_FIXED_ISO_TERR;
      break;
    case LI_CHANGE_NUMERIC:
      bits = LI_FLAG_FIXED_NUMCHARS;
      break;
    case LI_CHANGE_DATE_FORMAT:
      bits = LI_FLAG_FIXED_DATE_FMT;
      break;
    case LI_CHANGE_DATE_LANGUAGE:
      bits = LI_FLAG_FIXED_DATE_LANG;
      break;
    case LI_CHANGE_SORT:
      bits = LI_FLAG_FIXED_SORT;
      break;
    case LI_CHANGE_ALL:
      bits = LI_FLAG_FIXED_CURRENCY | LI_FLAG_FIXED_ISO_TERR | LI_FLAG_FIXED_NUMCHARS |
             LI_FLAG_FIXED_DATE_FMT | LI_FLAG_FIXED_DATE_LANG | LI_FLAG_FIXED_SORT;
      break;
    default:
      break;
  }
  h->flags = value ? h->flags | bits : h->flags & ~bits;
  return value;
}

}  // extern "C"
