// NUL-terminated strings without lengths. These check no room: the destination must hold
// the result (under the extended sorts an upper-case or base-letter copy can be twice as
// long as its source). Sources are read up to their NUL.
#include "nlsstr/strings_inl.h"
#include "zunt/linguistic.h"

namespace cur = zunt::cursor;
namespace walk = zunt::walk;
namespace sx = zunt::strings;
using sx::at_end;
using sx::at_nul;
using sx::used;

namespace {

// An output cursor without a bound of its own.
constexpr uint32_t kUnbounded = UINT32_MAX;

// The cursor case copies with unbounded rooms, ended with a NUL (and the SI before it).
uint32_t case_copy(void* dst, const void* src, const li_handle* h, li_status* st, bool upper) {
  sx::set_result(st, 0);
  if (dst == nullptr || src == nullptr || h == nullptr) return sx::done(st, 0, 0);
  lim_cursor dc, sc;
  const uint32_t lead = cur::open_pair(dc, dst, kUnbounded, sc, src, LIM_NULTERM, h);
  li_status cs;
  memset(&cs, 0, sizeof cs);
  (upper ? liicpu : liicpl)(&dc, kUnbounded, &sc, LIM_NULTERM - lead, &cs);
  if (used(dc) == 0 || dc.cur[-1] != 0 || dc.shifted) cur::terminate(dc);
  return sx::done(st, lead + cs.count, used(dc));
}

}  // namespace

extern "C" {

ZUNT_API uint32_t liscop(void* dst, const void* src, const li_handle* h, li_status* st) {
  if (dst == nullptr || src == nullptr || h == nullptr) return sx::done(st, 0, 0);
  const uint32_t n = static_cast<uint32_t>(strlen(static_cast<const char*>(src))) + 1;
  memmove(dst, src, n);
  return sx::done(st, n, n);
}

ZUNT_API uint32_t liscat(void* dst, const void* src, const li_handle* h, li_status* st) {
  sx::set_result(st, 0);
  if (dst == nullptr || src == nullptr || h == nullptr) return sx::done(st, 0, 0);
  uint8_t* const d = static_cast<uint8_t*>(dst);
  const uint8_t* s = static_cast<const uint8_t*>(src);
  uint8_t* seam = d + strlen(reinterpret_cast<const char*>(d));
  uint32_t skipped = 0;
  // An SI ending the text followed by an SO starting the source: both go.
  if (LI_HANDLE_CSDEF(h)->cs_flags & LI_CSF_SHIFT) {
    const li_csdef* cs = LI_HANDLE_CSDEF(h);
    if (seam > d && seam[-1] == cs->cs_shift_in && s[0] == cs->cs_shift_out) {
      --seam;
      ++s;
      skipped = 1;
    }
  }
  const uint32_t n = static_cast<uint32_t>(strlen(reinterpret_cast<const char*>(s))) + 1;
  memmove(seam, s, n);
  sx::set_result(st, static_cast<uint32_t>(seam - d) + n);
  return sx::done(st, skipped + n, n);
}

ZUNT_API int32_t liscmp(const void* s1, const void* s2, const li_handle* h, li_status* st) {
  if (s1 == nullptr || s2 == nullptr || h == nullptr) return static_cast<int32_t>(sx::done(st, 0, 0));
  lim_cursor a, b;
  cur::open(a, s1, LIM_NULTERM, h, false);
  cur::open(b, s2, LIM_NULTERM, h, false);
  const int32_t r = liicmp(&a, LIM_NULTERM, &b, LIM_NULTERM, st);
  sx::done(st, 0, 0);
  return r;
}

ZUNT_API int32_t liscml(const void* s1, const void* s2, const li_handle* h, li_status* st) {
  if (s1 == nullptr || s2 == nullptr || h == nullptr) return static_cast<int32_t>(sx::done(st, 0, 0));
  lim_cursor a, b;
  cur::open(a, s1, LIM_NULTERM, h, false);
  cur::open(b, s2, LIM_NULTERM, h, false);
  const int32_t r = liicml(&a, LIM_NULTERM, &b, LIM_NULTERM, st);
  sx::done(st, 0, 0);
  return r;
}

ZUNT_API uint32_t liscpu(void* dst, const void* src, const li_handle* h, li_status* st) {
  return case_copy(dst, src, h, st, true);
}

ZUNT_API uint32_t liscpl(void* dst, const void* src, const li_handle* h, li_status* st) {
  return case_copy(dst, src, h, st, false);
}

// Base letters under a linguistic sort of a single-byte set; the lower case otherwise.
ZUNT_API uint32_t lisbas(void* dst, const void* src, const li_handle* h, li_status* st) {
  if (dst == nullptr || src == nullptr || h == nullptr) return sx::done(st, 0, 0);
  if (h->sort == 0 || !(h->flags & LI_FLAG_SINGLE_BYTE)) {
    const uint32_t n = case_copy(dst, src, h, st, false);
    sx::set_result(st, n);
    return n;
  }
  lim_cursor dc, sc;
  cur::open_pair(dc, dst, kUnbounded, sc, src, LIM_NULTERM, h);
  li_status cs;
  memset(&cs, 0, sizeof cs);
  liibas(&dc, kUnbounded, &sc, LIM_NULTERM, &cs);
  *dc.cur++ = 0;
  // The source's NUL ends the walk and is consumed with it (when the walk has not already).
  const uint8_t* const sb = static_cast<const uint8_t*>(src);
  uint32_t consumed = cs.count;
  if ((consumed == 0 || sb[consumed - 1] != 0) && sb[consumed] == 0) ++consumed;
  sx::set_result(st, used(dc));
  return sx::done(st, consumed, used(dc));
}

ZUNT_API uint32_t lism2w(uint32_t* wide, const void* src, const li_handle* h, li_status* st) {
  return linm2w(wide, LIM_NULTERM, src, LIM_NULTERM, h, st);
}

ZUNT_API uint32_t lisw2m(void* dst, const uint32_t* wide, const li_handle* h, li_status* st) {
  return linw2m(dst, kUnbounded, wide, LIM_NULTERM, h, st);
}

}  // extern "C"
