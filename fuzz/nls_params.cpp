// links: zunt32s_core
// NLS parameter texts from untrusted bytes, parsed in a handle chosen by the first byte: a
// parsed record writes back to a text that parses to the same record, and applying it
// keeps the handle's numbers in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zunt/nlsenv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const settings[] = {"", "GERMAN_GERMANY.WE8ISO8859P1", "JAPANESE_JAPAN.JA16SJIS",
                                         "AMERICAN_AMERICA.WE8EBCDIC500", "JAPANESE_JAPAN.JA16DBCS"};
  li_handle h;
  lihlntoid(settings[data[0] % 5], LIM_NULTERM, &h);
  std::vector<char> text(data + 1, data + size);
  li_settings s;
  const int32_t ok =
      lihcnv(&h, text.empty() ? nullptr : text.data(), static_cast<int32_t>(text.size()), LI_PARAM_ALL, &s);
  if (ok != s.set_valid) std::abort();
  char back[600];
  li_status st{};
  const int32_t wrote = lihi2s(back, sizeof back, &s, &h, &st);
  if (!ok) {
    if (wrote != 0 || st.code != LI_STATUS_BAD_FORMAT) std::abort();
    return 0;
  }
  if (wrote != 1 || st.count > sizeof back) std::abort();
  li_settings again;
  if (st.count > 0 &&
      (lihcnv(&h, back, LIM_NULTERM, LI_PARAM_ALL, &again) != 1 || std::memcmp(&again, &s, sizeof s) != 0))
    std::abort();
  if (lihlod(&h, &s) != 1) std::abort();
  if (h.language >= LI_LANGUAGE_COUNT || h.territory >= LI_TERRITORY_COUNT || h.sort >= LI_SORT_COUNT ||
      h.currency_cs[10] != 0)
    std::abort();
  return 0;
}
