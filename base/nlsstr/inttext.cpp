// Integer text: the signed decimal readers (lit24s, lit2ws) and the unsigned hexadecimal
// readers (lith24, lith2w) at a character cursor.
#include "zunt/inttext.h"

#include <string.h>

#include "nlsstr/cursor_inl.h"

namespace {

namespace zc = zunt::cursor;

// Where a reader may look: the bytes from cur to the end of the text, and whether a byte
// there is a character of its own (in a lead-byte set: one without trailing bytes).
struct Span {
  uint8_t* p;
  const uint8_t* end;
  const uint16_t* attrs;  // lead-byte sets only, else null

  bool single(const uint8_t* q) const {
    return q < end && (attrs == nullptr || (attrs[*q] & LI_MBA_TRAIL) == 0);
  }
};

Span span_of(const lim_cursor& c) {
  Span s{c.cur, c.cur + zc::left(c), nullptr};
  if (!c.sb && !c.shiftset) s.attrs = zc::attrs(c);
  return s;
}

void report(li_status* st, int32_t code, const lim_cursor& c, const uint8_t* from) {
  if (st == nullptr) return;
  st->code = code;
  st->count = static_cast<uint32_t>(c.cur - from);
}

// Eight bytes at p with the zero digit taken away: each digit byte becomes its value 0 to 9
// (XOR maps the ten digit bytes, and only them, onto 0 to 9).
inline uint64_t digit_bytes(const uint8_t* p, uint8_t zero) {
  uint64_t chunk;
  memcpy(&chunk, p, 8);
  return chunk ^ (0x0101010101010101ull * zero);
}

// How many of the eight bytes at p are digits before the first that is not (0 to 8).
inline uint32_t digit_run(const uint8_t* p, uint8_t zero) {
  const uint64_t t = digit_bytes(p, zero);
  const uint64_t bad = (((t & 0x7F7F7F7F7F7F7F7Full) + 0x7676767676767676ull) | t) & 0x8080808080808080ull;
  return bad != 0 ? static_cast<uint32_t>(__builtin_ctzll(bad)) >> 3 : 8;
}

// The value of the k digits (1 to 8) at p, combined pairwise within one word.
inline uint32_t digits_value(const uint8_t* p, uint8_t zero, uint32_t k) {
  uint64_t x = digit_bytes(p, zero) << (8 * (8 - k));  // first digit low, zeros before it
  x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFull;
  x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFull;
  x = (x * 10000 + (x >> 32)) & 0xFFFFFFFFull;
  return static_cast<uint32_t>(x);
}

// The decimal reader; limit is the largest value to which one more digit may be added
// (the digit then at most 7), and safe_digits how many digits can never exceed it.
[[gnu::noinline]] int32_t read_decimal(lim_cursor* c, uint32_t max_digits, uint32_t group, li_status* st,
                                       uint32_t limit, uint32_t safe_digits) {
  uint8_t* const from = c->cur;
  // Nothing to read: no digits allowed, or shift-sensitive text in double-byte mode.
  if (max_digits == 0 || c->hdl == nullptr || (c->shiftset && c->shifted)) {
    report(st, c->hdl == nullptr && max_digits != 0 ? LI_STATUS_NO_DIGITS : LI_STATUS_OK, *c, from);
    return 0;
  }
  const bool ascii = (zc::csdef(*c)->cs_flags & LI_CSF_ASCII) != 0;
  const uint8_t plus = ascii ? 0x2B : 0x4E, minus = ascii ? 0x2D : 0x60;
  const uint8_t zero = ascii ? 0x30 : 0xF0;
  // A separator byte of 0 (a handle whose converted numeric characters were never set)
  // would be the NUL that ends the text: no separator then.
  const uint8_t sep = group ? c->hdl->group_char_cs : 0;
  Span s = span_of(*c);
  uint8_t* p = s.p;
  bool negative = false;
  if (s.single(p) && (*p == plus || *p == minus)) {
    negative = *p == minus;
    ++p;
  }
  auto digit = [&](const uint8_t* q) { return s.single(q) && static_cast<uint8_t>(*q - zero) <= 9; };
  if (!digit(p)) {
    c->cur = p;
    report(st, LI_STATUS_NO_DIGITS, *c, from);
    return 0;
  }
  uint32_t v = 0, n = 0;
  bool more = true;
  if (s.attrs == nullptr && sep == 0) {
    // Plain digits, the common case: the first safe_digits of them cannot overflow.
    const uint32_t avail = static_cast<uint32_t>(s.end - p);
    const uint32_t room = max_digits < avail ? max_digits : avail;
    const uint32_t safe = room < safe_digits ? room : safe_digits;
    // Up to eight digits at once when eight bytes may be read (never in NUL-terminated
    // text, whose end is its NUL).
    if (c->len != LIM_NULTERM && avail >= 8) {
      uint32_t k = digit_run(p, zero);
      if (k > safe) k = safe;
      if (k > 0) {
        v = digits_value(p, zero, k);
        n = k;
      }
    }
    for (; n < safe; ++n) {
      const uint32_t d = static_cast<uint32_t>(p[n] - zero) & 0xFFu;
      if (d > 9) break;
      v = v * 10 + d;
    }
    p += n;
    more = n == safe && n < room;
  }
  while (more && n < max_digits && digit(p)) {
    const uint32_t d = static_cast<uint32_t>(*p - zero);
    if (v > limit || (v == limit && d > 7)) {
      c->cur = p;
      report(st, LI_STATUS_RANGE, *c, from);
      return 0;
    }
    v = v * 10 + d;
    ++p;
    ++n;
    if (sep != 0 && n < max_digits && s.single(p) && *p == sep) ++p;
  }
  if (c->shiftset && p < s.end && *p == zc::csdef(*c)->cs_shift_out) {
    ++p;
    c->shifted = 1;
  }
  c->cur = p;
  report(st, LI_STATUS_OK, *c, from);
  // v is at most limit * 10 + 7, which fits the result.
  return negative ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
}

// The common case in one pass: a single-byte set, no separator, at least nine digits
// allowed, and a sign plus eight bytes readable within counted text. Returns false (having
// changed nothing) when the text starts with no digit or with eight of them, which the full
// reader handles.
inline bool read_short_decimal(lim_cursor* c, uint32_t max_digits, uint32_t group, li_status* st,
                               int32_t* value) {
  if (!c->sb || group != 0 || max_digits < 9 || c->len == LIM_NULTERM || c->hdl == nullptr) return false;
  uint8_t* const from = c->cur;
  if (from < c->start || static_cast<uintptr_t>(from - c->start) + 9 > c->len) return false;
  const bool ascii = (zc::csdef(*c)->cs_flags & LI_CSF_ASCII) != 0;
  const uint8_t zero = ascii ? 0x30 : 0xF0, minus = ascii ? 0x2D : 0x60, plus = ascii ? 0x2B : 0x4E;
  const bool negative = *from == minus;
  uint8_t* const p = from + (negative || *from == plus ? 1 : 0);
  const uint32_t k = digit_run(p, zero);
  if (k == 0 || k == 8) return false;
  const uint32_t v = digits_value(p, zero, k);
  c->cur = p + k;
  if (st != nullptr) {
    st->code = LI_STATUS_OK;
    st->count = static_cast<uint32_t>(c->cur - from);
  }
  *value = negative ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
  return true;
}

// Value of an ASCII hexadecimal digit character; 0 for any other byte.
constexpr struct HexValues {
  uint8_t v[256] = {};
  constexpr HexValues() {
    for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<uint8_t>(i);
    for (int i = 0; i < 6; ++i) v['a' + i] = v['A' + i] = static_cast<uint8_t>(10 + i);
  }
} kHex;

// True when the cursor rests on a single-byte hexadecimal digit.
bool at_hex_digit(const lim_cursor& c) {
  if (lim_charbytes(&c) != 1) return false;  // at the end, or a multibyte character
  if (c.shiftset && c.shifted) return false;
  return zc::classify(c, zc::kXdigit) != 0;
}

// The run of hexadecimal digits from p in a single-byte or lead-byte set, up to end: a byte
// is a digit when is_digit says so. Stops with code 10 on the digit that would take the
// value past the limit. Returns the value; *stop is where the run ended.
template <typename IsDigit>
inline uint32_t hex_run(uint8_t* p, const uint8_t* end, uint32_t limit, IsDigit is_digit, uint8_t** stop,
                        int32_t* code) {
  uint32_t v = 0;
  for (; p < end && is_digit(*p); ++p) {
    if (v > limit) {
      *code = LI_STATUS_RANGE;
      *stop = p;
      return 0;
    }
    v = v * 16 + kHex.v[*p];
  }
  *code = LI_STATUS_OK;
  *stop = p;
  return v;
}

// The hexadecimal reader; limit is the largest value that may take one more digit.
uint32_t read_hex(lim_cursor* c, li_status* st, uint32_t limit) {
  uint8_t* const from = c->cur;
  if (c->hdl == nullptr) {
    report(st, LI_STATUS_NO_DIGITS, *c, from);
    return 0;
  }
  const uint8_t* const end = c->cur + zc::left(*c);
  uint32_t v = 0;
  if (!c->shiftset) {
    // Single-byte sets by the class of the byte's internal code; lead-byte sets by the
    // attribute word of a byte that starts no longer character.
    int32_t code;
    uint8_t* stop;
    if (c->sb) {
      const auto* to_code = static_cast<const uint16_t*>(LI_HANDLE_REF(c->hdl->class_ref));
      const uint16_t* classes = liclas;
      v = hex_run(
          c->cur, end, limit, [=](uint8_t b) { return (classes[to_code[b]] & LI_CL_XDIGIT) != 0; }, &stop,
          &code);
    } else {
      const uint16_t* attrs = zc::attrs(*c);
      v = hex_run(
          c->cur, end, limit,
          [=](uint8_t b) { return (attrs[b] & (LI_MBA_XDIGIT | LI_MBA_TRAIL)) == LI_MBA_XDIGIT; }, &stop,
          &code);
    }
    if (stop == from) code = LI_STATUS_NO_DIGITS;
    c->cur = stop;
    report(st, code, *c, from);
    return v;
  }
  if (!at_hex_digit(*c)) {
    report(st, LI_STATUS_NO_DIGITS, *c, from);
    return 0;
  }
  const li_csdef* d = zc::csdef(*c);
  do {
    if (v > limit) {
      report(st, LI_STATUS_RANGE, *c, from);
      return 0;
    }
    v = v * 16 + kHex.v[*c->cur++];
    // A shift byte after a digit is consumed and sets the mode.
    if (c->cur < end && (*c->cur == d->cs_shift_out || *c->cur == d->cs_shift_in))
      c->shifted = *c->cur++ == d->cs_shift_out ? 1 : 0;
  } while (at_hex_digit(*c));
  report(st, LI_STATUS_OK, *c, from);
  return v;
}

}  // namespace

extern "C" {

int32_t lit24s(lim_cursor* c, uint32_t max_digits, uint32_t group, li_status* status) {
  int32_t v;
  if (read_short_decimal(c, max_digits, group, status, &v)) return v;
  return read_decimal(c, max_digits, group, status, 214748364u, 9);
}

int16_t lit2ws(lim_cursor* c, uint32_t max_digits, uint32_t group, li_status* status) {
  return static_cast<int16_t>(read_decimal(c, max_digits, group, status, 3276u, 4));
}

uint32_t lith24(lim_cursor* c, li_status* status) {
  return read_hex(c, status, 0x0FFFFFFFu);
}

uint16_t lith2w(lim_cursor* c, li_status* status) {
  return static_cast<uint16_t>(read_hex(c, status, 0x0FFFu));
}

}  // extern "C"
