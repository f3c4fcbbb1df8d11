/* DES and the password verifier called from C through the shared library: a block encrypted
 * and decrypted with a key read from hexadecimal, CBC chaining, and a verifier. */
#include <string.h>
#include <zunt/password.h>

#include "c_check.h"

int main(void) {
  uint32_t key[2], block[2] = {0x01234567u, 0x89ABCDEFu}, chain[2] = {0, 0};
  lmfe_schedule enc, dec;
  char hex[17];

  CHECK(sizeof(lmfe_schedule) == 128);
  CHECK(lmfehtl(key, "133457799bbcdff1") == 16);
  lmfegks(&enc, key, 0);
  lmfegks(&dec, key, 1);
  lmfeecb(block, block, &enc);
  CHECK(lmfelth(hex, block) == 16 && strcmp(hex, "85E813540F0AB405") == 0);
  lmfeecb(block, block, &dec);
  CHECK(block[0] == 0x01234567u && block[1] == 0x89ABCDEFu);
  /* One block of CBC from a zero initial value is one encryption. */
  lmfechk(chain, block, 3, &enc);
  CHECK(lmfelth(hex, chain) == 16 && strcmp(hex, "85E813540F0AB405") == 0);

  CHECK(lmfepwe(hex, NULL, "marta", 5, "lumen", 5, NULL) == 16);
  CHECK(strcmp(hex, "4997BD4C3E055DFC") == 0);
  CHECK(lmfepw(hex, NULL, "", 0, NULL, -1, NULL, 0) == 16 && strcmp(hex, "0000000000000000") == 0);
  return failures;
}
