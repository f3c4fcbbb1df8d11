// Counting, skipping, checking and searching text on cursors. The walks stop at a NUL, at
// their byte bound and at the cursor's len; nothing is read outside the text.
#include "nlsstr/strings_inl.h"

namespace cur = zunt::cursor;
namespace walk = zunt::walk;
namespace sx = zunt::strings;
using sx::at_end;
using sx::at_nul;
using sx::used;

namespace {

uint32_t offset_from(const lim_cursor& c, const uint8_t* p0) {
  return static_cast<uint32_t>(c.cur - p0);
}

}  // namespace

extern "C" {

// Counts the bytes of the first n characters of c without moving it, stopping early at a NUL (not
// counted) or at the end; the count is clipped to the bytes left and is both the result and the
// consumed count.
ZUNT_API uint32_t liibyte(const lim_cursor* c, uint32_t n, li_status* st) {
  sx::set_result(st, 0);
  if (c == nullptr || c->hdl == nullptr) return sx::done(st, 0, 0);
  lim_cursor w = *c;
  for (uint32_t i = 0; i < n && !at_end(w) && *w.cur != 0; ++i) cur::next(w);
  const uint32_t bytes = walk::min_u32(offset_from(w, c->cur), cur::left(*c));
  sx::set_result(st, bytes);
  return sx::done(st, bytes, bytes);
}

// Unlike liibyte, n here is a byte bound and c moves; step_within takes only whole characters that
// fit in the bytes still allowed, so with two-byte characters and n = 3 the skip stops after 2
// bytes.
ZUNT_API uint32_t liiskip(lim_cursor* c, uint32_t n, li_status* st) {
  sx::set_result(st, 0);
  if (c == nullptr || c->hdl == nullptr) return sx::done(st, 0, 0);
  uint32_t passed = 0;
  while (passed < n && !at_nul(*c)) {
    const uint32_t k = walk::step_within(*c, n - passed);
    if (k == 0) break;
    passed += k;
  }
  sx::set_result(st, passed);
  return sx::done(st, passed, passed);
}

// Skips exactly n characters or nothing: c moves only when all n fit within its len; otherwise
// status is LI_STATUS_SHORT, 0 is returned and c stays where it was.
ZUNT_API uint32_t liiskcx(lim_cursor* c, uint32_t n, int32_t* status) {
  if (status != nullptr) *status = LI_STATUS_OK;
  if (c == nullptr || c->hdl == nullptr || n == 0) return 0;
  lim_cursor w = *c;
  const uint32_t left = cur::left(*c);
  uint32_t passed = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (at_end(w)) {
      if (status != nullptr) *status = LI_STATUS_SHORT;
      return 0;
    }
    passed += cur::fwd(w);
  }
  // The last character can start inside the text yet end past len, so the total is checked as
  // well.
  if (passed > left) {
    if (status != nullptr) *status = LI_STATUS_SHORT;
    return 0;
  }
  *c = w;
  return passed;
}

ZUNT_API uint32_t liivalid(const lim_cursor* c, uint32_t n, li_status* st) {
  if (c == nullptr || c->hdl == nullptr) return sx::done(st, 0, 0);
  lim_cursor w = *c;
  const bool shift = w.shiftset != 0;
  // The end of the last stretch that left the text in single-byte mode.
  uint32_t valid = 0;
  uint32_t passed = 0;
  while (passed < n) {
    if (at_nul(w)) {
      ++passed;  // the NUL met within the bound
      if (!shift || !w.shifted) valid = passed;
      break;
    }
    // Shift bytes are taken one at a time before any character; k = 0 means the next bytes must
    // form a whole character that fits the bound.
    uint32_t k = walk::skip_shifts(w, 1);
    if (k == 0) {
      k = walk::whole_len(w);
      if (k == 0 || k > n - passed) break;
      w.cur += k;
    }
    passed += k;
    if (!shift || !w.shifted) valid = passed;
  }
  // Without shifts every byte taken is valid, so valid is just the bytes passed.
  if (!shift) valid = passed;
  return sx::done(st, valid, valid);
}

// Finds ch within n bytes: on a match c moves onto it and its byte offset is returned, with the
// match's end as consumed; otherwise c is restored, -1 is returned and consumed covers the bytes
// examined, a met NUL included.
ZUNT_API int32_t liisch(lim_cursor* c, uint32_t n, const lim_cursor* ch, li_status* st) {
  if (c == nullptr || ch == nullptr || c->hdl == nullptr || n == 0) {
    sx::done(st, 0, 0);
    return -1;
  }
  const lim_cursor saved = *c;
  lim_cursor w = walk::bounded(*c, n);
  // A sought NUL is matched only at the text's NUL, which ends the walk before any compare.
  const bool want_nul = lim_charbytes(ch) == 1 && *ch->cur == 0;
  for (;;) {
    const uint32_t off = offset_from(w, saved.cur);
    if (at_nul(w)) {
      if (want_nul) {
        c->cur = w.cur;
        c->shifted = w.shifted;
        sx::done(st, off + 1, 0);
        return static_cast<int32_t>(off);
      }
      sx::done(st, off + 1, 0);
      break;
    }
    const uint32_t len = walk::whole_len(w);
    if (len == 0) {
      sx::done(st, off, 0);
      break;
    }
    if (limcmp(&w, ch) == 0) {
      c->cur = w.cur;
      c->shifted = w.shifted;
      sx::done(st, off + len, 0);
      return static_cast<int32_t>(off);
    }
    if (walk::step_within(w, n - off) == 0) {
      sx::done(st, offset_from(w, saved.cur), 0);
      break;
    }
  }
  *c = saved;
  return -1;
}

// At each character of the text the whole pattern is compared from there; on a mismatch the start
// moves one character on and the comparison begins again.
ZUNT_API int32_t liifnd(lim_cursor* c, uint32_t n1, const lim_cursor* pattern, uint32_t n2, li_status* st) {
  if (c == nullptr || pattern == nullptr || c->hdl == nullptr || n1 == 0 || n2 == 0) {
    sx::done(st, 0, 0);
    return -1;
  }
  const lim_cursor p0 = walk::bounded(*pattern, n2);
  // An empty pattern finds nothing.
  if (walk::whole_len(p0) == 0 || at_nul(p0)) {  // no first pattern character within n2
    sx::done(st, 0, 0);
    return -1;
  }
  const lim_cursor saved = *c;
  lim_cursor w = walk::bounded(*c, n1);
  for (;;) {
    // Compare the pattern with the text from w on, character by character.
    lim_cursor t = w, p = p0;
    bool match = false;
    for (;;) {
      if (at_end(p) || at_nul(p) || walk::whole_len(p) == 0) {
        match = true;
        break;
      }
      if (at_end(t) || at_nul(t) || walk::whole_len(t) == 0 || limbeqx(&t, &p) == 0) break;
      walk::step_within(t, cur::left(t));
      walk::step_within(p, cur::left(p));
    }
    if (match) {
      const uint32_t off = offset_from(w, saved.cur);
      uint32_t count = offset_from(t, saved.cur);
      // When the text ends at a NUL right after the match, that NUL is counted as consumed.
      if (at_nul(t)) ++count;
      c->cur = w.cur;
      c->shifted = w.shifted;
      sx::done(st, count, 0);
      return static_cast<int32_t>(off);
    }
    if (at_nul(w) || walk::step_within(w, cur::left(w)) == 0) break;
  }
  sx::done(st, offset_from(w, saved.cur) + (at_nul(w) ? 1u : 0u), 0);
  *c = saved;
  return -1;
}

}  // extern "C"
