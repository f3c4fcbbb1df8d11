// Internal pieces of character-set conversion shared by the buffer and stream conversions:
// the converter kernels, the route records and the writer of shift-sensitive output.
#pragma once

#include <cstdint>
#include <cstring>

#include "zunt/nlsconv.h"
#include "zunt/nlscs.h"
#include "zunt/status.h"

namespace zunt::conv {

inline constexpr uint8_t kSO = 0x0E;
inline constexpr uint8_t kSI = 0x0F;

// One converter step at work: the sets it reads and writes and the shift modes it carries
// from one chunk to the next (1: double-byte mode).
struct Step {
  const li_csdef* in_cs;
  const li_csdef* out_cs;
  uint8_t in_mode;
  uint8_t out_mode;
};

// A kernel converts in[0, len), whole characters of its input set (shift bytes included),
// into out and returns the bytes written. It writes at most 2 * len + 2 bytes.
using Kernel = uint32_t (*)(Step& s, uint8_t* out, const uint8_t* in, uint32_t len);

extern const Kernel kKernels[LIG_CONVERTERS];

// The plain character-by-character kernels of JA16EUC to JA16SJIS and ZHT32EUC to ZHT16BIG5:
// the fast kernels in kKernels hand them whatever their block paths do not take, and must
// give exactly their bytes.
uint32_t ref_rj2s(Step& s, uint8_t* out, const uint8_t* in, uint32_t len);
uint32_t ref_rc2b(Step& s, uint8_t* out, const uint8_t* in, uint32_t len);

// ligcnv with the given kernels in place of kKernels (ligcnv passes kKernels).
int32_t convert_with(const Kernel* kernels, void* dst, const li_csdef* dst_cs, int32_t dst_size,
                     const void* source, const li_csdef* src_cs, int32_t source_len,
                     li_status* status) noexcept;

// The definition of a set id (the first one with that id), or null.
inline const li_csdef* charset_by_id(uint16_t id) noexcept {
  return lihci2h(id);
}

inline bool is_single(const li_csdef* cs) noexcept {
  return (cs->cs_flags & LI_CSF_SINGLE) != 0;
}
inline bool is_shift(const li_csdef* cs) noexcept {
  return (cs->cs_flags & LI_CSF_SHIFT) != 0;
}

// Length of the character of a lead-byte multibyte set that starts with byte b.
inline uint32_t lead_len(const li_csdef* cs, uint8_t b) noexcept {
  return cs->cs_lead_attrs != nullptr ? (cs->cs_lead_attrs[b] & LI_MBA_TRAIL) + 1u : 1u;
}

// Size of the next unit of text in set cs at p (n bytes left), in shift mode *mode: a shift
// byte (1), a character, or 0 when the text ends inside a character. A shift byte switches
// *mode. In double-byte mode a group that holds a shift byte counts as one stray byte.
inline uint32_t unit_len(const li_csdef* cs, const uint8_t* p, uint32_t n, uint8_t* mode) noexcept {
  if (n == 0) return 0;
  if (is_single(cs)) return 1;
  if (is_shift(cs)) {
    const uint8_t b = p[0];
    if (b == cs->cs_shift_out) {
      *mode = 1;
      return 1;
    }
    if (b == cs->cs_shift_in) {
      *mode = 0;
      return 1;
    }
    if (!*mode) return 1;
    const uint32_t m = cs->cs_max_bytes < 1 ? 1u : cs->cs_max_bytes;
    if (m > n) return 0;
    for (uint32_t i = 1; i < m; ++i)
      if (p[i] == cs->cs_shift_in || p[i] == cs->cs_shift_out) return 1;
    return m;
  }
  const uint32_t m = lead_len(cs, p[0]);
  return m > n ? 0 : m;
}

// A route ready to run: its steps' converter numbers and the sets between them.
struct Route {
  int count;  // steps, 1 to LIG_MAX_STEPS
  uint16_t converter[LIG_MAX_STEPS];
  const li_csdef* sets[LIG_MAX_STEPS + 1];  // sets[0] the source, sets[count] the destination
};

// The route from src_id to dst_id: from a slot of the record when one is valid for the pair,
// else computed (both slots refilled). False with the status set (7 or 8). The route's end
// sets are src_cs and dst_cs when given, else the definitions of the ids.
bool find_route(li_status* st, uint16_t src_id, uint16_t dst_id, Route* r, const li_csdef* src_cs = nullptr,
                const li_csdef* dst_cs = nullptr) noexcept;

// Writer of whole characters into a bounded buffer, tracking the double-byte mode of a
// shift-sensitive destination so that a shift-in can always close the text.
struct Writer {
  uint8_t* out;
  uint32_t pos;
  uint32_t room;
  const li_csdef* cs;
  bool shift;
  uint8_t mode;

  // Writes one character of n bytes (dbl: a double-byte character of a shift set). False
  // when it does not fit; nothing is then written.
  bool put(const uint8_t* p, uint32_t n, bool dbl) noexcept {
    if (!shift) {
      if (n > room - pos) return false;
      std::memcpy(out + pos, p, n);
      pos += n;
      return true;
    }
    if (dbl) {
      const uint32_t need = n + 1u + (mode ? 0u : 1u);
      if (need > room - pos) return false;
      if (!mode) out[pos++] = cs->cs_shift_out;
      mode = 1;
    } else {
      const uint32_t need = n + (mode ? 1u : 0u);
      if (need > room - pos) return false;
      if (mode) out[pos++] = cs->cs_shift_in;
      mode = 0;
    }
    std::memcpy(out + pos, p, n);
    pos += n;
    return true;
  }
  void close() noexcept {
    if (shift && mode && pos < room) {
      out[pos++] = cs->cs_shift_in;
      mode = 0;
    }
  }
};

// Writes the text buf[0, n) of the writer's set, parsed in mode *buf_mode, through w as
// whole characters. Returns the bytes of buf consumed; less than n when a character did
// not fit.
uint32_t write_text(Writer& w, const uint8_t* buf, uint32_t n, uint8_t* buf_mode) noexcept;

}  // namespace zunt::conv
