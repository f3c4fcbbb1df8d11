// Linguistic comparison of plain strings, sort keys (with the Thai key) and the weight
// lookups of the extended sorts.
#include "zunt/linguistic.h"

#include <string.h>

#include "nlsstr/lingu.h"
#include "zunt/util.h"

namespace lg = zunt::lingu;

namespace {

const uint8_t* bytes(const char* s) {
  return reinterpret_cast<const uint8_t*>(s);
}

// Byte comparison of at most n bytes, stopping at a NUL: strncmp.
int32_t byte_compare(const uint8_t* a, const uint8_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<int32_t>(a[i]) - static_cast<int32_t>(b[i]);
    if (a[i] == 0) break;
  }
  return 0;
}

// The Thai classes of TH8TISASCII bytes: 1 marks written above or below, 2 vowels written
// before their consonant, 3 tone marks, 4 and 5 the two signs with keys of their own.
uint8_t thai_class(uint8_t b) {
  if (b == 0xD1 || (b >= 0xD4 && b <= 0xD9) || b == 0xED) return 1;
  if (b >= 0xE0 && b <= 0xE4) return 2;
  if (b >= 0xE7 && b <= 0xEB) return 3;
  if (b == 0xEC) return 4;
  if (b == 0xCF) return 5;
  return 0;
}

// The Thai key: the main area from the start, the mark area `length` bytes later, the key
// ending with a 0 after the last mark column. Nothing is written at or past size; a key
// longer than size is cut there and reported with the whole source remaining.
uint32_t thai_key(uint8_t* key, uint32_t size, const uint8_t* src, uint32_t length, uint32_t* remaining) {
  const uint64_t clear = 2ull * length + 2;
  memset(key, 0, clear < size ? static_cast<size_t>(clear) : size);
  auto put = [&](uint64_t at, uint8_t b) {
    if (at < size) key[at] = b;
  };
  uint64_t main = 0, mark = 0;
  for (uint32_t i = 0; i < length; ++i) {
    const uint8_t b = src[i];
    switch (i + 1 < length || thai_class(b) != 2 ? thai_class(b) : 0) {
      case 0:
        mark = main;
        put(main++, b);
        break;
      case 1:
        put(main++, b);
        break;
      case 2:  // the consonant first, then the vowel; marks then go to the vowel's column
        put(main++, src[i + 1]);
        mark = main;
        put(main++, b);
        ++i;
        break;
      case 3:
        put(length + mark, b);
        break;
      case 4:
        put(main++, 0x1F);
        break;
      default:
        mark = main;
        put(main++, 0x7F);
        break;
    }
  }
  const uint64_t total = length + mark + 2;
  if (total > size) {
    *remaining = length;
    return size;
  }
  *remaining = 0;
  return static_cast<uint32_t>(total);
}

}  // namespace

extern "C" {

ZUNT_API int32_t lihscmp(const char* s1, const char* s2, const li_handle* handle) {
  const lg::PlainTables t = lg::plain_tables_of(handle);
  if (t.prim == nullptr) return byte_compare(bytes(s1), bytes(s2), SIZE_MAX);
  return lg::compare_plain_nul(t, bytes(s1), bytes(s2));
}

ZUNT_API int32_t lihsncmp(const char* s1, const char* s2, uint32_t n, const li_handle* handle) {
  const lg::Rules r = lg::rules_of(handle);
  if (r.sort == nullptr) return byte_compare(bytes(s1), bytes(s2), n);
  return lg::compare_weights<false>(r, bytes(s1), n, bytes(s2), n, true, false);
}

ZUNT_API int32_t lihslcmp(const char* s1, const char* s2, const li_handle* handle) {
  const lg::Rules r = lg::rules_of(handle);
  if (r.sort == nullptr) return lstrlcomp(s1, s2);
  return lg::compare_weights<false>(r, bytes(s1), SIZE_MAX, bytes(s2), SIZE_MAX, true, true);
}

ZUNT_API int32_t lihslncmp(const char* s1, const char* s2, uint32_t n, const li_handle* handle) {
  const lg::Rules r = lg::rules_of(handle);
  if (r.sort == nullptr) return lg::bounded_compare(bytes(s1), n, bytes(s2), n, r.lower);
  return lg::compare_weights<false>(r, bytes(s1), n, bytes(s2), n, true, true);
}

ZUNT_API int32_t lihlncm(const char* s1, const char* s2, uint32_t length1, uint32_t length2,
                         const li_handle* handle) {
  return lg::bounded_compare(bytes(s1), length1, bytes(s2), length2, lg::rules_of(handle).lower);
}

ZUNT_API uint32_t lihmcoll(uint8_t* key, uint32_t size, const uint8_t* source, uint32_t length,
                           uint32_t* remaining, const li_handle* handle) {
  uint32_t left = length;
  uint32_t result = 0;
  if (size == 0) {
    // an empty key: everything remains
  } else if (lg::is_thai_sort(handle)) {
    result = thai_key(key, size, source, length, &left);
  } else {
    const lg::Rules r = lg::rules_of(handle);
    if (r.sort == nullptr) {
      const uint32_t n = length < size - 1 ? length : size - 1;
      if (n != 0) memcpy(key, source, n);
      key[n] = 0;
      left = length - n;
      result = n + 1;
    } else {
      const uint64_t m64 = 2ull * length + 2;
      const uint32_t m = m64 < size ? static_cast<uint32_t>(m64) : size;
      const uint32_t h = m / 2;
      if (h == 0) {
        key[0] = 0;
        result = 1;
      } else {
        // At most h - 1 characters: one byte each, weightless ones included.
        const uint32_t n = length < h - 1 ? length : h - 1;
        size_t used = 0;
        result = lg::build_key<false>(r, source, n, false, key, h - 1, &used);
        left = length - static_cast<uint32_t>(used);
      }
    }
  }
  if (remaining != nullptr) *remaining = left;
  return result;
}

ZUNT_API int32_t lipsle(uint8_t weights1[2], uint8_t weights2[2], uint16_t code, const li_sortdef* sort) {
  const li_sort_expansion* e = lg::find_expansion(sort, code);
  if (e == nullptr) return 0;
  weights1[0] = e->p1;
  weights1[1] = e->p2;
  weights2[0] = e->s1;
  weights2[1] = e->s2;
  return 1;
}

ZUNT_API int32_t liplcv(uint8_t* weight1, uint8_t* weight2, uint16_t code, uint16_t next,
                        const li_sortdef* sort) {
  const li_sort_contraction* c = lg::find_contraction(sort, code, next);
  if (c == nullptr) return 0;
  *weight1 = c->p;
  *weight2 = c->s;
  return 1;
}

ZUNT_API int32_t liphlc(uint8_t weights1[2], uint8_t weights2[2], uint16_t code, uint16_t next,
                        const li_sortdef* sort) {
  weights1[0] = weights1[1] = weights2[0] = weights2[1] = 0;
  if (sort == nullptr || sort->sort_primary == nullptr || code >= LI_SORT_CODES) return 0;
  weights1[0] = sort->sort_primary[code];
  weights2[0] = sort->sort_secondary != nullptr ? sort->sort_secondary[code] : 0;
  const uint8_t f = lg::code_flags(sort, code);
  if ((f & LI_SORT_ORDINARY) != 0) return 0;
  if ((f & LI_SORT_EXPANDS) != 0) {
    lipsle(weights1, weights2, code, sort);
    return 0;
  }
  if ((f & LI_SORT_CONTRACT_FIRST) != 0 && next < LI_SORT_CODES &&
      (lg::code_flags(sort, next) & LI_SORT_CONTRACT_SECOND) != 0)
    return liplcv(&weights1[0], &weights2[0], code, next, sort);
  return 0;
}

}  // extern "C"
