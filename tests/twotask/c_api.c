/* The transport's public header from plain C99: the record layout and a version query. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <zunt/mirelink.h>

/* Prints the failed expression and makes main return 1 at the first failed check; the do-while(0)
   lets it stand as one statement. */
#define CHECK(cond)                           \
  do {                                        \
    if (!(cond)) {                            \
      fprintf(stderr, "failed: %s\n", #cond); \
      return 1;                               \
    }                                         \
  } while (0)

int main(void) {
  osn_ops* ops = NULL;
  osn_context* ctx = NULL;
  uint32_t max = 0;
  CHECK(offsetof(osn_context, state) == 0);
  CHECK(offsetof(osn_context, platform) == 4);
  CHECK(offsetof(osn_context, peer_platform) == 6);
  CHECK(offsetof(osn_context, instance) == 8);
  CHECK(offsetof(osn_context, buffer_size) == 20);
  /* The operations table must be exactly fourteen pointer-sized slots. */
  CHECK(sizeof(osn_ops) == 14 * sizeof(void*));
  /* Requires ops to follow os_error_ref directly, with no padding between them. */
  CHECK(offsetof(osn_context, ops) == offsetof(osn_context, os_error_ref) + sizeof(void*));
  CHECK(sizeof(((osn_context*)0)->own_title) == 32);
  /* The 208-byte size is checked only where pointers are 4 bytes; other widths pass. */
  CHECK(sizeof(void*) != 4 || sizeof(osn_context) == 208);
  /* With the version flag, ctx receives a version string rather than a context. */
  CHECK(osn2tt("", 0, 0, OSN_FLAG_VERSION, &ops, &ctx, &max, NULL, 0, 0) == OSN_VERSION_ANSWER);
  CHECK(strcmp((const char*)ctx, "1.0.0.0") == 0);
  CHECK(osnfts(NULL, 0) == OSN_E_MISSING);
  CHECK(osnfds(NULL, 0) == OSN_E_MISSING);
  CHECK(osnash(NULL) == OSN_E_MISSING);
  return 0;
}
