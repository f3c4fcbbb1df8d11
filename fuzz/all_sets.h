// A work handle for every built-in character set, in set-number order, for the fuzz targets
// that pick a set by an input byte.
#pragma once

#include <cstring>
#include <vector>

#include "zunt/nls.h"

inline std::vector<li_handle> all_set_handles() {
  std::vector<li_handle> handles;
  for (uint16_t n = 0; lictbn[n] != nullptr; ++n) {
    li_handle h;
    std::memset(&h, 0, sizeof h);
    liplset(1, &h);
    liptset(0, &h);
    lipcset(n, &h);
    handles.push_back(h);
  }
  return handles;
}
