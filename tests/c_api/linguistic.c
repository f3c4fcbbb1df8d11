/* Linguistic comparison, keys, case mapping and the normalised forms from C through the
 * shared library. */
#include <string.h>
#include <zunt/ldstr.h>
#include <zunt/linguistic.h>

#include "c_check.h"
#include "c_handle.h"

/* The handle comes from handle_for and only its sort is then replaced by name; nf starts at 1, so
   the check passes only when lipsget clears it to 0. */
static void handle_with_sort(li_handle* h, const char* set, const char* sort) {
  int32_t nf = 1;
  handle_for(h, set);
  lipsset(lipsget(sort, (int32_t)strlen(sort), 1, &nf), h);
  CHECK(nf == 0);
}

int main(void) {
  li_handle we, xde;
  li_status st;
  uint8_t key[16];
  uint32_t rem = 99;
  char out[16];
  uint8_t units[16];
  static const uint8_t want_key[] = {20, 25, 0, 2, 2, 0};
  static const uint8_t want_units[] = {0, 'A', 0, 'B'};

  handle_with_sort(&we, "WE8ISO8859P1", "WEST_EUROPEAN");
  handle_with_sort(&xde, "WE8ISO8859P1", "XGERMAN");
  /* The checks expect the hyphen to make no difference under WEST_EUROPEAN, and "Ab" to sort
     before "ab". */
  CHECK(lihscmp("a-b", "ab", &we) == 0);
  CHECK(lihscmp("Ab", "ab", &we) < 0);
  /* The 3-byte input "a-b" is expected to give a 6-byte key equal to want_key, and rem is expected
     to go from 99 to 0. */
  CHECK(lihmcoll(key, sizeof key, (const uint8_t*)"a-b", 3, &rem, &we) == 6);
  CHECK(rem == 0 && memcmp(key, want_key, 6) == 0);

  /* st is cleared so that the count checked below can only come from lircpu; XGERMAN is expected
     to turn the 6 input bytes into the 7 bytes "STRASSE". */
  memset(&st, 0, sizeof st);
  CHECK(lircpu(out, sizeof out,
               "stra\xDF"
               "e",
               6, &xde, &st) == 7);
  CHECK(memcmp(out, "STRASSE", 7) == 0 && st.count == 6);
  CHECK(lircmp("Stra\xDF"
               "e",
               6, "Strasse", 7, &xde, &st) > 0);

  /* The two calls are expected to lay out the same units in opposite byte orders: lirnorm puts the
     zero byte first, and lihmnorm puts the letter first. */
  CHECK(lirnorm(units, sizeof units, "ab", 2, NULL) == 4);
  CHECK(memcmp(units, want_units, 4) == 0);
  CHECK(lihmnorm(units, sizeof units, "ab", 2, NULL) == 4 && units[0] == 'A' && units[1] == 0);
  return failures;
}
