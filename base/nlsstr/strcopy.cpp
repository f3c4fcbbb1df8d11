// Strings copied into output cursors: from bytes (liicps, liiccp), from a cursor (liicop)
// and by display columns (liicdp). All run through the walking core; what differs is the
// bound of the source, whether a NUL is counted in the result, and which bytes after the
// copy are consumed.
#include "nlsstr/strings_inl.h"

namespace cur = zunt::cursor;
namespace walk = zunt::walk;
namespace sx = zunt::strings;

namespace {

// A cursor over caller bytes that start in single-byte mode (their leading shift bytes are
// read by the copy itself).
lim_cursor byte_source(const lim_cursor& dst, const void* src, uint32_t s) {
  lim_cursor c;
  cur::open(c, src, s, dst.hdl, true);
  return c;
}

// The NUL written last is not counted: the destination goes back onto it, so that a
// following copy overwrites it.
uint32_t uncount_final_nul(lim_cursor& dst, uint32_t written) {
  if (written > 0 && dst.cur[-1] == 0) {
    --dst.cur;
    return written - 1;
  }
  return written;
}

// Single-byte text: bytes up to the room, through the first NUL.
uint32_t copy_bytes(lim_cursor& dst, uint32_t r, const uint8_t* src, uint32_t s, bool* ended_nul) {
  const uint32_t n = walk::min_u32(walk::room_of(dst, r), s);
  const void* z = memchr(src, 0, n);
  const uint32_t k = z != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(z) - src) + 1 : n;
  memcpy(dst.cur, src, k);
  dst.cur += k;
  *ended_nul = z != nullptr;
  return k;
}

}  // namespace

extern "C" {

ZUNT_API uint32_t liicps(lim_cursor* dst, uint32_t r, const void* src, uint32_t s, li_status* st) {
  if (dst == nullptr || src == nullptr || dst->hdl == nullptr || r == 0 || s == 0) return sx::done(st, 0, 0);
  const uint8_t* b = static_cast<const uint8_t*>(src);
  uint32_t consumed, written;
  bool ended_nul;
  if (dst->sb) {
    written = consumed = copy_bytes(*dst, r, b, s, &ended_nul);
  } else {
    lim_cursor sc = byte_source(*dst, src, s);
    walk::Options opt;
    opt.trailing = walk::Trailing::kSafe;
    const walk::Copied c = walk::copy(*dst, r, sc, s, opt);
    consumed = c.consumed;
    written = c.written;
    ended_nul = c.stop == walk::Stop::kNul;
  }
  // A NUL just past what was taken ends the source too.
  if (!ended_nul && consumed < s && b[consumed] == 0) ++consumed;
  return sx::done(st, consumed, uncount_final_nul(*dst, written));
}

ZUNT_API uint32_t liicop(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* st) {
  if (dst == nullptr || src == nullptr || dst->hdl == nullptr || r == 0 || s == 0) return sx::done(st, 0, 0);
  walk::Options opt;
  opt.trailing = walk::Trailing::kAll;
  const walk::Copied c = walk::copy(*dst, r, *src, s, opt);
  return sx::done(st, c.consumed, c.written);
}

ZUNT_API uint32_t liiccp(lim_cursor* dst, uint32_t r, const void* src, uint32_t n, li_status* st) {
  if (dst == nullptr || src == nullptr || dst->hdl == nullptr || r == 0 || n == 0) return sx::done(st, 0, 0);
  lim_cursor sc = byte_source(*dst, src, LIM_NULTERM);
  walk::Options opt;
  opt.trailing = walk::Trailing::kSafe;
  const walk::Copied c = walk::copy(*dst, r, sc, LIM_NULTERM, opt, walk::Same(), zunt::charmap::Count{n});
  uint32_t consumed = c.consumed;
  // Stopped by the room just before the NUL: the NUL is consumed.
  if (c.stop == walk::Stop::kRoom && c.chars < n && *sc.cur == 0) ++consumed;
  return sx::done(st, consumed, uncount_final_nul(*dst, c.written));
}

ZUNT_API uint32_t liicdp(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, uint32_t w,
                         li_status* st) {
  if (dst == nullptr || src == nullptr || dst->hdl == nullptr || r == 0 || s == 0) return sx::done(st, 0, 0);
  // Admits characters while their columns fit in w; a NUL takes no column.
  struct Columns {
    uint32_t left;
    bool operator()(const lim_cursor& c, uint32_t n) {
      if (*c.cur == 0) return true;
      const uint32_t cols =
          n > 1 && (cur::tree_leaf(cur::csdef(c)->cs_class_tree, c.cur, n) & LI_MBL_WIDE) ? 2 : 1;
      if (cols > left) return false;
      left -= cols;
      return true;
    }
  };
  walk::Options opt;
  opt.trailing = walk::Trailing::kAll;
  const walk::Copied c = walk::copy(*dst, r, *src, s, opt, walk::Same(), Columns{w});
  return sx::done(st, c.consumed, c.written);
}

}  // extern "C"
