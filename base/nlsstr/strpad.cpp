// Fields written through output cursors: a text padded to a width (liipad), padding to a
// column (liipdc) or by a count (liipdd), and integers in decimal digits (lii42b). Unlike
// the copies these fail as a whole: code 6 and nothing written when the field does not fit.
#include "nlsstr/strings_inl.h"

namespace cur = zunt::cursor;
namespace walk = zunt::walk;
namespace sx = zunt::strings;

namespace {

void fill(lim_cursor& c, uint8_t pad, uint32_t n) {
  memset(c.cur, pad, n);
  c.cur += n;
}

// Bytes of NUL-terminated text from the cursor, bounded by its len.
uint32_t text_length(const lim_cursor& c) {
  const uint32_t left = cur::left(c);
  const void* z = memchr(c.cur, 0, left);
  return z != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(z) - c.cur) : left;
}

}  // namespace

extern "C" {

ZUNT_API uint32_t liipad(lim_cursor* src, uint32_t l, lim_cursor* dst, uint8_t pad, uint32_t w,
                         li_status* st) {
  if (src == nullptr || dst == nullptr || dst->hdl == nullptr) return sx::fail(st, LI_STATUS_NO_ROOM);
  const uint32_t room = walk::room_of(*dst, w);
  const bool in_place = src == dst;
  const uint32_t given = l;
  const uint32_t src_left = cur::left(*src);
  if (l == LIM_NULTERM) {
    l = text_length(*src);
    if (src->shiftset && l > 0 && src->cur[l - 1] == cur::csdef(*src)->cs_shift_in) --l;
  }
  l = walk::min_u32(l, src_left);
  if (room == 0 || room < l) return sx::fail(st, LI_STATUS_NO_ROOM);
  if (!in_place && dst->shiftset && (src->shifted != 0) != (dst->shifted != 0) && room < l + 1)
    return sx::fail(st, LI_STATUS_NO_ROOM);

  uint32_t count = 0, done = 0;
  if (!in_place) {
    if (dst->sb) {
      if (l != 0) memmove(dst->cur, src->cur, l);
      dst->cur += l;
      src->cur += l;
      count = done = l;
    } else {
      walk::Options opt;
      opt.trailing = walk::Trailing::kAll;
      const walk::Copied c = walk::copy(*dst, room, *src, l, opt);
      count = c.consumed;
      done = c.written;
    }
    // The NUL that ends a text given longer than it is consumed too.
    if (given > count && count < src_left && *src->cur == 0) {
      ++src->cur;
      ++count;
    }
    if (dst->shiftset && dst->shifted) {
      if (room - 1 <= done) {  // no room for the SI: the field stays in double-byte mode
        sx::done(st, count, 0);
        return done;
      }
      done += cur::close(*dst);
    }
  } else if (dst->sb) {
    dst->cur += l;
    count = done = l;
  } else {
    uint8_t* const p0 = dst->cur;
    uint32_t rem = l;
    if (rem > 0) rem -= walk::skip_shifts(*dst, 1);
    while (rem > 0) {
      const uint32_t k = walk::step_within(*dst, rem);
      if (k == 0) break;
      rem -= k;
    }
    cur::back_over_shift(*dst);
    count = done = static_cast<uint32_t>(dst->cur - p0);
    if (dst->shiftset && dst->shifted) {
      if (room - 1 <= done) return sx::done(st, count, 0);  // left unpadded, in double-byte mode
      done += cur::close(*dst);
    }
  }
  if (done < room) {
    fill(*dst, pad, room - done);
    done = room;
  }
  return sx::done(st, count, done);
}

ZUNT_API uint32_t liipdc(lim_cursor* c, uint32_t k, uint8_t pad, li_status* st) {
  sx::set_result(st, 0);
  if (c == nullptr || c->hdl == nullptr) return sx::fail(st, LI_STATUS_NO_ROOM);
  const uint32_t off = lim_offset(c);
  if (c->cur < c->start || off > k || k > c->len) return sx::fail(st, LI_STATUS_NO_ROOM);
  uint32_t n = k - off;
  if (n == 0) return sx::done(st, 0, 0);
  // In double-byte mode the SI comes first, inside the k bytes.
  uint32_t written = 0;
  if (c->shiftset && c->shifted) {
    written = cur::close(*c);
    --n;
  }
  fill(*c, pad, n);
  written += n;
  sx::set_result(st, written);
  return sx::done(st, 0, written);
}

ZUNT_API uint32_t liipdd(lim_cursor* c, uint32_t n, uint8_t pad, li_status* st) {
  sx::set_result(st, 0);
  if (c == nullptr || c->hdl == nullptr) return sx::fail(st, LI_STATUS_NO_ROOM);
  if (n == 0) return sx::done(st, 0, 0);
  const bool si = c->shiftset && c->shifted;
  if (cur::left(*c) < n + (si ? 1u : 0u)) return sx::fail(st, LI_STATUS_NO_ROOM);
  uint32_t written = si ? cur::close(*c) : 0;
  fill(*c, pad, n);
  written += n;
  sx::set_result(st, written);
  return sx::done(st, 0, written);
}

ZUNT_API uint32_t lii42b(lim_cursor* c, uint32_t r, int32_t value, uint32_t w, int32_t group,
                         int32_t* status) {
  if (status != nullptr) *status = LI_STATUS_OK;
  if (c == nullptr || c->hdl == nullptr) {
    if (status != nullptr) *status = LI_STATUS_NO_ROOM;
    return 0;
  }
  const li_handle* h = c->hdl;
  const bool ascii = lihasc(h) != 0;
  const uint8_t zero = ascii ? '0' : 0xF0, minus = ascii ? '-' : 0x60;
  // The group character converted into the handle's set; a handle that never had its
  // numeric characters converted uses the territory's when it is plain ASCII in an ASCII
  // set, else the comma of the set.
  uint8_t sep = h->group_char_cs;
  if (sep == 0)
    sep = ascii && h->group_char != 0 && h->group_char < 0x80 ? h->group_char : ascii ? ',' : 0x6B;

  const bool neg = value < 0;
  // The magnitude as unsigned: the most negative value has none in 32 bits.
  uint32_t mag = neg ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  uint32_t digits = 1;
  for (uint32_t v = mag; v >= 10; v /= 10) ++digits;
  const bool si = c->shiftset && c->shifted;
  const uint32_t needed = digits + (group ? (digits - 1) / 3 : 0) + (neg ? 1 : 0) + (si ? 1 : 0);
  const uint32_t room = walk::room_of(*c, r);
  if (room < needed || w > room || (w != 0 && w < needed)) {
    if (status != nullptr) *status = LI_STATUS_NO_ROOM;
    return 0;
  }
  const uint32_t field = w != 0 ? w : needed;
  uint8_t* const p = c->cur;
  uint32_t head = 0;
  if (si) {
    p[head++] = cur::csdef(*c)->cs_shift_in;
    c->shifted = 0;
  }
  if (neg) p[head++] = minus;
  // Right to left: digits, then zeros, a separator after every third digit when at least
  // one more position follows to its left.
  uint32_t pos = field, in_group = 0;
  while (pos > head) {
    if (group && in_group == 3) {
      if (pos - head >= 2) {
        p[--pos] = sep;
        in_group = 0;
        continue;
      }
    }
    p[--pos] = static_cast<uint8_t>(zero + mag % 10);
    mag /= 10;
    ++in_group;
  }
  c->cur += field;
  return field;
}

}  // extern "C"
