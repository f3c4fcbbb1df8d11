// The pieces of the cursor family that the length-delimited values share: the capitalising
// glyph map, the character-by-character comparison of multibyte text, and the copy of a
// value in which a NUL is data.
#pragma once

#include <stdint.h>

#include "nlsstr/charmap.h"
#include "nlsstr/cursor_inl.h"
#include "nlsstr/walk.h"
#include "zunt/strings.h"

namespace zunt::lingu {

// Sets the status record's code and count (a null record is allowed).
inline void set_status(li_status* st, int32_t code, uint32_t count) {
  if (st == nullptr) return;
  st->code = code;
  st->count = count;
}

// Capitalising in a multibyte set: each cased character upper-cased at the start of a word
// and lower-cased inside it; a character without case starts a word unless it is a digit.
struct WordsMap {
  bool word_start = true;
  walk::Glyph operator()(const lim_cursor& s, uint32_t n) {
    uint16_t cls, cased, digit;
    if (n > 1) {
      cls = cursor::tree_leaf(cursor::csdef(s)->cs_class_tree, s.cur, n);
      cased = LI_MBL_UPPER | LI_MBL_LOWER;
      digit = LI_MBL_DIGIT;
    } else {
      cls = cursor::attrs(s)[*s.cur];
      cased = LI_MBA_UPPER | LI_MBA_LOWER;
      digit = LI_MBA_DIGIT;
    }
    if ((cls & cased) == 0) {
      word_start = (cls & digit) == 0;
      return walk::Same()(s, n);
    }
    const bool upper = word_start;
    word_start = false;
    return charmap::CaseMap{upper}(s, n);
  }
};

// Character by character on copies of the cursors (limcmp, or limcml with fold): a string
// ends when its next character does not fit in its count, is cut short, or (with nul_ends)
// is a NUL. Both ended 0, only the second 1, only the first -1.
inline int32_t chars_compare(lim_cursor a, uint32_t na, lim_cursor b, uint32_t nb, bool fold, bool nul_ends) {
  for (;;) {
    const uint32_t la = walk::whole_len(a), lb = walk::whole_len(b);
    const bool e1 = la == 0 || la > na || (nul_ends && *a.cur == 0);
    const bool e2 = lb == 0 || lb > nb || (nul_ends && *b.cur == 0);
    if (e1 && e2) return 0;
    if (e2) return 1;
    if (e1) return -1;
    const int32_t c = fold ? limcml(&a, &b) : limcmp(&a, &b);
    if (c != 0) return c;
    const uint32_t sa = cursor::next(a), sb = cursor::next(b);
    na = sa < na ? na - sa : 0;
    nb = sb < nb ? nb - sb : 0;
  }
}

// walk::copy over a text in which a NUL is an ordinary character: the copy goes on after
// each NUL until the source room, the destination room or a cut character stops it.
template <class Map>
inline walk::Copied copy_with_nuls(lim_cursor& dst, uint32_t r, lim_cursor& src, uint32_t s,
                                   const walk::Options& opt, Map map) {
  walk::Copied total;
  for (;;) {
    const walk::Copied c = walk::copy(dst, r - total.written, src, s - total.consumed, opt, map);
    total.consumed += c.consumed;
    total.written += c.written;
    total.chars += c.chars;
    total.stop = c.stop;
    if (c.stop != walk::Stop::kNul || total.consumed >= s) break;
  }
  return total;
}

}  // namespace zunt::lingu
