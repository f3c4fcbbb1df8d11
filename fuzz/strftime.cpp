// links: zunt32s_core
// strftime notation with arbitrary format text and time fields: the first 34 bytes choose
// the handle, the room and the eight fields; the rest is the format. Nothing may be
// written past the room, and a result is the bytes from the start.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "zunt/nlsenv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 34) return 0;
  static const char* const settings[] = {"",
                                         "GERMAN_GERMANY.WE8EBCDIC500",
                                         "JAPANESE_JAPAN.JA16SJIS",
                                         "FRENCH_FRANCE.WE8ISO8859P1",
                                         "JAPANESE_JAPAN.JA16DBCS",
                                         "GREEK_GREECE.EL8ISO8859P7"};
  li_handle h;
  lihlntoid(settings[data[0] % 6], LIM_NULTERM, &h);
  const int32_t room = data[1] % 2 ? data[1] : data[1] * 4;
  int32_t f[8];
  std::memcpy(f, data + 2, sizeof f);
  std::tm t{};
  t.tm_sec = f[0], t.tm_min = f[1], t.tm_hour = f[2], t.tm_mday = f[3];
  t.tm_mon = f[4], t.tm_year = f[5], t.tm_wday = f[6], t.tm_yday = f[7];
  std::vector<char> fmt(data + 34, data + size);
  fmt.push_back(0);
  std::vector<uint8_t> out(static_cast<size_t>(room) + 16, 0xA5);
  lim_cursor c;
  limopen(out.data(), static_cast<uint32_t>(out.size()), &c, &h, 1);
  li_status st{};
  const int32_t n = liisftx(&c, room, fmt.data(), &t, data[1] & 2, &st);
  if (n < 0 || n > room || static_cast<int32_t>(st.result) > room) std::abort();
  for (size_t i = static_cast<size_t>(room); i < out.size(); ++i)
    if (out[i] != 0xA5) std::abort();
  std::vector<char> buf(static_cast<size_t>(room) + 1, 0);
  const int32_t m = lihsftime(buf.data(), room, fmt.data(), &t, &h);
  if (m < 0 || (room > 0 && m >= room)) std::abort();
  return 0;
}
