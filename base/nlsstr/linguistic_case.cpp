// Case mapping of plain strings (upper, lower, initial capitals) and the normalisation to
// 16-bit units that the password verifier uses.
#include <string.h>

#include "nlsstr/lingu.h"
#include "zunt/linguistic.h"

namespace lg = zunt::lingu;

namespace {

// Maps n bytes of src into dst through a case map. A multibyte set is walked character by
// character: single-byte characters go through the map, multibyte ones through the set's
// case deltas, and shift bytes are copied, so no byte inside a character is mapped alone.
void map_bytes(uint8_t* dst, const uint8_t* src, size_t n, const lg::Rules& r, bool upper) {
  const uint8_t* map = upper ? r.upper : r.lower;
  if (dst != src && dst > src && dst < src + n) {  // overlapping from above: move, then map
    memmove(dst, src, n);
    src = dst;
  }
  if (r.cs->cs_flags & LI_CSF_SINGLE) {
    for (size_t i = 0; i < n; ++i) dst[i] = map[src[i]];
    return;
  }
  lg::walk_mb(r.cs, src, n, [&](size_t i, uint32_t len, bool mb, bool shift) {
    if (shift) {
      dst[i] = src[i];
    } else if (!mb) {
      dst[i] = map[src[i]];
    } else {
      lg::put_be(dst + i, lg::mb_case(r.cs, src + i, len, upper), len);
    }
  });
}

// Class of a character for initial capitals: 1 letter, 2 digit, 0 other.
int cap_class(const lg::Rules& r, const uint8_t* p, uint32_t len, bool mb) {
  if (r.cs->cs_flags & LI_CSF_SINGLE) {
    const uint16_t cl = liclas[r.to_code[*p]];
    return (cl & (LI_CL_UPPER | LI_CL_LOWER)) ? 1 : (cl & LI_CL_DIGIT) ? 2 : 0;
  }
  const uint16_t w = mb ? zunt::cursor::tree_leaf(r.cs->cs_class_tree, p, len) : r.cs->cs_lead_attrs[*p];
  const uint16_t letter = mb ? (LI_MBL_UPPER | LI_MBL_LOWER) : (LI_MBA_UPPER | LI_MBA_LOWER);
  const uint16_t digit = mb ? LI_MBL_DIGIT : LI_MBA_DIGIT;
  return (w & letter) ? 1 : (w & digit) ? 2 : 0;
}

// Units of the upper-cased characters of a multibyte text, low byte first.
uint32_t multibyte_units(uint8_t* out, uint32_t size, const uint8_t* src, uint32_t length,
                         const li_csdef* d) {
  uint32_t units = 0;
  const uint32_t max_units = size / 2;
  bool stop = false;
  lg::walk_mb(d, src, length, [&](size_t i, uint32_t len, bool mb, bool shift) {
    if (stop || shift) return;
    if (units >= max_units) {
      stop = true;
      return;
    }
    // Only whole characters: a lead byte whose character is cut off by the end stops.
    if (!mb && !(d->cs_flags & LI_CSF_SHIFT) && d->cs_lead_attrs != nullptr &&
        (d->cs_lead_attrs[src[i]] & LI_MBA_TRAIL) + 1u > length - i) {
      stop = true;
      return;
    }
    uint8_t b[4] = {0, 0, 0, 0};
    if (mb) {
      lg::put_be(b, lg::mb_case(d, src + i, len, true), len);
    } else {
      b[0] = d->cs_upper != nullptr ? d->cs_upper[src[i]] : src[i];
    }
    uint32_t u = b[0];
    if (len == 2) u = 256u * b[0] + b[1];
    if (len == 3) u = (256u * b[1] + b[2]) ^ b[0];
    if (len == 4) u = (256u * b[2] + b[3]) ^ (256u * b[0] + b[1]);
    out[2 * units] = static_cast<uint8_t>(u);
    out[2 * units + 1] = static_cast<uint8_t>(u >> 8);
    ++units;
  });
  return 2 * units;
}

}  // namespace

extern "C" {

ZUNT_API void* lihmupr(void* dst, const void* src, uint32_t length, const li_handle* handle) {
  map_bytes(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), length, lg::rules_of(handle), true);
  return dst;
}

ZUNT_API void* lihmlwr(void* dst, const void* src, uint32_t length, const li_handle* handle) {
  map_bytes(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), length, lg::rules_of(handle),
            false);
  return dst;
}

ZUNT_API char* lihsupr(char* dst, const char* src, const li_handle* handle) {
  map_bytes(reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(src), strlen(src) + 1,
            lg::rules_of(handle), true);
  return dst;
}

ZUNT_API char* lihslwr(char* dst, const char* src, const li_handle* handle) {
  map_bytes(reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(src), strlen(src) + 1,
            lg::rules_of(handle), false);
  return dst;
}

ZUNT_API void* lihmcap(void* dst, const void* src, uint32_t length, const li_handle* handle) {
  const lg::Rules r = lg::rules_of(handle);
  uint8_t* d = static_cast<uint8_t*>(dst);
  const uint8_t* s = static_cast<const uint8_t*>(src);
  if (d != s && d > s && d < s + length) {
    memmove(d, s, length);
    s = d;
  }
  bool upper = true;
  auto one = [&](size_t i, uint32_t len, bool mb, bool shift) {
    if (shift) {
      d[i] = s[i];
      return;
    }
    const int cl = cap_class(r, s + i, len, mb);
    if (cl == 1) {
      if (mb)
        lg::put_be(d + i, lg::mb_case(r.cs, s + i, len, upper), len);
      else
        d[i] = (upper ? r.upper : r.lower)[s[i]];
      upper = false;
    } else {
      memmove(d + i, s + i, len);
      upper = cl != 2;
    }
  };
  if (r.cs->cs_flags & LI_CSF_SINGLE) {
    for (size_t i = 0; i < length; ++i) one(i, 1, false, false);
  } else {
    lg::walk_mb(r.cs, s, length, one);
  }
  return dst;
}

ZUNT_API uint32_t lipmno(void* units, uint32_t size, const void* src, uint32_t length,
                         const li_handle* handle) {
  const li_csdef* d = handle != nullptr ? zunt::nls::handle_charset(handle) : lictbn[0];
  if (d->cs_flags & LI_CSF_SINGLE) {
    // Single-byte text: each byte upper-cased is its own unit.
    const uint32_t n = length < size / 2 ? length : size / 2;
    uint8_t* out = static_cast<uint8_t*>(units);
    const uint8_t* s = static_cast<const uint8_t*>(src);
    for (uint32_t i = 0; i < n; ++i) {
      out[2 * i] = d->cs_upper[s[i]];
      out[2 * i + 1] = 0;
    }
    return 2 * n;
  }
  return multibyte_units(static_cast<uint8_t*>(units), size, static_cast<const uint8_t*>(src), length, d);
}

ZUNT_API uint32_t lihmnorm(void* units, uint32_t size, const void* src, uint32_t length,
                           const li_csdef* charset) {
  const li_csdef* d = charset != nullptr ? charset : lictbn[0];
  if (!(d->cs_flags & LI_CSF_SINGLE) || d->cs_to_code == nullptr) {
    // A default handle switched to this set by id.
    li_handle h;
    memset(&h, 0, sizeof h);
    liplset(1, &h);
    liptset(0, &h);
    int32_t not_found = 0;
    lipcset(lipuget(d->cs_id, &not_found), &h);
    return lipmno(units, size, src, length, &h);
  }
  const li_csdef* base = d->cs_base_id != 0 ? lihci2h(d->cs_base_id) : nullptr;
  if (base == nullptr || base->cs_from_code == nullptr) base = d;
  const uint32_t n = length < size / 2 ? length : size / 2;
  uint8_t* out = static_cast<uint8_t*>(units);
  const uint8_t* s = static_cast<const uint8_t*>(src);
  for (uint32_t i = 0; i < n; ++i) {
    out[2 * i] = base->cs_from_code[d->cs_to_code[d->cs_upper[s[i]]]];
    out[2 * i + 1] = 0;
  }
  return 2 * n;
}

}  // extern "C"
