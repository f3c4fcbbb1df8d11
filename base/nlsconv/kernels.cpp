// The converter steps of the routes. Each kernel converts a run of whole characters between
// two particular sets: arithmetic for EUC and Shift-JIS, table lookups for the host sets,
// KS C 5601 and BIG5/CNS 11643. A character without a partner becomes the destination's
// replacement character; a byte that would start a multibyte character in the destination
// is never copied as a single byte.
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "nlsconv/conv_internal.h"
#include "nlsconv/conv_tables.h"

namespace zunt::conv {
namespace {

namespace t = tables;

constexpr uint8_t kQuestion = 0x3F;

// Output of a shift-sensitive destination: shift bytes written as the mode changes.
struct ShiftOut {
  uint8_t* p;
  uint8_t* mode;
  uint8_t so, si;
  void sb(uint8_t b) noexcept {
    if (*mode) {
      *p++ = si;
      *mode = 0;
    }
    *p++ = b;
  }
  void db(uint32_t c) noexcept {
    if (!*mode) {
      *p++ = so;
      *mode = 1;
    }
    *p++ = static_cast<uint8_t>(c >> 8);
    *p++ = static_cast<uint8_t>(c);
  }
};

ShiftOut shift_out(Step& s, uint8_t* out) noexcept {
  return ShiftOut{out, &s.out_mode, s.out_cs->cs_shift_out, s.out_cs->cs_shift_in};
}

inline void put2(uint8_t*& o, uint32_t c) noexcept {
  o[0] = static_cast<uint8_t>(c >> 8);
  o[1] = static_cast<uint8_t>(c);
  o += 2;
}

// Walks the units of a shift-sensitive input: f(byte pointer, length, double-byte) for each
// character; shift bytes only change the mode.
template <class F>
void walk_shift(Step& s, const uint8_t* in, uint32_t len, F f) noexcept {
  const li_csdef* cs = s.in_cs;
  uint32_t i = 0;
  while (i < len) {
    const uint8_t b = in[i];
    if (b == cs->cs_shift_out) {
      s.in_mode = 1;
      ++i;
      continue;
    }
    if (b == cs->cs_shift_in) {
      s.in_mode = 0;
      ++i;
      continue;
    }
    uint32_t n = unit_len(cs, in + i, len - i, &s.in_mode);
    if (n == 0) n = len - i;
    f(in + i, n, s.in_mode && n > 1);
    i += n;
  }
}

// Walks the characters of a lead-byte multibyte input: f(byte pointer, length).
template <class F>
void walk_lead(const li_csdef* cs, const uint8_t* in, uint32_t len, F f) noexcept {
  uint32_t i = 0;
  while (i < len) {
    uint32_t n = lead_len(cs, in[i]);
    if (n > len - i) n = len - i;
    f(in + i, n);
    i += n;
  }
}

uint32_t k_rs2s(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  const uint16_t* to = s.in_cs->cs_to_code;
  const uint8_t* from = s.out_cs->cs_from_code;
  for (uint32_t i = 0; i < len; ++i) {
    const uint32_t code = to[in[i]];
    out[i] = from[code < LI_CODE_COUNT ? code : LI_CODE_NONE];
  }
  return len;
}

uint32_t k_ra2j(Step&, uint8_t* out, const uint8_t* in, uint32_t len) {
  for (uint32_t i = 0; i < len; ++i) out[i] = in[i] < 0x80 ? in[i] : kQuestion;
  return len;
}

uint32_t k_rj2a(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  walk_lead(s.in_cs, in, len,
            [&](const uint8_t* p, uint32_t n) { *o++ = n == 1 && p[0] < 0x80 ? p[0] : kQuestion; });
  return static_cast<uint32_t>(o - out);
}

// JIS X 0208 row and cell (EUC bytes with the top bit) to Shift-JIS.
inline uint32_t euc_to_sjis(uint32_t b0, uint32_t b1) noexcept {
  const uint32_t j1 = b0 & 0x7F, j2 = b1 & 0x7F;
  uint32_t second = (j1 & 1) ? j2 + 0x1F : j2 + 0x7D;
  if (second > 0x7E) ++second;
  const uint32_t h = (j1 - 33) >> 1;
  const uint32_t first = h > 30 ? h + 0xC1 : h + 0x81;
  return (first << 8) | second;
}

// A lead byte of a two-byte character of JA16EUC: 8E (half-width katakana) or A1-FE.
inline bool euc_lead(uint32_t b) noexcept {
  return (b == 0x8E) | ((b >= 0xA1) & (b <= 0xFE));
}

// The Shift-JIS form of the EUC two-byte character (b, c) with lead byte b, as a code whose
// high byte is 0 for a single-byte result.
inline uint32_t euc_pair(uint32_t b, uint32_t c) noexcept {
  const uint32_t sj = euc_to_sjis(b, c);
  const bool kana = (b == 0x8E) & (c >= 0xA1) & (c <= 0xDF);
  const bool dbl = (b >= 0xA1) & (c >= 0xA1) & (c <= 0xFE);
  return kana ? c : dbl ? sj : 0x8148u;
}

}  // namespace

uint32_t ref_rj2s(Step&, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  uint32_t i = 0;
  // Without branches on the kind of character (running text mixes them at random): both
  // output bytes are computed and stored, and the pointers advance by the lengths. The
  // spare byte is overwritten by the next character, so the last ones take the loop below.
  while (i + 2 < len) {
    // Four two-byte characters in a row are converted without a chain from one to the next.
    if (i + 9 < len && (unsigned{euc_lead(in[i])} & unsigned{euc_lead(in[i + 2])} &
                        unsigned{euc_lead(in[i + 4])} & unsigned{euc_lead(in[i + 6])}) != 0) {
      for (uint32_t k = 0; k < 8; k += 2) {
        const uint32_t v = euc_pair(in[i + k], in[i + k + 1]);
        const bool two = v > 0xFF;
        o[0] = static_cast<uint8_t>(two ? v >> 8 : v);
        o[1] = static_cast<uint8_t>(v);
        o += two ? 2 : 1;
      }
      i += 8;
      continue;
    }
    const uint32_t b = in[i], c = in[i + 1];
    const bool asc = b < 0x80;
    const bool lead = euc_lead(b);
    const uint32_t v = euc_pair(b, c);
    const bool two = lead & (v > 0xFF);
    o[0] = static_cast<uint8_t>(asc ? b : !lead ? kQuestion : two ? v >> 8 : v);
    o[1] = static_cast<uint8_t>(v);
    o += two ? 2 : 1;
    i += lead ? 2 : 1;
  }
  while (i < len) {
    const uint32_t b = in[i];
    if (b < 0x80 || !euc_lead(b) || i + 1 == len) {
      *o++ = b < 0x80 ? static_cast<uint8_t>(b) : kQuestion;  // never the start of a character
      ++i;
      continue;
    }
    const uint32_t v = euc_pair(b, in[i + 1]);
    if (v > 0xFF)
      put2(o, v);
    else
      *o++ = static_cast<uint8_t>(v);
    i += 2;
  }
  return static_cast<uint32_t>(o - out);
}

namespace {

uint32_t k_rs2j(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  walk_lead(s.in_cs, in, len, [&](const uint8_t* p, uint32_t n) {
    const uint32_t b = p[0];
    if (n == 1) {
      if (b >= 0xA0 && b <= 0xDF) {
        *o++ = 0x8E;
        *o++ = static_cast<uint8_t>(b);
      } else if (b < 0x80) {
        *o++ = static_cast<uint8_t>(b);
      } else {
        put2(o, 0xA1A9);
      }
      return;
    }
    const uint32_t s2 = p[1], code = (b << 8) | s2;
    if (code >= 0xEAA3 || s2 < 0x40 || s2 == 0x7F || s2 > 0xFC) {
      put2(o, 0xA1A9);
      return;
    }
    const uint32_t tt = (b < 0xA0 ? b - 0x71 : b - 0xB1) & 0xFF;
    uint32_t first = 2 * tt + 1, second;
    const uint32_t u = s2 > 0x7F ? s2 - 1 : s2;
    if (u >= 0x9E) {
      second = u - 0x7D;
      first = 2 * tt + 2;
    } else {
      second = u - 0x1F;
    }
    *o++ = static_cast<uint8_t>(first | 0x80);
    *o++ = static_cast<uint8_t>(second | 0x80);
  });
  return static_cast<uint32_t>(o - out);
}

// Shift-JIS double-byte code to the host Japanese code, 0 when it has none.
inline uint32_t sjis_to_host(uint32_t c) noexcept {
  if (c >= 0x8140 && c <= 0x859F) return t::kSjisToHost1[c - 0x8140];
  if (c >= 0x8890 && c <= 0x9FFF) return t::kSjisToHost2[c - 0x8890];
  if (c >= 0xE040 && c <= 0xEAAF) return t::kSjisToHost3[c - 0xE040];
  if (c >= 0xF040 && c <= 0xFC46) return t::kSjisToHost4[c - 0xF040];
  return 0;
}

inline uint32_t host_to_sjis(uint32_t c) noexcept {
  if (c == 0x4040) return 0x8140;
  uint32_t v = 0;
  if (c >= 0x4140 && c <= 0x6883) v = t::kHostToSjis[c - 0x4140];
  return v != 0 ? v : 0x8148;
}

template <bool kHostSingles>
uint32_t sjis_to_shift(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  ShiftOut w = shift_out(s, out);
  walk_lead(s.in_cs, in, len, [&](const uint8_t* p, uint32_t n) {
    const uint8_t b = p[0];
    if (n >= 2) {
      const uint32_t h = sjis_to_host((uint32_t{b} << 8) | p[1]);
      w.db(h != 0 ? h : 0x426F);
    } else if (kHostSingles) {
      w.sb(b < 0x80 ? t::kAsciiToHost[b] : (b >= 0xA1 && b <= 0xDF) ? t::kKanaToHost[b - 0xA1] : 0x6F);
    } else {
      w.sb(b < 0x80 && b != kSO && b != kSI ? b : kQuestion);
    }
  });
  return static_cast<uint32_t>(w.p - out);
}

template <bool kHostSingles>
uint32_t shift_to_sjis(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  walk_shift(s, in, len, [&](const uint8_t* p, uint32_t n, bool dbl) {
    if (dbl) {
      put2(o, host_to_sjis((uint32_t{p[0]} << 8) | p[1]));
    } else if (kHostSingles) {
      *o++ = t::kHostToSjisByte[p[0]];
    } else {
      *o++ = p[0] < 0x80 ? p[0] : kQuestion;
    }
    (void)n;
  });
  return static_cast<uint32_t>(o - out);
}

uint32_t k_rk2i(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  ShiftOut w = shift_out(s, out);
  walk_lead(s.in_cs, in, len, [&](const uint8_t* p, uint32_t n) {
    const uint8_t b = p[0];
    if (n < 2) {
      w.sb(b < 0x80 ? t::kAsciiToHost[b] : 0x6F);
      return;
    }
    const uint32_t c = p[1];
    uint32_t row = 0xFFFF;
    if (b >= 0xA1 && b <= 0xA3)
      row = b - 0xA1u;
    else if (b >= 0xB0 && b <= 0xC8)
      row = 3u + (b - 0xB0u);
    else if (b >= 0xCA && b <= 0xFD)
      row = 28u + (b - 0xCAu);
    uint32_t v = 0;
    if (row != 0xFFFF && c >= 0xA1 && c <= 0xFE) v = t::kKscToHost[row * 94 + (c - 0xA1)];
    w.db(v != 0 ? v : 0x4148);
  });
  return static_cast<uint32_t>(w.p - out);
}

inline uint32_t host_to_ksc(uint32_t c) noexcept {
  const uint32_t b0 = c >> 8, b1 = c & 0xFF;
  uint32_t v = 0;
  if (c == 0x4040) {
    v = 0xA1A1;
  } else if (b0 == 0x41 && b1 >= 0x41 && b1 <= 0xF9) {
    v = t::kHostToKsc41[b1 - 0x41];
  } else if (b0 == 0x42 && b1 >= 0x41 && b1 <= 0xF9) {
    v = t::kHostToKsc42[b1 - 0x41];
  } else if (c >= 0x8861 && c <= 0xD3B7) {
    const uint16_t* first = t::kHangulHost;
    const uint16_t* last = first + sizeof t::kHangulHost / sizeof t::kHangulHost[0];
    const uint16_t* at = std::lower_bound(first, last, static_cast<uint16_t>(c));
    if (at != last && *at == c) v = t::kHangulKsc[at - first];
  } else if (c >= 0x5041 && c <= 0x67C2 && b1 >= 0x41) {
    v = t::kHostToKscHanja[(b1 - 0x41) + 191 * (b0 - 0x50)];
  }
  return v != 0 ? v : 0xA1A9;
}

uint32_t k_ri2k(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  walk_shift(s, in, len, [&](const uint8_t* p, uint32_t, bool dbl) {
    if (dbl)
      put2(o, host_to_ksc((uint32_t{p[0]} << 8) | p[1]));
    else
      *o++ = t::kHostToAscii[p[0]];
  });
  return static_cast<uint32_t>(o - out);
}

uint32_t k_rd2t(Step&, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  for (uint32_t i = 0; i < len; ++i) {
    *o++ = in[i];
    if (in[i] >= 0x80) *o++ = in[i];
  }
  return static_cast<uint32_t>(o - out);
}

uint32_t k_rt2d(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  walk_lead(s.in_cs, in, len, [&](const uint8_t* p, uint32_t) { *o++ = p[0]; });
  return static_cast<uint32_t>(o - out);
}

// JA16VMS and JA16EUC share their two-byte characters; a single byte from 0x80 up starts no
// character in its own set and could start one in the other, so it becomes "?".
uint32_t k_rv2j(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  walk_lead(s.in_cs, in, len, [&](const uint8_t* p, uint32_t n) {
    if (n == 1) {
      *o++ = p[0] < 0x80 ? p[0] : kQuestion;
      return;
    }
    std::memcpy(o, p, n);
    o += n;
  });
  return static_cast<uint32_t>(o - out);
}

uint32_t k_rj2v(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  walk_lead(s.in_cs, in, len, [&](const uint8_t* p, uint32_t n) {
    if (n == 1) {
      *o++ = p[0] < 0x80 ? p[0] : kQuestion;
    } else if (p[0] == 0x8E) {
      put2(o, 0xA1A9);  // half-width katakana: JA16VMS has none
    } else {
      std::memcpy(o, p, n);
      o += n;
    }
  });
  return static_cast<uint32_t>(o - out);
}

template <const uint8_t* kTable>
uint32_t host_page(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  ShiftOut w = shift_out(s, out);
  walk_shift(s, in, len, [&](const uint8_t* p, uint32_t n, bool dbl) {
    if (dbl)
      w.db((uint32_t{p[0]} << 8) | p[1]);
    else
      w.sb(p[0] > 0x40 ? kTable[p[0]] : p[0]);
    (void)n;
  });
  return static_cast<uint32_t>(w.p - out);
}

// Plane-1 code of CNS 11643 (EUC, two bytes) to BIG5, 0 when it has none.
inline uint32_t cns1_to_big5(uint32_t b, uint32_t c) noexcept {
  const bool ok = (b >= 0xA1) & (b <= 0xFD) & (c >= 0xA1) & (c <= 0xFE) & !((b >= 0xA6) & (b <= 0xC3)) &
                  !((b == 0xA5) & (c > 0xF0)) & !((b == 0xA3) & (c > 0xCE)) & !((b == 0xFD) & (c > 0xCB));
  const uint32_t row = b <= 0xA5 ? b - 0xA1 : 5 + (b - 0xC4);
  const uint32_t v = t::kCnsToBig5P1[ok ? row * 94 + (c - 0xA1) : 0];
  return ok ? v : 0;
}

}  // namespace

uint32_t ref_rc2b(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  uint32_t i = 0;
  const uint16_t* attrs = s.in_cs->cs_lead_attrs;
  // Single and two-byte characters without branches on their kind (see k_rj2s); four-byte
  // characters and the last ones go through the loop below.
  auto two = [attrs](uint8_t b) { return (attrs[b] & LI_MBA_TRAIL) == 1; };
  while (i + 2 < len) {
    if (i + 9 < len && (unsigned{two(in[i])} & unsigned{two(in[i + 2])} & unsigned{two(in[i + 4])} &
                        unsigned{two(in[i + 6])}) != 0) {
      // Four two-byte characters: no chain from one to the next.
      for (uint32_t k = 0; k < 8; k += 2) {
        const uint32_t v0 = cns1_to_big5(in[i + k], in[i + k + 1]);
        put2(o, v0 != 0 ? v0 : 0xA148u);
      }
      i += 8;
      continue;
    }
    const uint32_t b = in[i], c = in[i + 1];
    const uint32_t n = (attrs[b] & LI_MBA_TRAIL) + 1u;
    if (n > 2) {
      if (i + n > len) break;
      uint32_t v = 0;
      const uint32_t r = in[i + 2], cc = in[i + 3];
      if (c == 0xA2 && r >= 0xA1 && r <= 0xF2 && cc >= 0xA1 && cc <= 0xFE && !(r == 0xF2 && cc > 0xC4))
        v = t::kCnsToBig5P2[(r - 0xA1) * 94 + (cc - 0xA1)];
      put2(o, n == 4 && v != 0 ? v : 0xA148u);
      i += n;
      continue;
    }
    const uint32_t v0 = cns1_to_big5(b, c);
    const uint32_t v = v0 != 0 ? v0 : 0xA148u;
    const bool one = n == 1;
    o[0] = static_cast<uint8_t>(one ? (b < 0x80 ? b : kQuestion) : v >> 8);
    o[1] = static_cast<uint8_t>(v);
    o += n;
    i += n;
  }
  walk_lead(s.in_cs, in + i, len - i, [&](const uint8_t* p, uint32_t n) {
    const uint32_t b = p[0];
    if (n == 1) {
      *o++ = b < 0x80 ? static_cast<uint8_t>(b) : kQuestion;
      return;
    }
    uint32_t v = 0;
    if (n == 2) {
      v = cns1_to_big5(b, p[1]);
    } else if (n == 4 && b == 0x8E && p[1] == 0xA2) {
      const uint32_t r = p[2], c = p[3];
      if (r >= 0xA1 && r <= 0xF2 && c >= 0xA1 && c <= 0xFE && !(r == 0xF2 && c > 0xC4))
        v = t::kCnsToBig5P2[(r - 0xA1) * 94 + (c - 0xA1)];
    }
    put2(o, v != 0 ? v : 0xA148);
  });
  return static_cast<uint32_t>(o - out);
}

namespace {

uint32_t k_rb2c(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  walk_lead(s.in_cs, in, len, [&](const uint8_t* p, uint32_t n) {
    const uint32_t b = p[0];
    if (n == 1) {
      *o++ = b < 0x80 ? static_cast<uint8_t>(b) : kQuestion;
      return;
    }
    const uint32_t c = p[1];
    const bool ok = b >= 0xA1 && b <= 0xF9 && ((c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE)) &&
                    b != 0xC7 && b != 0xC8 && !(b == 0xA3 && c >= 0xC0) && !(b == 0xC6 && c > 0x7E) &&
                    !(b == 0xF9 && c > 0xD5);
    uint32_t v = 0;
    if (ok) {
      const uint32_t row = b <= 0xC6 ? b - 0xA1 : b - 0xA1 - 2;
      const uint32_t col = c > 0x7E ? c - 0x40 - 0x22 : c - 0x40;
      v = t::kBig5ToCns[row * 157 + col];
    }
    if (v == 0) {
      put2(o, 0xA1A9);
    } else if (b >= 0xC9) {
      *o++ = 0x8E;
      *o++ = 0xA2;
      put2(o, v);
    } else {
      put2(o, v);
    }
  });
  return static_cast<uint32_t>(o - out);
}

// Fast paths of the two EUC kernels. Running text is converted 16 bytes at a time while a
// block holds only ASCII and two-byte characters whose bytes both lie in A1-FE: there
// every character keeps its length, so the block's output has the block's length and each
// byte of it depends only on itself and its neighbour. Any other block, and the last bytes
// of the text, go through the reference kernels (ref_rj2s, ref_rc2b) a whole number of
// characters at a time, so the output is theirs byte for byte.

// The lead bytes among the high bytes h of a block (bit k: byte k) that starts on a
// character: in each run of high bytes the characters are pairs from the run's first byte.
inline uint32_t pair_leads(uint32_t h) noexcept {
  const uint32_t starts = h & ~(h << 1);
  const uint32_t even_runs = h & ~(h + (starts & 0x5555u));  // runs starting at even bytes
  return (even_runs & 0x5555u) | (h & ~even_runs & 0xAAAAu);
}

// Bytes of the piece from in[0] that ends on the first character boundary at or after
// `want` bytes (at most len), characters measured by size(byte).
template <class Size>
inline uint32_t whole_chars(const uint8_t* in, uint32_t len, uint32_t want, Size size) noexcept {
  uint32_t k = 0;
  while (k < want && k < len) k += size(in[k]);
  return k < len ? k : len;
}

#if defined(__SSE2__)
// The block at in as pairs: its high-byte mask, its lead mask, and whether every high byte
// lies in A1-FE and every lead before the last byte has a high trail. The bytes after a
// lead in the last byte belong to the next block.
struct PairBlock {
  __m128i v;
  uint32_t high;
  uint32_t leads;
  bool ok;
};

inline PairBlock pair_block(const uint8_t* in) noexcept {
  PairBlock b;
  b.v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  b.high = static_cast<uint32_t>(_mm_movemask_epi8(b.v));
  b.leads = 0;
  b.ok = true;
  if (b.high == 0) return b;
  const __m128i ge = _mm_cmpeq_epi8(_mm_max_epu8(b.v, _mm_set1_epi8(static_cast<char>(0xA1))), b.v);
  const __m128i ff = _mm_cmpeq_epi8(b.v, _mm_set1_epi8(static_cast<char>(0xFF)));
  const uint32_t in_range = static_cast<uint32_t>(_mm_movemask_epi8(_mm_andnot_si128(ff, ge)));
  b.leads = pair_leads(b.high);
  b.ok = in_range == b.high && ((b.leads << 1) & ~b.high & 0xFFFFu) == 0;
  return b;
}

// 0xFF in byte k where bit k of m is set.
inline __m128i mask_bytes(uint32_t m) noexcept {
  const uint64_t lo = (m & 0xFFu) * 0x0101010101010101ull, hi = ((m >> 8) & 0xFFu) * 0x0101010101010101ull;
  const __m128i bits = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
  const __m128i x =
      _mm_and_si128(_mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo)), bits);
  return _mm_cmpeq_epi8(x, bits);
}

// JIS X 0208 in EUC bytes to Shift-JIS, all sixteen bytes at once: a lead byte b gives
// ((b - A1) >> 1) + 81 (+ 40 from the row of E0), a trail c after an odd lead c - 61
// (+ 1 from E0), after an even lead c - 2.
inline __m128i euc_block_to_sjis(const PairBlock& b) noexcept {
  const __m128i v = b.v;
  const __m128i h = _mm_and_si128(_mm_srli_epi16(_mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(0xA1))), 1),
                                  _mm_set1_epi8(0x7F));
  const __m128i first =
      _mm_add_epi8(_mm_add_epi8(h, _mm_set1_epi8(static_cast<char>(0x81))),
                   _mm_and_si128(_mm_cmpgt_epi8(h, _mm_set1_epi8(30)), _mm_set1_epi8(0x40)));
  const __m128i prev = _mm_slli_si128(v, 1);
  const __m128i odd = _mm_cmpeq_epi8(_mm_and_si128(prev, _mm_set1_epi8(1)), _mm_set1_epi8(1));
  const __m128i ge_e0 = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0xE0))), v);
  const __m128i s_odd = _mm_sub_epi8(_mm_sub_epi8(v, _mm_set1_epi8(0x61)), ge_e0);
  const __m128i s_even = _mm_sub_epi8(v, _mm_set1_epi8(2));
  const __m128i second = _mm_or_si128(_mm_and_si128(odd, s_odd), _mm_andnot_si128(odd, s_even));
  const __m128i lead = mask_bytes(b.leads);
  const __m128i conv = _mm_or_si128(_mm_and_si128(lead, first), _mm_andnot_si128(lead, second));
  const __m128i high = _mm_cmplt_epi8(v, _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(high, conv), _mm_andnot_si128(high, v));
}
#endif

uint32_t k_rj2s(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  uint32_t i = 0;
#if defined(__SSE2__)
  while (len - i >= 16) {
    const PairBlock b = pair_block(in + i);
    if (!b.ok) {
      const uint32_t k = whole_chars(in + i, len - i, 16, [](uint8_t c) { return euc_lead(c) ? 2u : 1u; });
      o += ref_rj2s(s, o, in + i, k);
      i += k;
      continue;
    }
    // All sixteen bytes are stored; a lead in the last byte is redone with its trail.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), b.high == 0 ? b.v : euc_block_to_sjis(b));
    const uint32_t k = (b.leads >> 15) != 0 ? 15u : 16u;
    o += k;
    i += k;
  }
#endif
  return static_cast<uint32_t>(o - out) + ref_rj2s(s, o, in + i, len - i);
}

// The rows of plane 1 in kCnsToBig5P1 by lead byte: where a row starts and its last trail
// byte (0: no row), the ranges cns1_to_big5 checks, for trails already known to be A1-FE.
struct CnsRows {
  uint16_t base[256];
  uint8_t last[256];
};

constexpr CnsRows make_cns_rows() noexcept {
  CnsRows r{};
  for (uint32_t b = 0xA1; b <= 0xFD; ++b) {
    if (b >= 0xA6 && b <= 0xC3) continue;
    r.base[b] = static_cast<uint16_t>((b <= 0xA5 ? b - 0xA1 : 5 + (b - 0xC4)) * 94);
    r.last[b] = b == 0xA5 ? 0xF0 : b == 0xA3 ? 0xCE : b == 0xFD ? 0xCB : 0xFE;
  }
  return r;
}

constexpr CnsRows kCnsRows = make_cns_rows();

uint32_t k_rc2b(Step& s, uint8_t* out, const uint8_t* in, uint32_t len) {
  uint8_t* o = out;
  uint32_t i = 0;
#if defined(__SSE2__)
  const uint16_t* attrs = s.in_cs->cs_lead_attrs;
  while (len - i >= 16) {
    const PairBlock b = pair_block(in + i);
    if (!b.ok) {
      const uint32_t k =
          whole_chars(in + i, len - i, 16, [attrs](uint8_t c) { return (attrs[c] & LI_MBA_TRAIL) + 1u; });
      o += ref_rc2b(s, o, in + i, k);
      i += k;
      continue;
    }
    // ASCII bytes stand as they are; each pair is looked up. A lead in the last byte is
    // redone with its trail.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), b.v);
    for (uint32_t m = b.leads & 0x7FFFu; m != 0; m &= m - 1) {
      const uint32_t k = static_cast<uint32_t>(__builtin_ctz(m));
      const uint32_t lead = in[i + k], c = in[i + k + 1];
      const bool ok = c <= kCnsRows.last[lead];
      const uint32_t v = t::kCnsToBig5P1[ok ? kCnsRows.base[lead] + (c - 0xA1) : 0];
      const uint32_t w = ok && v != 0 ? v : 0xA148u;
      o[k] = static_cast<uint8_t>(w >> 8);
      o[k + 1] = static_cast<uint8_t>(w);
    }
    const uint32_t k = (b.leads >> 15) != 0 ? 15u : 16u;
    o += k;
    i += k;
  }
#endif
  return static_cast<uint32_t>(o - out) + ref_rc2b(s, o, in + i, len - i);
}
}  // namespace

const Kernel kKernels[LIG_CONVERTERS] = {
    k_rs2s,  // 0
    k_ra2j,
    k_ra2j,
    k_ra2j,
    k_ra2j,
    k_ra2j,
    k_ra2j,  // 1-6
    k_rj2a,
    k_rj2a,               // 7, 8
    k_rj2s,               // 9
    k_rj2a,               // 10
    k_rs2j,               // 11
    sjis_to_shift<true>,  // 12 ligrs2i
    shift_to_sjis<true>,  // 13 ligri2s
    k_rj2a,               // 14
    k_rk2i,               // 15
    k_ri2k,               // 16
    k_rj2a,
    k_rj2a,                    // 17, 18
    sjis_to_shift<false>,      // 19 ligrs2t
    shift_to_sjis<false>,      // 20 ligrt2s
    k_rd2t,                    // 21
    k_rt2d,                    // 22
    k_rj2a,                    // 23
    k_ra2j,                    // 24
    k_rv2j,                    // 25
    k_rj2v,                    // 26
    host_page<t::kDbcsTo930>,  // 27 ligr325
    host_page<t::k930ToDbcs>,  // 28 ligr523
    k_rc2b,                    // 29
    k_rb2c,                    // 30
};

}  // namespace zunt::conv
