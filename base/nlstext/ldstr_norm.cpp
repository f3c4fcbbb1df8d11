// The normalised form of a length-delimited value for the password verifier: the internal
// codes of its upper-cased characters as big-endian 16-bit units.
#include <string.h>

#include "zunt/ldstr.h"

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
  // A multibyte value: its ASCII characters, the rest as "?", weighed in US7ASCII.
  uint8_t work[512];
  const uint8_t* in = static_cast<const uint8_t*>(src);
  uint32_t n = 0;
  const bool ascii = (def->cs_flags & LI_CSF_ASCII) != 0;
  const bool shift = (def->cs_flags & LI_CSF_SHIFT) != 0;
  bool shifted = false;
  for (uint32_t i = 0; i < s && n < sizeof work;) {
    const uint8_t b = in[i];
    if (shift && (b == def->cs_shift_in || b == def->cs_shift_out)) {
      shifted = b == def->cs_shift_out;
      ++i;
      continue;
    }
    uint32_t len = shifted ? def->cs_max_bytes : 1u;
    if (!shift && def->cs_lead_attrs != nullptr) len = (def->cs_lead_attrs[b] & LI_MBA_TRAIL) + 1u;
    if (len > s - i) len = s - i;
    work[n++] = len == 1 && ascii && b < 0x80 ? b : '?';
    i += len;
  }
  return units_of(static_cast<uint8_t*>(dst), d, work, n, lictbn[0]);
}

}  // extern "C"
