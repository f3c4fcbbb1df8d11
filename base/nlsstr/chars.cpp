// Single characters on cursors: comparison, case forms, look-ahead, and the copies that map
// case or width. The copies run through the walking core with a limit of one character,
// so they share its rules: whole characters only, the shift byte the destination needs
// written in front, nothing written past the destination's room.
#include "nlsstr/charmap.h"
#include "nlsstr/walk.h"
#include "zunt/strings.h"

namespace cur = zunt::cursor;
namespace walk = zunt::walk;
namespace cm = zunt::charmap;

namespace {

void set_status(li_status* st, int32_t code, uint32_t count) {
  if (st == nullptr) return;
  st->code = code;
  st->count = count;
}

// One character from src to dst within the rooms, mapped by map; the source also steps
// over the shift bytes that follow it. Code 6 when it does not fit.
template <class Map>
uint32_t copy_one(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* st, Map map) {
  if (dst == nullptr || src == nullptr) {
    set_status(st, LI_STATUS_OK, 0);
    return 0;
  }
  walk::Options opt;
  opt.trailing = walk::Trailing::kAll;
  const walk::Copied c = walk::copy(*dst, r, *src, s, opt, map, cm::Count{1});
  set_status(st, c.stop == walk::Stop::kRoom && c.chars == 0 ? LI_STATUS_NO_ROOM : LI_STATUS_OK, c.consumed);
  return c.written;
}

}  // namespace

extern "C" {

ZUNT_API uint32_t lim2wux(const lim_cursor* c) {
  return c != nullptr ? cm::case_form(*c, true) : 0;
}

ZUNT_API uint32_t lim2wlx(const lim_cursor* c) {
  return c != nullptr ? cm::case_form(*c, false) : 0;
}

ZUNT_API int32_t limcmp(const lim_cursor* c1, const lim_cursor* c2) {
  if (c1 == nullptr || c2 == nullptr) return 0;
  const uint32_t n1 = lim_charbytes(c1), n2 = lim_charbytes(c2);
  if (n1 != n2) return n1 > n2 ? 1 : -1;
  for (uint32_t i = 0; i < n1; ++i)
    if (c1->cur[i] != c2->cur[i]) return static_cast<int32_t>(c1->cur[i]) - c2->cur[i];
  return 0;
}

ZUNT_API int32_t limcml(const lim_cursor* c1, const lim_cursor* c2) {
  if (c1 == nullptr || c2 == nullptr) return 0;
  const uint32_t n1 = lim_charbytes(c1), n2 = lim_charbytes(c2);
  if (n1 != n2) return n1 > n2 ? 1 : -1;
  if (n1 == 0) return 0;
  const uint32_t l1 = cm::case_code(*c1, n1, false), l2 = cm::case_code(*c2, n2, false);
  if (l2 > l1) return -1;
  return static_cast<int32_t>(l1 - l2);
}

ZUNT_API int32_t limbeqx(const lim_cursor* c1, const lim_cursor* c2) {
  if (c1 == nullptr || c2 == nullptr) return 0;
  const uint32_t n = lim_charbytes(c1);
  if (n == 0 || n != lim_charbytes(c2)) return 0;
  return memcmp(c1->cur, c2->cur, n) == 0 ? 1 : 0;
}

// The look-ahead walks a copy of the cursor; it stops at a NUL and at the cursor's len
// (a length-bounded text without a NUL is never read past its end).
ZUNT_API int32_t limnceq(const lim_cursor* c, uint32_t n, uint8_t ch, li_status* st) {
  if (c == nullptr) {
    set_status(st, LI_STATUS_OK, 0);
    return 0;
  }
  lim_cursor w = *c;
  uint32_t steps = 0;
  bool nul = false;
  while (steps < n) {
    if (lim_offset(&w) >= w.len) break;
    if (*w.cur == 0) {
      nul = true;
      break;
    }
    cur::next(w);
    ++steps;
  }
  uint32_t count = static_cast<uint32_t>(w.cur - c->cur);
  if (steps < n) {
    set_status(st, LI_STATUS_OK, count + (nul ? 1 : 0));
    return 0;
  }
  set_status(st, LI_STATUS_OK, count);
  return lim_charbytes(&w) == 1 && !(w.shiftset && w.shifted) && *w.cur == ch ? 1 : 0;
}

ZUNT_API uint32_t limcpu(lim_cursor* dst, lim_cursor* src, li_status* st) {
  return copy_one(dst, UINT32_MAX, src, UINT32_MAX, st, cm::CaseMap{true});
}

ZUNT_API uint32_t limcpl(lim_cursor* dst, lim_cursor* src, li_status* st) {
  return copy_one(dst, UINT32_MAX, src, UINT32_MAX, st, cm::CaseMap{false});
}

ZUNT_API uint32_t limccp(lim_cursor* dst, lim_cursor* src, li_status* st) {
  return copy_one(dst, UINT32_MAX, src, UINT32_MAX, st, walk::Same());
}

ZUNT_API uint32_t limcps(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* st) {
  return copy_one(dst, r, src, s, st, cm::SingleMap());
}

ZUNT_API uint32_t limcpm(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* st) {
  return copy_one(dst, r, src, s, st, cm::FullMap());
}

ZUNT_API uint8_t limtos(const lim_cursor* c, li_status* st) {
  if (c == nullptr) {
    set_status(st, LI_STATUS_OK, 0);
    return 0;
  }
  const uint32_t n = lim_charbytes(c);
  set_status(st, LI_STATUS_OK, n);
  if (n == 0) return 0;
  if (n == 1) return *c->cur;
  return cm::single_form(cur::csdef(*c), cur::code_of(c->cur, n));
}

}  // extern "C"
