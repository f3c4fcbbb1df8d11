// Case and width forms of single characters, as inline functions and as glyph maps for the
// walking core (walk.h): the case copies, the width copies and the character comparisons
// of every string family take their forms from here.
#pragma once

#include <stdint.h>

#include "nlsstr/cursor_inl.h"
#include "nlsstr/walk.h"

namespace zunt::charmap {

namespace cur = zunt::cursor;

// The handle's upper-case or lower-case byte map (identity when the set has none).
inline uint8_t map_byte(const lim_cursor& c, bool upper, uint8_t b) {
  const void* m = LI_HANDLE_REF(upper ? c.hdl->upper_ref : c.hdl->lower_ref);
  return m != nullptr ? static_cast<const uint8_t*>(m)[b] : b;
}

// The wide code of the case form of the current character of n bytes (n >= 1): the byte
// map for a single-byte character, the wide code plus the delta its leaf word selects for a
// multibyte one.
inline uint32_t case_code(const lim_cursor& c, uint32_t n, bool upper) {
  if (n == 1) return map_byte(c, upper, *c.cur);
  const li_csdef* d = cur::csdef(c);
  const int32_t* deltas = upper ? d->cs_mb_upper_delta : d->cs_mb_lower_delta;
  const uint32_t w = cur::code_of(c.cur, n);
  if (deltas == nullptr) return w;
  const uint16_t leaf = cur::tree_leaf(d->cs_class_tree, c.cur, n);
  return w + static_cast<uint32_t>(deltas[leaf & LI_MBL_CASE]);
}

// lim2wux / lim2wlx: 0 at the end of the text.
inline uint32_t case_form(const lim_cursor& c, bool upper) {
  const uint32_t n = lim_charbytes(&c);
  return n == 0 ? 0 : case_code(c, n, upper);
}

// The single-byte form of a multibyte character of wide code w: the byte whose full-width
// form it is, or 0 (also when the set has no full-width table).
inline uint8_t single_form(const li_csdef* d, uint32_t w) {
  if (d->cs_wide_forms == nullptr) return 0;
  for (uint32_t b = d->cs_wide_first; b <= d->cs_wide_last; ++b)
    if (d->cs_wide_forms[b] == w) return static_cast<uint8_t>(b);
  return 0;
}

// The full-width form of a single-byte character b of a multibyte set, or b itself.
inline uint32_t full_form(const li_csdef* d, uint8_t b) {
  if (d->cs_wide_forms == nullptr || b < d->cs_wide_first || b > d->cs_wide_last) return b;
  const uint32_t w = d->cs_wide_forms[b];
  return w != 0 ? w : b;
}

// Glyph maps for walk::copy.
struct CaseMap {
  bool upper;
  walk::Glyph operator()(const lim_cursor& s, uint32_t n) const {
    if (s.sb) return walk::Glyph{nullptr, map_byte(s, upper, *s.cur), 1, false};
    return walk::glyph_of(case_code(s, n, upper), s);
  }
};

// The single-byte form where the character has one, else the character unchanged.
struct SingleMap {
  walk::Glyph operator()(const lim_cursor& s, uint32_t n) const {
    if (n > 1) {
      const uint8_t b = single_form(cur::csdef(s), cur::code_of(s.cur, n));
      if (b != 0) return walk::Glyph{nullptr, b, 1, false};
    }
    return walk::Same()(s, n);
  }
};

// The full-width form where the character has one, else the character unchanged.
struct FullMap {
  walk::Glyph operator()(const lim_cursor& s, uint32_t n) const {
    if (s.sb || n > 1) return walk::Same()(s, n);
    return walk::glyph_of(full_form(cur::csdef(s), *s.cur), s);
  }
};

// Admits the first `left` characters.
struct Count {
  uint32_t left;
  bool operator()(const lim_cursor&, uint32_t) { return left != 0 ? (--left, true) : false; }
};

}  // namespace zunt::charmap
