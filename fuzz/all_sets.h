// A work handle for every built-in character set, in set-number order, for the fuzz targets
// that pick a set by an input byte; with `multibyte_only`, the single-byte sets left out.
#pragma once

#include <cstring>
#include <vector>

#include "zunt/nls.h"

inline std::vector<li_handle> all_set_handles(bool multibyte_only = false) {
  std::vector<li_handle> handles;
  for (uint16_t n = 0; lictbn[n] != nullptr; ++n) {
    if (multibyte_only && (lictbn[n]->cs_flags & LI_CSF_SINGLE) != 0) continue;
    li_handle h;
    std::memset(&h, 0, sizeof h);
    liplset(1, &h);
    liptset(0, &h);
    lipcset(n, &h);
    handles.push_back(h);
  }
  return handles;
}
