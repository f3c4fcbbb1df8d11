// The walking core of the string families: copying whole characters from a source cursor
// into an output cursor within a room, in all three kinds of character set, with the shift
// bytes of shift-sensitive text accounted for exactly. Every copy, case and width family of
// the library runs its characters through copy() below, so the rules live here once:
//
//   - Source. The source is a cursor bounded by a source room S (its own len bounds it too;
//     a NUL-terminated cursor ends at its NUL). Shift bytes in front of a character set the
//     source's mode (SO double-byte, SI single-byte; a redundant one changes nothing) and
//     are consumed together with the character that follows them. A NUL ends the text: it
//     is copied as a single-byte character and the walk stops after it.
//   - Whole characters only. A character whose trailing bytes lie beyond S, beyond the end
//     of the text, or are cut by a NUL or (in double-byte mode) a shift byte is never
//     written: the walk stops in front of it (Stop::kPartial), so no partial character ever
//     reaches a destination.
//   - Destination. The output cursor's mode follows the characters written: an SO goes in
//     front of a double-byte character written in single-byte mode, an SI in front of a
//     single-byte character (a NUL included) written in double-byte mode. A character is
//     written only when it fits with that shift byte, and, when Options::reserve_si is set,
//     with one more byte kept for the SI that closes double-byte text, in the room
//     min(R, bytes left in the cursor). Nothing is written at or past that room.
//   - Accounting. consumed counts the source bytes taken (shift bytes included), written
//     the destination bytes (shift bytes included). After a stop for room or limit the
//     source rests in front of the character not taken; the shift bytes in front of it are
//     consumed when Options::trailing says so (see Trailing).
//
// The counting and searching families walk with the cursor's own step (cursor_inl.h); this
// header adds the helpers they share: the source bound, the declared length of a character
// and the test for a character cut short.
#pragma once

#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "nlsstr/cursor_inl.h"
#include "zunt/cursor.h"
#include "zunt/status.h"

namespace zunt::walk {

namespace cur = zunt::cursor;

inline uint32_t min_u32(uint32_t a, uint32_t b) {
  return a < b ? a : b;
}

// The room a writer may use: at most r bytes, and never past the cursor's len.
inline uint32_t room_of(const lim_cursor& dst, uint32_t r) {
  return min_u32(r, cur::left(dst));
}

// A copy of the cursor that ends s bytes after its position (or where it already ends).
inline lim_cursor bounded(const lim_cursor& c, uint32_t s) {
  lim_cursor b = c;
  const uint32_t off = lim_offset(&c);
  if (off >= c.len) {
    b.len = off;  // at or past the end: nothing to read
  } else if (s < c.len - off) {
    b.len = off + s;
  }
  return b;
}

// True when b is the SO or SI of the cursor's shift-sensitive set.
inline bool is_shift(const lim_cursor& c, uint8_t b) {
  if (!c.shiftset) return false;
  const li_csdef* d = cur::csdef(c);
  return b == d->cs_shift_in || b == d->cs_shift_out;
}

// The length the current character claims: by the lead byte's attribute word, or by the
// mode in a shift-sensitive set. lim_charbytes() is smaller when the character is cut
// short.
inline uint32_t declared_len(const lim_cursor& c) {
  if (c.sb || lim_offset(&c) >= c.len) return 1;
  if (c.shiftset) return c.shifted && c.hdl->max_char_bytes > 1 ? c.hdl->max_char_bytes : 1u;
  return (cur::attrs(c)[*c.cur] & LI_MBA_TRAIL) + 1u;
}

// The current character's length, or 0 when the text ends here or the character is cut
// short (a NUL byte at cur is a whole single-byte character).
inline uint32_t whole_len(const lim_cursor& c) {
  const uint32_t n = lim_charbytes(&c);
  if (n == 1 && *c.cur != 0 && declared_len(c) > 1) return 0;
  return n;
}

// Consumes the shift bytes at the cursor's position (at most `max` bytes), each setting
// the mode; returns the bytes consumed.
inline uint32_t skip_shifts(lim_cursor& c, uint32_t max) {
  if (!c.shiftset) return 0;
  const li_csdef* d = cur::csdef(c);
  uint32_t k = 0;
  while (k < max && lim_offset(&c) < c.len) {
    const uint8_t b = *c.cur;
    if (b == d->cs_shift_out) {
      c.shifted = 1;
    } else if (b == d->cs_shift_in) {
      c.shifted = 0;
    } else {
      break;
    }
    ++c.cur;
    ++k;
  }
  return k;
}

// Steps over the current whole character when it fits in `rem` bytes, with the shift
// bytes in front of it and after it that fit too (each setting the mode); returns the
// bytes stepped, 0 (no move) at the end of the text, at a NUL, or before a character that is
// cut short or does not fit.
inline uint32_t step_within(lim_cursor& c, uint32_t rem) {
  uint8_t* const p0 = c.cur;
  const uint32_t mode = c.shifted;
  uint32_t k = skip_shifts(c, rem);
  const uint32_t n = whole_len(c);
  if (n == 0 || n > rem - k || *c.cur == 0) {
    c.cur = p0;
    c.shifted = mode;
    return 0;
  }
  c.cur += n;
  k += n;
  return k + skip_shifts(c, rem - k);
}

// What a character becomes in the destination: n bytes (1 to 4), taken from `bytes` when
// it is not null, else the big-endian bytes of `code`; db: a double-byte character of a
// shift-sensitive set (written in double-byte mode).
struct Glyph {
  const uint8_t* bytes;
  uint32_t code;
  uint32_t n;
  bool db;
};

// The source character unchanged.
struct Same {
  Glyph operator()(const lim_cursor& s, uint32_t n) const {
    return Glyph{s.cur, 0, n, s.shiftset != 0 && s.shifted != 0 && n > 1};
  }
};

// The character of a wide code: 1 to 4 bytes by its magnitude, double-byte when 256 or more.
inline Glyph glyph_of(uint32_t code, const lim_cursor& s) {
  const uint32_t n = cur::wide_bytes(code);
  return Glyph{nullptr, code, n, s.shiftset != 0 && n > 1};
}

// Every character is admitted (no limit besides the rooms).
struct All {
  bool operator()(const lim_cursor&, uint32_t) { return true; }
};

enum class Stop : uint8_t {
  kEnd,      // the source ended (its room, its len)
  kNul,      // a NUL was copied
  kRoom,     // the next character does not fit in the destination's room
  kLimit,    // the admit function refused the next character
  kPartial,  // the next character is cut short
};

// What to do, after a stop for room, limit or a cut character, with the shift bytes in
// front of the character not taken.
enum class Trailing : uint8_t {
  kKeep,  // leave them: a later copy from the same bytes reads them again
  kSafe,  // consume them when they leave the source in single-byte mode (a byte-string
          // source restarts in single-byte mode, so this loses nothing)
  kAll,   // consume them: the source cursor keeps its mode
};

struct Options {
  bool reserve_si = false;  // keep a byte for the SI that closes double-byte text
  Trailing trailing = Trailing::kKeep;
};

struct Copied {
  uint32_t consumed = 0;  // source bytes taken, shift bytes included
  uint32_t written = 0;   // destination bytes written, shift bytes included
  uint32_t chars = 0;     // characters written
  Stop stop = Stop::kEnd;
};

// Writes a glyph with the shift byte it needs; the caller has checked the room.
inline void put_glyph(lim_cursor& dst, const Glyph& g) {
  if (dst.shiftset && (dst.shifted != 0) != g.db) {
    const li_csdef* d = cur::csdef(dst);
    *dst.cur++ = g.db ? d->cs_shift_out : d->cs_shift_in;
    dst.shifted = g.db ? 1 : 0;
  }
  if (g.bytes != nullptr) {
    for (uint32_t i = 0; i < g.n; ++i) dst.cur[i] = g.bytes[i];
  } else {
    for (uint32_t i = 0; i < g.n; ++i) dst.cur[i] = static_cast<uint8_t>(g.code >> (8 * (g.n - 1 - i)));
  }
  dst.cur += g.n;
}

// The bytes a glyph takes in the destination in its present mode, the shift byte in front
// of it and (with reserve_si) the closing SI included.
inline uint32_t glyph_need(const lim_cursor& dst, const Glyph& g, bool reserve_si) {
  uint32_t need = g.n;
  if (dst.shiftset) {
    if ((dst.shifted != 0) != g.db) ++need;
    if (reserve_si && g.db) ++need;
  }
  return need;
}

// copy() of an unmapped, unlimited copy in a lead-byte set: the same stops and counts, with
// the character lengths read straight from the attribute words.
inline Copied copy_lead(lim_cursor& dst, uint32_t room, lim_cursor& src, uint32_t s) {
  Copied out;
  const lim_cursor sc = bounded(src, s);
  const uint16_t* const attrs = cur::attrs(sc);
  const uint8_t* p = sc.cur;
  const uint8_t* const end = sc.start + (lim_offset(&sc) < sc.len ? sc.len : lim_offset(&sc));
  uint8_t* o = dst.cur;
  uint8_t* const oend = dst.cur + room;
  for (;;) {
    if (p >= end) break;
    const uint8_t b = *p;
    const uint32_t n = b != 0 ? (attrs[b] & LI_MBA_TRAIL) + 1u : 1u;
    if (n > static_cast<uint32_t>(end - p)) {
      out.stop = Stop::kPartial;
      break;
    }
    if (n > 1) {
      bool cut = false;  // a NUL among the trailing bytes; nothing after it is read
      for (uint32_t i = 1; i < n && !cut; ++i) cut = p[i] == 0;
      if (cut) {
        out.stop = Stop::kPartial;
        break;
      }
    }
    if (n > static_cast<uint32_t>(oend - o)) {
      out.stop = Stop::kRoom;
      break;
    }
    for (uint32_t i = 0; i < n; ++i) o[i] = p[i];
    o += n;
    p += n;
    ++out.chars;
    if (b == 0) {
      out.stop = Stop::kNul;
      break;
    }
  }
  out.consumed = static_cast<uint32_t>(p - sc.cur);
  out.written = static_cast<uint32_t>(o - dst.cur);
  src.cur = const_cast<uint8_t*>(p);
  dst.cur = o;
  return out;
}

// Copies characters from src (at most s bytes of it) to dst (at most r bytes, never past its
// len), mapping each with map(src, n) -> Glyph and asking admit(src, n) before each one.
// Both cursors move over what was taken and written; their modes follow.
template <class Map = Same, class Admit = All>
inline Copied copy(lim_cursor& dst, uint32_t r, lim_cursor& src, uint32_t s, const Options& opt,
                   Map map = Map(), Admit admit = Admit()) {
  const uint32_t room = room_of(dst, r);
  if constexpr (std::is_same_v<Map, Same> && std::is_same_v<Admit, All>) {
    if (!src.sb && !src.shiftset && lim_offset(&src) < src.len) return copy_lead(dst, room, src, s);
  }
  Copied out;
  lim_cursor sc = bounded(src, s);
  for (;;) {
    uint8_t* const before = sc.cur;
    const uint32_t mode = sc.shifted;
    const uint32_t shifts = skip_shifts(sc, UINT32_MAX);
    const uint32_t n = whole_len(sc);
    if (n == 0) {
      // End of the text (shift bytes before it end it too), or a character cut short.
      if (lim_offset(&sc) < sc.len) {
        out.stop = Stop::kPartial;
        sc.cur = before;
        sc.shifted = mode;
      } else {
        out.stop = Stop::kEnd;
        out.consumed += shifts;
      }
      break;
    }
    if (!admit(static_cast<const lim_cursor&>(sc), n)) {
      out.stop = Stop::kLimit;
      sc.cur = before;
      sc.shifted = mode;
      break;
    }
    Glyph g;
    if (*sc.cur == 0) {
      static const uint8_t kNul = 0;
      g = Glyph{&kNul, 0, 1, false};
    } else {
      g = map(static_cast<const lim_cursor&>(sc), n);
    }
    if (glyph_need(dst, g, opt.reserve_si) > room - out.written) {
      out.stop = Stop::kRoom;
      sc.cur = before;
      sc.shifted = mode;
      break;
    }
    uint8_t* const w0 = dst.cur;
    put_glyph(dst, g);
    out.written += static_cast<uint32_t>(dst.cur - w0);
    const bool nul = *sc.cur == 0;
    sc.cur += n;
    out.consumed += shifts + n;
    ++out.chars;
    if (nul) {
      out.stop = Stop::kNul;
      break;
    }
  }
  if (out.stop == Stop::kRoom || out.stop == Stop::kLimit || out.stop == Stop::kPartial) {
    if (opt.trailing != Trailing::kKeep) {
      lim_cursor t = sc;
      const uint32_t k = skip_shifts(t, UINT32_MAX);
      if (k != 0 && (opt.trailing == Trailing::kAll || t.shifted == 0)) {
        sc = t;
        out.consumed += k;
      }
    }
  }
  src.cur = sc.cur;
  src.shifted = sc.shifted;
  return out;
}

// True when the byte at the source's position, within s bytes and its len, is a NUL.
inline bool nul_next(const lim_cursor& src, uint32_t s) {
  return s > 0 && lim_offset(&src) < src.len && *src.cur == 0;
}

// Closes double-byte text with an SI when the room (the bytes left of r) allows: 1 or 0.
inline uint32_t close_within(lim_cursor& dst, uint32_t r) {
  if (!dst.shiftset || !dst.shifted || room_of(dst, r) < 1) return 0;
  return cur::close(dst);
}

}  // namespace zunt::walk
