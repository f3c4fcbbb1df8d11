/* Length-delimited string values of ZUNT32S: strings delimited by their length alone, as
 * column values and function arguments are. A NUL byte inside the length is an ordinary
 * character and no result is NUL-terminated unless stated. Every operation takes the NLS
 * handle of the value's character set (lirnorm a character-set definition); single-byte
 * sets follow the handle's linguistic sort with its expansions, contractions and special
 * case mappings (<zunt/linguistic.h>).
 *
 * D is the destination's size, S the source's length, in bytes. The copies return the
 * bytes written and set status->code (0) and status->count (source bytes consumed); no
 * character is ever written in part, and a shift-sensitive result ends in single-byte
 * mode (with its SI). */
#ifndef ZUNT_LDSTR_H
#define ZUNT_LDSTR_H

#include <stdint.h>
#include <zunt/export.h>
#include <zunt/nls.h>
#include <zunt/status.h>

ZUNT_BEGIN_DECLS

/* Copies whole characters of the value, at most D bytes. */
ZUNT_API uint32_t lircop(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
/* Copies in upper or lower case, with the sort's special lists ("ß" -> "SS" under XGERMAN). */
ZUNT_API uint32_t lircpu(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
ZUNT_API uint32_t lircpl(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
/* Copies with each word capitalised. */
ZUNT_API uint32_t lirmcp(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
/* Compares two values: negative, 0 or positive. BINARY: unsigned bytes, a prefix first
 * (the result is then minus or plus the position after the shorter value); linguistic
 * sorts: the two-pass weight comparison with expansions and contractions, NUL weighing as
 * its internal code does (nothing, in the built-in sorts); multibyte sets: character by
 * character, a longer character after a shorter one. */
ZUNT_API int32_t lircmp(const void* v1, uint32_t n1, const void* v2, uint32_t n2, const li_handle* handle,
                        li_status* status);
/* The same ignoring case. */
ZUNT_API int32_t lircml(const void* v1, uint32_t n1, const void* v2, uint32_t n2, const li_handle* handle,
                        li_status* status);
/* The value's sort key: primaries, 0, secondaries, 0 (an expansion gives two weights in each
 * part), ordering under memcmp exactly as lircmp orders the values it covers. The key is
 * complete when D >= 4 * S + 2; a shorter D takes as many whole characters as fit and
 * status->count tells how many source bytes. BINARY and multibyte sets: the value's bytes
 * (at most D - 1) and a NUL. D = 0 gives 0; D = 1 a single NUL. Returns the key's length. */
ZUNT_API uint32_t lirmcl(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
/* Copies the value with every occurrence of the search string (matched character for
 * character, NUL included) replaced by the replacement string (which may be empty). An
 * empty search string copies the value unchanged. */
ZUNT_API uint32_t lirrep(void* dst, uint32_t d, const void* src, uint32_t s, const void* search,
                         uint32_t search_len, const void* repl, uint32_t repl_len, const li_handle* handle,
                         li_status* status);
/* The normalised form the password verifier uses: for each byte of the value (at most D / 2
 * of them) the internal code of its upper-case form as a 16-bit unit, high byte first
 * ("abc" gives 00 41 00 42 00 43). A value in a multibyte set is first converted to US7ASCII
 * (at most 512 bytes of converted text; characters without an ASCII form become "?", so
 * such values of equal length normalise alike). A null definition stands for US7ASCII.
 * Returns the bytes written. */
ZUNT_API uint32_t lirnorm(void* dst, uint32_t d, const void* src, uint32_t s, const li_csdef* charset);

ZUNT_END_DECLS

#endif
