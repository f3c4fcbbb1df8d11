// The DES core shared by the exported primitives and the verifier.
//
// Inside the core a block between the initial and the final permutation is held "rotated":
// each 32-bit half rotated left by one place. In that form the expansion E is a rotation and
// two masks, and the eight S-boxes with the permutation P behind them are eight lookups in
// combined tables (SP) whose entries are already rotated the same way, so a round is two key
// XORs, eight lookups and their XOR. The rotated form is also closed under XOR, which lets
// CBC keep its chaining value there and skip the final and initial permutations between
// blocks.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "zunt/password.h"

namespace zunt::des {

// ---- The standard tables. Bits are numbered from 1, bit 1 being the most significant.

inline constexpr uint8_t kIp[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

inline constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                   2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

inline constexpr uint8_t kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                     10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                     63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                     14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

inline constexpr uint8_t kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                     26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                     51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

inline constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// S-box k, row r (outer input bits), column c (inner four): kS[k][16 * r + c].
inline constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// ---- Helpers over the tables.

// Bit n (1-based, 1 the most significant) of a value of `width` bits.
constexpr uint64_t bit_of(uint64_t v, unsigned width, unsigned n) {
  return (v >> (width - n)) & 1;
}

// S-box k (0-based) of a 6-bit group.
constexpr uint32_t sbox(unsigned k, uint32_t g) {
  const uint32_t row = ((g >> 4) & 2) | (g & 1);
  const uint32_t col = (g >> 1) & 15;
  return kS[k][16 * row + col];
}

constexpr uint32_t perm_p(uint32_t v) {
  uint32_t out = 0;
  for (unsigned i = 0; i < 32; ++i) out |= static_cast<uint32_t>(bit_of(v, 32, kP[i])) << (31 - i);
  return out;
}

// Places bit i (1 to 48) of a 48-bit value into the two-word layout of 6-bit groups, as a
// 64-bit value holding word 0 above word 1.
constexpr uint64_t group_bit(unsigned i) {
  const unsigned g = (i - 1) / 6;    // group, 0-based
  const unsigned pos = (i - 1) % 6;  // 0 = the group's most significant bit
  const unsigned shift = 24 - 8 * (g / 2) + (5 - pos);
  return (g % 2 == 0 ? uint64_t{1} << 32 : uint64_t{1}) << shift;
}

using SpTable = std::array<std::array<uint32_t, 64>, 8>;
constexpr SpTable make_sp() {
  SpTable t{};
  for (unsigned k = 0; k < 8; ++k)
    for (uint32_t g = 0; g < 64; ++g) t[k][g] = std::rotl(perm_p(sbox(k, g) << (28 - 4 * k)), 1);
  return t;
}

// Permuted choice 1 by key nibble: kPc1Nib[j][v] is C (bits 55-28) and D (bits 27-0) of a
// key whose only nonzero nibble is number j (0 = the key's first four bits), of value v.
using Pc1Table = std::array<std::array<uint64_t, 16>, 16>;
constexpr Pc1Table make_pc1() {
  Pc1Table t{};
  for (unsigned j = 0; j < 16; ++j)
    for (unsigned v = 0; v < 16; ++v) {
      const uint64_t key = uint64_t{v} << (60 - 4 * j);
      uint64_t cd = 0;
      for (unsigned i = 0; i < 56; ++i) cd |= bit_of(key, 64, kPc1[i]) << (55 - i);
      t[j][v] = cd;
    }
  return t;
}

// Permuted choice 2 by 7-bit chunk of a 28-bit half: kPc2Chunk[h][j][v] is the round key
// part (word 0 above word 1) given by half h (0 = C, 1 = D) when its only nonzero chunk is
// number j (0 = its first seven bits), of value v.
using Pc2Table = std::array<std::array<std::array<uint64_t, 128>, 4>, 2>;
constexpr Pc2Table make_pc2() {
  Pc2Table t{};
  for (unsigned h = 0; h < 2; ++h)
    for (unsigned j = 0; j < 4; ++j)
      for (unsigned v = 0; v < 128; ++v) {
        const uint64_t half = uint64_t{v} << (21 - 7 * j);
        uint64_t out = 0;
        for (unsigned i = 1; i <= 48; ++i) {
          const unsigned src = kPc2[i - 1];  // 1-28 from C, 29-56 from D
          if ((src > 28) != (h == 1)) continue;
          if (bit_of(half, 28, h == 0 ? src : src - 28)) out |= group_bit(i);
        }
        t[h][j][v] = out;
      }
  return t;
}

inline constexpr Pc1Table kPc1Nib = make_pc1();
inline constexpr Pc2Table kPc2Chunk = make_pc2();

// P by byte of its input: kPByte[j][v] is P of a value whose only nonzero byte is number j
// (0 = the most significant), of value v.
using PTable = std::array<std::array<uint32_t, 256>, 4>;
constexpr PTable make_p() {
  PTable t{};
  for (unsigned j = 0; j < 4; ++j)
    for (uint32_t v = 0; v < 256; ++v) t[j][v] = perm_p(v << (24 - 8 * j));
  return t;
}
inline constexpr PTable kPByte = make_p();

constexpr uint64_t pc1(uint32_t k0, uint32_t k1) {
  uint64_t cd = 0;
  for (unsigned j = 0; j < 8; ++j) {
    cd |= kPc1Nib[j][(k0 >> (28 - 4 * j)) & 15];
    cd |= kPc1Nib[8 + j][(k1 >> (28 - 4 * j)) & 15];
  }
  return cd;
}

constexpr uint64_t pc2_half(unsigned h, uint32_t half) {
  return kPc2Chunk[h][0][(half >> 21) & 127] | kPc2Chunk[h][1][(half >> 14) & 127] |
         kPc2Chunk[h][2][(half >> 7) & 127] | kPc2Chunk[h][3][half & 127];
}

constexpr uint32_t rot28(uint32_t v, unsigned n) {
  return ((v << n) | (v >> (28 - n))) & 0x0fffffffu;
}

constexpr void make_schedule(lmfe_schedule& ks, uint32_t k0, uint32_t k1, bool decrypt) {
  const uint64_t cd = pc1(k0, k1);
  uint32_t c = static_cast<uint32_t>(cd >> 28);
  uint32_t d = static_cast<uint32_t>(cd & 0x0fffffffu);
  for (unsigned i = 0; i < 16; ++i) {
    c = rot28(c, kShifts[i]);
    d = rot28(d, kShifts[i]);
    const uint64_t k = pc2_half(0, c) | pc2_half(1, d);
    const unsigned at = decrypt ? 15 - i : i;
    ks.ks[2 * at] = static_cast<uint32_t>(k >> 32);
    ks.ks[2 * at + 1] = static_cast<uint32_t>(k);
  }
}

constexpr int hex_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// kSp[k][g]: P of S-box k+1's output for group g, in place and rotated left by one.
inline constexpr SpTable kSp = make_sp();

// f(R, K) on a rotated half with a round key (two words of 6-bit groups); rotated result.
constexpr uint32_t feistel(uint32_t r, const uint32_t* k) {
  uint32_t w = std::rotr(r, 4) ^ k[0];
  uint32_t v = kSp[6][w & 63] ^ kSp[4][(w >> 8) & 63] ^ kSp[2][(w >> 16) & 63] ^ kSp[0][(w >> 24) & 63];
  w = r ^ k[1];
  v ^= kSp[7][w & 63] ^ kSp[5][(w >> 8) & 63] ^ kSp[3][(w >> 16) & 63] ^ kSp[1][(w >> 24) & 63];
  return v;
}

// The sixteen rounds on a rotated block (l, r). On return l holds L16 and r holds R16: the
// block before the final permutation is (r, l).
constexpr void rounds(uint32_t& l, uint32_t& r, const uint32_t* ks) {
  for (int i = 0; i < 32; i += 4) {
    l ^= feistel(r, ks + i);
    r ^= feistel(l, ks + i + 2);
  }
}

// Initial permutation of (x0, x1) into the rotated form (l, r): a sequence of masked swaps
// that moves the bits as the permutation's table does, then the rotation.
constexpr void ip_in(uint32_t x0, uint32_t x1, uint32_t& l, uint32_t& r) {
  uint32_t w = ((x0 >> 4) ^ x1) & 0x0f0f0f0fu;
  x1 ^= w;
  x0 ^= w << 4;
  w = ((x0 >> 16) ^ x1) & 0x0000ffffu;
  x1 ^= w;
  x0 ^= w << 16;
  w = ((x1 >> 2) ^ x0) & 0x33333333u;
  x0 ^= w;
  x1 ^= w << 2;
  w = ((x1 >> 8) ^ x0) & 0x00ff00ffu;
  x0 ^= w;
  x1 ^= w << 8;
  x1 = std::rotl(x1, 1);
  w = (x0 ^ x1) & 0xaaaaaaaau;
  x0 ^= w;
  x1 ^= w;
  l = std::rotl(x0, 1);
  r = x1;
}

// Final permutation of the rotated block (a, b) into (y0, y1): ip_in undone step by step
// (each masked swap is its own inverse).
constexpr void fp_out(uint32_t a, uint32_t b, uint32_t& y0, uint32_t& y1) {
  uint32_t x0 = std::rotr(a, 1);
  uint32_t x1 = b;
  uint32_t w = (x0 ^ x1) & 0xaaaaaaaau;
  x0 ^= w;
  x1 ^= w;
  x1 = std::rotr(x1, 1);
  w = ((x1 >> 8) ^ x0) & 0x00ff00ffu;
  x0 ^= w;
  x1 ^= w << 8;
  w = ((x1 >> 2) ^ x0) & 0x33333333u;
  x0 ^= w;
  x1 ^= w << 2;
  w = ((x0 >> 16) ^ x1) & 0x0000ffffu;
  x1 ^= w;
  x0 ^= w << 16;
  w = ((x0 >> 4) ^ x1) & 0x0f0f0f0fu;
  x1 ^= w;
  x0 ^= w << 4;
  y0 = x0;
  y1 = x1;
}

// CBC over nblocks blocks of rotated, initially permuted data (two words each), from and to a
// rotated chaining value (l, r) kept in the form ip_in gives.
constexpr void cbc_rotated(uint32_t& l, uint32_t& r, const uint32_t* data, uint32_t nblocks,
                           const uint32_t* ks) {
  for (uint32_t i = 0; i < nblocks; ++i) {
    uint32_t a = l ^ data[2 * i];
    uint32_t b = r ^ data[2 * i + 1];
    rounds(a, b, ks);
    l = b;
    r = a;
  }
}

// The masked-swap permutations move every bit where the tables say: checked on each of the 64
// single-bit blocks when this is compiled.
constexpr bool permutations_match_tables() {
  for (unsigned n = 1; n <= 64; ++n) {
    const uint64_t x = uint64_t{1} << (64 - n);
    uint64_t want = 0;
    for (unsigned i = 0; i < 64; ++i) want |= bit_of(x, 64, kIp[i]) << (63 - i);
    uint32_t l = 0, r = 0;
    ip_in(static_cast<uint32_t>(x >> 32), static_cast<uint32_t>(x), l, r);
    const uint64_t got = uint64_t{std::rotr(l, 1)} << 32 | std::rotr(r, 1);
    if (got != want) return false;
    uint32_t y0 = 0, y1 = 0;
    fp_out(l, r, y0, y1);
    if ((uint64_t{y0} << 32 | y1) != x) return false;
  }
  return true;
}
static_assert(permutations_match_tables());

}  // namespace zunt::des
