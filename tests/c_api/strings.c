/* The string families from C through the shared library: a buffer copy closed with SI and
 * NUL, a cursor copy, digits and an append. */
#include <string.h>
#include <zunt/strings.h>

#include "c_check.h"
#include "c_handle.h"

int main(void) {
  li_handle latin, dbcs;
  li_status st;
  lim_cursor c;
  unsigned char out[16];
  static const unsigned char shifted[] = {0x0E, 0x45, 0x62, 0x0F, 0xC1};
  char text[16] = "abc";
  int32_t status = -1;

  handle_for(&latin, "WE8ISO8859P1");
  handle_for(&dbcs, "JA16DBCS");
  memset(&st, 0, sizeof st);

  CHECK(lincop(out, 4, shifted, 5, &dbcs, &st) == 4);
  CHECK(out[3] == 0x0F && st.count == 4);

  limopen(out, sizeof out, &c, &latin, 1);
  CHECK(liicps(&c, 10, "xyz", 4, &st) == 3 && st.count == 4 && out[3] == 0);

  limopen(out, sizeof out, &c, &latin, 1);
  CHECK(lii42b(&c, 16, -1234, 8, 1, &status) == 8 && status == 0);
  CHECK(memcmp(out, "-001,234", 8) == 0);

  CHECK(lincat(text, "def", 10, &latin, &st) == 4 && strcmp(text, "abcdef") == 0 && st.result == 7);
  return failures;
}
