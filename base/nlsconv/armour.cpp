// Armoured multibyte text: every multibyte character written as a fixed number of digit
// bytes taken from 64 reserved byte values, single-byte characters as themselves (a reserved
// one behind an escape byte), so that code working byte by byte never splits a character.
// Sets whose multibyte characters have no byte below 0x80 need no armour: for them the
// armoured form is the text itself.
#include <cstring>

#include "nlsconv/conv_internal.h"
#include "util/bytes.h"
#include "zunt/cursor.h"

namespace zunt::conv {
namespace {

struct Alphabet {
  uint8_t digit[64];
  uint8_t extra;  // the reserved byte that is neither a digit nor the escape
  uint8_t escape;
  int8_t value[256];  // digit value of a byte, -1 for other bytes
  bool reserved[256];
};

constexpr Alphabet make_alphabet(const uint8_t (&digits)[64], uint8_t extra, uint8_t escape) {
  Alphabet a{};
  for (int i = 0; i < 256; ++i) {
    a.value[i] = -1;
    a.reserved[i] = false;
  }
  for (int i = 0; i < 64; ++i) {
    a.digit[i] = digits[i];
    a.value[digits[i]] = static_cast<int8_t>(i);
    a.reserved[digits[i]] = true;
  }
  a.extra = extra;
  a.escape = escape;
  a.reserved[extra] = a.reserved[escape] = true;
  return a;
}

constexpr uint8_t kAsciiDigits[64] = {
    0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE,
    0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE,
    0xDF, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,
    0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE};
constexpr uint8_t kEbcdicDigits[64] = {
    0x30, 0x31, 0x3E, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x51, 0x52, 0x53, 0x54, 0x55,
    0x56, 0x57, 0x58, 0x59, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x70, 0x71, 0x72, 0x73,
    0x74, 0x75, 0x76, 0x77, 0x78, 0x80, 0x8A, 0x90, 0x9A, 0xAA, 0xBA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xFA, 0xFB, 0xFC, 0xFD};

constexpr Alphabet kAscii = make_alphabet(kAsciiDigits, 0xFF, 0xBE);
constexpr Alphabet kEbcdic = make_alphabet(kEbcdicDigits, 0xFE, 0xCA);

const Alphabet& alphabet(const li_csdef* cs) {
  return (cs->cs_flags & LI_CSF_ASCII) ? kAscii : kEbcdic;
}

bool unarmoured(const li_csdef* cs) {
  return is_single(cs) || (cs->cs_flags & LI_CSF_HIGH) != 0;
}

uint32_t width(const li_csdef* cs) {
  const uint32_t m = cs->cs_max_bytes;
  return unarmoured(cs) ? m : (8 * m + 5) / 6;
}

// The digits of a multibyte character code of m bytes in w digits: the 8m bits, padded with
// zero bits at the end.
void encode_digits(uint32_t code, uint32_t m, uint32_t w, const Alphabet& a, uint8_t* out) {
  const uint64_t v = static_cast<uint64_t>(code) << (6 * w - 8 * m);
  for (uint32_t k = 0; k < w; ++k) out[k] = a.digit[(v >> (6 * (w - 1 - k))) & 63];
}

// One armoured unit of a character (bytes p[0, n), dbl: a double-byte character of a shift
// set) into out; returns its size, 0 when it does not fit the room.
uint32_t armour_char(const li_csdef* cs, const uint8_t* p, uint32_t n, bool dbl, uint8_t* out, uint32_t room,
                     uint32_t w) {
  if (unarmoured(cs)) {
    if (n > room) return 0;
    std::memcpy(out, p, n);
    return n;
  }
  const Alphabet& a = alphabet(cs);
  if (n == 1 && !dbl) {
    if (!a.reserved[p[0]]) {
      if (room < 1) return 0;
      out[0] = p[0];
      return 1;
    }
    if (room < 2) return 0;
    out[0] = a.escape;
    out[1] = p[0];
    return 2;
  }
  if ((w != 3 && w != 4 && w != 6) || w > room) return 0;
  const uint32_t code = zunt::util::load_be(p, n < 4 ? n : 4);
  encode_digits(code, cs->cs_max_bytes, w, a, out);
  return w;
}

enum class Unit { kDone, kSingle, kMulti, kBad, kShort };

// Reads one armoured unit at p (avail bytes): its character into bytes/len and its size.
Unit read_unit(const li_csdef* cs, const uint8_t* p, uint32_t avail, uint32_t w, uint8_t* bytes,
               uint32_t* len, uint32_t* size) {
  if (avail == 0) return Unit::kDone;
  if (unarmoured(cs)) {
    const uint32_t n = is_single(cs) ? 1u : lead_len(cs, p[0]);
    if (n > avail) return Unit::kShort;
    std::memcpy(bytes, p, n);
    *len = *size = n;
    return n == 1 ? Unit::kSingle : Unit::kMulti;
  }
  const Alphabet& a = alphabet(cs);
  const uint8_t b = p[0];
  if (!a.reserved[b]) {
    bytes[0] = b;
    *len = *size = 1;
    return Unit::kSingle;
  }
  if (b == a.escape) {
    if (avail < 2) return Unit::kShort;
    bytes[0] = p[1];
    *len = 1;
    *size = 2;
    return Unit::kSingle;
  }
  if (a.value[b] < 0 || (w != 3 && w != 4 && w != 6)) return Unit::kBad;
  if (avail < w) return Unit::kShort;
  uint64_t v = 0;
  for (uint32_t k = 0; k < w; ++k) {
    const int8_t d = a.value[p[k]];
    if (d < 0) return Unit::kBad;  // only digits continue a unit
    v = (v << 6) | static_cast<uint64_t>(static_cast<uint8_t>(d));
  }
  const uint32_t m = cs->cs_max_bytes;
  const uint32_t pad = 6 * w - 8 * m;
  if (m < 2 || m > 4 || (v & ((uint64_t{1} << pad) - 1)) != 0) return Unit::kBad;
  const uint32_t code = static_cast<uint32_t>(v >> pad);
  // The character's own length: all m bytes in a shift set, else as its lead byte says.
  uint32_t n = code < 0x10000u ? 2 : code < 0x1000000u ? 3 : 4;
  if (!is_shift(cs)) {
    const uint32_t lead = lead_len(cs, static_cast<uint8_t>(code >> (8 * (n - 1))));
    if (lead != n) return Unit::kBad;
  } else {
    n = m;
  }
  for (uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(code >> (8 * (n - 1 - i)));
  *len = n;
  *size = w;
  return Unit::kMulti;
}

// Writes a decoded character into out (room bytes), with the shift byte a shift-sensitive
// set needs; a double-byte character leaves room for the shift-in that closes the text.
// Returns the bytes written, 0 when it does not fit.
uint32_t put_char(const li_csdef* cs, const uint8_t* bytes, uint32_t n, bool multi, uint8_t* out,
                  uint32_t room, uint32_t* mode) {
  if (!is_shift(cs)) {
    if (n > room) return 0;
    std::memcpy(out, bytes, n);
    return n;
  }
  uint32_t k = 0;
  if (multi) {
    if (n + 1 + (*mode ? 0u : 1u) > room) return 0;
    if (!*mode) out[k++] = cs->cs_shift_out;
    *mode = 1;
  } else {
    if (1 + (*mode ? 1u : 0u) > room) return 0;
    if (*mode) out[k++] = cs->cs_shift_in;
    *mode = 0;
  }
  std::memcpy(out + k, bytes, n);
  return k + n;
}

const li_csdef* cs_of(const li_handle* h) {
  return h != nullptr ? LI_HANDLE_CSDEF(h) : nullptr;
}

uint32_t text_length(const uint8_t* src, uint32_t len) {
  if (src == nullptr) return 0;
  if (len == LIM_NULTERM)
    return static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(src), LIM_NULTERM));
  const void* nul = std::memchr(src, 0, len);
  return nul != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - src) : len;
}

// Shared body of lias2a (armour) and liaa2s (decode). When the two buffers overlap, the
// source is first moved to the end of the destination and read from there: the output then
// starts ahead of it and a unit that would overwrite unread input ends the work (status 6).
int32_t string_work(bool armour, uint8_t* dst, uint32_t size, const uint8_t* src, uint32_t len,
                    const li_handle* h, li_status* st) {
  st->code = LI_STATUS_OK;
  st->count = 0;
  if (dst == nullptr || size == 0) return 0;
  const li_csdef* cs = cs_of(h);
  const uint32_t n_text = text_length(src, len);
  const bool nul_seen = src != nullptr && (len == LIM_NULTERM || n_text < len);
  if (size == 1 || cs == nullptr) {
    if (n_text != 0) st->code = cs == nullptr ? LI_STATUS_NO_CONVERSION : LI_STATUS_NO_ROOM;
    dst[0] = 0;
    return 1;
  }
  uint32_t n = n_text;
  const uint8_t* in = src;
  uint32_t guard = UINT32_MAX;  // start of the unread source inside dst, when it lies there
  uint8_t copy[4096];
  if (src != nullptr && src < dst + size && dst < src + n) {
    if (n <= sizeof copy) {
      std::memcpy(copy, src, n);
      in = copy;
    } else {
      // A long source: moved to the end of the destination, read from there; the output
      // is checked against the unread input below.
      if (n > size) n = size;
      std::memmove(dst + size - n, src, n);
      in = dst + size - n;
      guard = size - n;
    }
  }
  const uint32_t room = size - 1;
  const uint32_t w = width(cs);
  uint32_t o = 0, i = 0, out_mode = 0;
  uint8_t in_mode = 0;
  uint8_t unit[8];
  while (i < n) {
    uint32_t k = 0, used = 0;
    if (armour) {
      uint8_t mode = in_mode;
      const uint32_t c = unit_len(cs, in + i, n - i, &mode);
      if (c == 0) {
        st->code = LI_STATUS_PARTIAL;
        break;
      }
      const bool shift_byte =
          is_shift(cs) && c == 1 && (in[i] == cs->cs_shift_in || in[i] == cs->cs_shift_out);
      if (!shift_byte) {
        k = armour_char(cs, in + i, c, mode && c > 1, unit, room - o, w);
        if (k == 0) {
          st->code = LI_STATUS_NO_ROOM;
          break;
        }
      }
      in_mode = mode;
      used = c;
    } else {
      uint8_t bytes[4];
      uint32_t clen = 0;
      const Unit u = read_unit(cs, in + i, n - i, w, bytes, &clen, &used);
      if (u == Unit::kBad || u == Unit::kShort) {
        st->code = u == Unit::kBad ? LI_STATUS_BAD_FORMAT : LI_STATUS_PARTIAL;
        break;
      }
      uint32_t mode = out_mode;
      k = put_char(cs, bytes, clen, u == Unit::kMulti, unit, room - o, &mode);
      if (k == 0) {
        st->code = LI_STATUS_NO_ROOM;
        break;
      }
      out_mode = mode;
    }
    if (guard != UINT32_MAX && o + k > guard + i + used) {
      st->code = LI_STATUS_NO_ROOM;  // the output would overwrite unread input
      break;
    }
    std::memcpy(dst + o, unit, k);
    o += k;
    i += used;
  }
  if (i == n && n < n_text && st->code == LI_STATUS_OK) st->code = LI_STATUS_NO_ROOM;
  if (!armour && is_shift(cs) && out_mode) dst[o++] = cs->cs_shift_in;  // room was kept for it
  dst[o++] = 0;
  st->count = i + (i == n_text && nul_seen && st->code == LI_STATUS_OK ? 1u : 0u);
  return static_cast<int32_t>(o);
}

}  // namespace
}  // namespace zunt::conv

using namespace zunt::conv;

extern "C" {

ZUNT_API int32_t liacmw(const li_handle* handle, li_status* status) {
  if (status != nullptr) {
    status->code = LI_STATUS_OK;
    status->count = 0;
  }
  const li_csdef* cs = cs_of(handle);
  return cs != nullptr ? static_cast<int32_t>(width(cs)) : 0;
}

ZUNT_API int32_t liaratio(const li_handle* handle) {
  const li_csdef* cs = cs_of(handle);
  if (cs == nullptr || unarmoured(cs)) return 1;
  return static_cast<int32_t>((width(cs) + 1) / 2);
}

ZUNT_API int32_t liamul(uint8_t byte, const li_handle* handle, li_status* status) {
  if (status != nullptr) status->code = LI_STATUS_OK;
  const li_csdef* cs = cs_of(handle);
  if (cs == nullptr || is_single(cs)) return 0;
  if (unarmoured(cs)) return static_cast<int32_t>(lead_len(cs, byte) - 1);
  return alphabet(cs).reserved[byte] ? 1 : 0;
}

ZUNT_API int32_t liawmb(uint32_t code, const li_handle* handle, li_status* status) {
  if (status != nullptr) status->code = LI_STATUS_OK;
  if (code > 255) return 1;
  const li_csdef* cs = cs_of(handle);
  if (cs == nullptr || unarmoured(cs)) return 0;
  return alphabet(cs).reserved[code] ? 1 : 0;
}

ZUNT_API int32_t liac2a(uint8_t** out, uint32_t room, lim_cursor* in, li_status* status, int32_t w) {
  if (status != nullptr) {
    status->code = LI_STATUS_OK;
    status->count = 0;
  }
  if (out == nullptr || *out == nullptr || in == nullptr || in->hdl == nullptr) return 0;
  const li_csdef* cs = LI_HANDLE_CSDEF(in->hdl);
  const uint32_t n = lim_charbytes(in);
  if (n == 0) return 0;
  const bool dbl = !in->sb && in->shiftset && in->shifted && n > 1;
  uint8_t unit[8];
  const uint32_t k = armour_char(cs, in->cur, n, dbl || n > 1, unit, room < 8 ? room : 8,
                                 unarmoured(cs) ? n : static_cast<uint32_t>(w));
  if (k == 0) return 0;
  std::memcpy(*out, unit, k);
  *out += k;
  const uint32_t step = limfwdx(in);
  if (status != nullptr) status->count = step;
  return static_cast<int32_t>(k);
}

ZUNT_API int32_t liaw2a(uint8_t* out, uint32_t code, const li_handle* handle, li_status* status) {
  if (status != nullptr) status->code = LI_STATUS_OK;
  const li_csdef* cs = cs_of(handle);
  if (out == nullptr || cs == nullptr) return 0;
  if (is_single(cs)) {
    out[0] = static_cast<uint8_t>(code);  // a single-byte set holds the code's low byte
    return 1;
  }
  uint8_t bytes[4];
  uint32_t n = code < 0x100u ? 1 : code < 0x10000u ? 2 : code < 0x1000000u ? 3 : 4;
  for (uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(code >> (8 * (n - 1 - i)));
  return static_cast<int32_t>(armour_char(cs, bytes, n, n > 1, out, 8, width(cs)));
}

ZUNT_API int32_t liaa2c(lim_cursor* out, uint32_t room, const uint8_t** in, uint32_t avail, li_status* status,
                        int32_t w) {
  if (status != nullptr) status->code = LI_STATUS_OK;
  if (out == nullptr || out->hdl == nullptr || in == nullptr || *in == nullptr) return 0;
  const li_csdef* cs = LI_HANDLE_CSDEF(out->hdl);
  uint8_t bytes[4];
  uint32_t clen = 0, used = 0;
  const Unit u =
      read_unit(cs, *in, avail, unarmoured(cs) ? width(cs) : static_cast<uint32_t>(w), bytes, &clen, &used);
  if (u != Unit::kSingle && u != Unit::kMulti) {
    if (status != nullptr && u == Unit::kBad) status->code = LI_STATUS_BAD_FORMAT;
    return 0;
  }
  const uint32_t off = lim_offset(out);
  const uint32_t left = off < out->len ? out->len - off : 0;
  uint32_t mode = out->shifted ? 1 : 0;
  const uint32_t k = put_char(cs, bytes, clen, u == Unit::kMulti, out->cur, room < left ? room : left, &mode);
  if (k == 0) {
    if (status != nullptr) status->code = LI_STATUS_NO_ROOM;
    return 0;
  }
  out->cur += k;
  out->shifted = mode;
  *in += used;
  return static_cast<int32_t>(k);
}

ZUNT_API int32_t liaa2w(uint32_t* code, const uint8_t* armoured, const li_handle* handle, li_status* status) {
  if (status != nullptr) status->code = LI_STATUS_OK;
  const li_csdef* cs = cs_of(handle);
  if (code == nullptr || armoured == nullptr || cs == nullptr) return 0;
  // The unit ends at the first byte that cannot continue it (a NUL never does).
  uint32_t avail = 0;
  while (avail < 8 && armoured[avail] != 0) ++avail;
  uint8_t bytes[4];
  uint32_t clen = 0, used = 0;
  const Unit u = read_unit(cs, armoured, avail, width(cs), bytes, &clen, &used);
  if (u != Unit::kSingle && u != Unit::kMulti) {
    if (status != nullptr) status->code = u == Unit::kDone ? LI_STATUS_OK : LI_STATUS_BAD_FORMAT;
    *code = 0;
    return 0;
  }
  *code = zunt::util::load_be(bytes, clen);
  return static_cast<int32_t>(used);
}

ZUNT_API int32_t lias2a(void* dst, uint32_t size, const void* src, uint32_t length, const li_handle* handle,
                        li_status* status) {
  li_status local;
  return string_work(true, static_cast<uint8_t*>(dst), size, static_cast<const uint8_t*>(src), length, handle,
                     status != nullptr ? status : &local);
}

ZUNT_API int32_t liaa2s(void* dst, uint32_t size, const void* src, uint32_t length, const li_handle* handle,
                        li_status* status) {
  li_status local;
  return string_work(false, static_cast<uint8_t*>(dst), size, static_cast<const uint8_t*>(src), length,
                     handle, status != nullptr ? status : &local);
}

}  // extern "C"
