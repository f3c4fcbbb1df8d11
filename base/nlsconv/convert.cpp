// Buffer-to-buffer conversion (ligcnv), the single-byte table conversion and the small
// exported helpers around them.
#include <cstring>

#include "nlsconv/conv_internal.h"
#include "util/ascii.h"
#include "zunt/config.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"

namespace zunt::conv {

// Shift bytes in buf only steer parsing. The Writer emits its own shift bytes where characters
// need them, so redundant shift pairs disappear from the output.
uint32_t write_text(Writer& w, const uint8_t* buf, uint32_t n, uint8_t* buf_mode) noexcept {
  const li_csdef* cs = w.cs;
  if (is_single(cs)) {
    // Single-byte text is copied as far as room allows. A short return tells the caller the
    // destination is full.
    const uint32_t k = n < w.room - w.pos ? n : w.room - w.pos;
    std::memcpy(w.out + w.pos, buf, k);
    w.pos += k;
    return k;
  }
  uint32_t i = 0;
  while (i < n) {
    uint32_t len = unit_len(cs, buf + i, n - i, buf_mode);
    if (len == 0) len = n - i;  // cut off by the end of a converter's output: never happens
    if (w.shift && len == 1 && (buf[i] == cs->cs_shift_in || buf[i] == cs->cs_shift_out)) {
      ++i;  // the writer puts its own shift bytes
      continue;
    }
    // The character is double-byte only when the parse mode, which unit_len updates on each shift
    // byte, is 1.
    const bool dbl = w.shift && *buf_mode && len > 1;
    if (!w.put(buf + i, len, dbl)) return i;
    i += len;
  }
  return i;
}

namespace {

// Composes the two lookups of a single-byte pair into one table.
void compose(uint8_t* table, const li_csdef* dst, const li_csdef* src) noexcept {
  for (uint32_t b = 0; b < 256; ++b) {
    const uint32_t code = src->cs_to_code[b];
    // A code outside the shared code range is looked up at LI_CODE_NONE, which gives the
    // destination's byte for no partner.
    table[b] = dst->cs_from_code[code < LI_CODE_COUNT ? code : LI_CODE_NONE];
  }
}

void table_convert(uint8_t* d, const li_csdef* dst, const uint8_t* s, const li_csdef* src,
                   uint32_t n) noexcept {
  // From 192 bytes on, the two lookups are composed once into a 256-entry table and each byte
  // needs only one lookup, four bytes per pass. For example, with n = 195 the loop handles 192
  // bytes and the tail loop handles 3. Either path gives the same bytes.
  if (n >= 192) {
    uint8_t t[256];
    compose(t, dst, src);
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
      const uint8_t a = t[s[i]], b = t[s[i + 1]], c = t[s[i + 2]], e = t[s[i + 3]];
      d[i] = a;
      d[i + 1] = b;
      d[i + 2] = c;
      d[i + 3] = e;
    }
    for (; i < n; ++i) d[i] = t[s[i]];
    return;
  }
  const uint16_t* to = src->cs_to_code;
  const uint8_t* from = dst->cs_from_code;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t code = to[s[i]];
    d[i] = from[code < LI_CODE_COUNT ? code : LI_CODE_NONE];
  }
}

bool has_tables(const li_csdef* cs) noexcept {
  return cs->cs_to_code != nullptr && cs->cs_from_code != nullptr;
}

// Same multibyte set on both sides: whole characters, shift modes rebuilt on the output.
int32_t copy_same(uint8_t* d, uint32_t room, const uint8_t* s, uint32_t n, const li_csdef* cs,
                  li_status* st) noexcept {
  // Both the source parse and the output start in single-byte mode.
  Writer w{d, 0, room, cs, is_shift(cs), 0};
  uint8_t mode = 0;
  uint32_t i = 0;
  while (i < n) {
    // A zero length means the text ends inside a character. The work stops before that character
    // and reports it as partial.
    const uint32_t len = unit_len(cs, s + i, n - i, &mode);
    if (len == 0) {
      st->code = LI_STATUS_PARTIAL;
      break;
    }
    if (w.shift && len == 1 && (s[i] == cs->cs_shift_in || s[i] == cs->cs_shift_out)) {
      ++i;
      continue;
    }
    if (!w.put(s + i, len, w.shift && mode && len > 1)) {
      st->code = LI_STATUS_NO_ROOM;
      break;
    }
    i += len;
  }
  // put reserves one byte for a closing shift-in whenever it writes a double-byte character, so
  // the shift-in fits here.
  w.close();
  st->count = i;
  return static_cast<int32_t>(w.pos);
}

// Chunk of source bytes handed to a route at a time, and the size of its work buffers: no
// step writes more than twice its input plus two bytes, and no route has two widening steps.
constexpr uint32_t kChunk = 512;
// One step turns a 512-byte chunk into at most 1026 bytes, well inside the 2112-byte buffer.
constexpr uint32_t kWork = 4 * kChunk + 64;

// Each chunk of whole source characters passes through the steps in turn, alternating between the
// two work buffers, and write_text then puts the result into the destination. The steps keep their
// shift modes from chunk to chunk. The count is the number of source bytes taken.
int32_t convert_route(const Kernel* kernels, uint8_t* d, uint32_t room, const uint8_t* s, uint32_t n,
                      const Route& r, li_status* st) noexcept {
  Step steps[LIG_MAX_STEPS];
  for (int k = 0; k < r.count; ++k) steps[k] = Step{r.sets[k], r.sets[k + 1], 0, 0};
  const li_csdef* src = r.sets[0];
  const li_csdef* dst = r.sets[r.count];
  Writer w{d, 0, room, dst, is_shift(dst), 0};
  uint8_t src_mode = 0, buf_mode = 0;
  uint8_t work[2][kWork];
  const bool lead_set = !is_single(src) && !is_shift(src) && src->cs_lead_attrs != nullptr;
  const bool direct = !is_shift(dst) && !is_single(dst);
  const bool high = (src->cs_flags & LI_CSF_HIGH) != 0;
  uint32_t i = 0;
  while (i < n && w.pos < room) {
    // Whole characters of at most kChunk bytes.
    uint32_t take = 0;
    const uint32_t limit = n - i < kChunk ? n - i : kChunk;
    bool partial = false;
    if (lead_set) {
      // In a set whose multibyte characters have no byte below 0x80, such a byte is a whole
      // character: only the characters after the last one need measuring.
      const uint8_t* p = s + i;
      uint32_t k = 0;
      // Steps k back to just after the last byte below 0x80. If a character starting one to three
      // bytes before k would reach past k, it keeps stepping back, so the cut lands between
      // characters.
      if (high) {
        k = limit;
        for (;;) {
          while (k > 0 && p[k - 1] >= 0x80) --k;
          // A cut there must not split a (malformed) longer character that starts just
          // before the byte.
          bool crosses = false;
          for (uint32_t back = 2; back <= 4 && back <= k; ++back)
            crosses |= ((src->cs_lead_attrs[p[k - back]] & LI_MBA_TRAIL) + 1u) > back;
          if (!crosses || k == 0) break;
          --k;
        }
      }
      take = k;
      while (take < limit) {
        const uint32_t len = (src->cs_lead_attrs[p[take]] & LI_MBA_TRAIL) + 1u;
        if (take + len > limit) {
          // A character running past the chunk limit is left for the next chunk. The result is
          // partial only when it runs past the end of the source.
          partial = i + take + len > n;
          break;
        }
        take += len;
      }
    }
    // The mode is committed only for units that are taken, so a unit left for the next chunk is
    // parsed again in the right mode.
    while (!lead_set && take < limit) {
      uint8_t m = src_mode;
      const uint32_t len = unit_len(src, s + i + take, n - i - take, &m);
      if (len == 0) {
        partial = true;
        break;
      }
      if (take + len > limit) break;
      src_mode = m;
      take += len;
    }
    // No whole character fit. The result is partial only if the source ends inside one.
    if (take == 0) {
      if (partial) st->code = LI_STATUS_PARTIAL;
      break;
    }
    const uint8_t* in = s + i;
    uint32_t len = take;
    for (int k = 0; k < r.count; ++k) {
      // The last step writes straight into the destination when even its widest output
      // fits there and no shift modes need rebuilding.
      if (k + 1 == r.count && direct && room - w.pos >= 2 * len + 2) {
        w.pos += kernels[r.converter[k]](steps[k], d + w.pos, in, len);
        len = 0;
        break;
      }
      // Step k writes into work[k & 1] while it reads the previous step's output from the other
      // buffer.
      uint8_t* out = work[k & 1];
      len = kernels[r.converter[k]](steps[k], out, in, len);
      in = out;
    }
    // buf_mode carries the parse mode of the route's output from one chunk to the next.
    const uint32_t used = write_text(w, in, len, &buf_mode);
    if (used < len) {
      st->code = LI_STATUS_NO_ROOM;
      i += take;
      break;
    }
    i += take;
    if (partial) {
      st->code = LI_STATUS_PARTIAL;
      break;
    }
  }
  // The loop also stops when the destination is full and source bytes remain.
  if (i < n && st->code == LI_STATUS_OK) st->code = LI_STATUS_NO_ROOM;
  w.close();
  st->count = i;
  return static_cast<int32_t>(w.pos);
}

}  // namespace

// The path is chosen by the set ids. With equal ids, ids below 800 are copied raw and the others
// are rebuilt through copy_same. When both ids are below 800, a byte table is used. Any other pair
// goes through a route.
int32_t convert_with(const Kernel* kernels, void* dst, const li_csdef* dst_cs, int32_t dst_size,
                     const void* source, const li_csdef* src_cs, int32_t source_len,
                     li_status* status) noexcept {
  li_status scratch;
  li_status* st = status;
  if (st == nullptr) {
    std::memset(&scratch, 0, sizeof scratch);
    st = &scratch;
  }
  st->code = LI_STATUS_OK;
  st->count = 0;
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(dst);
  // A negative length counts as empty. LIM_NULTERM means the text is measured up to its NUL.
  uint32_t slen = source_len > 0 ? static_cast<uint32_t>(source_len) : 0u;
  if (s == nullptr)
    slen = 0;
  else if (slen == LIM_NULTERM)
    slen = static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(s), LIM_NULTERM));
  const uint32_t room = (dst_size > 0 && d != nullptr) ? static_cast<uint32_t>(dst_size) : 0u;
  if (room == 0) {
    if (slen != 0) st->code = LI_STATUS_NO_ROOM;
    return 0;
  }
  // The byte-for-byte paths handle at most room bytes. For example, with slen 10 and room 4, they
  // write 4 bytes, count 4 and report no room.
  const uint32_t n = room < slen ? room : slen;
  // This gives the memmove calls a non-null pointer when n is 0.
  if (s == nullptr) s = d;  // no text: nothing is read
  if (dst_cs == nullptr || src_cs == nullptr) {
    std::memmove(d, s, n);
    st->code = LI_STATUS_NO_CONVERSION;
    st->count = n;
    return static_cast<int32_t>(n);
  }
  const uint16_t sid = src_cs->cs_id, did = dst_cs->cs_id;
  if (sid == did) {
    if (sid < 800) {
      std::memmove(d, s, n);
      if (room < slen) st->code = LI_STATUS_NO_ROOM;
      st->count = n;
      return static_cast<int32_t>(n);
    }
    // copy_same and convert_route receive the full length and bound the output by room themselves.
    return copy_same(d, room, s, slen, src_cs, st);
  }
  if (sid < 800 && did < 800) {
    if (!has_tables(src_cs) || !has_tables(dst_cs)) {
      std::memmove(d, s, n);
      st->code = LI_STATUS_NO_CONVERSION;
      st->count = n;
      return static_cast<int32_t>(n);
    }
    // Partly overlapping buffers are moved first so the conversion works in place. Each output
    // byte depends only on the input byte at the same index.
    if (d != s && d < s + n && s < d + n) {
      std::memmove(d, s, n);
      s = d;
    }
    table_convert(d, dst_cs, s, src_cs, n);
    if (room < slen) st->code = LI_STATUS_NO_ROOM;
    st->count = n;
    return static_cast<int32_t>(n);
  }
  Route r;
  if (!find_route(st, sid, did, &r, src_cs, dst_cs)) {
    const int32_t code = st->code;
    // The text is copied unconverted, keeping the status that find_route set.
    std::memmove(d, s, n);
    st->code = code;
    st->count = n;
    return static_cast<int32_t>(n);
  }
  return convert_route(kernels, d, room, s, slen, r, st);
}

}  // namespace zunt::conv

using namespace zunt::conv;

extern "C" {

// Byte-for-byte only, with no status. The same definition on both sides, or a missing table, gives
// a plain copy.
ZUNT_API void lihmcnv(void* dst, const li_csdef* dst_cs, const void* source, const li_csdef* src_cs,
                      uint32_t length) {
  if (dst == nullptr || source == nullptr || length == 0) return;
  if (dst_cs == nullptr || src_cs == nullptr || dst_cs == src_cs || !has_tables(dst_cs) ||
      !has_tables(src_cs)) {
    std::memmove(dst, source, length);
    return;
  }
  const uint8_t* s = static_cast<const uint8_t*>(source);
  uint8_t* d = static_cast<uint8_t*>(dst);
  if (d != s && d < s + length && s < d + length) {
    // Overlap: convert in place after moving the text.
    std::memmove(d, s, length);
    s = d;
  }
  table_convert(d, dst_cs, s, src_cs, length);
}

ZUNT_API int32_t ligcnv(void* dst, const li_csdef* dst_cs, int32_t dst_size, const void* source,
                        const li_csdef* src_cs, int32_t source_len, li_status* status) {
  return convert_with(kKernels, dst, dst_cs, dst_size, source, src_cs, source_len, status);
}

ZUNT_API int32_t ligratio(const li_csdef* dst_cs, const li_csdef* src_cs, li_status* status) {
  if (dst_cs == nullptr || src_cs == nullptr) {
    if (status != nullptr) status->code = LI_STATUS_UNKNOWN_ID;
    return 0;
  }
  // The worst-case destination bytes per character: the set's longest character, plus one for a
  // shift byte in a shift-sensitive set.
  return static_cast<int32_t>(dst_cs->cs_max_bytes + (is_shift(dst_cs) ? 1u : 0u));
}

ZUNT_API int32_t ligncc(li_status* status) {
  static const char kName[] = "VLM_NLS_CHARACTERSET_CONVERSION";
  static const char kNo[] = "NO_CHARACTER_SET_CONVERSION";
  char value[256];
  // A result of -2 is reported as a configuration status. Any value other than the no-conversion
  // word, compared case-insensitively, gives 1.
  const int32_t n = sltbev(nullptr, kName, sizeof kName - 1, value, 255, 0);
  if (n == -2) {
    if (status != nullptr) status->code = LI_STATUS_CONFIG;
    return 1;
  }
  // The lengths must match exactly before the bytes are compared.
  if (n != static_cast<int32_t>(sizeof kNo - 1)) return 1;
  for (int32_t i = 0; i < n; ++i)
    if (zunt::util::to_upper(static_cast<uint8_t>(value[i])) != static_cast<uint8_t>(kNo[i])) return 1;
  return 0;
}

// Counts characters, with a shift byte counted together with the character after it. For example,
// a shift-out followed by a 2-byte character counts as 1 character of 3 bytes. shifted is an
// in/out mode, and bytes receives the bytes counted, which stop before a cut character.
ZUNT_API int32_t lignch(const void* text, uint32_t length, const li_handle* handle, uint32_t* shifted,
                        uint32_t* bytes) {
  uint32_t count = 0, i = 0;
  const uint8_t* p = static_cast<const uint8_t*>(text);
  if (p == nullptr || handle == nullptr) {
    if (bytes != nullptr) *bytes = 0;
    return 0;
  }
  const li_csdef* cs = LI_HANDLE_CSDEF(handle);
  uint8_t mode = shifted != nullptr && *shifted ? 1 : 0;
  if (is_single(cs)) {
    count = i = length;
  } else {
    while (i < length) {
      uint8_t m = mode;
      uint32_t len = unit_len(cs, p + i, length - i, &m);
      if (len == 0) break;
      if (is_shift(cs) && len == 1 && (p[i] == cs->cs_shift_in || p[i] == cs->cs_shift_out)) {
        // A shift byte counts with the character after it.
        const uint32_t next = unit_len(cs, p + i + 1, length - i - 1, &m);
        // A trailing shift byte is left uncounted, and its mode change is not kept.
        if (next == 0) break;
        len += next;
      }
      mode = m;
      i += len;
      ++count;
    }
  }
  if (shifted != nullptr) *shifted = mode;
  if (bytes != nullptr) *bytes = i;
  return static_cast<int32_t>(count);
}

ZUNT_API uint32_t ligcln(const lim_cursor* c) {
  if (c == nullptr || c->hdl == nullptr) return 0;
  const uint32_t off = lim_offset(c);
  if (off >= c->len) return 0;
  if (c->sb) return 1;
  const li_csdef* cs = LI_HANDLE_CSDEF(c->hdl);
  uint8_t mode = c->shifted ? 1 : 0;
  // On a NUL-terminated cursor, the bytes left are measured up to the NUL.
  const uint32_t left =
      c->len == LIM_NULTERM
          ? static_cast<uint32_t>(strnlen(reinterpret_cast<const char*>(c->cur), LIM_NULTERM - off))
          : c->len - off;
  uint32_t len = unit_len(cs, c->cur, left, &mode);
  if (len == 1 && is_shift(cs) && (c->cur[0] == cs->cs_shift_in || c->cur[0] == cs->cs_shift_out)) {
    const uint32_t next = unit_len(cs, c->cur + 1, left - 1, &mode);
    len += next;
  }
  // A character cut off by the end of the text counts as one byte, so a caller stepping by this
  // length still moves forward.
  return len == 0 ? (left > 0 ? 1u : 0u) : len;
}

}  // extern "C"
