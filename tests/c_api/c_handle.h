/* A work handle for a character set by name from C, as the conversions build theirs:
 * cleared, the default language and territory, then the set, which must exist. */
#ifndef ZUNT_C_HANDLE_H
#define ZUNT_C_HANDLE_H

#include <string.h>
#include <zunt/nls.h>

#include "c_check.h"

static void handle_for(li_handle* h, const char* name) {
  int32_t nf = 1;
  memset(h, 0, sizeof *h);
  liplset(1, h);
  liptset(0, h);
  lipcset(lipcget(name, (int32_t)strlen(name), 1, &nf), h);
  CHECK(nf == 0);
}

#endif
