// The linguistic rules as inline code, shared by the plain-string comparisons and keys
// (linguistic.cpp), the cursor family (strcase.cpp, strcmp_cursor.cpp) and the
// length-delimited values (nlstext/): what a handle's sort gives, the weight stream of a
// byte string (with or without expansions and contractions), the two-pass comparison, the
// sort key that orders as that comparison, and the case-special lookups.
//
// Every weight stream is a sequence of (primary, secondary) units; units whose primary is
// 0 are weightless and skipped. A comparison compares the primaries of both streams in
// order (an ended stream gives 0), then the secondaries; a key is the primaries, a 0 byte,
// the secondaries and a 0 byte. Since no unit taken has a primary of 0, a byte comparison
// of two keys orders exactly as the comparison of the streams they were built from.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "nls/nls_internal.h"
#include "nlsstr/cursor_inl.h"
#include "zunt/nls.h"

namespace zunt::lingu {

// What the rules read from a handle, resolved once per call.
struct Rules {
  const li_csdef* cs = nullptr;
  const li_sortdef* sort = nullptr;  // null: byte order (BINARY, or a set without code tables)
  const uint8_t* upper = nullptr;
  const uint8_t* lower = nullptr;
  const uint16_t* to_code = nullptr;
  const uint8_t* from_code = nullptr;
  bool single = false;    // single-byte set
  bool shift = false;     // shift-sensitive set
  bool extended = false;  // the sort has expansions or contractions
};

// The rules of a handle. A null handle stands for US7ASCII with byte order. A multibyte set
// has no code tables: its text compares, keys and cases in byte order whatever the sort.
[[gnu::always_inline]] inline Rules rules_of(const li_handle* h) {
  Rules r;
  r.cs = h != nullptr ? nls::handle_charset(h) : lictbn[0];
  r.single = (r.cs->cs_flags & LI_CSF_SINGLE) != 0 && r.cs->cs_to_code != nullptr;
  r.shift = (r.cs->cs_flags & LI_CSF_SHIFT) != 0;
  r.upper = r.cs->cs_upper;
  r.lower = r.cs->cs_lower;
  r.to_code = r.cs->cs_to_code;
  r.from_code = r.cs->cs_from_code;
  const li_sortdef* s = h != nullptr ? nls::sort_def(h->sort) : nullptr;
  if (s != nullptr && s->sort_primary != nullptr && r.single) {
    r.sort = s;
    r.extended = s->sort_code_flags != nullptr &&
                 (s->sort_features & (LI_SORT_HAS_EXPANSIONS | LI_SORT_HAS_CONTRACTIONS)) != 0;
  }
  return r;
}

// Compares at most n1 and n2 bytes, each text also ending at a NUL; bytes that differ are
// compared through map when one is given (a case map), else as they stand.
inline int32_t bounded_compare(const uint8_t* a, uint32_t n1, const uint8_t* b, uint32_t n2,
                               const uint8_t* map) {
  for (uint32_t i = 0;; ++i) {
    const bool e1 = i >= n1 || a[i] == 0, e2 = i >= n2 || b[i] == 0;
    if (e1 && e2) return 0;
    if (e2) return 1;
    if (e1) return -1;
    if (a[i] != b[i]) {
      const int32_t x = map != nullptr ? map[a[i]] : a[i], y = map != nullptr ? map[b[i]] : b[i];
      if (x != y) return x - y;
    }
  }
}

inline bool is_thai_sort(const li_handle* h) {
  const li_sortdef* s = h != nullptr ? nls::sort_def(h->sort) : nullptr;
  return s != nullptr &&
         (strcmp(s->sort_name, "THAI_DICTIONARY") == 0 || strcmp(s->sort_name, "THAI_TELEPHONE") == 0);
}

// What a plain comparison reads: the tables of a single-byte set under a sort, resolved
// with the fewest loads (the set's record and the sort's record, nothing else), so that a
// comparison of short words does not pay for the whole of Rules. Null primary: byte order.
struct PlainTables {
  const uint16_t* to_code = nullptr;
  const uint8_t* prim = nullptr;
  const uint8_t* sec = nullptr;
};

[[gnu::always_inline]] inline PlainTables plain_tables_of(const li_handle* h) {
  PlainTables t;
  if (h == nullptr) return t;
  const li_sortdef* s = nls::sort_def(h->sort);
  if (s == nullptr || s->sort_primary == nullptr) return t;
  const li_csdef* cs = nls::handle_charset(h);
  if ((cs->cs_flags & LI_CSF_SINGLE) == 0 || cs->cs_to_code == nullptr) return t;
  t.to_code = cs->cs_to_code;
  t.prim = s->sort_primary;
  t.sec = s->sort_secondary;
  return t;
}

// ---- Extended sort lookups ----

inline uint8_t code_flags(const li_sortdef* s, uint32_t code) {
  if (s == nullptr || s->sort_code_flags == nullptr || code >= LI_SORT_CODES) return LI_SORT_ORDINARY;
  return s->sort_code_flags[code];
}

// The expansion entry of a code, or null.
inline const li_sort_expansion* find_expansion(const li_sortdef* s, uint32_t code) {
  if (s == nullptr || s->sort_expansions == nullptr) return nullptr;
  for (const li_sort_expansion* e = s->sort_expansions; e->code != 0; ++e)
    if (e->code == code) return e;
  return nullptr;
}

// The contraction entry of a pair of codes, or null.
inline const li_sort_contraction* find_contraction(const li_sortdef* s, uint32_t first, uint32_t second) {
  if (s == nullptr || s->sort_contractions == nullptr) return nullptr;
  for (const li_sort_contraction* c = s->sort_contractions; c->first != 0; ++c)
    if (c->first == first && c->second == second) return c;
  return nullptr;
}

// The first entry of a special list for code c (and, for a two-character entry, the next
// code c2), searched in order; null when none applies.
inline const li_sort_special* find_special(const li_sort_special* list, uint32_t c, uint32_t c2) {
  if (list == nullptr) return nullptr;
  for (const li_sort_special* e = list; e->source_count != 0; ++e) {
    if (e->source[0] != c) continue;
    if (e->source_count == 1) return e;
    if (e->source_count == 2 && e->source[1] == c2 && c2 != 0) return e;
  }
  return nullptr;
}

// ---- Weight streams ----

// A byte string walked as weight units. The string ends after n bytes, or at a NUL when
// nul_ends is set. fold maps each byte through the lower-case map before it is weighed.
// With Ext, expanding codes give two units and contractions take two bytes.
template <bool Ext>
class Weights {
 public:
  Weights(const Rules& r, const uint8_t* p, size_t n, bool nul_ends, bool fold)
      : prim_(r.sort->sort_primary),
        sec_(r.sort->sort_secondary),
        to_code_(r.to_code),
        lower_(fold ? r.lower : nullptr),
        sort_(r.sort),
        flags_(r.sort->sort_code_flags),
        p_(p),
        n_(n),
        nul_ends_(nul_ends) {}

  // Takes the next character (one byte, or the two of a contraction): *k receives its
  // units with a nonzero primary (0 to 2) in up/us. False at the end of the string.
  bool take(uint8_t up[2], uint8_t us[2], uint32_t* k) {
    *k = 0;
    if (n_ == 0) return false;
    const uint32_t c = code_at(0);
    if (c == kEnd) {
      n_ = 0;
      return false;
    }
    ++p_;
    --n_;
    uint8_t p1 = prim_[c], s1 = sec_ != nullptr ? sec_[c] : 0, p2 = 0, s2 = 0;
    if (Ext) {
      const uint8_t f = flags_[c];
      if ((f & LI_SORT_ORDINARY) == 0) {
        if ((f & LI_SORT_EXPANDS) != 0) {
          if (const li_sort_expansion* e = find_expansion(sort_, c)) {
            p1 = e->p1;
            s1 = e->s1;
            p2 = e->p2;
            s2 = e->s2;
          }
        } else if ((f & LI_SORT_CONTRACT_FIRST) != 0 && n_ != 0) {
          const uint32_t c2 = code_at(0);
          if (c2 != kEnd && (flags_[c2] & LI_SORT_CONTRACT_SECOND) != 0) {
            if (const li_sort_contraction* t = find_contraction(sort_, c, c2)) {
              p1 = t->p;
              s1 = t->s;
              ++p_;
              --n_;
            }
          }
        }
      }
    }
    if (p1 != 0) {
      up[*k] = p1;
      us[(*k)++] = s1;
    }
    if (p2 != 0) {
      up[*k] = p2;
      us[(*k)++] = s2;
    }
    return true;
  }

  // The next unit with a nonzero primary; false at the end of the string. Ordinary
  // characters are weighed in line; the others go through take().
  bool next(uint8_t& p, uint8_t& s) {
    if (Ext && pend_) {
      pend_ = false;
      p = pend_p_;
      s = pend_s_;
      return true;
    }
    while (n_ != 0) {
      uint8_t b = *p_;
      if (nul_ends_ && b == 0) {
        n_ = 0;
        break;
      }
      if (lower_ != nullptr) b = lower_[b];
      const uint16_t c = to_code_[b];
      if (!Ext || (flags_[c] & LI_SORT_ORDINARY) != 0) {
        ++p_;
        --n_;
        if (prim_[c] == 0) continue;
        p = prim_[c];
        s = sec_ != nullptr ? sec_[c] : 0;
        return true;
      }
      uint8_t up[2], us[2];
      uint32_t k = 0;
      take(up, us, &k);
      if (k == 0) continue;
      p = up[0];
      s = us[0];
      if (Ext && k == 2) {
        pend_ = true;
        pend_p_ = up[1];
        pend_s_ = us[1];
      }
      return true;
    }
    return false;
  }

  // Bytes not yet walked (within n).
  size_t left() const { return n_; }

 private:
  static constexpr uint32_t kEnd = 0xFFFFFFFFu;

  uint32_t code_at(size_t i) const {
    uint8_t b = p_[i];
    if (nul_ends_ && b == 0) return kEnd;
    if (lower_ != nullptr) b = lower_[b];
    return to_code_[b];
  }

  const uint8_t* prim_;
  const uint8_t* sec_;
  const uint16_t* to_code_;
  const uint8_t* lower_;
  const li_sortdef* sort_;
  const uint8_t* flags_;  // set whenever Ext is
  const uint8_t* p_;
  size_t n_;
  bool nul_ends_;
  bool pend_ = false;
  uint8_t pend_p_ = 0, pend_s_ = 0;
};

// The next nonzero primary weight of a byte string under a sort without expansions or
// contractions (0 at its end), for the comparison's first pass.
struct PlainCursor {
  const uint8_t* p;
  size_t n;
  uint8_t next(const uint8_t* prim, const uint16_t* to_code, const uint8_t* lower, bool nul_ends) {
    while (n != 0) {
      uint8_t b = *p;
      if (nul_ends && b == 0) break;
      ++p;
      --n;
      if (lower != nullptr) b = lower[b];
      const uint8_t w = prim[to_code[b]];
      if (w != 0) return w;
    }
    n = 0;
    return 0;
  }
};

// The same for a sort with expansions and contractions: ordinary characters in line, the
// others through the sort's lists; an expansion's second primary is kept pending.
struct ExtCursor {
  const uint8_t* p;
  size_t n;
  uint8_t pend = 0;
  uint8_t next(const Rules& r, const uint8_t* lower, bool nul_ends) {
    if (pend != 0) {
      const uint8_t w = pend;
      pend = 0;
      return w;
    }
    const uint8_t* prim = r.sort->sort_primary;
    const uint8_t* flags = r.sort->sort_code_flags;
    while (n != 0) {
      uint8_t b = *p;
      if (nul_ends && b == 0) break;
      ++p;
      --n;
      if (lower != nullptr) b = lower[b];
      const uint16_t c = r.to_code[b];
      uint8_t w = prim[c];
      const uint8_t f = flags[c];
      if ((f & LI_SORT_ORDINARY) == 0) {
        if ((f & LI_SORT_EXPANDS) != 0) {
          if (const li_sort_expansion* e = find_expansion(r.sort, c)) {
            w = e->p1;
            pend = e->p2;
            if (w == 0) {
              w = pend;
              pend = 0;
            }
          }
        } else if ((f & LI_SORT_CONTRACT_FIRST) != 0 && n != 0 && !(nul_ends && *p == 0)) {
          const uint16_t c2 = r.to_code[lower != nullptr ? lower[*p] : *p];
          if ((flags[c2] & LI_SORT_CONTRACT_SECOND) != 0) {
            if (const li_sort_contraction* t = find_contraction(r.sort, c, c2)) {
              w = t->p;
              ++p;
              --n;
            }
          }
        }
      }
      if (w != 0) return w;
    }
    n = 0;
    return 0;
  }
};

// The two-pass weight comparison of two byte strings: the first difference of primaries,
// else of secondaries (an ended string weighs 0), else 0.
template <bool Ext>
[[gnu::always_inline]] inline int32_t compare_weights(const Rules& r, const uint8_t* a, size_t na,
                                                      const uint8_t* b, size_t nb, bool nul_ends, bool fold) {
  // Equal leading bytes give equal units in both passes: start after them. With
  // contractions, start where no contraction can straddle the first difference: after a
  // byte that cannot begin one.
  size_t i = 0;
  const size_t m = na < nb ? na : nb;
  while (i < m && a[i] == b[i] && !(nul_ends && a[i] == 0)) ++i;
  if (i < m && nul_ends && a[i] == 0 && b[i] == 0) return 0;
  if (Ext) {
    const uint8_t* flags = r.sort->sort_code_flags;
    while (i > 0) {
      uint8_t c = a[i - 1];
      if (fold) c = r.lower[c];
      if ((flags[r.to_code[c]] & LI_SORT_CONTRACT_FIRST) == 0) break;
      --i;
    }
  }
  a += i;
  b += i;
  na -= i;
  nb -= i;
  const uint8_t* lower = fold ? r.lower : nullptr;
  // The first bytes weighed together: two ordinary characters with different primaries
  // decide the comparison at once.
  if (na != 0 && nb != 0 && !(nul_ends && (a[0] == 0 || b[0] == 0))) {
    const uint16_t ka = r.to_code[fold ? lower[a[0]] : a[0]], kb = r.to_code[fold ? lower[b[0]] : b[0]];
    const uint8_t* prim = r.sort->sort_primary;
    const uint8_t pa0 = prim[ka], pb0 = prim[kb];
    bool decided = (pa0 != 0) & (pb0 != 0) & (pa0 != pb0);
    if (Ext)
      decided =
          decided && (r.sort->sort_code_flags[ka] & r.sort->sort_code_flags[kb] & LI_SORT_ORDINARY) != 0;
    if (decided) return static_cast<int32_t>(pa0) - pb0;
  }
  if (!Ext) {
    const uint8_t* prim = r.sort->sort_primary;
    PlainCursor x{a, na}, y{b, nb};
    for (;;) {
      const uint8_t pa = x.next(prim, r.to_code, lower, nul_ends);
      const uint8_t pb = y.next(prim, r.to_code, lower, nul_ends);
      if (pa != pb) return static_cast<int32_t>(pa) - pb;
      if (pa == 0) break;
    }
  } else {
    ExtCursor x{a, na}, y{b, nb};
    for (;;) {
      const uint8_t pa = x.next(r, lower, nul_ends);
      const uint8_t pb = y.next(r, lower, nul_ends);
      if (pa != pb) return static_cast<int32_t>(pa) - pb;
      if (pa == 0) break;
    }
  }
  for (int pass = 1; pass < 2; ++pass) {
    if (pass == 1 && r.sort->sort_secondary == nullptr) break;
    Weights<Ext> wa(r, a, na, nul_ends, fold), wb(r, b, nb, nul_ends, fold);
    for (;;) {
      uint8_t pa = 0, sa = 0, pb = 0, sb = 0;
      const bool ha = wa.next(pa, sa), hb = wb.next(pb, sb);
      if (!ha && !hb) break;
      const int32_t x = pass == 0 ? pa : sa, y = pass == 0 ? pb : sb;
      if (x != y) return x - y;
    }
  }
  return 0;
}

// The code of the next weighed byte of a NUL-terminated string, advancing p past it; false
// at the NUL.
[[gnu::always_inline]] inline bool next_weighed(const uint8_t*& p, const uint8_t* prim,
                                                const uint16_t* to_code, uint16_t& code) {
  for (uint8_t c; (c = *p) != 0;) {
    ++p;
    code = to_code[c];
    if (prim[code] != 0) return true;
  }
  return false;
}

// compare_weights<false> of two NUL-terminated strings without folding, on the tables
// alone. Equal leading bytes weigh alike and are skipped; the first pass then usually ends
// at the first byte weighed, and the second pass runs only when all primaries tie.
[[gnu::always_inline]] inline int32_t compare_plain_nul(const PlainTables& t, const uint8_t* a,
                                                        const uint8_t* b) {
  while (*a == *b) {
    if (*a == 0) return 0;
    ++a;
    ++b;
  }
  const uint8_t* const prim = t.prim;
  const uint16_t* const to_code = t.to_code;
  // Most words part at the first byte that differs, on two weighed characters: both weights
  // are looked up together, before any test, and decide at once when they differ.
  const uint8_t pa0 = prim[to_code[*a]], pb0 = prim[to_code[*b]];
  if ((*a != 0) & (*b != 0) & (pa0 != 0) & (pb0 != 0) & (pa0 != pb0)) return static_cast<int32_t>(pa0) - pb0;
  const uint8_t *x = a, *y = b;
  for (;;) {
    uint16_t ka = 0, kb = 0;
    const uint8_t pa = next_weighed(x, prim, to_code, ka) ? prim[ka] : 0;
    const uint8_t pb = next_weighed(y, prim, to_code, kb) ? prim[kb] : 0;
    if (pa != pb) return static_cast<int32_t>(pa) - pb;
    if (pa == 0) break;
  }
  const uint8_t* const sec = t.sec;
  if (sec == nullptr) return 0;
  x = a;
  y = b;
  for (;;) {
    uint16_t ka = 0, kb = 0;
    const bool ha = next_weighed(x, prim, to_code, ka), hb = next_weighed(y, prim, to_code, kb);
    if (!ha && !hb) return 0;
    const uint8_t sa = ha ? sec[ka] : 0, sb = hb ? sec[kb] : 0;
    if (sa != sb) return static_cast<int32_t>(sa) - sb;
  }
}

[[gnu::always_inline]] inline int32_t compare(const Rules& r, const uint8_t* a, size_t na, const uint8_t* b,
                                              size_t nb, bool nul_ends, bool fold) {
  return r.extended ? compare_weights<true>(r, a, na, b, nb, nul_ends, fold)
                    : compare_weights<false>(r, a, na, b, nb, nul_ends, fold);
}

// A sort key of n source bytes: at most `units` units (of whole characters) of primaries,
// a 0, their secondaries, a 0. The secondaries are collected from key + units + 1 and
// moved down behind the first 0, so the key needs at most 2 * (units + 1) bytes, which the
// caller provides. *consumed receives the source bytes taken (a character whose units do
// not fit is not taken); the result is the key's length with both 0 bytes.
template <bool Ext>
inline uint32_t build_key(const Rules& r, const uint8_t* src, size_t n, bool fold, uint8_t* key,
                          uint32_t units, size_t* consumed) {
  uint8_t* second = key + units + 1;
  Weights<Ext> w(r, src, n, false, fold);
  uint32_t taken = 0;
  for (;;) {
    Weights<Ext> probe = w;
    uint8_t up[2], us[2];
    uint32_t k = 0;
    if (!probe.take(up, us, &k) || taken + k > units) break;
    w = probe;
    for (uint32_t i = 0; i < k; ++i) {
      key[taken] = up[i];
      second[taken++] = us[i];
    }
  }
  *consumed = n - w.left();
  key[taken] = 0;
  memmove(key + taken + 1, second, taken);
  key[2 * taken + 1] = 0;
  return 2 * taken + 2;
}

inline uint32_t key(const Rules& r, const uint8_t* src, size_t n, bool fold, uint8_t* out, uint32_t units,
                    size_t* consumed) {
  return r.extended ? build_key<true>(r, src, n, fold, out, units, consumed)
                    : build_key<false>(r, src, n, fold, out, units, consumed);
}

}  // namespace zunt::lingu
