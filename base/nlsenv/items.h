// Text items of a handle: where each one lives and its text in the handle's set.
#pragma once

#include <cstdint>

#include "zunt/nls.h"

namespace zunt::env {

struct ItemText {
  const char* text;
  int32_t length;
  const li_csdef* charset;  // the set the text is stored in
};

// The stored text of item 0-65 (false for a null handle or another item).
bool item_text(const li_handle* h, int32_t item, ItemText* out) noexcept;
// The item converted into the handle's set, into at most room bytes; returns the bytes.
int32_t item_in_set(const li_handle* h, int32_t item, char* buffer, int32_t room) noexcept;
// Bytes of whole characters of the handle's set among the first n of the avail bytes of text.
int32_t whole_chars(const li_handle* h, const char* text, int32_t avail, int32_t n) noexcept;

}  // namespace zunt::env
