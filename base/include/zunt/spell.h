/* Spelled numbers and Roman numerals, as the date and number formats show them.
 *
 * Numbers are spelled in English whatever the handle's language, in lower case, without
 * "and" ("one hundred one"), and converted from US7ASCII into the handle's character set
 * (unless LIS_ASCII is given). The spellers build the whole text first: when it does not fit
 * the output size, or the conversion fails, they return null and write nothing; a text
 * exactly as long as the size fits. Nothing is NUL-terminated. Numbers up to 999,999,999
 * are spelled; larger ones give null.
 *
 * Roman numerals are written and read in ASCII (lower case written, either case read). */
#ifndef ZUNT_SPELL_H
#define ZUNT_SPELL_H

#include <stdint.h>
#include <zunt/cursor.h>
#include <zunt/export.h>
#include <zunt/nls.h>
#include <zunt/status.h>

ZUNT_BEGIN_DECLS

/* lispln flags */
#define LIS_ORDINAL 0x01 /* spell as an ordinal: "twenty-first", "zeroeth" */
#define LIS_ASCII 0x80   /* leave the text in US7ASCII */

/* litnum kinds */
#define LIT_ROMAN 1

/* Spells a number; returns the position just past the text, or null. */
ZUNT_API uint8_t* lispln(const li_handle* handle, uint32_t number, uint8_t* out, uint32_t size,
                         uint32_t flags);
/* Spells a year in two halves ("nineteen ninety-four"), or whole when its last two digits
 * are below 10 ("one thousand nine hundred five"). */
ZUNT_API uint8_t* lisply(const li_handle* handle, uint32_t year, uint8_t* out, uint32_t size);
/* The ordinal suffix of a number in digits ("st", "nd", "rd", "th"); null for 0 or a size
 * below 4. */
ZUNT_API uint8_t* lisplth(const li_handle* handle, uint32_t number, uint8_t* out, uint32_t size);
/* Writes 1 to 3999 as a lower-case Roman numeral (kind LIT_ROMAN); returns the bytes
 * written, or 0 with *status 6 (no room: the whole entries already written stay), 10 (out
 * of range) or 11 (another kind). */
ZUNT_API uint32_t litnum(int32_t number, uint8_t* out, uint32_t size, uint32_t kind, const li_handle* handle,
                         int32_t* status);
/* Reads a month written as a Roman numeral (I to XII, either case) at the cursor, taking
 * the longest that matches within `remaining` bytes; returns 1 to 12 with count the bytes
 * consumed, or 0 with code 12 (the cursor does not move). */
ZUNT_API uint32_t litrmm(lim_cursor* c, uint32_t remaining, li_status* status);

ZUNT_END_DECLS

#endif /* ZUNT_SPELL_H */
