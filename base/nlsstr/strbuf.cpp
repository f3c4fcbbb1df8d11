// String operations on plain buffers: each opens cursors on the caller's bytes and runs the
// cursor operations, then closes the result (SI, NUL) as room allows. A length of
// LIM_NULTERM means NUL-terminated text.
#include "nlsstr/strings_inl.h"
#include "zunt/linguistic.h"

namespace cur = zunt::cursor;
namespace walk = zunt::walk;
namespace cm = zunt::charmap;
namespace sx = zunt::strings;
using sx::at_end;
using sx::at_nul;
using sx::used;

namespace {

// The copy of lincop and its width forms: leading shift byte of the source consumed, whole
// characters with the closing SI reserved, then SI and NUL as room allows.
template <class Map>
uint32_t copy_buffer(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h, li_status* st,
                     Map map) {
  sx::set_result(st, 0);
  if (dst == nullptr || h == nullptr || d == 0) return sx::done(st, 0, 0);
  uint8_t* const out = static_cast<uint8_t*>(dst);
  if (src == nullptr || s == 0) {
    out[0] = 0;
    return sx::done(st, 0, 1);
  }
  lim_cursor dc, sc;
  const uint32_t lead = cur::open_pair(dc, dst, d, sc, src, s, h);
  const walk::Options opt{.reserve_si = true, .trailing = walk::Trailing::kSafe};
  const walk::Copied c = walk::copy(dc, d, sc, s - lead, opt, map);
  uint32_t consumed = lead + c.consumed;
  walk::close_within(dc, d);
  const uint32_t written = used(dc);
  if ((written == 0 || out[written - 1] != 0) && written < d) {
    *dc.cur++ = 0;
  }
  // A NUL just past what was taken ends the source too.
  if (c.stop != walk::Stop::kNul && consumed < s && static_cast<const uint8_t*>(src)[consumed] == 0)
    ++consumed;
  return sx::done(st, consumed, used(dc));
}

// Single-byte lincop: bytes through the first NUL, then a NUL when room is left.
uint32_t copy_sb(uint8_t* out, uint32_t d, const uint8_t* src, uint32_t s, li_status* st) {
  const uint32_t n = walk::min_u32(d, s);
  const void* z = memchr(src, 0, n);
  const uint32_t k = z != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(z) - src) + 1 : n;
  memcpy(out, src, k);
  uint32_t written = k, consumed = k;
  if (z == nullptr) {
    if (written < d) out[written++] = 0;
    if (consumed < s && src[consumed] == 0) ++consumed;
  }
  return sx::done(st, consumed, written);
}

// lincpu / lincpl: the cursor case copy, then SI and NUL. In a shift-sensitive set a copy
// that fills the destination in double-byte mode is redone one byte shorter, so that the
// SI closing it fits and count tells exactly what was written.
uint32_t case_buffer(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h, li_status* st,
                     bool upper) {
  sx::set_result(st, 0);
  if (dst == nullptr || h == nullptr || d == 0) return sx::done(st, 0, 0);
  if (src == nullptr || s == 0) {
    static_cast<uint8_t*>(dst)[0] = 0;
    return sx::done(st, 0, 1);
  }
  // A single-byte set whose sort has no special list for this map: bytes through the map,
  // through the first NUL, then a NUL when room is left.
  const li_sortdef* sort = listab[h->sort];
  const uint16_t specials = upper ? LI_SORT_HAS_UPPER_SPECIALS : LI_SORT_HAS_LOWER_SPECIALS;
  if ((h->flags & LI_FLAG_SINGLE_BYTE) && (sort == nullptr || !(sort->sort_features & specials))) {
    const uint8_t* map = static_cast<const uint8_t*>(LI_HANDLE_REF(upper ? h->upper_ref : h->lower_ref));
    const uint8_t* in = static_cast<const uint8_t*>(src);
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint32_t n = walk::min_u32(d, s);
    const void* z = memchr(in, 0, n);
    const uint32_t k = z != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(z) - in) + 1 : n;
    if (map != nullptr) {
      for (uint32_t i = 0; i < k; ++i) out[i] = map[in[i]];
    } else {
      memcpy(out, in, k);
    }
    uint32_t written = k;
    if (z == nullptr && written < d) out[written++] = 0;
    return sx::done(st, k, written);
  }
  auto run = [&](uint32_t room, lim_cursor& dc, li_status& cs) {
    lim_cursor sc;
    const uint32_t lead = cur::open_pair(dc, dst, d, sc, src, s, h);
    (upper ? liicpu : liicpl)(&dc, room, &sc, s - lead, &cs);
    return lead + cs.count;
  };
  lim_cursor dc;
  li_status cs;
  memset(&cs, 0, sizeof cs);
  uint32_t consumed = run(d, dc, cs);
  if (dc.shiftset && dc.shifted && used(dc) >= d) consumed = run(d - 1, dc, cs);
  uint8_t* const out = static_cast<uint8_t*>(dst);
  if (dc.shiftset && dc.shifted) {
    if (d - used(dc) >= 2 && out[used(dc) - 1] != 0)
      cur::terminate(dc);
    else
      cur::close(dc);
  } else if (used(dc) < d && (used(dc) == 0 || out[used(dc) - 1] != 0)) {
    *dc.cur++ = 0;
  }
  return sx::done(st, consumed, used(dc));
}

// The whole characters of a buffer of n bytes (LIM_NULTERM: up to its NUL), walked from its
// first byte; visit(cursor, length) sees each character before the step. Returns the bytes
// passed; *nul is set when the walk stopped at a NUL within n.
template <class Visit>
uint32_t walk_chars(const void* s, uint32_t n, const li_handle* h, bool* nul, Visit visit) {
  lim_cursor c;
  const uint32_t lead = cur::open(c, s, n, h, false);
  uint32_t passed = lead;
  *nul = false;
  while (passed < n) {
    if (at_nul(c)) {
      *nul = true;
      break;
    }
    lim_cursor peek = c;
    walk::skip_shifts(peek, n - passed);
    const uint32_t k = walk::whole_len(peek);
    if (k == 0 || at_nul(peek)) {
      if (at_nul(peek)) {
        passed += static_cast<uint32_t>(peek.cur - c.cur);
        c = peek;
        continue;
      }
      break;
    }
    if (static_cast<uint32_t>(peek.cur - c.cur) + k > n - passed) break;
    visit(static_cast<const lim_cursor&>(peek), k, passed + static_cast<uint32_t>(peek.cur - c.cur));
    const uint32_t step = walk::step_within(c, n - passed);
    if (step == 0) break;
    passed += step;
  }
  return passed;
}

}  // namespace

extern "C" {

ZUNT_API uint32_t lincop(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h,
                         li_status* st) {
  if (dst != nullptr && h != nullptr && d != 0 && src != nullptr && s != 0 &&
      (h->flags & LI_FLAG_SINGLE_BYTE)) {
    sx::set_result(st, 0);
    return copy_sb(static_cast<uint8_t*>(dst), d, static_cast<const uint8_t*>(src), s, st);
  }
  return copy_buffer(dst, d, src, s, h, st, walk::Same());
}

ZUNT_API uint32_t lincpm(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h,
                         li_status* st) {
  return copy_buffer(dst, d, src, s, h, st, cm::FullMap());
}

ZUNT_API uint32_t lincps(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h,
                         li_status* st) {
  return copy_buffer(dst, d, src, s, h, st, cm::SingleMap());
}

ZUNT_API uint32_t lincpu(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h,
                         li_status* st) {
  return case_buffer(dst, d, src, s, h, st, true);
}

ZUNT_API uint32_t lincpl(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h,
                         li_status* st) {
  return case_buffer(dst, d, src, s, h, st, false);
}

// Appending keeps the destination terminated: a byte of the room is kept for the NUL and,
// in double-byte mode, one for the SI, so a source cut by the room still leaves a text.
ZUNT_API uint32_t lincat(void* dst, const void* src, uint32_t r, const li_handle* h, li_status* st) {
  sx::set_result(st, 0);
  if (dst == nullptr || h == nullptr || r == 0) return sx::done(st, 0, 0);
  lim_cursor dc;
  cur::open(dc, dst, LIM_NULTERM, h, false);
  while (!at_end(dc) && *dc.cur != 0) cur::next(dc);
  if (at_end(dc)) {  // no NUL within the longest text: nothing to append to
    sx::set_result(st, used(dc));
    return sx::done(st, 0, 0);
  }
  // Back over a trailing shift byte; the room counts from the NUL.
  uint32_t room = r;
  if (cur::back_over_shift(dc) != 0) ++room;
  uint8_t* const seam = dc.cur;
  dc.len = walk::min_u32(LIM_NULTERM, used(dc) + room);
  lim_cursor sc;
  cur::open(sc, src != nullptr ? src : "", LIM_NULTERM, h, true);
  walk::Options opt;
  opt.reserve_si = true;
  opt.trailing = walk::Trailing::kSafe;
  const walk::Copied c = walk::copy(dc, room - 1, sc, LIM_NULTERM, opt);
  if (c.stop != walk::Stop::kNul) cur::terminate(dc);
  sx::set_result(st, used(dc));
  return sx::done(st, c.consumed, static_cast<uint32_t>(dc.cur - seam));
}

ZUNT_API int32_t lincmp(const void* s1, uint32_t n1, const void* s2, uint32_t n2, const li_handle* h,
                        li_status* st) {
  if (s1 == nullptr || s2 == nullptr || h == nullptr) return static_cast<int32_t>(sx::done(st, 0, 0));
  lim_cursor a, b;
  const uint32_t la = cur::open(a, s1, n1, h, false), lb = cur::open(b, s2, n2, h, false);
  const int32_t r = liicmp(&a, n1 - la, &b, n2 - lb, st);
  sx::done(st, 0, 0);
  return r;
}

ZUNT_API int32_t lincml(const void* s1, uint32_t n1, const void* s2, uint32_t n2, const li_handle* h,
                        li_status* st) {
  if (s1 == nullptr || s2 == nullptr || h == nullptr) return static_cast<int32_t>(sx::done(st, 0, 0));
  lim_cursor a, b;
  const uint32_t la = cur::open(a, s1, n1, h, false), lb = cur::open(b, s2, n2, h, false);
  const int32_t r = liicml(&a, n1 - la, &b, n2 - lb, st);
  sx::done(st, 0, 0);
  return r;
}

ZUNT_API uint32_t linbyte(const void* s, uint32_t n, const li_handle* h, li_status* st) {
  if (s == nullptr || h == nullptr) return sx::done(st, 0, 0);
  lim_cursor c;
  cur::open(c, s, LIM_NULTERM, h, false);
  for (uint32_t i = 0; i < n && !at_end(c) && *c.cur != 0; ++i) cur::next(c);
  return sx::done(st, used(c), used(c));
}

ZUNT_API uint32_t linchar(const void* s, uint32_t n, const li_handle* h, li_status* st) {
  if (s == nullptr || h == nullptr || n == 0) return sx::done(st, 0, 0);
  uint32_t chars = 0;
  if (!(LI_HANDLE_CSDEF(h)->cs_flags & LI_CSF_SHIFT)) {
    // No shift state: the lengths come straight from the lead bytes (1 in a single-byte
    // set); the walk ends at a NUL, at n, or before a character cut short.
    const uint8_t* const p0 = static_cast<const uint8_t*>(s);
    const uint8_t* p = p0;
    const uint8_t* const end = p0 + n;
    const bool sb = (h->flags & LI_FLAG_SINGLE_BYTE) != 0;
    const uint16_t* const attrs = sb ? nullptr : static_cast<const uint16_t*>(LI_HANDLE_REF(h->aux_ref));
    while (p < end && *p != 0) {
      const uint32_t k = sb ? 1u : (attrs[*p] & LI_MBA_TRAIL) + 1u;
      if (k > static_cast<uint32_t>(end - p)) break;
      bool cut = false;
      for (uint32_t i = 1; i < k && !cut; ++i) cut = p[i] == 0;
      if (cut) break;
      p += k;
      ++chars;
    }
    sx::done(st, static_cast<uint32_t>(p - p0), 0);
    return chars;
  }
  bool nul;
  const uint32_t bytes = walk_chars(s, n, h, &nul, [&](const lim_cursor&, uint32_t, uint32_t) { ++chars; });
  sx::done(st, bytes, 0);
  return chars;
}

ZUNT_API uint32_t lindisp(const void* s, uint32_t n, const li_handle* h, li_status* st) {
  if (s == nullptr || h == nullptr || n == 0) return sx::done(st, 0, 0);
  bool nul;
  uint32_t cols = 0;
  const uint32_t bytes = walk_chars(s, n, h, &nul, [&](const lim_cursor& c, uint32_t k, uint32_t) {
    cols += k > 1 ? cur::display_width(c) : 1;
  });
  sx::done(st, bytes + (nul ? 1 : 0), 0);
  return cols;
}

ZUNT_API uint32_t linrsp(const void* s, uint32_t n, const li_handle* h, li_status* st) {
  if (s == nullptr || h == nullptr || n == 0) return sx::done(st, 0, 0);
  bool nul, in_run = false;
  uint32_t run = 0;
  const uint32_t bytes = walk_chars(s, n, h, &nul, [&](const lim_cursor& c, uint32_t k, uint32_t off) {
    const bool space = k == 1 && cur::classify(c, cur::kSpace) != 0;
    if (space && !in_run) run = off;
    in_run = space;
  });
  sx::done(st, bytes + (nul ? 1 : 0), 0);
  return in_run ? run : bytes;
}

ZUNT_API uint32_t lintrn(void* s, uint32_t n, const li_handle* h, li_status* st) {
  if (s == nullptr || h == nullptr) return sx::done(st, 0, 0);
  lim_cursor c;
  const uint32_t lead = cur::open(c, s, LIM_NULTERM, h, false);
  if (lead > n) {  // n 0 on text that opens with a shift byte
    c.cur = c.start;
    c.shifted = 0;
  }
  uint32_t passed = used(c);
  bool ended_nul = false;
  while (passed < n) {
    if (at_nul(c)) {
      ++c.cur;
      ++passed;
      ended_nul = true;
      break;
    }
    lim_cursor w = c;
    const uint32_t k = walk::skip_shifts(w, n - passed);
    if (k != 0 && at_nul(w)) {  // shift bytes before the NUL: passed, then the NUL
      c = w;
      passed += k;
      continue;
    }
    const uint32_t len = walk::whole_len(w);
    const uint32_t need = len + (w.shiftset && w.shifted && len > 1 ? 1 : 0);
    if (len == 0 || k + need > n - passed) break;
    w.cur += len;
    c = w;
    passed += k + len;
  }
  if (!ended_nul) {
    cur::back_over_shift(c);
    c.len = n;  // the SI is written inside the n bytes (its byte was kept)
    cur::close(c);
    if (used(c) < n) *c.cur++ = 0;
  }
  return sx::done(st, passed, used(c));
}

ZUNT_API uint32_t linvalid(const void* s, uint32_t n, const li_handle* h, li_status* st) {
  if (s == nullptr || h == nullptr) return sx::done(st, 0, 0);
  lim_cursor c;
  cur::open(c, s, n, h, true);  // its leading shift byte is walked and counted
  return liivalid(&c, n, st);
}

ZUNT_API uint32_t linm2w(uint32_t* wide, uint32_t size, const void* src, uint32_t s, const li_handle* h,
                         li_status* st) {
  if (wide == nullptr || src == nullptr || h == nullptr) return sx::done(st, 0, 0);
  const bool unbounded = size == LIM_NULTERM;
  const uint32_t entries = size / 4;
  lim_cursor c;
  uint32_t consumed = cur::open(c, src, s, h, false);
  uint32_t k = 0;
  bool nul = false;
  while (unbounded || k < entries) {
    consumed += walk::skip_shifts(c, s - consumed);
    if (at_nul(c)) {
      nul = true;
      break;
    }
    const uint32_t n = walk::whole_len(c);
    if (n == 0 || n > s - consumed) break;
    wide[k++] = n == 1 ? *c.cur : zunt::util::load_be(c.cur, n);
    c.cur += n;
    consumed += n;
  }
  if (nul && consumed < s) ++consumed;
  if (unbounded || k < entries) wide[k++] = 0;
  return sx::done(st, consumed, 4 * k);
}

ZUNT_API uint32_t linw2m(void* dst, uint32_t d, const uint32_t* wide, uint32_t size, const li_handle* h,
                         li_status* st) {
  if (dst == nullptr || wide == nullptr || h == nullptr || d == 0) return sx::done(st, 0, 0);
  const bool unbounded = size == LIM_NULTERM;
  const uint32_t entries = size / 4;
  lim_cursor c;
  cur::open(c, dst, d, h, true);
  uint32_t k = 0;
  bool ended = false;
  while (unbounded || k < entries) {
    const uint32_t w = wide[k];
    // Single-byte sets keep the low byte; others write the code by its magnitude.
    const uint32_t n = c.sb ? cur::put(c, static_cast<uint8_t>(w)) : cur::put_wide(w, c);
    if (n == 0) break;  // does not fit: nothing after it is written
    ++k;
    if (w == 0) {
      ended = true;
      break;
    }
  }
  if (!ended) {
    cur::close(c);
    if (!at_end(c) && (used(c) == 0 || c.cur[-1] != 0)) *c.cur++ = 0;
  }
  return sx::done(st, 4 * k, used(c));
}

ZUNT_API int32_t liovid(const void* name, const li_handle* h, int32_t* status) {
  if (status != nullptr) *status = LI_STATUS_OK;
  if (name == nullptr || h == nullptr) return 0;
  lim_cursor c;
  cur::open(c, name, LIM_NULTERM, h, false);
  if (at_nul(c) || cur::classify(c, cur::kAlpha) == 0) return 0;
  cur::next(c);
  while (!at_nul(c)) {
    if (at_end(c)) return 0;
    if (cur::classify(c, cur::kAlpha) == 0 && cur::classify(c, cur::kDigit) == 0 && !cur::chareq(c, '_') &&
        !cur::chareq(c, '$') && !cur::chareq(c, '#'))
      return 0;
    cur::next(c);
  }
  return 1;
}

}  // extern "C"
