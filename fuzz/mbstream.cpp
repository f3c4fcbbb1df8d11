// links: zunt32s_core
// The multibyte streams on arbitrary bytes in every character set, through callbacks that
// stop early: the first byte picks the set, the second seeds the reader's ending (-1, or a
// value outside 0..255) and the rooms of the destination cursors, the rest is the stream.
// Every destination is a heap block of exactly its room; reads must stay within it, account
// for every byte, and give the bytes of the stream back in order; the characters read are
// then written through a writer that refuses, stops short or claims too much.
#include "zunt/mbstream.h"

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
};

void require(bool ok) {
  if (!ok) std::abort();
}

struct Source {
  const uint8_t* p;
  size_t n, pos;
  int32_t ending;
  static int32_t read(void* ctx) {
    auto* s = static_cast<Source*>(ctx);
    return s->pos < s->n ? s->p[s->pos++] : s->ending;
  }
};

struct Sink {
  uint32_t state;
  size_t written = 0;
  static int32_t write(void* ctx, const uint8_t* p, uint32_t n) {
    auto* s = static_cast<Sink*>(ctx);
    s->state = s->state * 1103515245u + 12345u;
    volatile uint8_t touch = p[n - 1];  // every byte passed must be readable
    (void)touch;
    switch ((s->state >> 16) % 5) {
      case 0:
        return -1;
      case 1:
        return 0;
      case 2:
        return static_cast<int32_t>(n) + 1;
      default:
        s->written += n;
        return static_cast<int32_t>(n);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Sets sets;
  if (size < 2 || size > 4096) return 0;
  const li_handle& h = sets.handles[data[0] % sets.handles.size()];
  uint32_t seed = data[1];
  Source src{data + 2, size - 2, 0, (seed & 1) ? 256 + static_cast<int32_t>(seed) : -1};
  li_status st;
  std::memset(&st, 0, sizeof st);
  std::vector<uint8_t> stored;
  std::vector<uint32_t> codes;
  int32_t end = 0;
  while (!end) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t room = 1 + (seed >> 16) % 6;
    std::vector<uint8_t> chunk(room);
    lim_cursor c;
    limopen(chunk.data(), room, &c, &h, 1);
    const uint32_t w = limnsg(Source::read, &src, &c, (seed >> 24) % 8, &st, &end);
    require(c.cur >= c.start && c.cur <= chunk.data() + room);
    require(st.count == st.result && st.count == static_cast<uint32_t>(c.cur - c.start));
    if (st.code == LI_STATUS_NO_ROOM) {
      require(st.count == 0);
      if (room == 6) break;  // no set needs more; a maximum of 0 is not progress
      continue;
    }
    require(st.code == 0 || st.code == LI_STATUS_PARTIAL);
    stored.insert(stored.end(), chunk.data(), c.cur);
    if (st.code == 0 && !end) codes.push_back(w);
  }
  if (end) require(stored.size() == src.n && std::equal(stored.begin(), stored.end(), src.p));

  // The same stream read as wide codes gives the same characters.
  src.pos = 0;
  std::memset(&st, 0, sizeof st);
  size_t read = 0, k = 0;
  for (end = 0; !end;) {
    const uint32_t w = liwwsg(Source::read, &src, &h, &st, &end);
    require(st.result <= st.count);
    read += st.count;
    if (st.code == 0 && !end && k < codes.size()) require(w == codes[k++]);
  }
  require(read == src.n);

  // And written back through an unreliable writer, retried until each character goes.
  Sink sink{seed};
  std::memset(&st, 0, sizeof st);
  for (uint32_t w : codes)
    for (int tries = 0; tries < 100; ++tries) {
      limnsp(w, Sink::write, &sink, &h, &st);
      if (st.code == 0 || st.code == LI_STATUS_CALLBACK) break;
    }
  limnspt(Sink::write, &sink, &h, &st);
  return 0;
}
