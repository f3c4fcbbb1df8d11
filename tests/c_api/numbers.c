/* The number operations through the shared library from plain C: build two numbers from
 * machine integers, add, multiply, divide and negate them, and read the results back. */
#include <stdio.h>
#include <string.h>
#include <zunt/numbers.h>

/* This file keeps its own count of failures and prints its own messages. */
static int failures = 0;

/* Both the length and the bytes must match; on a mismatch the bytes actually produced are printed
   in hex, so a failure shows the real encoding. */
static void expect_bytes(const char* what, const lnm_number* got, int32_t n, const unsigned char* want,
                         int32_t wn) {
  if (n != wn || memcmp(got, want, (size_t)n) != 0) {
    int32_t i;
    printf("FAIL %s:", what);
    for (i = 0; i < n; ++i) printf(" %02X", got[i]);
    printf("\n");
    ++failures;
  }
}

int main(void) {
  lnm_number a[LNM_MAXBUF], b[LNM_MAXBUF], r[LNM_MAXBUF];
  int32_t an = 0, bn = 0, rn = 0, v = 0;
  int32_t x = 1250, y = -4;
  double d = 0.0;
  static const unsigned char sum[] = {0xC2, 0x0D, 0x2F};              /* 1246 */
  static const unsigned char quot[] = {0x3D, 0x62, 0x59, 0x33, 0x66}; /* -312.5 */
  static const unsigned char neg[] = {0x3D, 0x59, 0x37, 0x66};        /* -1246 */

  if (lnmmin(&x, 4, 2, a, &an) != 0 || lnmmin(&y, 4, 2, b, &bn) != 0) {
    printf("FAIL lnmmin\n");
    return 1;
  }
  /* The sum goes into r, so the negation that follows works on 1246 in place. */
  lnmqaos(a, an, b, bn, r, &rn, 0);
  expect_bytes("1250 + -4", r, rn, sum, 3);
  lnmneg(r, rn, r, &rn);
  expect_bytes("-(1246)", r, rn, neg, 4);
  /* The division takes a and b again, because r was overwritten by the negation; 1250 / -4 gives
     -312.5. */
  lnmdiv(a, an, b, bn, r, &rn);
  expect_bytes("1250 / -4", r, rn, quot, 5);
  /* -312.5 times -4 gives back 1250, which lnmsni must then read out of r. */
  lnmmul(r, rn, NULL, -4, r, NULL); /* length-prefixed result, machine integer operand */
  if (lnmsni(r, 0, &v, 4, 2) != 0 || v != 1250) {
    printf("FAIL lnmsni: %d\n", (int)v);
    ++failures;
  }
  /* lnmpi is converted to a double and must fall within about 1e-11 of 3.14159265359. */
  lnmnur(lnmpi, 0, &d, 8);
  if (d < 3.14159265358 || d > 3.14159265360) {
    printf("FAIL lnmnur(lnmpi): %.17g\n", d);
    ++failures;
  }
  /* lnme is expected to have sign 1, and lnml10 an integer part of 2. */
  if (lnmsgn(lnme, 0) != 1 || lnmint(lnml10, 0) != 2) {
    printf("FAIL constants\n");
    ++failures;
  }
  return failures != 0;
}
