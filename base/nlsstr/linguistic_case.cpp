// Case mapping of plain strings (upper, lower, initial capitals) and the normalisation to
// 16-bit units that the password verifier uses.
#include <string.h>

#include "nlsstr/charmap.h"
#include "nlsstr/lingu.h"
#include "nlsstr/walk.h"
#include "zunt/linguistic.h"

namespace lg = zunt::lingu;

namespace {

namespace cur = zunt::cursor;

// Walks a byte buffer of a multibyte set with a cursor: f(offset, length, multibyte, shift,
// cut) for every character and for every shift byte the cursor steps over (shift set);
// cut marks a character whose trailing bytes are missing, which the cursor takes as a
// single-byte character of its first byte.
template <typename F>
void walk_chars(const li_handle* h, const uint8_t* p, uint32_t n, F&& f) {
  lim_cursor c;
  cur::open(c, p, n, h, false);
  uint32_t done = 0;
  while (lim_offset(&c) < c.len) {
    const uint32_t at = static_cast<uint32_t>(c.cur - p);
    for (; done < at; ++done) f(done, 1u, false, true, false);
    const uint32_t len = lim_charbytes(&c);
    f(at, len, len > 1, false, zunt::walk::whole_len(c) == 0);
    done = at + len;
    cur::fwd(c);
  }
  for (; done < n; ++done) f(done, 1u, false, true, false);
}

// The bytes of the case form of a multibyte character of len bytes at p (in place in out):
// its wide code plus the delta of its leaf word; a form of another length is not taken.
void case_bytes(const li_handle* h, const uint8_t* p, uint32_t len, bool upper, uint8_t* out) {
  lim_cursor c;
  cur::open(c, p, len, h, true);
  uint32_t w = zunt::charmap::case_code(c, len, upper);
  if (cur::wide_bytes(w) != len) w = zunt::util::load_be(p, len);
  for (uint32_t i = len; i-- > 0; w >>= 8) out[i] = static_cast<uint8_t>(w);
}

// Maps n bytes of src into dst through a case map. A multibyte set is walked character by
// character: single-byte characters go through the map, multibyte ones through the set's
// case deltas, and shift bytes are copied, so no byte inside a character is mapped alone.
void map_bytes(uint8_t* dst, const uint8_t* src, uint32_t n, const li_handle* h, bool upper) {
  const lg::Rules r = lg::rules_of(h);
  const uint8_t* map = upper ? r.upper : r.lower;
  if (dst != src && dst > src && dst < src + n) {  // overlapping from above: move, then map
    memmove(dst, src, n);
    src = dst;
  }
  if (r.cs->cs_flags & LI_CSF_SINGLE) {
    for (uint32_t i = 0; i < n; ++i) dst[i] = map[src[i]];
    return;
  }
  walk_chars(h, src, n, [&](uint32_t i, uint32_t len, bool mb, bool shift, bool) {
    if (shift) {
      dst[i] = src[i];
    } else if (!mb) {
      dst[i] = map[src[i]];
    } else {
      case_bytes(h, src + i, len, upper, dst + i);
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
                         const li_handle* h) {
  const li_csdef* d = zunt::nls::handle_charset(h);
  uint32_t units = 0;
  const uint32_t max_units = size / 2;
  bool stop = false;
  walk_chars(h, src, length, [&](uint32_t i, uint32_t len, bool mb, bool shift, bool cut) {
    if (stop || shift) return;
    if (units >= max_units || cut) {  // only whole characters
      stop = true;
      return;
    }
    uint8_t b[4] = {0, 0, 0, 0};
    if (mb) {
      case_bytes(h, src + i, len, true, b);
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
  map_bytes(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), length, handle, true);
  return dst;
}

ZUNT_API void* lihmlwr(void* dst, const void* src, uint32_t length, const li_handle* handle) {
  map_bytes(static_cast<uint8_t*>(dst), static_cast<const uint8_t*>(src), length, handle, false);
  return dst;
}

ZUNT_API char* lihsupr(char* dst, const char* src, const li_handle* handle) {
  map_bytes(reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(src),
            static_cast<uint32_t>(strlen(src) + 1), handle, true);
  return dst;
}

ZUNT_API char* lihslwr(char* dst, const char* src, const li_handle* handle) {
  map_bytes(reinterpret_cast<uint8_t*>(dst), reinterpret_cast<const uint8_t*>(src),
            static_cast<uint32_t>(strlen(src) + 1), handle, false);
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
  auto one = [&](uint32_t i, uint32_t len, bool mb, bool shift, bool) {
    if (shift) {
      d[i] = s[i];
      return;
    }
    const int cl = cap_class(r, s + i, len, mb);
    if (cl == 1) {
      if (mb)
        case_bytes(handle, s + i, len, upper, d + i);
      else
        d[i] = (upper ? r.upper : r.lower)[s[i]];
      upper = false;
    } else {
      memmove(d + i, s + i, len);
      upper = cl != 2;
    }
  };
  if (r.cs->cs_flags & LI_CSF_SINGLE) {
    for (uint32_t i = 0; i < length; ++i) one(i, 1, false, false, false);
  } else {
    walk_chars(handle, s, length, one);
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
  return multibyte_units(static_cast<uint8_t*>(units), size, static_cast<const uint8_t*>(src), length,
                         handle);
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
