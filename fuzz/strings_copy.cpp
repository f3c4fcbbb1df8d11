// links: zunt32s_core
// The copy, padding and case families on arbitrary bytes in every character set, with
// arbitrary rooms: byte 0 picks the set, byte 1 the operation and the sort, byte 2 the
// destination room, byte 3 the source room and the destination's starting mode; the rest is
// the text. The text lies in a heap block of exactly its size (reads outside it are caught
// by the address sanitizer); the destination is a block with guard bytes after the room,
// which must be untouched, and every count must stay within the source.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "all_sets.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"
#include "zunt/strings.h"

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr uint32_t kSlack = 16;

void require(bool ok) {
  if (!ok) std::abort();
}

const char* const kSorts[] = {"BINARY", "GERMAN", "XGERMAN", "XSPANISH"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<li_handle> sets = all_set_handles();
  if (size < 4 || size > 4096) return 0;
  li_handle h = sets[data[0] % sets.size()];
  const uint32_t op = data[1] % 16;
  const char* sort = kSorts[(data[1] >> 4) % 4];
  int32_t nf = 0;
  lipsset(lipsget(sort, static_cast<int32_t>(std::strlen(sort)), h.language, &nf), &h);
  const uint32_t room = data[2];
  const uint32_t n = static_cast<uint32_t>(size - 4);
  const uint32_t s = (data[3] & 0x7F) == 0x7F ? LIM_NULTERM : (data[3] & 0x7F) % (n + 2);
  const uint32_t dst_shifted = data[3] >> 7;
  // The source: exactly its bytes; for NUL-terminated reads a NUL is appended.
  std::vector<uint8_t> text(data + 4, data + size);
  if (s == LIM_NULTERM || op == 2 || op >= 12) text.push_back(0);
  const uint32_t tlen = static_cast<uint32_t>(text.size());
  const uint32_t slen = s == LIM_NULTERM ? LIM_NULTERM : (s < tlen ? s : tlen);
  std::vector<uint8_t> out(room + kSlack, kGuard);
  lim_cursor dst, src;
  limopen(out.data(), room, &dst, &h, 1);
  dst.shifted = dst.shiftset ? dst_shifted : 0;
  limcpen(text.data(), slen, &src, &h);
  li_status st;
  std::memset(&st, 0, sizeof st);
  int32_t status = 0;
  uint32_t wrote = 0;
  switch (op) {
    case 0:
      wrote = liicps(&dst, room, text.data(), slen, &st);
      break;
    case 1:
      wrote = liicop(&dst, 1000, &src, slen, &st);
      break;
    case 2:
      wrote = liiccp(&dst, room, text.data(), data[3], &st);
      break;
    case 3:
      wrote = liicdp(&dst, room, &src, slen, data[3], &st);
      break;
    case 4:
      wrote = liipad(&src, slen, &dst, ' ', data[3], &st);
      break;
    case 5:
      wrote = lincop(out.data(), room, text.data(), slen, &h, &st);
      break;
    case 6:
      wrote = lincpu(out.data(), room, text.data(), slen, &h, &st);
      break;
    case 7:
      wrote = lincpl(out.data(), room, text.data(), slen, &h, &st);
      break;
    case 8:
      wrote = lincpm(out.data(), room, text.data(), slen, &h, &st);
      break;
    case 9:
      wrote = lincps(out.data(), room, text.data(), slen, &h, &st);
      break;
    case 10: {  // one character at a time, all four character copies
      for (int i = 0; i < 64 && lim_offset(&src) < src.len; ++i) {
        const uint32_t before = wrote;
        switch (i % 4) {
          case 0:
            wrote += limcpu(&dst, &src, &st);
            break;
          case 1:
            wrote += limcpl(&dst, &src, &st);
            break;
          case 2:
            wrote += limcps(&dst, room, &src, slen, &st);
            break;
          default:
            wrote += limcpm(&dst, room, &src, slen, &st);
            break;
        }
        // NUL-terminated text ends at its NUL: the walk must not go past it.
        const bool past_nul = slen == LIM_NULTERM && st.count != 0 && src.cur[-1] == 0;
        if (past_nul || (wrote == before && st.count == 0)) break;
      }
      break;
    }
    case 11:
      wrote = lii42b(&dst, room, static_cast<int32_t>(data[3] * 0x01010101u), data[3] % 16, 1, &status);
      break;
    case 12: {  // truncation in place of a NUL-terminated copy
      std::vector<uint8_t> t = text;
      wrote = lintrn(t.data(), room, &h, &st);
      require(wrote <= room);
      wrote = 0;
      break;
    }
    case 13: {  // appending: the destination holds a short text and its NUL
      const uint32_t keep = room < 4 ? 0 : room / 4;
      std::vector<uint8_t> d(keep + 1 + room + kSlack, kGuard);
      std::memcpy(d.data(), text.data(), keep < tlen ? keep : tlen);
      d[keep < tlen ? keep : tlen] = 0;
      const uint32_t at = keep < tlen ? keep : tlen;
      wrote = lincat(d.data(), text.data(), room, &h, &st);
      require(wrote <= room + 1);
      for (uint32_t i = at + room + 1; i < d.size(); ++i) require(d[i] == kGuard);
      wrote = 0;
      break;
    }
    case 14: {
      lim_cursor c = dst;
      wrote = liipdc(&c, data[3], '.', &st);
      break;
    }
    default:
      wrote = liipdd(&dst, data[3], '.', &st);
      break;
  }
  require(wrote <= room);
  for (uint32_t i = room; i < out.size(); ++i) require(out[i] == kGuard);
  // liiccp reads the whole NUL-terminated text; the others at most their source room.
  if (op <= 3 || (op >= 5 && op <= 9)) require(st.count <= (s == LIM_NULTERM || op == 2 ? tlen : slen));
  return 0;
}
