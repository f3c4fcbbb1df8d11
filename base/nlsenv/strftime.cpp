// Time formatting in strftime notation with the names of the handle's date language and
// the formats of its territory, converted into the handle's set at the end.
#include <cstring>

#include "nlsenv/env.h"
#include "zunt/strings.h"

namespace {

using namespace zunt;

struct Writer {
  uint8_t* out;
  uint32_t room;  // bytes the output may take
  uint32_t pos = 0;
  li_status* st;
  const li_langdef* lang;
  const li_terrdef* terr;
  const li_csdef* text_cs;  // set of the texts used last
};

// Writes v with exactly `width` low-order digits, "-" first when negative. Needs the width,
// the sign and one more byte of room.
bool number(Writer& w, int64_t v, uint32_t width) noexcept {
  const bool neg = v < 0;
  uint64_t mag = neg ? 0u - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const uint32_t need = width + (neg ? 1u : 0u);
  if (w.room - w.pos < need + 1) {
    w.st->code = LI_STATUS_NO_ROOM;
    return false;
  }
  if (neg) w.out[w.pos++] = '-';
  for (uint32_t i = width; i-- > 0;) {
    w.out[w.pos + i] = static_cast<uint8_t>('0' + static_cast<unsigned>(mag % 10));
    mag /= 10;
  }
  w.pos += width;
  return true;
}

// Copies a NUL-terminated word of at most max bytes; needs its length plus one byte.
bool word(Writer& w, const char* s, int32_t max) noexcept {
  const int32_t n = env::bounded_length(s, max);
  if (w.room - w.pos < static_cast<uint32_t>(n) + 1) {
    w.st->code = LI_STATUS_NO_ROOM;
    return false;
  }
  std::memcpy(w.out + w.pos, s, static_cast<size_t>(n));
  w.pos += static_cast<uint32_t>(n);
  if (w.lang != nullptr) w.text_cs = env::charset_or_ascii(w.lang->lang_text_charset);
  return true;
}

bool unknown(Writer& w) noexcept {
  if (w.room - w.pos < 1) {
    w.st->code = LI_STATUS_NO_ROOM;
    return false;
  }
  w.out[w.pos++] = '?';
  w.st->code = LI_STATUS_BAD_FORMAT;
  return true;
}

// Formats one format text; depth bounds the nesting of territory formats. Returns false
// when formatting must stop (no room, or an error inside a nested format).
bool format(Writer& w, const char* f, const int32_t* t, bool top, int depth) noexcept {
  const int32_t sec = t[0], min = t[1], hour = t[2], mday = t[3], mon = t[4], year = t[5], wday = t[6],
                yday = t[7];
  for (;;) {
    const char ch = *f++;
    if (top) ++w.st->count;
    if (ch == 0) return true;
    if (ch != '%') {
      if (w.room - w.pos < 1) {
        w.st->code = LI_STATUS_NO_ROOM;
        return false;
      }
      w.out[w.pos++] = static_cast<uint8_t>(ch);
      continue;
    }
    const char c = *f;
    if (c == 0) {  // a "%" that ends the format
      unknown(w);
      if (top) ++w.st->count;
      return w.st->code != LI_STATUS_NO_ROOM;
    }
    ++f;
    if (top) ++w.st->count;
    bool ok = true;
    const li_langdef* l = w.lang;
    switch (c) {
      case '%':
        if (w.room - w.pos < 1) {
          w.st->code = LI_STATUS_NO_ROOM;
          return false;
        }
        w.out[w.pos++] = '%';
        break;
      case 'a':
      case 'A':
        if (l == nullptr || wday < 0 || wday > 6)
          ok = unknown(w);
        else
          ok = c == 'a' ? word(w, l->lang_day_abbrevs[wday], 11) : word(w, l->lang_day_names[wday], 21);
        break;
      case 'b':
      case 'B':
        if (l == nullptr || mon < 0 || mon > 11)
          ok = unknown(w);
        else
          ok = c == 'b' ? word(w, l->lang_month_abbrevs[mon], 11) : word(w, l->lang_month_names[mon], 21);
        break;
      case 'p':
        if (l == nullptr)
          ok = unknown(w);
        else
          ok = word(w, hour < 12 ? l->lang_am : l->lang_pm, 255);
        break;
      case 'c':
      case 'x':
      case 'X': {
        if (w.terr == nullptr || depth > 2) {
          ok = unknown(w);
          break;
        }
        const char* nested = c == 'c'   ? w.terr->terr_c_datetime_fmt
                             : c == 'x' ? w.terr->terr_c_date_fmt
                                        : w.terr->terr_c_time_fmt;
        const int32_t before = w.st->code;
        w.st->code = 0;
        if (!format(w, nested != nullptr ? nested : "", t, false, depth + 1) || w.st->code != 0) return false;
        w.st->code = before;
        w.text_cs = env::charset_or_ascii(w.terr->terr_text_charset);
        break;
      }
      case 'd':
        ok = number(w, mday, 2);
        break;
      case 'D':
        ok = number(w, mday, 2);
        if (ok && w.out[w.pos - 2] == '0' && (mday >= 0)) w.out[w.pos - 2] = ' ';
        break;
      case 'H':
        ok = number(w, hour, 2);
        break;
      case 'I': {
        int32_t h12 = hour % 12;
        if (h12 == 0) h12 = 12;
        ok = number(w, h12, 2);
        break;
      }
      case 'j':
        ok = number(w, int64_t{yday} + 1, 3);
        break;
      case 'm':
        ok = number(w, int64_t{mon} + 1, 2);
        break;
      case 'M':
        ok = number(w, min, 2);
        break;
      case 'S':
        ok = number(w, sec, 2);
        break;
      case 'U':
        ok = number(w, yday / 7 + (yday % 7 >= wday ? 1 : 0), 2);
        break;
      case 'W': {
        // (day of year + 7 - days since Monday) / 7, the weekday taken modulo 7.
        ok = number(w, (int64_t{yday} + 7 - ((int64_t{wday} % 7 + 13) % 7)) / 7, 2);
        break;
      }
      case 'w':
        ok = number(w, wday, 1);
        break;
      case 'y':
        ok = number(w, year % 100, 2);
        break;
      case 'Y':
        ok = number(w, int64_t{year} + 1900, 4);
        break;
      default:
        ok = unknown(w);
        break;
    }
    if (!ok) return false;
  }
}

// Converts out[0, n) in place from `from` into the handle's set within room bytes. The
// unread text is kept at the end of the room, so output never overtakes it; it is read in
// pieces of whole characters through a 255-byte area.
int32_t convert_output(uint8_t* out, uint32_t n, uint32_t room, const li_csdef* to, const li_csdef* from,
                       li_status* st) noexcept {
  if (n == 0) return 0;
  uint32_t r = room - n;  // the unread text now lies at out[r, room)
  std::memmove(out + r, out, n);
  uint32_t wpos = 0;
  while (r < room) {
    uint8_t area[255];
    uint32_t take = room - r < sizeof area ? room - r : static_cast<uint32_t>(sizeof area);
    std::memcpy(area, out + r, take);
    uint8_t conv[1024];
    li_status cs{};
    int32_t k = ligcnv(conv, to, sizeof conv, area, from, static_cast<int32_t>(take), &cs);
    while (cs.code == LI_STATUS_PARTIAL && take > 1 && room - r > take) {
      --take;  // the piece ends inside a character: leave it for the next piece
      cs = li_status{};
      k = ligcnv(conv, to, sizeof conv, area, from, static_cast<int32_t>(take), &cs);
    }
    if (k < 0) k = 0;
    const uint32_t ku = static_cast<uint32_t>(k);
    if (wpos + ku > r + take) {  // the converted text is longer than the room
      st->code = LI_STATUS_NO_ROOM;
      return -1;
    }
    std::memmove(out + wpos, conv, ku);
    wpos += ku;
    r += take;
  }
  return static_cast<int32_t>(wpos);
}

}  // namespace

extern "C" {

int32_t liisftx(lim_cursor* out, int32_t room, const char* format_text, const struct tm* time,
                int32_t convert, li_status* status) {
  if (status == nullptr) return 0;
  status->code = LI_STATUS_OK;
  status->count = 0;
  status->result = 0;
  if (out == nullptr || out->start == nullptr || format_text == nullptr || time == nullptr) {
    status->code = LI_STATUS_BAD_FORMAT;
    return 0;
  }
  uint32_t r = room > 0 ? static_cast<uint32_t>(room) : 0u;
  if (out->len != LIM_NULTERM && r > out->len) r = out->len;
  const int32_t fields[8] = {time->tm_sec, time->tm_min,  time->tm_hour, time->tm_mday,
                             time->tm_mon, time->tm_year, time->tm_wday, time->tm_yday};
  const li_handle* h = out->hdl;
  Writer w{out->start, r, 0, status, nullptr, nullptr, nullptr};
  if (h != nullptr) {
    w.lang = nls::language_def(h->date_language);
    if (w.lang != nullptr && w.lang->lang_name == nullptr) w.lang = nullptr;
    w.terr = nls::territory_def(h->territory);
  }
  const bool done = format(w, format_text, fields, true, 0);
  status->result = w.pos;
  if (!done) {
    out->cur = out->start + w.pos;
    return 0;
  }
  uint32_t n = w.pos;
  if (convert && h != nullptr && w.text_cs != nullptr && w.text_cs != nls::handle_charset(h)) {
    const int32_t k = convert_output(out->start, n, r, nls::handle_charset(h), w.text_cs, status);
    if (k < 0) {
      status->result = 0;
      out->cur = out->start;
      return 0;
    }
    n = static_cast<uint32_t>(k);
  }
  out->cur = out->start + n;
  status->result = n;
  return static_cast<int32_t>(n);
}

int32_t lihsftime(char* buffer, int32_t size, const char* format_text, const struct tm* time,
                  const li_handle* handle) {
  if (buffer == nullptr || size <= 0 || handle == nullptr) return 0;
  lim_cursor c;
  limopen(buffer, static_cast<uint32_t>(size), &c, handle, 1);
  li_status st{};
  const int32_t n = liisftx(&c, size, format_text, time, 1, &st);
  if (n <= 0) return 0;
  int32_t len = n;
  // Shift-sensitive output left in double-byte mode returns to single-byte mode.
  if ((handle->flags & LI_FLAG_SHIFT) && handle->shift_in != 0) {
    lim_cursor scan;
    limopen(buffer, static_cast<uint32_t>(n), &scan, handle, 0);
    while (lim_offset(&scan) < scan.len) {
      const uint8_t* before = scan.cur;
      limfwdx(&scan);
      if (scan.cur == before) break;
    }
    if (scan.shifted) {
      if (len >= size) return 0;
      buffer[len++] = static_cast<char>(handle->shift_in);
    }
  }
  if (len >= size) return 0;
  buffer[len] = 0;
  return len;
}

}  // extern "C"
