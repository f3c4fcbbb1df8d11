// Integer text: the signed decimal readers (lit24s, lit2ws) and the unsigned hexadecimal
// readers (lith24, lith2w) at a character cursor.
#include "zunt/inttext.h"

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

// The decimal reader; limit is the largest value to which one more digit may be added
// (the digit then at most 7), and safe_digits how many digits can never exceed it.
inline int32_t read_decimal(lim_cursor* c, uint32_t max_digits, uint32_t group, li_status* st, uint32_t limit,
                            uint32_t safe_digits) {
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

// The hexadecimal reader; limit is the largest value that may take one more digit.
uint32_t read_hex(lim_cursor* c, li_status* st, uint32_t limit) {
  uint8_t* const from = c->cur;
  if (c->hdl == nullptr || !at_hex_digit(*c)) {
    report(st, LI_STATUS_NO_DIGITS, *c, from);
    return 0;
  }
  const li_csdef* d = zc::csdef(*c);
  const uint8_t* const end = c->cur + zc::left(*c);
  uint32_t v = 0;
  if (!c->shiftset) {
    // Single-byte and lead-byte sets: a byte is a digit when its class says so and (in a
    // lead-byte set) it starts no longer character.
    const uint16_t* table;
    uint16_t mask, want;
    if (c->sb) {
      table = static_cast<const uint16_t*>(LI_HANDLE_REF(c->hdl->class_ref));
      mask = want = 0;
    } else {
      table = zc::attrs(*c);
      mask = LI_MBA_XDIGIT | LI_MBA_TRAIL;
      want = LI_MBA_XDIGIT;
    }
    uint8_t* p = c->cur;
    for (; p < end; ++p) {
      const uint16_t w = table[*p];
      if (c->sb ? (liclas[w] & LI_CL_XDIGIT) == 0 : (w & mask) != want) break;
      if (v > limit) {
        c->cur = p;
        report(st, LI_STATUS_RANGE, *c, from);
        return 0;
      }
      v = v * 16 + kHex.v[*p];
    }
    c->cur = p;
    report(st, LI_STATUS_OK, *c, from);
    return v;
  }
  do {
    if (v > limit) {
      report(st, LI_STATUS_RANGE, *c, from);
      return 0;
    }
    v = v * 16 + kHex.v[*c->cur++];
    // A shift byte after a digit is consumed and sets the mode.
    if (c->shiftset && c->cur < end && (*c->cur == d->cs_shift_out || *c->cur == d->cs_shift_in))
      c->shifted = *c->cur++ == d->cs_shift_out ? 1 : 0;
  } while (at_hex_digit(*c));
  report(st, LI_STATUS_OK, *c, from);
  return v;
}

}  // namespace

extern "C" {

int32_t lit24s(lim_cursor* c, uint32_t max_digits, uint32_t group, li_status* status) {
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
