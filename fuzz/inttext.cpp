// links: zunt32s_core
// The integer readers on arbitrary bytes in every character set: the first byte picks the
// set, the second the reader, the digit maximum, the group flag and whether the text is
// counted or NUL-terminated; the rest is the text, held in a heap block of exactly its size.
// The cursor must stay within the text, the count must be what it moved, and the codes and
// values must keep their rules.
#include "zunt/inttext.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "all_sets.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"

namespace {

struct Sets {
  std::vector<li_handle> handles = all_set_handles();
  Sets() {
    // The group separator: unset, ASCII, EBCDIC.
    for (size_t n = 0; n < handles.size(); ++n)
      handles[n].group_char_cs = n % 3 == 0 ? 0 : n % 3 == 1 ? ',' : 0x6B;
  }
};

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Sets sets;
  if (size < 2 || size > 4096) return 0;
  const li_handle& h = sets.handles[data[0] % sets.handles.size()];
  const uint32_t mode = data[1];
  const bool nul_terminated = mode & 0x80;
  std::vector<uint8_t> text(data + 2, data + size);
  if (nul_terminated) {
    const auto nul = std::find(text.begin(), text.end(), 0);
    text.erase(nul, text.end());
    text.push_back(0);
  }
  const uint32_t n = static_cast<uint32_t>(text.size());
  lim_cursor c;
  limcpen(text.data(), nul_terminated ? LIM_NULTERM : n, &c, &h);
  // Read numbers one after another until a reader stops moving.
  for (int round = 0; round < 64; ++round) {
    uint8_t* const before = c.cur;
    li_status st;
    std::memset(&st, 0xAB, sizeof st);
    const uint32_t max = (mode >> 2) & 0xF;
    const uint32_t group = mode & 0x40;
    int64_t v = 0;
    switch ((mode + static_cast<uint32_t>(round)) & 3) {
      case 0:
        v = lit24s(&c, max == 15 ? 0xFFFFFFFFu : max, group, &st);
        break;
      case 1:
        v = lit2ws(&c, max, group, &st);
        break;
      case 2:
        v = lith24(&c, &st);
        break;
      default:
        v = lith2w(&c, &st);
        break;
    }
    require(c.cur >= before && c.cur <= text.data() + n);
    require(st.count == static_cast<uint32_t>(c.cur - before));
    require(st.code == 0 || st.code == LI_STATUS_NO_DIGITS || st.code == LI_STATUS_RANGE);
    if (st.code != 0) require(v == 0);
    if (c.cur == before) {
      // Step over what stopped the reader, as a caller would.
      if (lim_offset(&c) >= c.len || (nul_terminated && *c.cur == 0)) break;
      lim_next(&c);
    }
  }
  return 0;
}
