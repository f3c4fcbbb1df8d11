/* Number text: reading a numeric literal into a number (lnmcpn), measuring one (lnmscn) and
 * writing a number into a fixed-width field (lnmnuc).
 *
 * A literal is: white space, an optional sign directly followed by the number, digits with an
 * optional decimal character and more digits (at least one digit in all), an optional exponent
 * ("E" or "e", an optional sign, digits), trailing white space. The decimal character is the
 * handle's (converted into its character set for reading, as stored for writing) or "." without
 * a handle. White space and digits are classified as in the C locale. */
#ifndef ZUNT_NUMTEXT_H
#define ZUNT_NUMTEXT_H

#include <stdint.h>

#include "export.h"
#include "nls.h"
#include "numbers.h"

ZUNT_BEGIN_DECLS

/* Reads the literal at the start of text (len characters; 0: text starts with a length byte).
 * Keeps 41 significant digits; without precision and scale the value is rounded half up to 20
 * base-100 digits. With has_prec or has_scale it is cut to 20 base-100 digits and rounded to
 * scale decimal places (0 when not given); when has_prec is set and the integer part needs more
 * than prec - scale digits (or the value is an infinity) the consumed count is 0. Writes the
 * number to dst (when not null) in the form dstlen selects, and the count of characters
 * consumed (0 when no literal was found) to *consumed (when not null). */
ZUNT_API void lnmcpn(const char* text, int32_t len, lnm_number* dst, int32_t* dstlen, uint8_t has_prec,
                     int32_t prec, uint8_t has_scale, int32_t scale, int32_t* consumed, const li_handle* h);

/* Characters of text forming a numeric literal at its start (an exponent letter counts even
 * without digits after it); 0 when there is none. */
ZUNT_API int32_t lnmscn(const char* text, int32_t len, const li_handle* h);

/* Writes n into exactly |width| characters of out, right-aligned, in fixed notation, or in
 * scientific notation when width is negative or the fixed form does not fit; "0" for zero, "~"
 * and "-~" for the infinities, number signs across the field when nothing fits. Nothing is
 * written for a width of 0 or INT32_MIN. No NUL is added. */
ZUNT_API void lnmnuc(const lnm_number* n, int32_t len, char* out, int32_t width, const li_handle* h);

ZUNT_END_DECLS

#endif
