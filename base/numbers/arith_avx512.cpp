// The 512-bit kernels of the four operations (AVX-512 F, BW, VL, DQ, VBMI and BMI2), for
// canonical finite non-zero operands: each function is compiled for those instructions with a
// target attribute, so the file builds for the baseline x86-64, and is entered only after
// arith.cpp has found the instructions on the processor. They give, byte for byte, the results
// of the definitions in arith_ref.cpp; where an operand or a rare carry does not suit them
// they return false and write nothing, and the portable kernels take over.
#include <cstring>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

#include "numbers/arith_kernels.h"
#include "numbers/number_internal.h"
#include "numbers/window_inl.h"

namespace zunt::num {

#if defined(__x86_64__) && defined(__GNUC__)
#define ZUNT_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,bmi,bmi2")))
#define ZUNT_WIDE_VBMI_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi,bmi,bmi2")))

namespace {

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined value.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// A canonical finite non-zero operand as digit bytes: digit i in byte i + 1 of v (byte 0 and
// the bytes after the last digit zero), the digit count n, exponent e and sign. Reads exactly
// the operand's bytes (the masked load suppresses the rest); false for anything else.
struct Wide {
  __m256i v;
  int n;
  int e;
  bool neg;
};

ZUNT_WIDE_TARGET inline bool decode_wide(Bytes b, Wide& w) {
  if (b.n < 2) return false;
  const unsigned len = static_cast<unsigned>(b.n);
  const __m256i raw = _mm256_maskz_loadu_epi8(_bzhi_u32(~0u, len), b.p);
  const uint32_t neg = (b.p[0] >> 7) ^ 1u;
  const uint32_t term = neg & (b.p[len - 1] == kTerminator);
  const unsigned n = len - 1 - term;
  // Digit = byte - 1 for a positive value, 101 - byte = 100 - (byte - 1) for a negative one,
  // in bytes 1..n; a byte outside the digit range gives 100 or more. Masks rather than
  // branches: the sign of random operands is not predictable.
  const __mmask32 dm = _bzhi_u32(~1u, n + 1);
  w.v = _mm256_maskz_sub_epi8(dm, raw, _mm256_set1_epi8(1));
  w.v = _mm256_mask_sub_epi8(w.v, dm & (0u - neg), _mm256_set1_epi8(100), w.v);
  const uint32_t big = _mm256_cmpgt_epu8_mask(w.v, _mm256_set1_epi8(99));
  const uint32_t nonzero = _mm256_test_epi8_mask(w.v, w.v);
  // The first and last digits are not 0, and a negative value without the terminator has 20.
  const uint32_t ends = (nonzero >> 1) & (nonzero >> n) & 1u;
  const uint32_t unended = neg & (term ^ 1u) & (len != LNM_DIGITS + 1);
  w.n = static_cast<int>(n);
  w.e = static_cast<int>(b.p[0] ^ (0xFFu & (0u - neg))) - 193;
  w.neg = neg != 0;
  return (big | (ends ^ 1u) | unended) == 0;
}

// Division on the quotient words of the word-by-word definition, one word per step of a short
// integer recurrence.
//
// Each step's word is trunc(r / T) for the running remainder r and the trial divisor T. With
// m = floor(2^47 / T) + 1 that is floor(r m / 2^47), plus one when r is negative: for
// |r| < 2^27 and T < 2^20 the excess of r m / 2^47 over r / T stays below 1 / T, so the floor
// never crosses an integer, and for r < 0 the product is never itself an integer. Remainders
// stay within 100 T + 17 * 120 * 99 < 2^27 and words within -120..220, so r m fits 61 bits.
// The recurrence is kept on P = r m rather than on r: the next remainder is
// 100 r - w (100 T + b_3) + (the next dividend word less its pending subtractions), so
// P' = 100 P - w (100 T + b_3) m + (that word) m, all modulo 2^64, which is exact because P'
// itself fits. Two shifts and one multiplication separate one word from the next.
//
// The subtractions of the divisor's digits 6 to 19 wait, unscaled, in sixteen 32-bit lanes
// holding the pending totals of the dividend positions p + 4 .. p + 19 after step p; the lanes
// slide down one position per step and the first is taken out, and scaled by m, three steps
// before its position is brought down, off the critical path. Digits 4 and 5 reach their
// positions one and two steps after their word and are applied as scalars; digit 3 is part of
// the trial subtraction. Subtractions the word-by-word form leaves out for late quotient
// words only reach positions beyond the 24th, which are never brought down, and its early
// stop only skips words that are zero, so the words are the same.
ZUNT_WIDE_TARGET bool divide_wide_impl(Bytes a, Bytes b, lnm_number* dst, int32_t* dstlen) {
  Wide x, y;
  if (!decode_wide(a, x) || !decode_wide(b, y)) return false;
  const bool neg = x.neg != y.neg;
  const int dexp = x.e - y.e;
  if (dexp < kMinExp) {
    store_zero(dst, dstlen);
    return true;
  }
  const __m128i xl = _mm256_castsi256_si128(x.v), xh = _mm256_extracti128_si256(x.v, 1);
  const __m128i yl = _mm256_castsi256_si128(y.v), yh = _mm256_extracti128_si256(y.v, 1);
  const uint64_t a0 = static_cast<uint64_t>(_mm_cvtsi128_si64(xl)),
                 b0 = static_cast<uint64_t>(_mm_cvtsi128_si64(yl));
  auto at = [](uint64_t v, int i) { return static_cast<int64_t>((v >> (8 * i)) & 0xFF); };  // digit i - 1
  // The trial divisor straight from the stored bytes when it has three digits: the reciprocal
  // below waits for it, and the vector decoding takes longer.
  int64_t t;
  if (__builtin_expect(y.n >= 3, 1)) {
    uint32_t raw;
    std::memcpy(&raw, b.p, 4);
    const uint32_t sm = 0u - static_cast<uint32_t>(y.neg);
    const uint32_t d = (((raw ^ sm) | 0xFFu) - (0x01010101u + (sm & 0x99999999u)));  // no borrows
    t = static_cast<int64_t>(((d >> 8) & 0xFF) * 10000 + ((d >> 16) & 0xFF) * 100 + (d >> 24));
  } else {
    t = at(b0, 1) * 10000 + at(b0, 2) * 100 + at(b0, 3);
  }
  const uint64_t m = (1ull << 47) / static_cast<uint64_t>(t) + 1;
  const uint64_t tkm = static_cast<uint64_t>(t * 100 + at(b0, 4)) * m;
  const uint64_t b4m = static_cast<uint64_t>(at(b0, 5)) * m, b5m = static_cast<uint64_t>(at(b0, 6)) * m;
  // The pending totals of dividend positions 5..20 in 32-bit lanes, unscaled (at most
  // 99 + 16 * 220 * 99 in size), and the divisor's digits 6..19 (then 0).
  __m512i pend = _mm512_cvtepu8_epi32(_mm_alignr_epi8(xh, xl, 6));
  const __m512i bd = _mm512_cvtepu8_epi32(_mm_alignr_epi8(yh, yl, 7));
  // The scaled totals of the next three positions, taken out before their turn.
  uint64_t f0 = static_cast<uint64_t>(at(a0, 4)) * m, f1 = static_cast<uint64_t>(at(a0, 5)) * m,
           f2 = static_cast<uint64_t>(at(a0, 6)) * m;
  uint64_t prod = static_cast<uint64_t>(at(a0, 1) * 10000 + at(a0, 2) * 100 + at(a0, 3)) * m;
  int64_t w1 = 0, w2 = 0;       // the two previous words
  uint64_t dig[3] = {0, 0, 0};  // the words as digit bytes, first word in the low byte
  int32_t q[23 + 24];           // q[0] spare, the words q[1..22], zeros behind: for words outside 0..99
  uint64_t hundred = 100;
  __asm__("" : "+r"(hundred));
#pragma GCC unroll 22
  for (int p = 2; p <= 23; ++p) {
    const int64_t sp = static_cast<int64_t>(prod);
    const int64_t fl = sp >> 47;                          // floor(r / T)
    const uint64_t sg = static_cast<uint64_t>(sp >> 63);  // all ones when r < 0
    const int64_t w = fl - static_cast<int64_t>(sg);
    q[p - 1] = static_cast<int32_t>(w);
    // A negative word sets the top bit of its own byte (and of the bytes after it), which the
    // range check below sees.
    dig[(p - 2) >> 3] |= static_cast<uint64_t>(w) << (8 * ((p - 2) & 7));
    if (p == 23) break;
    // w (100 T + b_3) m split as floor * tkm + (r < 0 ? tkm : 0): the multiplication starts
    // one operation earlier. The multiplier 100 goes through a register: as a constant the
    // compiler would build it from three dependent address computations.
    uint64_t add = f0 - static_cast<uint64_t>(w1) * b4m - static_cast<uint64_t>(w2) * b5m - (sg & tkm);
    __asm__("" : "+r"(add));  // one sum, ready before the products it joins
    prod = (prod * hundred + add) - static_cast<uint64_t>(fl) * tkm;
    w2 = w1;
    w1 = w;
    f0 = f1;
    f1 = f2;
    // Positions p + 4 .. p + 19 after this word's subtractions; only positions up to 23 are
    // ever brought down. The next one is scaled as it is taken out.
    if (p <= 19) {
      pend = _mm512_sub_epi32(_mm512_alignr_epi32(_mm512_setzero_si512(), pend, 1),
                              _mm512_mullo_epi32(_mm512_set1_epi32(static_cast<int32_t>(w)), bd));
      f2 = static_cast<uint64_t>(static_cast<int64_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(pend)))) * m;
    }
  }
  // Words outside 0..99 (where the trial divisor's estimate was one too high, a word is
  // followed by a negative one) are brought into range word by word. A word above 99 shows in
  // its byte, a negative one in the top bit of its byte.
  const uint64_t over = ge100(dig[0]) | ge100(dig[1]) | ge100(dig[2]);
  const uint64_t first = dig[0] & 0xFF;
  if (__builtin_expect((over != 0) | ((dig[0] & 0xFFFF) == 0), 0)) {
    q[0] = 0;
    for (int i = 23; i < 47; ++i) q[i] = 0;
    finish_quotient(neg, dexp, q, dst, dstlen);
    return true;
  }
  // The digits from the first non-zero word: a zero first word lowers the exponent.
  // Masks rather than a branch: about half of all quotients start with a zero word.
  const uint64_t z = first == 0, mz = 0 - z;
  const unsigned sh = static_cast<unsigned>(8 * z);
  const uint64_t d0 = (dig[0] >> sh) | ((dig[1] << 56) & mz), d1 = (dig[1] >> sh) | ((dig[2] << 56) & mz),
                 d2 = dig[2] >> sh;
  const int e = dexp - static_cast<int>(z);
  if (e > kMaxExp) {
    store_inf(neg, dst, dstlen);
    return true;
  }
  if (e < kMinExp) {
    store_zero(dst, dstlen);
    return true;
  }
  finish_be(neg, e, to_be(Window{{d0, d1, d2}}), 51, dst, dstlen);
  return true;
}

// Byte k holds k: the identity permutation, from which the kernels' indexes are built.
ZUNT_WIDE_TARGET inline __m256i byte_index() {
  return _mm256_set_epi8(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11,
                         10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}

// Rounds, encodes and stores a result held as digit bytes in reverse order (byte k the digit
// of weight 100^k, the first digit in the highest non-zero byte, at most 24 digits), whose
// exponent is ebase plus the index of its highest non-zero byte: the 20 digits from the first
// are kept, the next one rounds them up when it is round_at or more, trailing zero digits are
// dropped. Zero, an infinity or the range's ends as the range rules have them.
ZUNT_WIDE_VBMI_TARGET __attribute__((always_inline)) inline void finish_wide(__m256i r, int ebase,
                                                                             int round_at, bool neg,
                                                                             lnm_number* dst,
                                                                             int32_t* dstlen) {
  // The leading digit and its exponent.
  const uint32_t nz = _mm256_test_epi8_mask(r, r);
  if (__builtin_expect(nz == 0, 0)) {
    store_zero(dst, dstlen);
    return;
  }
  int top = 31 - __builtin_clz(nz);
  int e = ebase + top;
  if (__builtin_expect(e > kMaxExp, 0)) {
    store_inf(neg, dst, dstlen);
    return;
  }
  if (__builtin_expect(e < kMinExp, 0)) {
    store_zero(dst, dstlen);
    return;
  }
  // Twenty digits from the leading one (bytes k0..top); byte k0 - 1, when there is one, rounds
  // up when it is round_at or more.
  const int k0 = top - 19;
  const uint32_t has_round = 0u - static_cast<uint32_t>(k0 >= 1);
  const unsigned k0u = static_cast<unsigned>(k0) & has_round;  // 0 without a 21st digit
  // The carry of a round-up starts at byte k0 and runs through the 99s above it; it is worked
  // out in mask registers, as a carry between the bits of a binary sum.
  const __mmask32 low_cut = _cvtu32_mask32(_bzhi_u32(~0u, k0u));
  const __mmask32 round_byte = _cvtu32_mask32((1u << k0u >> 1) & has_round);
  const __mmask32 up = _kshiftli_mask32(
      _mm256_mask_cmpge_epu8_mask(round_byte, r, _mm256_set1_epi8(static_cast<char>(round_at))), 1);
  const __mmask32 p99 = _mm256_mask_cmpeq_epi8_mask(_knot_mask32(low_cut), r, _mm256_set1_epi8(99));
  const __mmask32 c2 = _kandn_mask32(low_cut, _kxor_mask32(_kadd_mask32(p99, up), p99));
  r = _mm256_mask_add_epi8(r, c2, r, _mm256_set1_epi8(1));
  r = _mm256_mask_mov_epi8(r, _kor_mask32(_kand_mask32(p99, c2), low_cut), _mm256_setzero_si256());
  // Twenty 99s carried into the byte above: the result is the single digit 1.
  if (__builtin_expect(!_kortestz_mask32_u8(_kand_mask32(c2, _cvtu32_mask32(2u << top)), _cvtu32_mask32(0)),
                       0)) {
    ++top;
    if (++e > kMaxExp) {
      store_inf(neg, dst, dstlen);
      return;
    }
  }
  const uint32_t nz2 = _mm256_test_epi8_mask(r, r);
  const int low = __builtin_ctz(nz2);  // the leading digit is not zero
  const int count = top - low + 1;
  // Output byte j (1..count) is digit byte top + 1 - j, encoded as d + 1 or 101 - d
  // (= ~d + 102 in a byte); byte 0 the exponent byte; then the terminator of a short negative.
  const __m256i iota = byte_index();
  const __m256i oidx = _mm256_sub_epi8(_mm256_set1_epi8(static_cast<char>(top + 1)), iota);
  const __m256i d = _mm256_maskz_permutexvar_epi8(_bzhi_u32(~1u, static_cast<unsigned>(count + 1)), oidx, r);
  const uint32_t nm = 0u - static_cast<uint32_t>(neg);
  __m256i out = _mm256_add_epi8(_mm256_xor_si256(d, _mm256_set1_epi8(static_cast<char>(nm))),
                                _mm256_set1_epi8(static_cast<char>(1 + (nm & 101))));
  const uint8_t ebyte = static_cast<uint8_t>((193 + e) ^ static_cast<int>(nm));
  out = _mm256_mask_mov_epi8(out, 1u, _mm256_set1_epi8(static_cast<char>(ebyte)));
  const bool term = neg & (count < LNM_DIGITS);
  out = _mm256_mask_mov_epi8(out, term ? 1u << (count + 1) : 0u,
                             _mm256_set1_epi8(static_cast<char>(kTerminator)));
  const int n = count + 1 + static_cast<int>(term);
  if (dstlen != nullptr) {
    _mm256_mask_storeu_epi8(dst, _bzhi_u32(~0u, static_cast<unsigned>(n)), out);
    *dstlen = n;
  } else {
    _mm256_mask_storeu_epi8(dst + 1, _bzhi_u32(~0u, static_cast<unsigned>(n)), out);
    dst[0] = static_cast<uint8_t>(n);
  }
}

// Addition and subtraction on 256-bit vectors, the window reversed so that a carry runs from
// one byte to the next higher one, as in a binary addition.
//
// Byte k holds window position 20 - k (byte 20 the larger operand's leading position, byte 21
// the carry position). Where the sum of two digits is 100 or more a carry is generated (G),
// where it is 99 a carry passes on (P); the binary sum G + (G | P) carries exactly where the
// decimal sum does, so (G + (G | P)) ^ P marks every byte that receives a carry. A
// subtraction adds the nines' complement of the smaller magnitude with a carry into byte 0
// and drops the carry out of byte 20. Rounding at the 21st digit reuses the same masks with
// P alone. Both operands, the alignment and the result's order are single byte permutations.
ZUNT_WIDE_VBMI_TARGET bool add_sub_wide_impl(Bytes a, Bytes b, bool subtract, lnm_number* dst,
                                             int32_t* dstlen) {
  Wide x, y;
  if (!decode_wide(a, x) || !decode_wide(b, y)) return false;
  const bool yneg = y.neg != subtract;  // sign of the second term
  const bool msub = x.neg != yneg;      // magnitudes are subtracted
  // The larger magnitude leads: the larger exponent, or with equal exponents the first
  // differing digit (the lowest differing byte).
  const uint32_t gt = _mm256_cmpgt_epu8_mask(x.v, y.v), lt = _mm256_cmplt_epu8_mask(x.v, y.v);
  const uint32_t diff = gt | lt;
  // Computed with arithmetic, not compared and branched on: the order of random operands is
  // not predictable.
  const uint32_t dless = (lt & (diff & (0u - diff))) != 0;
  const int de = x.e - y.e;
  uint32_t sw = (static_cast<uint32_t>(de) >> 31) | (static_cast<uint32_t>(de == 0) & dless);
  __asm__("" : "+r"(sw));
  const int swm = -static_cast<int>(sw);
  const int eb = x.e ^ ((x.e ^ y.e) & swm);
  const int s = (de ^ swm) - swm;  // |x.e - y.e|
  const bool neg = ((static_cast<uint32_t>(x.neg) & ~sw) | (static_cast<uint32_t>(yneg) & sw)) != 0;
  // Byte k of the larger operand is its digit 20 - k (source byte 21 - k); the smaller one is
  // shifted s positions later and cut at the window's end. Indexes 32..63 pick from y.
  const __m256i iota = byte_index();
  const __m256i rev = _mm256_sub_epi8(_mm256_set1_epi8(21), iota);
  const __m256i pick_big = _mm256_set1_epi8(static_cast<char>(sw << 5));
  const __m256i pick_small = _mm256_set1_epi8(static_cast<char>((sw ^ 1) << 5));
  const __m256i big = _mm256_maskz_permutex2var_epi8(0x1FFFFF, x.v, _mm256_add_epi8(rev, pick_big), y.v);
  const uint32_t window_s = s > 20 ? 0u : _bzhi_u32(~0u, static_cast<unsigned>(21 - s));
  __m256i small = _mm256_maskz_permutex2var_epi8(
      window_s, x.v,
      _mm256_add_epi8(_mm256_sub_epi8(rev, _mm256_set1_epi8(static_cast<char>(s))), pick_small), y.v);
  // Nines' complement within the window for a subtraction.
  // (Masks computed rather than selected: a branch on the operation mispredicts half the time.)
  const uint32_t sub_mask = 0u - static_cast<uint32_t>(msub);
  small = _mm256_mask_sub_epi8(small, 0x1FFFFFu & sub_mask, _mm256_set1_epi8(99), small);
  const __m256i sum = _mm256_add_epi8(big, small);
  const __mmask32 g = _mm256_cmpge_epu8_mask(sum, _mm256_set1_epi8(100));
  const __mmask32 pr = _mm256_cmpeq_epi8_mask(sum, _mm256_set1_epi8(99));
  // In mask registers: a round trip through general registers costs more than the arithmetic.
  const __mmask32 cin = _cvtu32_mask32(static_cast<uint32_t>(msub));
  const __mmask32 keep = _cvtu32_mask32(0x3FFFFFu & ~(sub_mask & 0x200000u));
  const __mmask32 c =
      _kand_mask32(_kxor_mask32(_kadd_mask32(_kadd_mask32(g, _kor_mask32(g, pr)), cin), pr), keep);
  __m256i r = _mm256_mask_add_epi8(sum, c, sum, _mm256_set1_epi8(1));
  r = _mm256_mask_sub_epi8(r, _kand_mask32(_kor_mask32(g, _kand_mask32(pr, c)), _cvtu32_mask32(0x3FFFFFu)), r,
                           _mm256_set1_epi8(100));
  finish_wide(r, eb - 20, 50, neg, dst, dstlen);
  return true;
}

// The word indexes of the second operand's pairs for the five vpmaddwd terms of a product:
// 32-bit lane K + 1 (K = 0..9) of term t takes pairs K - 2t and K - 2t - 1; pairs out of
// range, and the other lanes, take word 15, which is zero.
struct PickTable {
  uint16_t w[5][32];
};
constexpr PickTable pick_table() {
  PickTable p{};
  for (int t = 0; t < 5; ++t) {
    for (int i = 0; i < 32; ++i) p.w[t][i] = 15;
    for (int k = 0; k <= 9; ++k) {
      const int j0 = k - 2 * t, j1 = k - 2 * t - 1;
      if (j0 >= 0) p.w[t][2 * (k + 1)] = static_cast<uint16_t>(j0);
      if (j1 >= 0) p.w[t][2 * (k + 1) + 1] = static_cast<uint16_t>(j1);
    }
  }
  return p;
}

// Multiplication on 512-bit vectors, on pairs of digits (P_I = 100 d_2I + d_2I+1 of the first
// operand, Q_J of the second, below 10^4 so that vpmaddwd multiplies two of them and adds the
// next two in one 32-bit lane).
//
// Digit position i of one operand times position j of the other lands at position i + j and
// is kept when i + j <= 21. A pair product P_I Q_J, K = I + J, covers positions 2K .. 2K + 2:
// whole for K <= 9; for K = 10 without its last position, which leaves
// 100 (d_2I Q_J + d_2I+1 e_2J) (e the second operand's digits); nothing for K > 10. Counted in
// units of position 22, the kept value is the sum of c_K 10^(4 (10 - K)) over K = 0..10, with
// c_K the sum of P_I Q_J for K <= 9 and c_10 = 100 E for the K = 10 remainder E. Lane K + 1
// of one vector holds c_K (below 10^9); two carry passes in base 10^4 give the columns of
// positions 2K + 1 and 2K + 2, which split into the digit bytes. Columns that still hold
// 10^4 or more after two passes need a carry to ripple further: those rare products go to the
// scalar path.
ZUNT_WIDE_VBMI_TARGET bool multiply_wide_impl(Bytes a, Bytes b, lnm_number* dst, int32_t* dstlen) {
  Wide x, y;
  if (!decode_wide(a, x) || !decode_wide(b, y)) return false;
  const bool neg = x.neg != y.neg;
  const int ep = x.e + y.e + 1;
  // Digit i in byte i, then the pairs in 16-bit lanes and the digits in 16-bit lanes.
  const __m256i down =
      _mm256_set_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11,
                      10, 9, 8, 7, 6, 5, 4, 3, 2, 1);  // 32 wraps to byte 0, which is 0
  const __m256i dx = _mm256_permutexvar_epi8(down, x.v), dy = _mm256_permutexvar_epi8(down, y.v);
  const __m256i weights = _mm256_set1_epi16(0x0164);  // bytes 100, 1
  const __m512i px = _mm512_castsi256_si512(_mm256_maddubs_epi16(dx, weights));
  const __m512i py = _mm512_castsi256_si512(_mm256_maddubs_epi16(dy, weights));
  const __m512i ex = _mm512_cvtepu8_epi16(dx), ey = _mm512_cvtepu8_epi16(dy);
  // Lane K + 1 of term t: P_2t Q_(K-2t) + P_2t+1 Q_(K-2t-1); word 15 of the pairs is zero.
  alignas(64) static constexpr PickTable kPick = pick_table();
  __m512i c[5];
  for (int t = 0; t < 5; ++t) {
    const __m512i at = _mm512_permutexvar_epi32(_mm512_set1_epi32(t), px);
    const __m512i bt = _mm512_permutexvar_epi16(_mm512_load_si512(kPick.w[t]), py);
    c[t] = _mm512_madd_epi16(at, bt);
  }
  __m512i acc =
      _mm512_add_epi32(_mm512_add_epi32(c[0], c[1]), _mm512_add_epi32(_mm512_add_epi32(c[2], c[3]), c[4]));
  // E: 32-bit lane I holds d_2I Q_(10-I) + d_2I+1 e_(20-2I) for I = 1..9; index 15 is zero,
  // indexes from 32 pick the second operand's digits.
  alignas(64) static constexpr uint16_t kRest[32] = {15, 15, 9,  50, 8,  48, 7,  46, 6,  44, 5,
                                                     42, 4,  40, 3,  38, 2,  36, 1,  34, 15, 15,
                                                     15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
  const __m512i er = _mm512_madd_epi16(ex, _mm512_permutex2var_epi16(py, _mm512_load_si512(kRest), ey));
  const int32_t rest = _mm512_reduce_add_epi32(er);
  acc = _mm512_mask_add_epi32(acc, 1u << 11, acc, _mm512_set1_epi32(100 * rest));
  // First carry pass: lane j keeps c mod 10^4 and takes the quotient of lane j + 1. c < 2^30,
  // so (c * 3518437209) >> 45 is c / 10^4.
  const __m512i magic = _mm512_set1_epi64(3518437209);
  const __m512i qe = _mm512_srli_epi64(_mm512_mul_epu32(acc, magic), 45);
  const __m512i qo = _mm512_srli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(acc, 32), magic), 45);
  const __m512i q1 = _mm512_or_si512(qe, _mm512_slli_epi64(qo, 32));
  const __m512i ten4 = _mm512_set1_epi32(10000);
  const __m512i zero = _mm512_setzero_si512();
  const __m512i s1 =
      _mm512_add_epi32(_mm512_sub_epi32(acc, _mm512_mullo_epi32(q1, ten4)), _mm512_alignr_epi32(zero, q1, 1));
  // Second pass on values below 2^17, exact in single precision: (s + 1/2) / 10^4 truncated.
  const __m512i q2 = _mm512_cvttps_epi32(
      _mm512_fmadd_ps(_mm512_cvtepi32_ps(s1), _mm512_set1_ps(1e-4f), _mm512_set1_ps(0.5e-4f)));
  const __m512i s2 =
      _mm512_add_epi32(_mm512_sub_epi32(s1, _mm512_mullo_epi32(q2, ten4)), _mm512_alignr_epi32(zero, q2, 1));
  if (__builtin_expect(_mm512_cmpge_epi32_mask(s2, ten4) != 0, 0)) return false;
  // Column j (below 10^4) as the digit of position 2j - 1 in byte 0 and 2j in byte 1:
  // (v * 41944) >> 22 is v / 100 below 10^4.
  const __m512i hi =
      _mm512_srli_epi16(_mm512_mulhi_epu16(s2, _mm512_set1_epi16(static_cast<short>(41944))), 6);
  const __m512i lo = _mm512_sub_epi16(s2, _mm512_mullo_epi16(hi, _mm512_set1_epi16(100)));
  const __m512i cols = _mm512_or_si512(hi, _mm512_slli_epi16(lo, 8));
  // Byte k holds position 22 - k: byte 4j + 1 of the columns for an even position 2j, byte
  // 4j for an odd one 2j - 1; byte 2 is zero.
  alignas(64) static constexpr uint8_t kOrder[64] = {45, 44, 41, 40, 37, 36, 33, 32, 29, 28, 25,
                                                     24, 21, 20, 17, 16, 13, 12, 9,  8,  5,  4,
                                                     1,  0,  2,  2,  2,  2,  2,  2,  2,  2};
  const __m256i r = _mm512_castsi512_si256(_mm512_permutexvar_epi8(_mm512_load_si512(kOrder), cols));
  finish_wide(r, ep - 23, 51, neg, dst, dstlen);
  return true;
}

#pragma GCC diagnostic pop

// The processor's features, read from what the compiler's runtime found; asked from a static
// constructor (arith.cpp), so the runtime's own detection is run first.
inline bool wide_supported() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("bmi2");
}
// ... and the byte permutations the addition and multiplication kernels use.
inline bool wide_vbmi_supported() {
  return wide_supported() && __builtin_cpu_supports("avx512vbmi");
}

}  // namespace

bool avx512_usable() {
  return wide_supported();
}
bool avx512_vbmi_usable() {
  return wide_vbmi_supported();
}

bool divide_avx512(Bytes a, Bytes b, lnm_number* dst, int32_t* dstlen) {
  return divide_wide_impl(a, b, dst, dstlen);
}

bool multiply_avx512(Bytes a, Bytes b, lnm_number* dst, int32_t* dstlen) {
  return multiply_wide_impl(a, b, dst, dstlen);
}

bool add_sub_avx512(Bytes a, Bytes b, bool subtract, lnm_number* dst, int32_t* dstlen) {
  return add_sub_wide_impl(a, b, subtract, dst, dstlen);
}

#else

bool avx512_usable() {
  return false;
}
bool avx512_vbmi_usable() {
  return false;
}
bool divide_avx512(Bytes, Bytes, lnm_number*, int32_t*) {
  return false;
}
bool add_sub_avx512(Bytes, Bytes, bool, lnm_number*, int32_t*) {
  return false;
}
bool multiply_avx512(Bytes, Bytes, lnm_number*, int32_t*) {
  return false;
}

#endif

}  // namespace zunt::num
