// The portable kernels of the four operations: addition, subtraction and multiplication of
// two canonical finite non-zero numbers eight digits at a time, division with deferred
// subtractions, and the rounding of results held as digit windows (window_inl.h). They run on
// the baseline x86-64 (SSE2) or any other 64-bit processor and give, byte for byte, the
// results of the definitions in arith_ref.cpp, which take every operand they decline.
//
// Signs, operand order, the alignment shift and the rounding only select masks and shift
// counts, so operands of random signs and magnitudes cost no mispredicted branches; only the
// rarer carry out of the window and cancelled leading digits branch. Products are formed on
// limbs of four digits (below 10^8) from the same digit words; see multiply_fast for how
// exactly the partial products of the word-by-word accumulation are kept.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "numbers/arith_kernels.h"
#include "numbers/number_internal.h"
#include "numbers/window_inl.h"

namespace zunt::num {
namespace {

// A canonical operand as its digits.
struct Fast {
  bool neg;
  int e;
  int n;
  Window d;
};

// Decodes a canonical finite non-zero operand of any length; false for anything else. The
// sign selects masks rather than branches.
inline bool decode_any(Bytes b, Fast& f) {
  if (b.n < 2) return false;
  const uint8_t eb = b.p[0];
  const uint8_t* m = b.p + 1;
  const bool neg = (eb & 0x80) == 0;
  const int raw = b.n - 1;  // mantissa bytes, a terminator included
  const bool term = neg & (m[raw - 1] == kTerminator);
  const int n = raw - static_cast<int>(term);
  if (n == 0) return false;  // a terminator alone
  const uint64_t sm = 0 - static_cast<uint64_t>(neg);
  // A negative value ends with the terminator exactly when it has fewer than 20 digits (raw is
  // at most 20, so a terminated value never has 20 digits). Digit 0 is byte 1 or byte 101; the
  // first and the last digit must not be 0.
  const uint8_t pad = static_cast<uint8_t>(1 + (sm & 100));
  const bool bad = (neg & !term & (n != LNM_DIGITS)) | (m[0] == pad) | (m[n - 1] == pad);
  // Digits are byte - 1 or 101 - byte within the first n bytes and 0 beyond. A byte outside
  // the digit range decodes to 100 or more (a borrow it causes only reaches later bytes, and
  // the value is rejected anyway); the terminator lies beyond the mask.
  const Window img = load_image(m, n);
  uint64_t big = 0;
  for (int i = 0; i < 3; ++i) {
    const uint64_t mask = kByteMask[clamp_bytes(n - 8 * i)];
    const uint64_t x = img.w[i];
    const uint64_t pos = x - (kOnes & mask);
    const uint64_t ng = (0x6565656565656565ull & mask) - x;
    const uint64_t d = (pos ^ ((pos ^ ng) & sm)) & mask;
    big |= ge100(d);
    f.d.w[i] = d;
  }
  if (bad | (big != 0)) return false;
  f.neg = neg;
  f.e = static_cast<int>(static_cast<uint8_t>(eb ^ static_cast<uint8_t>(sm))) - 193;
  f.n = n;
  return true;
}

// decode_any for the common case of 8 digits or more, without branches on the sign or the
// length: digit = (byte ^ s) - k with s = 0, k = 1 for a positive value and s = 0xFF, k = 154
// (255 - byte - 154 = 101 - byte) for a negative one; neither borrows for a byte in range.
__attribute__((always_inline)) inline bool decode(Bytes b, Fast& f) {
  if (__builtin_expect(b.n < 9, 0)) return decode_any(b, f);
  const uint8_t eb = b.p[0];
  const uint8_t* m = b.p + 1;
  const bool neg = (eb & 0x80) == 0;
  const int raw = b.n - 1;  // 8..20 mantissa bytes, a terminator included
  const bool term = neg & (m[raw - 1] == kTerminator);
  const int n = raw - static_cast<int>(term);
  if (__builtin_expect(n < 8, 0)) return decode_any(b, f);
  const uint64_t sm = 0 - static_cast<uint64_t>(neg);
  const uint64_t k = kOnes + (sm & (0x9A9A9A9A9A9A9A9Aull - kOnes));
  const uint8_t pad = static_cast<uint8_t>(1 + (sm & 100));  // the byte of digit 0
  // Bytes 8 .. min(n, 16) - 1 from an in-bounds load, and bytes 16 .. n - 1 (none below 17).
  const int short1 = n < 16 ? 16 - n : 0;
  const int n2 = n < 16 ? 16 : n;
  const uint64_t last = load64(m + n - 8);
  const uint64_t w1 = (load64(m + 8 - short1) >> (4 * short1)) >> (4 * short1);  // short1 may be 8
  const uint64_t w2 = (last >> (8 * (23 - n2))) >> 8;
  const uint64_t d0 = (load64(m) ^ sm) - k;
  const uint64_t d1 = ((w1 ^ sm) - k) & kByteMask[8 - short1];
  const uint64_t d2 = ((w2 ^ sm) - k) & kByteMask[n2 - 16];
  // A byte out of range decodes to 100 or more; the first and last digits are not 0; a
  // negative value without the terminator has 20 digits.
  const uint64_t over = ge100(d0) | ge100(d1) | ge100(d2);
  const bool bad = (neg & !term & (n != LNM_DIGITS)) | ((d0 & 0xFF) == 0) | (m[n - 1] == pad);
  if (bad | (over != 0)) return false;
  f.d = Window{{d0, d1, d2}};
  f.neg = neg;
  f.e = static_cast<int>(static_cast<uint8_t>(eb ^ static_cast<uint8_t>(sm))) - 193;
  f.n = n;
  return true;
}

}  // namespace

void store_window(bool neg, int e, const DigitWindow& win, int round_at, lnm_number* dst, int32_t* dstlen) {
  finish_be(neg, e, to_be(Window{{win.w[0], win.w[1], win.w[2]}}), static_cast<unsigned>(round_at), dst,
            dstlen);
}

bool add_sub_fast(Bytes a, Bytes b, bool subtract, lnm_number* dst, int32_t* dstlen) {
  Fast x, y;
  if (!decode(a, x) || !decode(b, y)) return false;
  const bool yneg = y.neg != subtract;  // sign of the second term
  const bool msub = x.neg != yneg;      // magnitudes are subtracted
  const Be bx = to_be(x.d), by = to_be(y.d);
  // The larger magnitude leads: the larger exponent, or with equal exponents the larger
  // digits (which then share the window unshifted, so skipping their common leading digits
  // changes nothing).
#if defined(__SIZEOF_INT128__)
  using u128 = unsigned __int128;
  const bool mless = ((static_cast<u128>(bx.m) << 64) | bx.l) < ((static_cast<u128>(by.m) << 64) | by.l);
#else
  const bool mless = (bx.m < by.m) | ((bx.m == by.m) & (bx.l < by.l));
#endif
  const bool dless = (bx.h < by.h) | ((bx.h == by.h) & mless);
  const bool swap = (x.e < y.e) | ((x.e == y.e) & dless);
  const uint64_t sw = all_if(swap);
  const Be t{(bx.h ^ by.h) & sw, (bx.m ^ by.m) & sw, (bx.l ^ by.l) & sw};
  const Be big{bx.h ^ t.h, bx.m ^ t.m, bx.l ^ t.l};
  Be small{by.h ^ t.h, by.m ^ t.m, by.l ^ t.l};
  const int eb = x.e > y.e ? x.e : y.e;
  const int s = eb - (x.e > y.e ? y.e : x.e);
  const bool neg = ((static_cast<uint32_t>(x.neg) & ~sw) | (static_cast<uint32_t>(yneg) & sw)) !=
                   0;  // for a magnitude addition both signs agree
  // The smaller operand in the 21-digit window at the larger one's leading position: digits
  // from position 21 on are dropped, and a shift of 21 or more leaves nothing.
  small = later(small, static_cast<unsigned>(s > 23 ? 23 : s));
  const uint64_t keep = all_if(s <= 21);
  // big + small with decimal carries, or big - small as big + (99..99 - small) + 1, which is
  // the binary big + ~small + 1 without the bias; its carry out of position 0 is not a digit.
  const uint64_t cm = all_if(msub), bias = kBias & ~cm;
  const Be y2{(small.h & keep) ^ cm, (small.m & keep) ^ cm, ((small.l & keep & 0xFFFFFFFFFF000000ull) ^ cm)};
  Be r;
  const uint64_t carry = add_raw(big.h + bias, big.m + bias, big.l + bias, y2, msub, r) & ~cm;
  int e = eb;
  if (__builtin_expect(carry != 0, 0)) {
    // A carry out of the window puts a digit 1 in front.
    if (e == kMaxExp) {
      store_inf(neg, dst, dstlen);
      return true;
    }
    r = Be{(r.h >> 8) | (1ull << 56), (r.m >> 8) | (r.h << 56), (r.l >> 8) | (r.m << 56)};
    ++e;
  } else if (__builtin_expect((r.h >> 56) == 0, 0)) {
    // A difference drops its leading zero digits; equal magnitudes cancel.
    if ((r.h | r.m | r.l) == 0) {
      store_zero(dst, dstlen);
      return true;
    }
    const unsigned lz = lead_zero_bits(r) >> 3;
    r = earlier(r, lz);
    e -= static_cast<int>(lz);
    if (e < kMinExp) {
      store_zero(dst, dstlen);
      return true;
    }
  }
  finish_be(neg, e, r, 50, dst, dstlen);
  return true;
}

namespace {

// Digit i (0..23) of a window.
inline uint64_t digit(const Window& w, int i) {
  return (w.w[i / 8] >> (8 * (i % 8))) & 0xFF;
}

// The digits of a window as five limbs of four digits each (limb I = digits 4I .. 4I + 3),
// and the first two digits of each limb as a pair (100 d_4I + d_4I+1).
inline void limbs(const Window& w, uint64_t* l, uint64_t* hp) {
  uint64_t q[3], pr[3];
  for (int i = 0; i < 3; ++i) {
    const uint64_t x = w.w[i];
    // Pairs in 16-bit lanes, then quadruples in 32-bit lanes; the earlier digit weighs more.
    const uint64_t pairs = (x & 0x00FF00FF00FF00FFull) * 100 + ((x >> 8) & 0x00FF00FF00FF00FFull);
    pr[i] = pairs;
    q[i] = (pairs & 0x0000FFFF0000FFFFull) * 10000 + ((pairs >> 16) & 0x0000FFFF0000FFFFull);
  }
  l[0] = q[0] & 0xFFFFFFFFu;
  l[1] = q[0] >> 32;
  l[2] = q[1] & 0xFFFFFFFFu;
  l[3] = q[1] >> 32;
  l[4] = q[2] & 0xFFFFFFFFu;
  hp[0] = pr[0] & 0xFFFF;
  hp[1] = (pr[0] >> 32) & 0xFFFF;
  hp[2] = pr[1] & 0xFFFF;
  hp[3] = (pr[1] >> 32) & 0xFFFF;
  hp[4] = pr[2] & 0xFFFF;
}

// Four digits (v < 10^8) as bytes, the first digit in the low byte. The two halves are split
// by 100 side by side in 32-bit lanes: (x * 5243) >> 19 is x / 100 for x < 10^4, and the
// other lane's bits land above bit 12, outside the 7-bit quotient.
inline uint64_t chunk(uint64_t v) {
  const uint64_t hi = v / 10000, lo = v - hi * 10000;
  const uint64_t x = hi | (lo << 32);
  const uint64_t q = ((x * 5243) >> 19) & 0x0000007F0000007Full;
  const uint64_t r = x - q * 100;
  // Quotient and remainder bytes side by side in each lane, then the upper lane's two bytes
  // moved down beside the lower lane's.
  const uint64_t t = q | (r << 8);
  return (t | (t >> 16)) & 0xFFFFFFFFu;
}

}  // namespace

bool decode_digits(Bytes b, int32_t* d, int* n, int* e, bool* neg) {
  Fast f;
  if (!decode(b, f)) return false;
  for (int k = 0; k < 3; ++k) {
    uint64_t w = f.d.w[k];
    const int m = k == 2 ? 4 : 8;  // 20 digits
    for (int i = 0; i < m; ++i, w >>= 8) d[8 * k + i] = static_cast<int32_t>(w & 0xFF);
  }
  *n = f.n;
  *e = f.e;
  *neg = f.neg;
  return true;
}

bool multiply_fast(Bytes a, Bytes b, lnm_number* dst, int32_t* dstlen) {
  Fast x, y;
  if (!decode(a, x) || !decode(b, y)) return false;
  const bool neg = x.neg != y.neg;
  const int ep = x.e + y.e + 1;
  if (ep < kMinExp) {
    store_zero(dst, dstlen);
    return true;
  }
  uint64_t A[5], B[5], PA[5], PB[5];
  limbs(x.d, A, PA);
  limbs(y.d, B, PB);
  // The kept value counted in units of position 21 (digit position i of a times j of b lands
  // at position i + j and is kept when i + j <= 21). Limb product A_I * B_J, K = I + J, holds
  // positions 4K .. 4K + 6: whole for K <= 3, without its last position (digits 3 and 3) for
  // K = 4, only its first two positions for K = 5, nothing after.
  const uint64_t c0 = A[0] * B[0];
  const uint64_t c1 = A[0] * B[1] + A[1] * B[0];
  const uint64_t c2 = A[0] * B[2] + A[1] * B[1] + A[2] * B[0];
  const uint64_t c3 = A[0] * B[3] + A[1] * B[2] + A[2] * B[1] + A[3] * B[0];
  const uint64_t c4 = A[0] * B[4] + A[1] * B[3] + A[2] * B[2] + A[3] * B[1] + A[4] * B[0];
  // For K = 5 the kept positions 20 and 21 of A_I * B_J are 100 a_4I b_4J + a_4I b_4J+1 +
  // a_4I+1 b_4J, which is (P_I Q_J - a_4I+1 b_4J+1) / 100 for the leading pairs P, Q.
  uint64_t d4 = 0, pq = 0, d5 = 0;
  for (int i = 0; i <= 4; ++i) d4 += digit(x.d, 4 * i + 3) * digit(y.d, 4 * (4 - i) + 3);
  for (int i = 1; i <= 4; ++i) {
    pq += PA[i] * PB[5 - i];
    d5 += digit(x.d, 4 * i + 1) * digit(y.d, 4 * (5 - i) + 1);
  }
  // value = c0 10^30 + c1 10^22 + c2 10^14 + c3 10^6 + (c4 - d4 + pq - d5) / 100, gathered
  // into columns of weight 10^(8m).
  uint64_t g[6];
  g[0] = (c4 - d4 + pq - d5) / 100 + (c3 % 100) * 1000000;
  g[1] = c3 / 100 + (c2 % 100) * 1000000;
  g[2] = c2 / 100 + (c1 % 100) * 1000000;
  g[3] = c1 / 100 + (c0 % 100) * 1000000;
  g[4] = c0 / 100;
  uint64_t carry = 0;
  for (int m = 0; m < 5; ++m) {
    const uint64_t v = g[m] + carry;
    carry = v / 100000000;
    g[m] = v - carry * 100000000;
  }
  g[5] = carry;  // below 10^6: the carry word and position 0..1
  // Words of the accumulation: column m holds words 19 - 4m .. 22 - 4m (word = position + 1).
  // In byte order that is g[5] g[4] ... g[0] from word -1 on.
  Window w{{chunk(g[5]) | (chunk(g[4]) << 32), chunk(g[3]) | (chunk(g[2]) << 32),
            chunk(g[1]) | (chunk(g[0]) << 32)}};
  const int carry_word = g[5] >= 10000;  // word 0 is not zero
  const int e = ep - 1 + carry_word;
  if (e < kMinExp) {
    store_zero(dst, dstlen);
    return true;
  }
  if (e > kMaxExp) {
    store_inf(neg, dst, dstlen);
    return true;
  }
  // The digits from word 0 or from word 1 on.
  Be v = to_be(w);
  const int sh = 16 - 8 * carry_word;
  v = Be{(v.h << sh) | (v.m >> (64 - sh)), (v.m << sh) | (v.l >> (64 - sh)), v.l << sh};
  finish_be(neg, e, v, 51, dst, dstlen);
  return true;
}

namespace {

// Digits of a canonical finite non-zero operand, zero-padded to 20; false for anything else
// (zero, infinities, machine integers, non-canonical bytes).
struct Digits {
  int32_t d[LNM_DIGITS];
  int n;
  int e;
  bool neg;
};

inline bool read_canonical(const lnm_number* p, int32_t len, Digits& o) {
  if (p == nullptr) return false;
  uint8_t scratch[LNM_MAXLEN];
  return decode_digits(operand(p, len, scratch), o.d, &o.n, &o.e, &o.neg);
}

// Truncating division of r by a fixed t (10000 <= t < 2^20, |r| < 2^31) by multiplying with
// a 33-bit reciprocal: with l = bit length of t, m = floor(2^(31+l) / t) + 1 gives
// floor(x / t) = (x * m) >> (31 + l) exactly for every x < 2^31, and x * m stays below 2^64.
struct Reciprocal {
  uint64_t m;
  int shift;
  uint32_t t;
  explicit Reciprocal(uint32_t divisor) : t(divisor) {
    const int l = 32 - __builtin_clz(divisor);
    shift = 31 + l;
    m = (1ull << shift) / divisor + 1;
  }
  int32_t div(int32_t r) const {
    const uint32_t mag = r < 0 ? 0u - static_cast<uint32_t>(r) : static_cast<uint32_t>(r);
    const int32_t q = static_cast<int32_t>((mag * m) >> shift);
    return r < 0 ? -q : q;
  }
};

// Division of canonical operands, developing the same 22 quotient words as divide(): instead
// of subtracting q * b_k from the dividend words as each quotient word appears, each dividend
// word takes the sum of those subtractions when it is brought down. Subtractions the
// word-by-word form leaves out for late quotient words only ever reach positions beyond the
// 24th, which are never brought down, and its early stop only skips quotient words that are
// zero; neither changes the quotient.
void divide_digits(const Digits& a, const Digits& b, lnm_number* dst, int32_t* dstlen) {
  const bool neg = a.neg != b.neg;
  const int dexp = a.e - b.e;
  if (dexp < kMinExp) {
    store_zero(dst, dstlen);
    return;
  }
  int32_t x[24];
  for (int i = 0; i < LNM_DIGITS; ++i) x[i] = a.d[i];
  x[20] = x[21] = x[22] = x[23] = 0;
  const int nb = b.n;
  const int32_t* y = b.d;
  const Reciprocal t(static_cast<uint32_t>(y[0] * 10000 + (nb > 1 ? y[1] : 0) * 100 + (nb > 2 ? y[2] : 0)));
  int32_t q[23 + 24];  // q[0] spare, quotient words q[1..22], zeros behind for pack_valid
  q[0] = 0;
  for (int i = 23; i < 47; ++i) q[i] = 0;
  // The subtraction landing on position p is the sum of q_p0 * b_(p - p0 + 2) over the earlier
  // quotient words (q_p0 is q[p0 - 1]), divisor digits 3..nb-1 only. The two newest terms
  // (digits 3 and 4) are added directly; the older ones form a dot product of 24 quotient
  // words with the divisor digits 5.. reversed, whose layout does not move with p. Quotient
  // words stay within +-121 (each is at most 100 plus the pending subtractions over the trial
  // divisor), so 16-bit lanes hold them and their products.
  alignas(16) int16_t q16[64] = {};    // q16[32 + j] = q[j]; zero for j <= 0 and unknown words
  alignas(16) int16_t ylane[24] = {};  // lane l: divisor digit 28 - l, for digits 5..nb-1
  for (int k = 5; k < nb; ++k) ylane[28 - k] = static_cast<int16_t>(y[k]);
  const int32_t y3 = y[3], y4 = y[4];  // zero beyond the divisor's digits
#if defined(__SSE2__)
  const __m128i yv0 = _mm_load_si128(reinterpret_cast<const __m128i*>(ylane));
  const __m128i yv1 = _mm_load_si128(reinterpret_cast<const __m128i*>(ylane + 8));
  const __m128i yv2 = _mm_load_si128(reinterpret_cast<const __m128i*>(ylane + 16));
#endif
  // r is the running remainder with the next dividend word brought down; the step's quotient
  // word w leaves r - w * T, and the next r is that times 100 plus the next word less its
  // subtractions, the newest of which (w * b_3) is folded into one multiplication by
  // 100 T + b_3 so the chain from one quotient word to the next stays short.
  const int64_t tk = static_cast<int64_t>(t.t) * 100 + y3;
  int32_t r = x[0] * 100 + x[1];
  int32_t q1 = 0, q2 = 0;  // the two previous quotient words
  r = r * 100 + x[2];      // position 2 has no pending subtractions
  for (int p = 2; p <= 23; ++p) {
    const int32_t w = t.div(r);
    q[p - 1] = w;
    q16[32 + p - 1] = static_cast<int16_t>(w);
    if (p == 23) break;
    // Subtractions landing on position p + 1 other than w * b_3: q1 * b_4 and the older words.
    const int16_t* qv = q16 + 32 + (p + 1) - 27;  // lane l holds q[p - 26 + l]
    int32_t older;
#if defined(__SSE2__)
    __m128i acc = _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(qv)), yv0);
    acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(qv + 8)), yv1));
    acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(qv + 16)), yv2));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, 0x4E));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, 0xB1));
    older = _mm_cvtsi128_si32(acc);
#else
    older = 0;
    for (int l = 0; l < 24; ++l) older += qv[l] * ylane[l];
#endif
    // Lanes cover quotient words up to q[p - 3]; q[p - 2] pairs with b_4 (q1 is q[p - 2]
    // once shifted below).
    q2 = q1;
    q1 = w;
    // r * 100 alone may pass 2^31; the difference does not.
    r = static_cast<int32_t>(static_cast<int64_t>(r) * 100 - static_cast<int64_t>(w) * tk) + x[p + 1] -
        older - q2 * y4;
  }
  finish_quotient(neg, dexp, q, dst, dstlen);
}

}  // namespace

void divide_portable(const lnm_number* a, int32_t alen, const lnm_number* b, int32_t blen, lnm_number* dst,
                     int32_t* dstlen) {
  Digits p, q;
  if (read_canonical(a, alen, p) && read_canonical(b, blen, q)) {
    divide_digits(p, q, dst, dstlen);
    return;
  }
  divide_generic(a, alen, b, blen, dst, dstlen);
}

}  // namespace zunt::num
