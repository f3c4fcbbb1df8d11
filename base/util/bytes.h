// Byte helpers shared by the subsystems: big-endian numbers of a few bytes and bounded
// copies into fixed-width fields. The letter classes and case changes of the C locale are
// in util/ascii.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zunt::util {

// The n bytes at p (n at most 4) as one big-endian number.
constexpr uint32_t load_be(const uint8_t* p, uint32_t n) noexcept {
  uint32_t v = 0;
  for (uint32_t i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// Fills the field of width bytes with at most take bytes of text, up to the text's NUL, and
// zeros after them; a null text leaves the field all zeros. Never writes past width.
inline void copy_bounded(char* field, size_t width, const char* text, size_t take) noexcept {
  std::memset(field, 0, width);
  if (text == nullptr) return;
  if (take > width) take = width;
  for (size_t i = 0; i < take && text[i] != '\0'; ++i) field[i] = text[i];
}

}  // namespace zunt::util
