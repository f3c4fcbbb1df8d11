// Shared pieces of the NLS environment: the refresh of a handle's converted values and
// conversion of short texts between two built-in sets.
#pragma once

#include <cstdint>

#include "nls/nls_internal.h"
#include "zunt/nlsconv.h"
#include "zunt/nlsenv.h"

namespace zunt::env {

// A conversion context cleared for first use.
inline li_status fresh_status() noexcept {
  li_status s{};
  return s;
}

// The definition of character-set number n, US7ASCII (number 0) when n is out of range.
inline const li_csdef* charset_or_ascii(uint32_t n) noexcept {
  const li_csdef* cs = nls::charset_def(n);
  return cs != nullptr ? cs : lictbn[0];
}

// Converts src[0, n) from the set `from` into the set `to`, into at most room bytes of dst;
// returns the bytes written. Equal sets copy (whole bytes; callers cut whole characters).
int32_t convert_text(char* dst, int32_t room, const char* src, int32_t n, const li_csdef* to,
                     const li_csdef* from) noexcept;

// Converts the numeric characters and the currency of the handle into its character set.
void refresh_numeric(li_handle* h) noexcept;
void refresh_currency(li_handle* h) noexcept;
inline void refresh(li_handle* h) noexcept {
  refresh_numeric(h);
  refresh_currency(h);
}

// Length of a NUL-terminated text of at most max bytes.
inline int32_t bounded_length(const char* s, int32_t max) noexcept {
  int32_t n = 0;
  if (s == nullptr) return 0;
  while (n < max && s[n] != 0) ++n;
  return n;
}

}  // namespace zunt::env
