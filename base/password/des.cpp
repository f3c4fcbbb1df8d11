// The exported DES primitives: the whole-cipher operations (key schedule, one block, CBC,
// hexadecimal keys) and the bit-level steps, over the core of des.h.
#include "password/des.h"

#include <array>
#include <bit>
#include <cstdint>

namespace zunt::des {
namespace {

// Standard f on an unrotated half.
uint32_t f_plain(uint32_t half, const uint32_t key[2]) {
  // feistel works on the rotated form, so the plain half goes in rotated left by one and the
  // result comes back rotated right by one.
  return std::rotr(feistel(std::rotl(half, 1), key), 1);
}

}  // namespace

}  // namespace zunt::des

using namespace zunt::des;

extern "C" {

void lmfegks(lmfe_schedule* ks, const uint32_t key[2], int32_t decrypt) {
  // For decryption make_schedule stores the sixteen round keys in reverse order, so the same
  // rounds decrypt.
  make_schedule(*ks, key[0], key[1], decrypt != 0);
}

void lmfeecb(uint32_t out[2], const uint32_t in[2], const lmfe_schedule* ks) {
  uint32_t l, r;
  ip_in(in[0], in[1], l, r);
  rounds(l, r, ks->ks);
  // rounds leaves L16 in l and R16 in r; the block before the final permutation is (R16, L16),
  // hence the swapped arguments.
  fp_out(r, l, out[0], out[1]);
}

void lmfechk(uint32_t chain[2], const uint32_t* words, int32_t nwords, const lmfe_schedule* ks) {
  // An odd last word is ignored, and fewer than two words leave chain unchanged.
  if (nwords < 2) return;
  const uint32_t nblocks = static_cast<uint32_t>(nwords) / 2;
  uint32_t l, r;
  ip_in(chain[0], chain[1], l, r);
  for (uint32_t i = 0; i < nblocks; ++i) {
    uint32_t block[2];
    ip_in(words[2 * i], words[2 * i + 1], block[0], block[1]);
    // The data block gets the initial permutation too, so XOR with the chaining value stays in one
    // form. cbc_rotated stores each result already swapped, so fp_out below takes l, r in order.
    cbc_rotated(l, r, block, 1, ks->ks);
  }
  fp_out(l, r, chain[0], chain[1]);
}

int32_t lmfehtl(uint32_t out[2], const char* hex) {
  uint32_t w[2] = {0, 0};
  for (int32_t i = 0; i < 16; ++i) {
    const int v = hex_value(hex[i]);
    // Stops at the first non-hex character and returns its index, leaving out untouched;
    // "0123456789ABCDEF" gives out[0] = 0x01234567, out[1] = 0x89ABCDEF.
    if (v < 0) return i;
    w[i / 8] = (w[i / 8] << 4) | static_cast<uint32_t>(v);
  }
  out[0] = w[0];
  out[1] = w[1];
  return 16;
}

int32_t lmfelth(char* out, const uint32_t in[2]) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (unsigned i = 0; i < 16; ++i) out[i] = kDigits[(in[i / 8] >> (28 - 4 * (i % 8))) & 15];
  // Writes 17 bytes: sixteen uppercase digits, first from the top nibble of in[0], then the
  // terminator.
  out[16] = '\0';
  return 16;
}

void lmfeltb(uint8_t bits[64], const uint32_t in[2]) {
  const uint32_t w0 = in[0], w1 = in[1];
  for (unsigned i = 0; i < 32; ++i) {
    // bits[0] is the most significant bit of in[0], matching the tables' numbering from 1.
    bits[i] = static_cast<uint8_t>((w0 >> (31 - i)) & 1);
    bits[32 + i] = static_cast<uint8_t>((w1 >> (31 - i)) & 1);
  }
}

void lmfebtl(uint32_t out[2], const uint8_t bits[64]) {
  uint32_t w0 = 0, w1 = 0;
  for (unsigned i = 0; i < 32; ++i) {
    w0 = (w0 << 1) | (bits[i] != 0 ? 1u : 0u);
    w1 = (w1 << 1) | (bits[32 + i] != 0 ? 1u : 0u);
  }
  out[0] = w0;
  out[1] = w1;
}

void lmfedip(uint32_t out[2], const uint32_t in[2]) {
  uint32_t l, r;
  ip_in(in[0], in[1], l, r);
  // rotr undoes the rotated form, giving the plain initial permutation.
  out[0] = std::rotr(l, 1);
  out[1] = std::rotr(r, 1);
}

void lmfeuip(uint32_t out[2], const uint32_t in[2]) {
  fp_out(std::rotl(in[0], 1), std::rotl(in[1], 1), out[0], out[1]);
}

void lmfedlr(uint32_t block[2], const uint32_t key[2]) {
  const uint32_t l = block[0], r = block[1];
  block[0] = r;
  block[1] = l ^ f_plain(r, key);
}

void lmfeulr(uint32_t block[2], const uint32_t key[2]) {
  const uint32_t l = block[0], r = block[1];
  block[0] = r ^ f_plain(l, key);
  block[1] = l;
}

void lmfede(uint32_t out[2], uint32_t half) {
  const uint32_t r = std::rotl(half, 1);
  // E as two words of 6-bit groups, one per byte's low six bits: groups 1, 3, 5, 7 in out[0] and
  // 2, 4, 6, 8 in out[1], first in the top byte.
  out[0] = std::rotr(r, 4) & 0x3f3f3f3fu;
  out[1] = r & 0x3f3f3f3fu;
}

uint32_t lmfedp(uint32_t value) {
  // P moves each bit independently, so the four per-byte images combine by OR.
  return kPByte[0][value >> 24] | kPByte[1][(value >> 16) & 255] | kPByte[2][(value >> 8) & 255] |
         kPByte[3][value & 255];
}

uint32_t lmfedsb(const uint32_t in[2]) {
  uint32_t out = 0;
  for (unsigned k = 0; k < 8; ++k) {
    // Reads the groups in the layout lmfede writes; box k's output lands in nibble k from the top.
    const uint32_t g = (in[k % 2] >> (24 - 8 * (k / 2))) & 63;
    out |= sbox(k, g) << (28 - 4 * k);
  }
  return out;
}

uint32_t lmfesbl(int32_t box, uint32_t input) {
  if (box < 1 || box > 8) return 0;
  return sbox(static_cast<unsigned>(box - 1), input & 63);
}

void lmfexor(uint32_t out[2], const uint32_t a[2], const uint32_t b[2]) {
  const uint32_t x0 = a[0] ^ b[0], x1 = a[1] ^ b[1];
  out[0] = x0;
  out[1] = x1;
}

void lmfeswp(uint32_t block[2]) {
  const uint32_t t = block[0];
  block[0] = block[1];
  block[1] = t;
}

uint32_t lmferot(uint32_t half, int32_t n) {
  // n = -1 gives m = 27, a rotation right by one.
  const int32_t m = ((n % 28) + 28) % 28;
  return rot28(half & 0x0fffffffu, static_cast<unsigned>(m)) & 0x0fffffffu;
}

uint32_t lmfec1c(const uint32_t key[2]) {
  return static_cast<uint32_t>(pc1(key[0], key[1]) >> 28);
}

uint32_t lmfec1d(const uint32_t key[2]) {
  return static_cast<uint32_t>(pc1(key[0], key[1]) & 0x0fffffffu);
}

void lmfec2c(uint32_t out[2], uint32_t c) {
  // Only the round-key bits PC-2 takes from C; OR with lmfec2d's words gives the whole key.
  const uint64_t k = pc2_half(0, c & 0x0fffffffu);
  out[0] = static_cast<uint32_t>(k >> 32);
  out[1] = static_cast<uint32_t>(k);
}

void lmfec2d(uint32_t out[2], uint32_t d) {
  const uint64_t k = pc2_half(1, d & 0x0fffffffu);
  out[0] = static_cast<uint32_t>(k >> 32);
  out[1] = static_cast<uint32_t>(k);
}

}  // extern "C"
