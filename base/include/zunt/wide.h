/* Wide character codes: classification, case mapping and comparison of a character that the
 * caller has already taken out of its text.
 *
 * A wide code is a character's bytes read as one big-endian number, shift bytes excluded
 * (see zunt/cursor.h): a code of 255 or less is a single-byte character of the set, a larger
 * one a multibyte character. Every operation answers for every kind of character set:
 *   - single-byte sets classify through the internal code (cs_to_code) and liclas, map case
 *     with the set's case tables, and have no character above 255: such a code is in no
 *     class and maps to itself;
 *   - multibyte and shift-sensitive sets classify a code of 255 or less by its attribute word
 *     (cs_lead_attrs) and a larger code by its leaf word in the class tree; a code that the
 *     tree does not hold is in no class and maps to itself.
 * The classification operations return the masked class bits: nonzero when the class applies.
 * A null handle gives 0 (classes) or the code itself (case maps). */
#ifndef ZUNT_WIDE_H
#define ZUNT_WIDE_H

#include <stdint.h>
#include <zunt/export.h>
#include <zunt/nls.h>

ZUNT_BEGIN_DECLS

ZUNT_API uint32_t liwalpx(uint32_t code, const li_handle* handle); /* alphabetic */
ZUNT_API uint32_t liwalnx(uint32_t code, const li_handle* handle); /* alphanumeric */
ZUNT_API uint32_t liwdigx(uint32_t code, const li_handle* handle); /* decimal digit */
ZUNT_API uint32_t liwxdix(uint32_t code, const li_handle* handle); /* hexadecimal digit */
ZUNT_API uint32_t liwspax(uint32_t code, const li_handle* handle); /* white space */
ZUNT_API uint32_t liwblax(uint32_t code, const li_handle* handle); /* blank */
ZUNT_API uint32_t liwpunx(uint32_t code, const li_handle* handle); /* punctuation */
ZUNT_API uint32_t liwgrax(uint32_t code, const li_handle* handle); /* graphic */
ZUNT_API uint32_t liwprix(uint32_t code, const li_handle* handle); /* printable */
ZUNT_API uint32_t liwuppx(uint32_t code, const li_handle* handle); /* upper case */
ZUNT_API uint32_t liwlowx(uint32_t code, const li_handle* handle); /* lower case */
/* Control: never a multibyte character. */
ZUNT_API uint32_t liwcntx(uint32_t code, const li_handle* handle);

/* Display width: 2 for a double-width multibyte character, else 1. */
ZUNT_API uint32_t liwdspx(uint32_t code, const li_handle* handle);
/* The upper-case and lower-case codes. */
ZUNT_API uint32_t liwc2ux(uint32_t code, const li_handle* handle);
ZUNT_API uint32_t liwc2lx(uint32_t code, const li_handle* handle);
/* 1 when the code is the byte ch or the set's full-width form of ch, else 0. */
ZUNT_API int32_t liwctex(uint32_t code, uint8_t ch, const li_handle* handle);
/* Compares the upper-case forms of two codes: 0 equal, -1 when that of code2 is greater,
 * else 1. */
ZUNT_API int32_t liwcicx(uint32_t code1, uint32_t code2, const li_handle* handle);

ZUNT_END_DECLS

#endif /* ZUNT_WIDE_H */
