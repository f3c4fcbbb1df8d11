// Length-delimited string values: copies (plain, case-mapped, capitalised), comparisons,
// sort keys and replacement, in which a NUL inside the length is an ordinary character.
#include "zunt/ldstr.h"

#include <string.h>

#include "nlsstr/lingu.h"
#include "nlsstr/lingu_walk.h"
#include "nlsstr/walk.h"
#include "zunt/linguistic.h"
#include "zunt/util.h"

namespace cur = zunt::cursor;
namespace walk = zunt::walk;
namespace cm = zunt::charmap;
namespace lg = zunt::lingu;

namespace {

using lg::set_status;

bool single_byte(const li_handle* h) {
  return h != nullptr && (h->flags & LI_FLAG_SINGLE_BYTE) != 0;
}

// Whole characters of a multibyte value through a glyph map: a shift-sensitive result keeps
// a byte for its closing SI and gets it at the end.
template <class Map>
uint32_t mb_value_copy(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h, li_status* st,
                       Map map) {
  lim_cursor dc, sc;
  const uint32_t lead = cur::open_pair(dc, dst, d, sc, src, s, h);
  const walk::Options opt{.reserve_si = true, .trailing = walk::Trailing::kAll};
  const walk::Copied c = lg::copy_with_nuls(dc, d, sc, s - lead, opt, map);
  const uint32_t closed = walk::close_within(dc, d - c.written);
  set_status(st, LI_STATUS_OK, lead + c.consumed);
  return c.written + closed;
}

// The case copies of a single-byte value: the cursor family's copy (with the sort's special
// lists) run again after each NUL it copies.
using CursorCopy = uint32_t (*)(lim_cursor*, uint32_t, lim_cursor*, uint32_t, li_status*);

uint32_t sb_value_copy(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h, li_status* st,
                       CursorCopy copy) {
  lim_cursor dc, sc;
  cur::open_pair(dc, dst, d, sc, src, s, h);
  uint32_t written = 0, consumed = 0;
  li_status one{};
  for (;;) {
    const uint32_t w = copy(&dc, d - written, &sc, s - consumed, &one);
    written += w;
    consumed += one.count;
    if (one.code != LI_STATUS_OK || one.count == 0 || consumed >= s || written >= d) break;
  }
  set_status(st, one.code, consumed);
  return written;
}

uint32_t case_value(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* h, li_status* st,
                    CursorCopy sb_copy, bool upper) {
  set_status(st, LI_STATUS_OK, 0);
  if (dst == nullptr || src == nullptr || h == nullptr || d == 0 || s == 0) return 0;
  if (single_byte(h)) return sb_value_copy(dst, d, src, s, h, st, sb_copy);
  return mb_value_copy(dst, d, src, s, h, st, cm::CaseMap{upper});
}

// Case-insensitive byte comparison of two values through the lower-case map: the first
// differing images decide, else the shorter value sorts first.
int32_t lower_values(const uint8_t* a, uint32_t na, const uint8_t* b, uint32_t nb, const uint8_t* lower) {
  const uint32_t n = na < nb ? na : nb;
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t x = lower[a[i]], y = lower[b[i]];
    if (x != y) return x - y;
  }
  return na == nb ? 0 : na < nb ? -1 : 1;
}

// A multibyte value's comparison, character by character; kept out of line so that the
// single-byte comparison stays small.
[[gnu::noinline]] int32_t compare_mb_values(const uint8_t* a, uint32_t n1, const uint8_t* b, uint32_t n2,
                                            const li_handle* h, bool fold) {
  lim_cursor c1, c2;
  cur::open(c1, a, n1, h, false);
  cur::open(c2, b, n2, h, false);
  return lg::chars_compare(c1, cur::left(c1), c2, cur::left(c2), fold, false);
}

// Instantiated per folding, so that each comparison's weighing loops carry no test of it.
template <bool Fold>
int32_t compare_values(const void* v1, uint32_t n1, const void* v2, uint32_t n2, const li_handle* h,
                       li_status* st) {
  if (st != nullptr) st->code = LI_STATUS_OK;
  if (v1 == nullptr) n1 = 0;
  if (v2 == nullptr) n2 = 0;
  const uint8_t* a = static_cast<const uint8_t*>(v1);
  const uint8_t* b = static_cast<const uint8_t*>(v2);
  if (h != nullptr && !single_byte(h)) return compare_mb_values(a, n1, b, n2, h, Fold);
  const lg::Rules r = lg::rules_of(h);
  if (r.sort != nullptr) return lg::compare(r, a, n1, b, n2, false, Fold);
  if (Fold) return lower_values(a, n1, b, n2, r.lower);
  return lmfcmp(a, n1, b, n2);
}

}  // namespace

extern "C" {

ZUNT_API uint32_t lircop(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status) {
  set_status(status, LI_STATUS_OK, 0);
  if (dst == nullptr || src == nullptr || handle == nullptr || d == 0 || s == 0) return 0;
  if (single_byte(handle)) {
    const uint32_t n = d < s ? d : s;
    memmove(dst, src, n);
    set_status(status, LI_STATUS_OK, n);
    return n;
  }
  return mb_value_copy(dst, d, src, s, handle, status, walk::Same());
}

ZUNT_API uint32_t lircpu(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status) {
  return case_value(dst, d, src, s, handle, status, liicpu, true);
}

ZUNT_API uint32_t lircpl(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status) {
  return case_value(dst, d, src, s, handle, status, liicpl, false);
}

ZUNT_API uint32_t lirmcp(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status) {
  set_status(status, LI_STATUS_OK, 0);
  if (dst == nullptr || src == nullptr || handle == nullptr || d == 0 || s == 0) return 0;
  if (single_byte(handle)) return sb_value_copy(dst, d, src, s, handle, status, liicpc);
  return mb_value_copy(dst, d, src, s, handle, status, lg::WordsMap{});
}

ZUNT_API int32_t lircmp(const void* v1, uint32_t n1, const void* v2, uint32_t n2, const li_handle* handle,
                        li_status* status) {
  return compare_values<false>(v1, n1, v2, n2, handle, status);
}

ZUNT_API int32_t lircml(const void* v1, uint32_t n1, const void* v2, uint32_t n2, const li_handle* handle,
                        li_status* status) {
  return compare_values<true>(v1, n1, v2, n2, handle, status);
}

ZUNT_API uint32_t lirmcl(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status) {
  set_status(status, LI_STATUS_OK, 0);
  if (dst == nullptr || d == 0) return 0;
  uint8_t* key = static_cast<uint8_t*>(dst);
  if (src == nullptr) s = 0;
  const lg::Rules r = lg::rules_of(handle);
  if (d == 1) {
    key[0] = 0;
    return 1;
  }
  if (r.sort != nullptr) {
    // Budget by weights: an expansion gives two units in each part, so 4S + 2 bytes hold
    // the whole key.
    const uint64_t full = 4ull * s + 2;
    const uint32_t m = full < d ? static_cast<uint32_t>(full) : d;
    size_t used = 0;
    const uint32_t n = lg::key(r, static_cast<const uint8_t*>(src), s, false, key, m / 2 - 1, &used);
    set_status(status, LI_STATUS_OK, static_cast<uint32_t>(used));
    return n;
  }
  uint32_t n;
  if (handle != nullptr && !single_byte(handle)) {
    n = lircop(key, d - 1, src, s, handle, status);
  } else {
    n = d - 1 < s ? d - 1 : s;
    if (n != 0) memmove(key, src, n);
    set_status(status, LI_STATUS_OK, n);
  }
  key[n] = 0;
  return n + 1;
}

ZUNT_API uint32_t lirrep(void* dst, uint32_t d, const void* src, uint32_t s, const void* search,
                         uint32_t search_len, const void* repl, uint32_t repl_len, const li_handle* handle,
                         li_status* status) {
  set_status(status, LI_STATUS_OK, 0);
  if (dst == nullptr || src == nullptr || handle == nullptr || d == 0 || s == 0) return 0;
  if (search == nullptr) search_len = 0;
  if (repl == nullptr) repl_len = 0;
  if ((handle->flags & LI_FLAG_BYTEWISE) != 0) {
    uint32_t unconsumed = 0;
    const uint32_t n = lmemcpr(dst, d, src, s, search, search_len, repl, repl_len, &unconsumed);
    set_status(status, LI_STATUS_OK, s - unconsumed);
    return n;
  }
  // Character by character: a match is the search string's characters, byte for byte and in
  // the same mode, NUL included.
  lim_cursor dc, sc;
  const uint32_t lead = cur::open_pair(dc, dst, d, sc, src, s, handle);
  walk::Options opt;
  opt.reserve_si = true;
  uint32_t consumed = lead, written = 0;
  for (;;) {
    if (consumed >= s) break;
    if (search_len != 0) {
      lim_cursor a = sc, p;
      cur::open(p, search, search_len, handle, false);
      const uint32_t left = s - consumed;
      uint32_t taken = 0;
      bool match = true, any = false;
      for (;;) {
        walk::skip_shifts(p, UINT32_MAX);
        if (lim_offset(&p) >= p.len) break;
        taken += walk::skip_shifts(a, left - taken);
        const uint32_t np = walk::whole_len(p), na = walk::whole_len(a);
        if (np == 0 || na != np || na > left - taken || (a.shifted != 0) != (p.shifted != 0) ||
            memcmp(a.cur, p.cur, na) != 0) {
          match = false;
          break;
        }
        p.cur += np;
        a.cur += na;
        taken += na;
        any = true;
      }
      if (match && any) {
        // The whole replacement must fit, else the walk ends.
        lim_cursor rc, save = dc;
        const uint32_t rlead = cur::open(rc, repl, repl_len, handle, false);
        const walk::Copied w = lg::copy_with_nuls(dc, d - written, rc, repl_len - rlead, opt, walk::Same());
        if (w.consumed + rlead < repl_len) {
          dc = save;
          break;
        }
        written += w.written;
        sc.cur = a.cur;
        sc.shifted = a.shifted;
        consumed += taken;
        continue;
      }
    }
    const walk::Copied c = walk::copy(dc, d - written, sc, s - consumed, opt, walk::Same(), cm::Count{1});
    written += c.written;
    consumed += c.consumed;
    if (c.chars == 0) break;
  }
  written += walk::close_within(dc, d - written);
  set_status(status, LI_STATUS_OK, consumed);
  return written;
}

}  // extern "C"
