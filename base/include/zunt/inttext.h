/* Integer text: reading a decimal or hexadecimal integer from text at a character cursor.
 *
 * Decimal text is an optional sign and digits: "+", "-" and 0x30 to 0x39 in sets whose
 * 7-bit characters are ASCII (lihasc), 0x4E, 0x60 and 0xF0 to 0xF9 in the EBCDIC-based sets.
 * With the group flag, one group separator (the handle's group_char_cs) may follow each
 * digit while more digits are allowed. Hexadecimal text is digits of the set's hexadecimal
 * class, valued as the ASCII characters "0" to "9", "a" to "f" and "A" to "F" (so in an
 * EBCDIC-based set they read as 0).
 *
 * Status (first two words of li_status): code 0, 9 when a digit was required and none
 * followed, 10 when the value would leave its range; count the bytes the cursor moved. On
 * code 10 the result is 0 and the cursor rests on the digit that would overflow. The range
 * is checked before each digit is added: 2147483647 (32767 for the 16-bit reader) in
 * magnitude, so "-2147483648" and "-32768" give code 10; 0xFFFFFFFF (0xFFFF) for hex.
 *
 * Multibyte text is read only where it is single-byte: in a lead-byte set a multibyte
 * character ends the number; shift-sensitive text in double-byte mode is not read at all
 * (code 0, nothing consumed), and an SO that follows decimal digits is consumed. Nothing is
 * read at or beyond the cursor's len. */
#ifndef ZUNT_INTTEXT_H
#define ZUNT_INTTEXT_H

#include <stdint.h>
#include <zunt/cursor.h>
#include <zunt/export.h>
#include <zunt/status.h>

ZUNT_BEGIN_DECLS

/* A signed decimal integer of at most max_digits digits; 0 digits allowed reads nothing. */
ZUNT_API int32_t lit24s(lim_cursor* c, uint32_t max_digits, uint32_t group, li_status* status);
/* The same, at most 32767 in magnitude. */
ZUNT_API int16_t lit2ws(lim_cursor* c, uint32_t max_digits, uint32_t group, li_status* status);
/* An unsigned hexadecimal integer up to 0xFFFFFFFF. */
ZUNT_API uint32_t lith24(lim_cursor* c, li_status* status);
/* An unsigned hexadecimal integer up to 0xFFFF. */
ZUNT_API uint16_t lith2w(lim_cursor* c, li_status* status);

ZUNT_END_DECLS

#endif /* ZUNT_INTTEXT_H */
