// links: zunt32s_core
// Armoured text on arbitrary bytes: the first byte chooses the set, the second the room.
// Armouring and decoding stay within their rooms and terminate their output; a text that
// armours completely decodes back to itself (shift bytes rebuilt), between two buffers and
// in place.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zunt/nlsconv.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  li_handle h;
  std::memset(&h, 0, sizeof h);
  liplset(1, &h);
  liptset(0, &h);
  lipcset(static_cast<uint16_t>(data[0] % LI_CS_COUNT), &h);
  const uint32_t room = data[1];
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  std::vector<uint8_t> out(room + 8, 0xA5), back(4 * text.size() + 16, 0xA5);
  li_status st;
  std::memset(&st, 0, sizeof st);
  const int32_t n = lias2a(out.data(), room, text.data(), static_cast<uint32_t>(text.size()), &h, &st);
  require(n >= 0 && static_cast<uint32_t>(n) <= room);
  for (uint32_t i = room; i < out.size(); ++i) require(out[i] == 0xA5);
  if (n > 0) require(out[static_cast<size_t>(n) - 1] == 0);
  const int32_t armour_code = st.code;
  const int32_t m = liaa2s(back.data(), static_cast<uint32_t>(back.size()), out.data(),
                           static_cast<uint32_t>(n > 0 ? n - 1 : 0), &h, &st);
  require(m >= 1 && static_cast<size_t>(m) <= back.size() && back[static_cast<size_t>(m) - 1] == 0);
  if (armour_code == LI_STATUS_OK && n > 0 && st.code == LI_STATUS_OK) {
    const li_csdef* cs = LI_HANDLE_CSDEF(&h);
    std::vector<uint8_t> norm(text.size() + 8);
    li_status cs_st;
    std::memset(&cs_st, 0, sizeof cs_st);
    const int32_t k = ligcnv(norm.data(), cs, static_cast<int32_t>(norm.size()), text.data(), cs,
                             static_cast<int32_t>(text.size()), &cs_st);
    if (cs_st.code == LI_STATUS_OK) {
      require(m == k + 1);
      require(std::memcmp(back.data(), norm.data(), static_cast<size_t>(k)) == 0);
    }
  }
  // In place, in a buffer of the armoured size.
  std::vector<uint8_t> buf(text.begin(), text.end());
  buf.resize(std::max<size_t>(buf.size(), room) + 1, 0);
  const int32_t p = lias2a(buf.data(), room, buf.data(), static_cast<uint32_t>(text.size()), &h, &st);
  require(p >= 0 && static_cast<uint32_t>(p) <= room);
  if (st.code == LI_STATUS_OK && armour_code == LI_STATUS_OK)
    require(p == n && std::memcmp(buf.data(), out.data(), static_cast<size_t>(n)) == 0);
  return 0;
}
