// The digit window shared by the word-at-a-time kernels (arith_portable.cpp) and the
// 512-bit ones (arith_avx512.cpp): 24 base-100 digit positions, one digit per byte, in three
// 64-bit words, and the rounding and encoding of a result held that way.
//
// For arithmetic a window is a 192-bit integer with position 0 in the top byte (h: positions
// 0..7, m: 8..15, l: 16..23), so that a binary carry runs from later digits to earlier ones.
// Adding 156 to each byte of one addend turns a decimal carry into a binary one: one 192-bit
// addition carries through all 24 digits, and the bytes that did not carry give back their
// bias. A subtraction adds the complement plus one.
//
// Everything here has internal linkage, so each kernel file inlines its own copy.
#pragma once

#include <cstring>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

#include "numbers/number_internal.h"

namespace zunt::num {
namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHigh = 0x8080808080808080ull;

inline uint64_t load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store64(uint8_t* p, uint64_t v) {
  std::memcpy(p, &v, 8);
}

// Bytes whose value is 100 or more (bit 7 of each such byte).
inline uint64_t ge100(uint64_t x) {
  return (((x & ~kHigh) + 0x1C1C1C1C1C1C1C1Cull) | x) & kHigh;
}

struct Window {
  uint64_t w[3];  // digits 0..23, first digit in the low byte of w[0]
};

// The bytes [0, len) of p (len 1..21) as a 24-byte image, zero beyond len; reads nothing
// outside them.
inline Window load_image(const uint8_t* p, int len) {
  Window r{{0, 0, 0}};
  if (len >= 16) {
    r.w[0] = load64(p);
    r.w[1] = load64(p + 8);
    if (len > 16) r.w[2] = load64(p + len - 8) >> (8 * (24 - len));
  } else if (len >= 8) {
    r.w[0] = load64(p);
    if (len > 8) r.w[1] = load64(p + len - 8) >> (8 * (16 - len));
  } else if (len >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + len - 4, 4);
    r.w[0] = a | (static_cast<uint64_t>(b) << (8 * (len - 4)));
  } else {
    r.w[0] = p[0] | (len > 1 ? static_cast<uint64_t>(p[1]) << 8 : 0) |
             (len > 2 ? static_cast<uint64_t>(p[2]) << 16 : 0);
  }
  return r;
}

// Writes bytes [0, n) (n 1..21) of a 24-byte image, nothing beyond.
inline void store_image(uint8_t* dst, const uint64_t* o, int n) {
  if (n >= 16) {
    store64(dst, o[0]);
    store64(dst + 8, o[1]);
    if (n > 16) store64(dst + n - 8, (o[1] >> (8 * (n - 16))) | (o[2] << (8 * (24 - n))));
  } else if (n >= 8) {
    store64(dst, o[0]);
    if (n > 8) store64(dst + n - 8, (o[0] >> (8 * (n - 8))) | (o[1] << (8 * (16 - n))));
  } else if (n >= 4) {
    uint32_t a = static_cast<uint32_t>(o[0]), b = static_cast<uint32_t>(o[0] >> (8 * (n - 4)));
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
  } else {
    for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(o[0] >> (8 * i));
  }
}

// The low k bytes of a word (k = 0..8).
constexpr uint64_t kByteMask[9] = {0,
                                   0xFFull,
                                   0xFFFFull,
                                   0xFFFFFFull,
                                   0xFFFFFFFFull,
                                   0xFFFFFFFFFFull,
                                   0xFFFFFFFFFFFFull,
                                   0xFFFFFFFFFFFFFFull,
                                   ~0ull};
inline int clamp_bytes(int k) {
  return k < 0 ? 0 : (k > 8 ? 8 : k);
}

inline uint64_t bswap(uint64_t x) {
  return __builtin_bswap64(x);
}

// A window as a 192-bit integer: position 0 in the top byte of h, position 23 in the low byte
// of l.
struct Be {
  uint64_t h, m, l;
};
inline Be to_be(const Window& w) {
  return Be{bswap(w.w[0]), bswap(w.w[1]), bswap(w.w[2])};
}

// All ones when c holds, else zero.
inline uint64_t all_if(bool c) {
  return 0 - static_cast<uint64_t>(c);
}

// The window moved toward later positions by s digits (0..23), the first s positions zero.
inline Be later(const Be& v, unsigned s) {
  const unsigned q = s >> 3, r = 8 * (s & 7);
  const uint64_t q0 = all_if(q == 0), q1 = all_if(q == 1), q2 = all_if(q == 2);
  const uint64_t h = v.h & q0, m = (v.m & q0) | (v.h & q1), l = (v.l & q0) | (v.m & q1) | (v.h & q2);
  return Be{h >> r, (m >> r) | (h << 1 << (63 - r)), (l >> r) | (m << 1 << (63 - r))};
}

// The window moved toward earlier positions by s digits (0..23), dropping the first s.
inline Be earlier(const Be& v, unsigned s) {
  const unsigned q = s >> 3, r = 8 * (s & 7);
  const uint64_t q0 = all_if(q == 0), q1 = all_if(q == 1), q2 = all_if(q == 2);
  const uint64_t h = (v.h & q0) | (v.m & q1) | (v.l & q2), m = (v.m & q0) | (v.l & q1), l = v.l & q0;
  return Be{(h << r) | (m >> 1 >> (63 - r)), (m << r) | (l >> 1 >> (63 - r)), l << r};
}

constexpr uint64_t kBias = 0x9C9C9C9C9C9C9C9Cull;  // 156 per byte: a digit + 156 <= 255

// The bytes of a sum t = x + y (+ carry in at the last position), x biased by 156 per byte
// (or an unbiased subtraction written as x + ~y + 1), turned back into digits: bit 0 of each
// byte of t ^ x ^ y is the carry into that byte, the carry out of a byte is the carry into the
// next one, and a byte without a carry out gives back 156 (it holds at least that, so nothing
// borrows). cout is the carry out of position 0.
inline Be settle(uint64_t th, uint64_t tm, uint64_t tl, uint64_t xh, uint64_t xm, uint64_t xl, const Be& y,
                 uint64_t cout) {
  const uint64_t il = (tl ^ xl ^ y.l) & kOnes, im = (tm ^ xm ^ y.m) & kOnes, ih = (th ^ xh ^ y.h) & kOnes;
  const uint64_t cl = (il >> 8) | (im << 56), cm = (im >> 8) | (ih << 56), ch = (ih >> 8) | (cout << 56);
  return Be{th - kBias + ch * 0x9C, tm - kBias + cm * 0x9C, tl - kBias + cl * 0x9C};
}

// x + y + cin with the carries settled into digits (x biased, or y complemented for a
// subtraction); returns the carry out of position 0.
inline uint64_t add_raw(uint64_t xh, uint64_t xm, uint64_t xl, const Be& y, uint64_t cin, Be& r) {
  uint64_t th, tm, tl, cout;
#if defined(__x86_64__)
  unsigned long long a, b, c;
  unsigned char k = _addcarry_u64(static_cast<unsigned char>(cin), xl, y.l, &a);
  k = _addcarry_u64(k, xm, y.m, &b);
  k = _addcarry_u64(k, xh, y.h, &c);
  tl = a, tm = b, th = c, cout = k;
#else
  // x + y + c wraps exactly when the sum is below x, or equal to it with c = 1.
  tl = xl + y.l + cin;
  const uint64_t cl = (tl < xl) | ((tl == xl) & (cin != 0));
  tm = xm + y.m + cl;
  const uint64_t cm = (tm < xm) | ((tm == xm) & (cl != 0));
  th = xh + y.h + cm;
  cout = (th < xh) | ((th == xh) & (cm != 0));
#endif
  r = settle(th, tm, tl, xh, xm, xl, y, cout);
  return cout;
}

// x + y digit by digit with decimal carries (every byte of both 0..99); returns the carry out
// of position 0.
inline uint64_t add_digits(const Be& x, const Be& y, Be& r) {
  return add_raw(x.h + kBias, x.m + kBias, x.l + kBias, y, 0, r);
}

// Leading and trailing zero bits of a non-zero window.
inline unsigned lead_zero_bits(const Be& v) {
  const unsigned ch = static_cast<unsigned>(__builtin_clzll(v.h | 1));
  const unsigned cm = 64 + static_cast<unsigned>(__builtin_clzll(v.m | 1));
  const unsigned cl = 128 + static_cast<unsigned>(__builtin_clzll(v.l | 1));
  unsigned z = v.m != 0 ? cm : cl;
  z = v.h != 0 ? ch : z;
  return z;
}
inline unsigned trail_zero_bits(const Be& v) {
  const unsigned cl = static_cast<unsigned>(__builtin_ctzll(v.l | (1ull << 63)));
  const unsigned cm = 64 + static_cast<unsigned>(__builtin_ctzll(v.m | (1ull << 63)));
  const unsigned ch = 128 + static_cast<unsigned>(__builtin_ctzll(v.h | (1ull << 63)));
  unsigned z = v.m != 0 ? cm : ch;
  z = v.l != 0 ? cl : z;
  return z;
}

// Rounds a result whose first digit (non-zero) is at position 0 and whose exponent e is in
// range: with more than 20 digits the 20th goes up by one when the 21st is at least round_at
// (a carry through 20 nines gives 1 with e + 1, an infinity beyond the range). Then encodes it
// without its trailing zero digits and stores it.
__attribute__((always_inline)) inline void finish_be(bool neg, int e, Be r, unsigned round_at,
                                                     lnm_number* dst, int32_t* dstlen) {
  const uint64_t up = ((r.l >> 24) & 0xFF) >= round_at;  // position 20 (0 with 20 digits or fewer)
  r.l = (r.l & 0xFFFFFFFF00000000ull) + (up << 32);      // positions 20..23 cut, the 20th raised
  if (__builtin_expect(((r.l >> 32) & 0xFF) == 100, 0)) {
    // The 20th digit was 99: carry decimally from the 19th.
    r.l -= 1ull << 32;
    Be t;
    if (add_digits(r, Be{0, 0, 1ull << 32}, t)) {  // 20 digits of 99: the single digit 1
      t = Be{1ull << 56, 0, 0};
      if (++e > kMaxExp) {
        store_inf(neg, dst, dstlen);
        return;
      }
    }
    r = t;
  }
  const int count = 24 - static_cast<int>(trail_zero_bits(r) >> 3);
  const uint64_t sm = all_if(neg);
  // Digit d is byte d + 1, or 101 - d = (d ^ 0xFF) - 154 when negative; the exponent byte
  // 193 + e, or its complement 62 - e.
  const uint64_t c = kOnes + (sm & (0 - 0x9A9A9A9A9A9A9A9Aull - kOnes));
  const uint64_t e0 = (bswap(r.h) ^ sm) + c, e1 = (bswap(r.m) ^ sm) + c, e2 = (bswap(r.l) ^ sm) + c;
  const uint64_t ebyte = static_cast<uint8_t>(static_cast<uint8_t>(193 + e) ^ static_cast<uint8_t>(sm));
  uint64_t o[3] = {ebyte | (e0 << 8), (e0 >> 56) | (e1 << 8), (e1 >> 56) | (e2 << 8)};
  // A negative value with fewer than 20 digits ends with the terminator: the encoded digit 0
  // after the last digit (byte 101) becomes 102.
  const bool term = neg & (count < LNM_DIGITS);
  const int at = count + 1;
  o[at >> 3] += static_cast<uint64_t>(term) << (8 * (at & 7));
  const int n = at + static_cast<int>(term);
  if (dstlen != nullptr) {
    store_image(dst, o, n);
    *dstlen = n;
  } else {
    store_image(dst + 1, o, n);
    dst[0] = static_cast<uint8_t>(n);
  }
}

}  // namespace
}  // namespace zunt::num
