// links: zunt32s_core
// ligstm and ligstr with adversarial callbacks: the first two bytes choose the sets, the
// next byte the number of calls, and each callback answer is taken from the input (a byte,
// the end of the data, -1, a room of 0, or more room than exists). Every call must return
// what its put calls took, and the stream area never lets pending bytes overflow.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zunt/nlsconv.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

struct Script {
  const uint8_t* data;
  size_t size, pos;
  int32_t taken;
  uint8_t next() { return pos < size ? data[pos++] : 0; }
};

int32_t get_cb(void* a, uint8_t* b) {
  Script* s = static_cast<Script*>(a);
  const uint8_t op = s->next();
  switch (op & 7) {
    case 0:
      return 0;
    case 1:
      return -1;
    case 2:
      *b = s->next();
      return 5;  // more than one byte claimed
    default:
      *b = s->next();
      return 1;
  }
}

int32_t put_cb(void* a, uint8_t*) {
  Script* s = static_cast<Script*>(a);
  const uint8_t op = s->next();
  switch (op & 7) {
    case 0:
      return -1;
    case 1:
      ++s->taken;
      return 0;
    case 2:
      ++s->taken;
      return 1;
    case 3:
      ++s->taken;
      return 0x7FFFFFFF;
    default:
      ++s->taken;
      return op;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint16_t ids[] = {1, 2, 31, 799, 829, 830, 832, 833, 835, 840, 842, 850, 860, 861, 865, 997, 998};
  const uint16_t src = ids[data[0] % (sizeof ids / sizeof ids[0])];
  const uint16_t dst = ids[data[1] % (sizeof ids / sizeof ids[0])];
  const int calls = data[2] % 16 + 1;
  Script s{data + 3, size - 3, 0, 0};
  li_status st;
  std::memset(&st, 0, sizeof st);
  for (int i = 0; i < calls && s.pos < s.size; ++i) {
    s.taken = 0;
    const int32_t n = ligstm(put_cb, dst, get_cb, src, &st, &s, i + 1 == calls ? 2 : i % 3);
    require(n == s.taken);
  }
  s.taken = 0;
  std::memset(&st, 0, sizeof st);
  const int32_t n = ligstr(put_cb, dst, get_cb, src, &st, &s);
  require(n == 0 || n == s.taken);
  return 0;
}
