// The DES primitives: published known-answer vectors, OpenSSL's DES on random blocks and keys
// (ECB both ways, CBC), and DES run step by step through the bit-level primitives.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/des.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "zunt/password.h"

namespace {

uint64_t join(const uint32_t w[2]) {
  return uint64_t{w[0]} << 32 | w[1];
}
void split(uint64_t v, uint32_t w[2]) {
  w[0] = static_cast<uint32_t>(v >> 32);
  w[1] = static_cast<uint32_t>(v);
}

uint64_t des(uint64_t key, uint64_t block, bool decrypt) {
  uint32_t k[2], b[2];
  split(key, k);
  split(block, b);
  lmfe_schedule ks;
  lmfegks(&ks, k, decrypt ? 1 : 0);
  lmfeecb(b, b, &ks);
  return join(b);
}

// OpenSSL's DES on the same big-endian bytes.
uint64_t ossl_des(uint64_t key, uint64_t block, bool decrypt) {
  DES_cblock k, in, out;
  for (int i = 0; i < 8; ++i) {
    k[i] = static_cast<unsigned char>(key >> (56 - 8 * i));
    in[i] = static_cast<unsigned char>(block >> (56 - 8 * i));
  }
  DES_key_schedule ks;
  DES_set_key_unchecked(&k, &ks);
  DES_ecb_encrypt(&in, &out, &ks, decrypt ? DES_DECRYPT : DES_ENCRYPT);
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = v << 8 | out[i];
  return v;
}

// Known answers: the classic validation vectors (variable plaintext and key, substitution
// tables) and the textbook examples.
TEST(Des, KnownAnswers) {
  static const struct {
    uint64_t key, plain, cipher;
  } cases[] = {
      {0x0101010101010101, 0x8000000000000000, 0x95F8A5E5DD31D900},
      {0x0101010101010101, 0x4000000000000000, 0xDD7F121CA5015619},
      {0x0101010101010101, 0x2000000000000000, 0x2E8653104F3834EA},
      {0x8001010101010101, 0x0000000000000000, 0x95A8D72813DAA94D},
      {0x4001010101010101, 0x0000000000000000, 0x0EEC1487DD8C26D5},
      {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x690F5B0D9A26939B},
      {0x0131D9619DC1376E, 0x5CD54CA83DEF57DA, 0x7A389D10354BD271},
      {0x0000000000000000, 0x0000000000000000, 0x8CA64DE9C1B123A7},
      {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
      {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(des(c.key, c.plain, false), c.cipher) << std::hex << c.key;
    EXPECT_EQ(des(c.key, c.cipher, true), c.plain) << std::hex << c.key;
    // Parity bits are ignored: flipping all eight gives the same cipher.
    EXPECT_EQ(des(c.key ^ 0x0101010101010101, c.plain, false), c.cipher);
  }
}

// Sixteen alternating encryptions and decryptions, each keyed by its own input.
TEST(Des, IteratedChain) {
  uint64_t x = 0x9474B8E8C73BCA7D;
  for (int i = 0; i < 16; ++i) x = des(x, x, i % 2 == 1);
  EXPECT_EQ(x, 0x1B1A2DDB4C642438u);
}

TEST(Des, AgreesWithOpenSslOnRandomBlocks) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 2000; ++i) {
    const uint64_t key = rng(), block = rng();
    const uint64_t c = des(key, block, false);
    ASSERT_EQ(c, ossl_des(key, block, false)) << std::hex << key << " " << block;
    ASSERT_EQ(des(key, c, true), block);
    ASSERT_EQ(des(key, block, true), ossl_des(key, block, true));
  }
}

// lmfechk is CBC encryption keeping only the last block; any odd last word is ignored.
TEST(Des, ChainingMatchesOpenSslCbc) {
  std::mt19937_64 rng(11);
  for (int nblocks = 0; nblocks <= 20; ++nblocks) {
    const uint64_t key = rng(), iv = rng();
    uint32_t words[41];
    unsigned char bytes[160], out[160];
    for (int i = 0; i < 2 * nblocks + 1; ++i) words[i] = static_cast<uint32_t>(rng());
    for (int i = 0; i < 2 * nblocks; ++i)
      for (int j = 0; j < 4; ++j) bytes[4 * i + j] = static_cast<unsigned char>(words[i] >> (24 - 8 * j));
    uint32_t k[2], chain[2];
    split(key, k);
    split(iv, chain);
    lmfe_schedule ks;
    lmfegks(&ks, k, 0);
    lmfechk(chain, words, 2 * nblocks + 1, &ks);

    DES_cblock okey, oiv;
    for (int j = 0; j < 8; ++j) {
      okey[j] = static_cast<unsigned char>(key >> (56 - 8 * j));
      oiv[j] = static_cast<unsigned char>(iv >> (56 - 8 * j));
    }
    DES_key_schedule oks;
    DES_set_key_unchecked(&okey, &oks);
    DES_ncbc_encrypt(bytes, out, 8L * nblocks, &oks, &oiv, DES_ENCRYPT);
    // DES_ncbc_encrypt leaves the last cipher block in the IV (the IV itself for no data).
    uint64_t last = 0;
    for (int j = 0; j < 8; ++j) last = last << 8 | oiv[j];
    EXPECT_EQ(join(chain), last) << nblocks;
  }
  uint32_t chain[2] = {1, 2};
  lmfe_schedule ks;
  const uint32_t key[2] = {0, 0};
  lmfegks(&ks, key, 0);
  lmfechk(chain, nullptr, -4, &ks);
  EXPECT_EQ(chain[0], 1u);
  EXPECT_EQ(chain[1], 2u);
}

// DES built from the bit-level primitives alone gives the same blocks as lmfeecb: the key
// schedule from PC1, the rotations and PC2, and the rounds both through lmfedlr and through
// E, the key XOR, the S-boxes and P.
TEST(Des, StepByStepEqualsWholeCipher) {
  static const int shifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
  std::mt19937_64 rng(3);
  for (int t = 0; t < 200; ++t) {
    uint32_t key[2], block[2];
    split(rng(), key);
    split(rng(), block);
    uint32_t c = lmfec1c(key), d = lmfec1d(key);
    ASSERT_EQ(c >> 28, 0u);
    ASSERT_EQ(d >> 28, 0u);
    uint32_t rk[16][2];
    for (int i = 0; i < 16; ++i) {
      c = lmferot(c, shifts[i]);
      d = lmferot(d, shifts[i]);
      uint32_t kc[2], kd[2];
      lmfec2c(kc, c);
      lmfec2d(kd, d);
      ASSERT_EQ((kc[0] | kc[1] | kd[0] | kd[1]) & 0xC0C0C0C0u, 0u);
      lmfexor(rk[i], kc, kd);
    }
    lmfe_schedule ks, dks;
    lmfegks(&ks, key, 0);
    lmfegks(&dks, key, 1);
    for (int i = 0; i < 16; ++i) {
      ASSERT_EQ(rk[i][0], ks.ks[2 * i]);
      ASSERT_EQ(rk[i][1], ks.ks[2 * i + 1]);
      ASSERT_EQ(rk[i][0], dks.ks[2 * (15 - i)]);
    }

    uint32_t a[2], b[2];
    lmfedip(a, block);
    std::memcpy(b, a, sizeof a);
    for (int i = 0; i < 16; ++i) {
      lmfedlr(a, rk[i]);
      uint32_t e[2];  // the round by hand
      lmfede(e, b[1]);
      lmfexor(e, e, rk[i]);
      const uint32_t f = lmfedp(lmfedsb(e));
      const uint32_t l = b[0];
      b[0] = b[1];
      b[1] = l ^ f;
    }
    ASSERT_EQ(join(a), join(b));
    lmfeswp(a);
    lmfeuip(a, a);
    uint32_t whole[2];
    lmfeecb(whole, block, &ks);
    ASSERT_EQ(join(a), join(whole));
    // Undoing the rounds in reverse order leads back.
    lmfedip(a, whole);
    lmfeswp(a);
    for (int i = 15; i >= 0; --i) lmfeulr(a, rk[i]);
    lmfeuip(a, a);
    ASSERT_EQ(join(a), join(block));
  }
}

TEST(Des, BitLevelHelpers) {
  // IP moves bit 58 to bit 1 and bit 40 comes back there under the inverse.
  uint32_t in[2] = {0, 0}, out[2];
  in[1] = 1u << (64 - 58);
  lmfedip(out, in);
  EXPECT_EQ(out[0], 0x80000000u);
  EXPECT_EQ(out[1], 0u);
  in[0] = 1u << (32 - 8);
  in[1] = 0;
  lmfeuip(out, in);  // bit 8 of the input becomes bit 2 of the output (FP[2] = 8)
  EXPECT_EQ(out[0], 0x40000000u);

  // E: bit 32 feeds group 1's first bit and group 8's fifth; bit 1 feeds group 1's second
  // and group 8's last.
  lmfede(out, 1);
  EXPECT_EQ(out[0], 0x20000000u);
  EXPECT_EQ(out[1], 0x00000002u);
  lmfede(out, 0x80000000u);
  EXPECT_EQ(out[0], 0x10000000u);
  EXPECT_EQ(out[1], 0x00000001u);
  // P: input bit 16 becomes output bit 1.
  EXPECT_EQ(lmfedp(1u << 16), 0x80000000u);

  // S-boxes: the corners of S1 and S8; the row from the outer bits.
  EXPECT_EQ(lmfesbl(1, 0), 14u);
  EXPECT_EQ(lmfesbl(1, 63), 13u);
  EXPECT_EQ(lmfesbl(8, 1), 1u);   // row 1, column 0
  EXPECT_EQ(lmfesbl(8, 32), 7u);  // row 2, column 0
  EXPECT_EQ(lmfesbl(0, 5), 0u);
  EXPECT_EQ(lmfesbl(9, 5), 0u);
  const uint32_t zero[2] = {0, 0};
  EXPECT_EQ(lmfedsb(zero), 0xEFA72C4Du);  // the first entry of each box

  EXPECT_EQ(lmferot(0x8000001u, 1), 0x0000003u);
  EXPECT_EQ(lmferot(0x0000003u, -1), 0x8000001u);
  EXPECT_EQ(lmferot(0x1234567u, 28), 0x1234567u);

  uint8_t bits[64];
  const uint32_t v[2] = {0x80000001u, 0x00000003u};
  lmfeltb(bits, v);
  EXPECT_EQ(bits[0], 1);
  EXPECT_EQ(bits[31], 1);
  EXPECT_EQ(bits[62] + bits[63], 2);
  int ones = 0;
  for (uint8_t b : bits) ones += b;
  EXPECT_EQ(ones, 4);
  bits[1] = 0x55;  // any nonzero byte is a 1
  lmfebtl(out, bits);
  EXPECT_EQ(out[0], 0xC0000001u);
  EXPECT_EQ(out[1], 3u);

  uint32_t s[2] = {1, 2};
  lmfeswp(s);
  EXPECT_EQ(s[0], 2u);
  EXPECT_EQ(s[1], 1u);
}

TEST(Des, HexKeys) {
  uint32_t w[2] = {7, 7};
  EXPECT_EQ(lmfehtl(w, "9F3A7C51E2B8D046"), 16);
  EXPECT_EQ(w[0], 0x9F3A7C51u);
  EXPECT_EQ(w[1], 0xE2B8D046u);
  EXPECT_EQ(lmfehtl(w, "0123456789abcdefXYZ"), 16);
  EXPECT_EQ(join(w), 0x0123456789ABCDEFu);
  w[0] = w[1] = 7;
  EXPECT_EQ(lmfehtl(w, "01234G"), 5);  // stops at G, leaves the words alone
  EXPECT_EQ(lmfehtl(w, ""), 0);
  EXPECT_EQ(w[0], 7u);
  char text[20];
  std::memset(text, '#', sizeof text);
  const uint32_t k[2] = {0x0123ABCDu, 0xFEDC0009u};
  EXPECT_EQ(lmfelth(text, k), 16);
  EXPECT_STREQ(text, "0123ABCDFEDC0009");
  EXPECT_EQ(text[17], '#');
}

}  // namespace
