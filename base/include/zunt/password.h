/* The password verifier and the DES primitives under it.
 *
 * lmfepw and lmfepwe turn two texts (typically a user name and a password) into a verifier of
 * sixteen upper-case hexadecimal digits: the texts are normalised to upper-case 16-bit
 * character codes, text 2 first and text 1 directly behind it, padded with zero bytes to a
 * multiple of 8 and run twice through DES in CBC mode with an all-zero initial value. The
 * first pass uses the fixed key 9F3A7C51E2B8D046; its final chaining value is the key of the
 * second pass (parity bits ignored), whose final chaining value is the verifier.
 *
 * Known properties (stored verifiers depend on them, so they stay):
 *  - The texts are joined without a separator: ("ab", "c") and ("b", "ca") have the same
 *    verifier, as does any split of the same joined text.
 *  - Zero bytes pad the joined text, so trailing NUL characters (normalised to zero codes)
 *    look like padding: "ab" and "ab\0" may share a verifier.
 *  - Letter case does not matter, by design: both normalisers upper-case first.
 *  - With two empty texts the verifier is sixteen "0", whatever the selector.
 *  - The normaliser of lmfepwe (and lmfepw with selector 1) reads text of a multibyte set
 *    after converting it to US7ASCII, so non-ASCII characters of such sets normalise alike
 *    (all to the replacement character). US7ASCII itself reads a byte of 0x80 or above with
 *    its top bit cleared, so such bytes collide with ASCII ones.
 *
 * Length rules: a negative text length counts as 0, LIM_NULTERM stands for NUL-terminated
 * text, and a null text counts as empty. Texts of any length are processed whole, and nothing
 * is written outside the verifier's 17 bytes: joined texts longer than 120 normalised bytes
 * (60 characters) give the DES-CBC chaining value over the whole normalised text, as shorter
 * ones do. Texts of more than 480 bytes together are normalised in pieces that end where the
 * character cursor starts a character (the mode of shift-sensitive text carried over); for
 * well-formed text that is the normalised form of the whole text.
 *
 * The DES primitives implement standard DES on a 64-bit block held as two 32-bit words, the
 * first word holding bits 1 to 32 (bit 1 its most significant bit), the second bits 33 to 64.
 * A key is held the same way; its parity bits (8, 16, ..., 64) are ignored.
 *
 * A 48-bit value (an expanded half-block, a round key) is held as its eight 6-bit groups,
 * group k being the input of S-box k: word 0 holds groups 1, 3, 5, 7 in bits 29-24, 21-16,
 * 13-8 and 5-0; word 1 holds groups 2, 4, 6, 8 in the same places; bits 31-30, 23-22, 15-14
 * and 7-6 are 0. A 28-bit key half (C or D) is held right-aligned, its first bit as bit 27.
 *
 * Running DES with the primitives alone: lmfehtl reads a key written in hexadecimal, lmfegks
 * builds the schedule for either direction, lmfeecb encrypts or decrypts one block and
 * lmfechk chains blocks in CBC mode. Step by step, one block is
 *   lmfedip; sixteen times lmfedlr with ks[2i], ks[2i+1]; lmfeswp; lmfeuip
 * and a round key is lmfec2c(C) XOR lmfec2d(D) with C and D rotated by lmferot from lmfec1c
 * and lmfec1d of the key. Every primitive accepts its output array equal to an input array.
 */
#ifndef ZUNT_PASSWORD_H
#define ZUNT_PASSWORD_H

#include <stdint.h>

#include "zunt/export.h"
#include "zunt/nlscs.h"

ZUNT_BEGIN_DECLS

/* A DES key schedule: the sixteen round keys in the order the rounds use them (reversed for
 * decryption), each as a 48-bit value in two words (ks[2i], ks[2i + 1] for round i + 1). */
typedef struct lmfe_schedule {
  uint32_t ks[32];
} lmfe_schedule;

/* ---- The verifier. out receives 16 upper-case hexadecimal digits and a NUL (17 bytes);
 * unused is not read. text1/len1 and text2/len2 are the two texts in the character set cs
 * (NULL: US7ASCII). selector 1 normalises with lirnorm (codes high byte first), any other
 * value with lihmnorm (low byte first): the two give different verifiers. Returns 16. */
ZUNT_API int32_t lmfepw(char* out, void* unused, const void* text1, int32_t len1, const void* text2,
                        int32_t len2, const li_csdef* cs, int32_t selector);
/* The same as lmfepw with selector 1. */
ZUNT_API int32_t lmfepwe(char* out, void* unused, const void* text1, int32_t len1, const void* text2,
                         int32_t len2, const li_csdef* cs);

/* ---- Whole-cipher operations. */

/* Builds the schedule of key (parity bits ignored) for encryption (decrypt 0) or decryption
 * (decrypt nonzero: the same round keys in reverse order). */
ZUNT_API void lmfegks(lmfe_schedule* ks, const uint32_t key[2], int32_t decrypt);
/* Runs one block through DES under ks: encryption or decryption, as ks was built. */
ZUNT_API void lmfeecb(uint32_t out[2], const uint32_t in[2], const lmfe_schedule* ks);
/* CBC over nwords data words (rounded down to an even count; none when nwords <= 0): for each
 * block, chain := DES(chain XOR block). chain holds the initial value on entry and the final
 * chaining value on return. With an all-zero initial value and an encryption schedule, the
 * result is the last ciphertext block of the CBC encryption of the data. */
ZUNT_API void lmfechk(uint32_t chain[2], const uint32_t* words, int32_t nwords, const lmfe_schedule* ks);
/* Reads 16 hexadecimal digits (0-9, A-F, a-f) as two words, first word first, stopping at the
 * first character that is not a digit. Returns 16 and fills out when all 16 are digits;
 * otherwise returns the number of digits before the first other character and leaves out
 * unchanged. */
ZUNT_API int32_t lmfehtl(uint32_t out[2], const char* hex);
/* Writes the two words as 16 upper-case hexadecimal digits and a NUL (17 bytes); returns 16. */
ZUNT_API int32_t lmfelth(char* out, const uint32_t in[2]);

/* ---- Bit-level operations. */

/* Unpacks a block into 64 bytes of 0 or 1, bit 1 first. */
ZUNT_API void lmfeltb(uint8_t bits[64], const uint32_t in[2]);
/* Packs 64 bytes (nonzero: 1) into a block, the first byte giving bit 1. */
ZUNT_API void lmfebtl(uint32_t out[2], const uint8_t bits[64]);
/* The initial permutation IP, and its inverse (the final permutation). */
ZUNT_API void lmfedip(uint32_t out[2], const uint32_t in[2]);
ZUNT_API void lmfeuip(uint32_t out[2], const uint32_t in[2]);
/* One round on a block (L, R) with a round key (two words): (L, R) becomes
 * (R, L XOR f(R, K)), where f(R, K) = P(S(E(R) XOR K)). lmfeulr undoes it: (L, R) becomes
 * (R XOR f(L, K), L). */
ZUNT_API void lmfedlr(uint32_t block[2], const uint32_t key[2]);
ZUNT_API void lmfeulr(uint32_t block[2], const uint32_t key[2]);
/* The expansion E of a 32-bit half-block into a 48-bit value. */
ZUNT_API void lmfede(uint32_t out[2], uint32_t half);
/* The permutation P of a 32-bit value (the S-boxes' output). */
ZUNT_API uint32_t lmfedp(uint32_t value);
/* The eight S-boxes on a 48-bit value: S-box k's 4-bit output in bits 32 - 4k to 35 - 4k
 * (S-box 1 in bits 31-28). */
ZUNT_API uint32_t lmfedsb(const uint32_t in[2]);
/* One S-box: box 1 to 8 on the 6 low bits of input (the row from its outer bits, the column
 * from its inner four); 0 for a box number outside 1 to 8. */
ZUNT_API uint32_t lmfesbl(int32_t box, uint32_t input);
/* out := a XOR b, word by word. */
ZUNT_API void lmfexor(uint32_t out[2], const uint32_t a[2], const uint32_t b[2]);
/* Exchanges the two words of a block. */
ZUNT_API void lmfeswp(uint32_t block[2]);
/* Rotates a 28-bit key half left by n places (n taken modulo 28; negative rotates right). */
ZUNT_API uint32_t lmferot(uint32_t half, int32_t n);
/* Permuted choice 1: the C and D halves of a key (28 bits each). */
ZUNT_API uint32_t lmfec1c(const uint32_t key[2]);
ZUNT_API uint32_t lmfec1d(const uint32_t key[2]);
/* Permuted choice 2 split by its sources: lmfec2c gives the groups 1 to 4 of a round key,
 * which come from C, with groups 5 to 8 zero; lmfec2d the groups 5 to 8, from D, with groups
 * 1 to 4 zero. The round key is their XOR. */
ZUNT_API void lmfec2c(uint32_t out[2], uint32_t c);
ZUNT_API void lmfec2d(uint32_t out[2], uint32_t d);

ZUNT_END_DECLS

#endif
