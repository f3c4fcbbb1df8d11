// Sample running text for benchmarks and tests, generated from a seed: Japanese in EUC
// (kanji and hiragana with ASCII digits and spaces, about one single-byte character in six)
// and Western European in ISO 8859-1 (ASCII letters and spaces, an accented letter in
// about one character of eight).
#pragma once

#include <cstddef>
#include <string>

namespace zunt_support {

inline std::string eucjp_sample(size_t size, unsigned seed) {
  std::string s;
  unsigned x = seed;
  while (s.size() + 2 <= size) {
    x = x * 1103515245u + 12345u;
    const unsigned r = (x >> 16) % 12;
    if (r < 2) {
      s += static_cast<char>(r == 0 ? ' ' : '0' + (x >> 8) % 10);
    } else if (r < 6) {
      s += '\xA4';  // hiragana
      s += static_cast<char>(0xA1 + (x >> 4) % 83);
    } else {
      s += static_cast<char>(0xB0 + (x >> 4) % 31);  // the full kanji rows of level 1
      s += static_cast<char>(0xA1 + (x >> 9) % 94);
    }
  }
  return s;
}

inline std::string latin_sample(size_t size, unsigned seed) {
  static const char kAccented[] = "\xE0\xE1\xE2\xE4\xE7\xE8\xE9\xEA\xEB\xEE\xEF\xF4\xF6\xF9\xFC\xDF\xC9\xC4";
  std::string s;
  unsigned x = seed;
  while (s.size() < size) {
    x = x * 1103515245u + 12345u;
    const unsigned r = (x >> 16) % 16;
    if (r < 2)
      s += kAccented[(x >> 4) % (sizeof kAccented - 1)];
    else if (r < 4)
      s += ' ';
    else
      s += static_cast<char>('a' + (x >> 8) % 26);
  }
  return s;
}

}  // namespace zunt_support
