// Case mapping, capitalising and base letters on cursors. Single-byte sets apply the
// handle's sort (its special lists and base letters) byte by byte; multibyte sets run
// through the walking core with the case maps of the character family.
#include "nlsstr/charmap.h"
#include "nlsstr/lingu.h"
#include "nlsstr/lingu_walk.h"
#include "nlsstr/walk.h"
#include "zunt/linguistic.h"
#include "zunt/strings.h"

namespace cur = zunt::cursor;
namespace walk = zunt::walk;
namespace cm = zunt::charmap;
namespace lg = zunt::lingu;

namespace {

using lg::set_status;

enum class Case : uint8_t { kUpper, kLower, kWords };

// True when a single-byte character of the set has a case.
bool sb_cased(const lg::Rules& r, uint8_t b) {
  return (liclas[r.to_code[b]] & (LI_CL_UPPER | LI_CL_LOWER)) != 0;
}
bool sb_digit(const lg::Rules& r, uint8_t b) {
  return (liclas[r.to_code[b]] & LI_CL_DIGIT) != 0;
}

// The single-byte walk of the three case copies. Each byte is mapped through the case map
// (for kWords: upper at the start of a word, lower inside it, unchanged without case); when
// the sort has a special list for that map and the mapped byte's code is flagged, the first
// applying entry replaces it, a two-character entry matching the next source byte as it
// stands and consuming it. A character whose results do not all fit is not taken: the walk
// stops before it, with code 6 when it is a special that had to be cut. A NUL is copied and
// ends the walk.
uint32_t sb_case(lim_cursor& dst, uint32_t r_room, lim_cursor& src, uint32_t s_room, const lg::Rules& r,
                 Case mode, int32_t* code, uint32_t* consumed) {
  const uint32_t room = walk::room_of(dst, r_room);
  const uint32_t avail = walk::min_u32(s_room, cur::left(src));
  const li_sortdef* sort = r.sort;
  const bool up_sp = sort != nullptr && (sort->sort_features & LI_SORT_HAS_UPPER_SPECIALS) != 0;
  const bool lo_sp = sort != nullptr && (sort->sort_features & LI_SORT_HAS_LOWER_SPECIALS) != 0;
  const uint8_t* s = src.cur;
  uint8_t* d = dst.cur;
  uint32_t i = 0, w = 0;
  bool word_start = true;
  // Upper and lower case: bytes that are not NUL and whose image has no special entry map
  // straight through, in runs; the walk below takes the byte that ends a run.
  const bool straight = mode != Case::kWords;
  const uint8_t* const map = mode == Case::kUpper ? r.upper : r.lower;
  const uint8_t special = mode == Case::kUpper ? LI_SORT_UPPER_SPECIAL : LI_SORT_LOWER_SPECIAL;
  const uint8_t* const flags = (mode == Case::kUpper ? up_sp : lo_sp) && sort->sort_code_flags != nullptr
                                   ? sort->sort_code_flags
                                   : nullptr;
  // On long text, whether a byte ends a run is looked up once per byte value rather than
  // through three tables per byte.
  uint8_t stops[256];
  const bool table = straight && flags != nullptr && walk::min_u32(avail, room) >= 256;
  if (table)
    for (uint32_t v = 0; v < 256; ++v) {
      const uint16_t c = r.to_code[map[v]];
      stops[v] = v == 0 || (c < LI_SORT_CODES && (flags[c] & special) != 0);
    }
  while (i < avail && w < room) {
    if (straight) {
      const uint32_t run = walk::min_u32(avail - i, room - w);
      const uint8_t* const from = s + i;
      uint8_t* const to = d + w;
      uint32_t k = 0;
      if (flags == nullptr) {
        for (; k < run && from[k] != 0; ++k) to[k] = map[from[k]];
      } else if (table) {
        for (; k < run && stops[from[k]] == 0; ++k) to[k] = map[from[k]];
      } else {
        for (; k < run; ++k) {
          const uint8_t u = map[from[k]];
          const uint16_t c = r.to_code[u];
          if (from[k] == 0 || (c < LI_SORT_CODES && (flags[c] & special) != 0)) break;
          to[k] = u;
        }
      }
      i += k;
      w += k;
      if (k == run) break;
    }
    const uint8_t b = s[i];
    bool upper = mode == Case::kUpper;
    bool mapped = true;
    if (mode == Case::kWords) {
      if (sb_cased(r, b)) {
        upper = word_start;
        word_start = false;
      } else {
        mapped = false;
        word_start = !sb_digit(r, b);
      }
    }
    const uint8_t u = mapped ? (upper ? r.upper : r.lower)[b] : b;
    uint8_t out[2] = {u, 0};
    uint32_t n_out = 1, n_in = 1;
    if (mapped && (upper ? up_sp : lo_sp) && b != 0) {
      const uint32_t c = r.to_code[u];
      if (lg::code_flags(sort, c) & (upper ? LI_SORT_UPPER_SPECIAL : LI_SORT_LOWER_SPECIAL)) {
        const uint32_t c2 = i + 1 < avail && s[i + 1] != 0 ? r.to_code[s[i + 1]] : 0;
        if (const li_sort_special* e =
                lg::find_special(upper ? sort->sort_upper_specials : sort->sort_lower_specials, c, c2)) {
          out[0] = r.from_code[e->result[0]];
          if (e->result_count == 2) out[n_out++] = r.from_code[e->result[1]];
          if (e->source_count == 2) n_in = 2;
        }
      }
    }
    if (n_out > room - w) {
      *code = LI_STATUS_NO_ROOM;
      break;
    }
    for (uint32_t k = 0; k < n_out; ++k) d[w++] = out[k];
    i += n_in;
    if (b == 0) break;
  }
  dst.cur += w;
  src.cur += i;
  *consumed = i;
  return w;
}

template <class Map>
uint32_t mb_copy(lim_cursor& dst, uint32_t r, lim_cursor& src, uint32_t s, Map map, uint32_t* consumed) {
  walk::Options opt;
  opt.trailing = walk::Trailing::kAll;
  const walk::Copied c = walk::copy(dst, r, src, s, opt, map);
  *consumed = c.consumed;
  return c.written;
}

uint32_t case_copy(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* st, Case mode) {
  if (st != nullptr) st->code = LI_STATUS_OK;
  if (dst == nullptr || src == nullptr || r == 0 || s == 0) {
    set_status(st, LI_STATUS_OK, 0);
    if (st != nullptr && mode == Case::kWords) st->result = 0;
    return 0;
  }
  int32_t code = LI_STATUS_OK;
  uint32_t consumed = 0, written;
  if (src->sb) {
    written = sb_case(*dst, r, *src, s, lg::rules_of(src->hdl), mode, &code, &consumed);
  } else if (mode == Case::kWords) {
    written = mb_copy(*dst, r, *src, s, lg::WordsMap{}, &consumed);
  } else {
    written = mb_copy(*dst, r, *src, s, cm::CaseMap{mode == Case::kUpper}, &consumed);
  }
  set_status(st, code, consumed);
  if (st != nullptr && mode == Case::kWords) st->result = written;
  return written;
}

// Refuses a NUL, so that the walk stops in front of it.
struct NotNul {
  bool operator()(const lim_cursor& s, uint32_t n) { return !(n == 1 && *s.cur == 0); }
};

}  // namespace

extern "C" {

ZUNT_API uint32_t liicpu(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status) {
  return case_copy(dst, r, src, s, status, Case::kUpper);
}

ZUNT_API uint32_t liicpl(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status) {
  return case_copy(dst, r, src, s, status, Case::kLower);
}

ZUNT_API uint32_t liicpc(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status) {
  return case_copy(dst, r, src, s, status, Case::kWords);
}

ZUNT_API uint32_t liibas(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status) {
  set_status(status, LI_STATUS_OK, 0);
  if (status != nullptr) status->result = 0;
  if (dst == nullptr || src == nullptr) return 0;
  const lg::Rules rules = lg::rules_of(src->hdl);
  int32_t code = LI_STATUS_OK;
  uint32_t consumed = 0, written = 0;
  if (!src->sb) {
    // Lower case, character by character; a NUL ends the text and is consumed unwritten.
    walk::Options opt;
    opt.trailing = walk::Trailing::kAll;
    const walk::Copied c = walk::copy(*dst, r, *src, s, opt, cm::CaseMap{false}, NotNul{});
    consumed = c.consumed;
    written = c.written;
    if (c.stop == walk::Stop::kLimit) {
      ++src->cur;
      ++consumed;
    } else if (c.stop == walk::Stop::kRoom) {
      code = LI_STATUS_NO_ROOM;
    }
  } else {
    const uint32_t room = walk::room_of(*dst, r);
    const uint32_t avail = walk::min_u32(s, cur::left(*src));
    const li_sortdef* sort = rules.sort;
    const bool specials = sort != nullptr && (sort->sort_features & LI_SORT_HAS_BASE_SPECIALS) != 0;
    const uint8_t* in = src->cur;
    uint8_t* out = dst->cur;
    uint32_t i = 0;
    while (i < avail) {
      const uint8_t b = in[i];
      if (b == 0) {
        ++i;
        break;
      }
      uint8_t res[2];
      uint32_t n_out = 0, n_in = 1;
      if (sort == nullptr) {
        res[n_out++] = rules.lower[b];
      } else {
        const uint32_t c = rules.to_code[b];
        const li_sort_special* e = nullptr;
        if (specials && (lg::code_flags(sort, c) & LI_SORT_BASE_SPECIAL)) {
          const uint32_t c2 = i + 1 < avail && in[i + 1] != 0 ? rules.to_code[in[i + 1]] : 0;
          e = lg::find_special(sort->sort_base_specials, c, c2);
        }
        if (e != nullptr) {
          res[n_out++] = rules.from_code[e->result[0]];
          if (e->result_count == 2) res[n_out++] = rules.from_code[e->result[1]];
          n_in = e->source_count;
        } else if (sort->sort_base[c] != 0) {
          res[n_out++] = rules.from_code[sort->sort_base[c]];
        }
      }
      if (n_out > room - written) {
        code = LI_STATUS_NO_ROOM;
        break;
      }
      for (uint32_t k = 0; k < n_out; ++k) out[written++] = res[k];
      i += n_in;
    }
    dst->cur += written;
    src->cur += i;
    consumed = i;
  }
  set_status(status, code, consumed);
  if (status != nullptr) status->result = written;
  return written;
}

}  // extern "C"
