// links: zunt32s_core
// Language settings for the handle builders from untrusted text: the strict and lenient
// builds agree whenever the strict one succeeds, a failed strict build leaves a cleared
// handle, every number stays in range, the converted values end in a NUL, and the setting
// written back builds the same handle.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zunt/nlsenv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  const char* t = text.empty() ? nullptr : text.data();
  const auto n = static_cast<int32_t>(size);
  li_handle lenient, strict;
  int32_t err = -1;
  if (lihlntoid(t, n, &lenient) != &lenient) std::abort();
  if (lenient.language == 0 || lenient.language >= LI_LANGUAGE_COUNT ||
      lenient.territory >= LI_TERRITORY_COUNT || lenient.charset >= LI_CS_COUNT ||
      lenient.currency_cs[10] != 0)
    std::abort();
  li_handle* r = lihntid(t, n, &strict, &err);
  if (r == nullptr) {
    const li_handle zero{};
    if (err < LI_ENV_BAD_LANGUAGE || err > LI_ENV_BAD_CHARSET ||
        std::memcmp(&strict, &zero, sizeof zero) != 0)
      std::abort();
  } else {
    if (err != 0 || std::memcmp(&strict, &lenient, sizeof strict) != 0) std::abort();
  }
  char back[128];
  if (lihidtolang(&lenient, back, sizeof back) != back) std::abort();
  li_handle again;
  lihlntoid(back, LIM_NULTERM, &again);
  if (std::memcmp(&again, &lenient, sizeof again) != 0) std::abort();
  char item[64];
  for (int32_t i = -1; i <= 67; ++i)
    if (std::strlen(lihlinfo(&lenient, i, item, sizeof item)) >= sizeof item) std::abort();
  return 0;
}
