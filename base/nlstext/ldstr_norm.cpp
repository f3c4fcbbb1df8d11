// The normalised form of a length-delimited value for the password verifier: the internal
// codes of its upper-cased characters as big-endian 16-bit units.
#include <string.h>

#include "zunt/ldstr.h"
#include "zunt/nlsconv.h"

namespace {

// Big-endian units of the upper-cased bytes of single-byte text in set d.
uint32_t units_of(uint8_t* out, uint32_t d_size, const uint8_t* s, uint32_t n, const li_csdef* d) {
  const uint32_t count = n < d_size / 2 ? n : d_size / 2;
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t c = d->cs_to_code[d->cs_upper[s[i]]];
    out[2 * i] = static_cast<uint8_t>(c >> 8);
    out[2 * i + 1] = static_cast<uint8_t>(c);
  }
  return 2 * count;
}

}  // namespace

extern "C" {

ZUNT_API uint32_t lirnorm(void* dst, uint32_t d, const void* src, uint32_t s, const li_csdef* charset) {
  const li_csdef* def = charset != nullptr ? charset : lictbn[0];
  if ((def->cs_flags & LI_CSF_SINGLE) && def->cs_to_code != nullptr)
    return units_of(static_cast<uint8_t*>(dst), d, static_cast<const uint8_t*>(src), s, def);
  // A multibyte value is converted to US7ASCII first (characters without an ASCII form
  // become the replacement), at most as much as the work area holds.
  uint8_t work[512];
  li_status st;
  memset(&st, 0, sizeof st);
  const int32_t got = ligcnv(work, lictbn[0], static_cast<int32_t>(sizeof work), src, def,
                             s > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(s), &st);
  const uint32_t n = got > 0 ? static_cast<uint32_t>(got) : 0u;
  return units_of(static_cast<uint8_t*>(dst), d, work, n, lictbn[0]);
}

}  // extern "C"
