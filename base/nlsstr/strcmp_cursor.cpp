// Comparison on cursors: the linguistic comparison (with expansions and contractions) for
// single-byte sets with a sort, bytes for BINARY, characters for multibyte sets.
#include "nlsstr/lingu.h"
#include "nlsstr/lingu_walk.h"
#include "nlsstr/walk.h"
#include "zunt/linguistic.h"
#include "zunt/strings.h"

namespace cur = zunt::cursor;
namespace walk = zunt::walk;
namespace lg = zunt::lingu;

namespace {

// Both cursors are read with the first cursor's single-byte flag and handle: multibyte text
// compares by characters, single-byte text with a sort goes through the linguistic comparison, and
// without a sort it compares bytes, case-folded by lihlncm when fold is set.
int32_t compare(const lim_cursor* c1, uint32_t n1, const lim_cursor* c2, uint32_t n2, li_status* st,
                bool fold) {
  if (st != nullptr) st->code = LI_STATUS_OK;
  // A null cursor gives 0, the result for equal text, with status OK.
  if (c1 == nullptr || c2 == nullptr) return 0;
  // Each bound is clipped to the bytes its cursor has left, so a bound past the text just compares
  // to the end.
  n1 = walk::min_u32(n1, cur::left(*c1));
  n2 = walk::min_u32(n2, cur::left(*c2));
  if (!c1->sb) return lg::chars_compare(*c1, n1, *c2, n2, fold, true);
  const lg::Rules r = lg::rules_of(c1->hdl);
  if (r.sort != nullptr) return lg::compare(r, c1->cur, n1, c2->cur, n2, true, fold);
  if (fold)
    return lihlncm(reinterpret_cast<const char*>(c1->cur), reinterpret_cast<const char*>(c2->cur), n1, n2,
                   c1->hdl);
  return lg::bounded_compare(c1->cur, n1, c2->cur, n2, nullptr);
}

// A cursor with cursor 1's handle on NUL-terminated bytes.
lim_cursor on_bytes(const lim_cursor* c1, const char* s) {
  lim_cursor c;
  // The string is bounded by its NUL and read with cursor 1's handle, so both sides are taken in
  // one set.
  cur::open(c, s, LIM_NULTERM, c1 != nullptr ? c1->hdl : nullptr, false);
  return c;
}

}  // namespace

extern "C" {

ZUNT_API int32_t liicmp(const lim_cursor* c1, uint32_t n1, const lim_cursor* c2, uint32_t n2,
                        li_status* status) {
  return compare(c1, n1, c2, n2, status, false);
}

ZUNT_API int32_t liicml(const lim_cursor* c1, uint32_t n1, const lim_cursor* c2, uint32_t n2,
                        li_status* status) {
  return compare(c1, n1, c2, n2, status, true);
}

ZUNT_API int32_t liicms(const lim_cursor* c1, uint32_t n1, const char* s2, uint32_t n2, li_status* status) {
  // A null string reaches compare as a null cursor, so the result is 0.
  if (s2 == nullptr) return compare(c1, n1, nullptr, n2, status, false);
  const lim_cursor c2 = on_bytes(c1, s2);
  return compare(c1, n1, &c2, n2, status, false);
}

ZUNT_API int32_t liicmi(const lim_cursor* c1, uint32_t n1, const char* s2, uint32_t n2, li_status* status) {
  if (s2 == nullptr) return compare(c1, n1, nullptr, n2, status, true);
  const lim_cursor c2 = on_bytes(c1, s2);
  return compare(c1, n1, &c2, n2, status, true);
}

}  // extern "C"
