// links: zunt32s_core
// ligcnv on arbitrary bytes between two sets chosen by the first two bytes, into a room
// chosen by the third. The output lies in a heap block with guard bytes after the room: no
// byte outside the room may change, the result never exceeds the room, and a converted
// output (status 0, 6 or 17) reads as whole characters of the destination set, closed in
// single-byte mode when the set is shift-sensitive.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "nlsconv/conv_internal.h"
#include "zunt/nlsconv.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const li_csdef* from = lictbn[data[0] % LI_CS_COUNT];
  const li_csdef* to = lictbn[data[1] % LI_CS_COUNT];
  const uint32_t room = data[2];
  std::vector<uint8_t> text(data + 3, data + size);
  std::vector<uint8_t> out(room + 16, 0xA5);
  li_status st;
  std::memset(&st, 0, sizeof st);
  if (data[0] & 0x80) std::memset(&st, data[1], sizeof st);  // a record never cleared
  const int32_t n = ligcnv(out.data(), to, static_cast<int32_t>(room), text.data(), from,
                           static_cast<int32_t>(text.size()), &st);
  require(n >= 0 && static_cast<uint32_t>(n) <= room);
  for (uint32_t i = room; i < out.size(); ++i) require(out[i] == 0xA5);
  const bool converted =
      st.code == LI_STATUS_OK || st.code == LI_STATUS_NO_ROOM || st.code == LI_STATUS_PARTIAL;
  require(converted || st.code == LI_STATUS_NO_CONVERSION || st.code == LI_STATUS_UNKNOWN_ID);
  if (!converted || from->cs_id == to->cs_id || (to->cs_flags & LI_CSF_SINGLE)) return 0;
  uint8_t mode = 0;
  for (uint32_t i = 0; i < static_cast<uint32_t>(n);) {
    const uint32_t len = zunt::conv::unit_len(to, out.data() + i, static_cast<uint32_t>(n) - i, &mode);
    require(len != 0);
    i += len;
  }
  require(mode == 0);
  return 0;
}
