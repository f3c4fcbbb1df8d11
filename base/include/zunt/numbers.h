/* Exact decimal numbers: the variable-length base-100 number value (lnm_number), its
 * constants, conversions to and from machine integers and binary floating point, and the four
 * arithmetic operations.
 *
 * A number is 1 to 21 bytes: an exponent byte and up to 20 base-100 digit bytes.
 *   positive: exponent byte 193 + E, digit bytes d + 1
 *   negative: exponent byte 62 - E, digit bytes 101 - d, then 102 when fewer than 20 digits
 *   zero: 0x80 (one byte); positive infinity: 0xFF 0x65; negative infinity: 0x00 (one byte)
 * E (the base-100 exponent of the first digit) runs from -65 to 62. Unsigned byte-wise
 * comparison of two values orders them numerically.
 *
 * Argument conventions shared by every operation:
 *   - a number argument is (pointer, length): a length of 1..21 counts the bytes at the
 *     pointer; a length of 0 means the pointer addresses a length byte followed by the value.
 *     Operations marked "machine integer accepted" also take a null pointer, the length then
 *     being a signed 32-bit integer used as the value. (Every operation tolerates a null
 *     pointer this way; lengths above 21 are read as 21, negative lengths as zero.)
 *   - a result goes to (destination, length pointer): with a length pointer the bare value is
 *     written and its length stored; with a null length pointer a length byte is written
 *     first. A destination needs LNM_MAXBUF bytes. Destination and source may be the same
 *     buffer.
 *   - overflow gives an infinity of the result's sign and underflow gives zero; nothing
 *     else is reported except where a status is returned. */
#ifndef ZUNT_NUMBERS_H
#define ZUNT_NUMBERS_H

#include <stdint.h>

#include "export.h"

ZUNT_BEGIN_DECLS

/* One byte of a number value; numbers are handled as arrays of these. */
typedef uint8_t lnm_number;

#define LNM_MAXLEN 21 /* longest bare value: exponent byte and 20 digits */
#define LNM_MAXBUF 22 /* a length-prefixed value, and the size every destination needs */
#define LNM_DIGITS 20 /* base-100 digits kept in a value */

/* Word form of a number: a spare word (0) in front of up to 21 base-100 digits in 32-bit
 * words, the exponent E of the first digit, and [first, end) delimiting the non-zero digits.
 * Zero is the empty range with E = -65, either infinity the empty range with E = 62; the sign
 * travels separately (lnmqosb's result). Dividing needs 29 words of scratch, hence the size. */
typedef struct lnm_unpacked {
  int32_t words[29];
  int32_t exp;
  int32_t* first;
  int32_t* end;
} lnm_unpacked;

/* Constants, length-prefixed (22 bytes each), truncated after the 20th base-100 digit. */
ZUNT_API extern const lnm_number lnmpi[LNM_MAXBUF];  /* 3.14159265358979323846264338327950288419 */
ZUNT_API extern const lnm_number lnme[LNM_MAXBUF];   /* 2.71828182845904523536028747135266249775 */
ZUNT_API extern const lnm_number lnml10[LNM_MAXBUF]; /* ln 10 = 2.30258509299404568401799145468436420760 */

/* Sign: 0 for zero, 1 for positive (positive infinity included), -1 for negative. */
ZUNT_API int32_t lnmsgn(const lnm_number* n, int32_t len);

/* Absolute value (machine integer accepted). */
ZUNT_API void lnmabs(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen);

/* Negated value. */
ZUNT_API void lnmneg(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen);

/* Integer test: 1 integer (zero included), 2 has a fractional part, 3 positive infinity,
 * 4 negative infinity. */
ZUNT_API int32_t lnmint(const lnm_number* n, int32_t len);

/* Adds one to a non-negative integer in place. With len the bare value's length is read and
 * written through it; without, buf starts with the length byte. A value below 1, negative, an
 * infinity or at least 100^19 becomes 1. */
ZUNT_API void lnminc(lnm_number* buf, int32_t* len);

/* Machine integer to number: size 1, 2 or 4 bytes; kind 0 unsigned, 1 or 2 signed.
 * Returns 0, or 3 (nothing written) for another size or kind. */
ZUNT_API int32_t lnmmin(const void* ival, int32_t size, int32_t kind, lnm_number* dst, int32_t* dstlen);

/* Number to machine integer, truncating toward zero. kind & 0x7F: 0 unsigned, 1 signed with
 * negative values out of range, 2 signed; kind & 0x8000 wraps instead of saturating.
 * Returns 0 exact, 1 out of range, 2 non-zero magnitude below one (0 stored), 3 size or kind
 * not supported. */
ZUNT_API int32_t lnmsni(const lnm_number* n, int32_t len, void* ival, int32_t size, int32_t kind);

/* Binary floating point (size 8 double, 4 float) to number, keeping 13 to 15 significant
 * digits of a double (6 or 7 of a float) and removing the binary noise in the last place. */
ZUNT_API void lnmren(const void* fval, int32_t size, lnm_number* dst, int32_t* dstlen);

/* Number to binary floating point (size 8 double, 4 float; other sizes store nothing).
 * Infinities give the largest finite value of the type. */
ZUNT_API void lnmnur(const lnm_number* n, int32_t len, void* fval, int32_t size);

/* Normalises a byte-digit buffer in place (buf[0] the exponent code 65 + E, then n - 1 digits
 * 0..99, a first digit 100 meaning infinity) to at most 20 digits, rounding half up at the
 * 21st. Returns the new length (code plus digits). */
ZUNT_API int32_t lnmqnrm(uint8_t* buf, int32_t n);

/* Normalises the 22-byte byte-digit buffer buf and encodes it as a number, negative when neg
 * is non-zero. */
ZUNT_API void lnmqprs(uint8_t* buf, lnm_number* dst, int32_t* dstlen, int32_t neg);

/* a + b when op is 0, a - b otherwise (both machine integers accepted). */
ZUNT_API void lnmqaos(const lnm_number* a, int32_t alen, const lnm_number* b, int32_t blen, lnm_number* dst,
                      int32_t* dstlen, int32_t op);

/* a * b (machine integers accepted). */
ZUNT_API void lnmmul(const lnm_number* a, int32_t alen, const lnm_number* b, int32_t blen, lnm_number* dst,
                     int32_t* dstlen);

/* a / b (machine integers accepted). Division by zero gives an infinity of the sign of a
 * (0 / 0 gives positive infinity). */
ZUNT_API void lnmdiv(const lnm_number* a, int32_t alen, const lnm_number* b, int32_t blen, lnm_number* dst,
                     int32_t* dstlen);

/* Unpacks a number (machine integer accepted) into the word form: words needs at least 22
 * words; words[0] is set to 0 and the digits follow it. Returns the sign flag: 1 for positive
 * or zero, 0 for negative. */
ZUNT_API int32_t lnmqosb(const lnm_number* n, int32_t len, int32_t* words, int32_t* exp, int32_t** first,
                         int32_t** end);

/* Packs the word form (digits in [first, end), exponent exp of *first, sign flag 1 positive,
 * 0 negative) into a canonical number rounded to 20 digits (up when the 21st is 51 or more).
 * The words are not modified. */
ZUNT_API void lnmqsbo(lnm_number* dst, int32_t* dstlen, int32_t sign, int32_t exp, const int32_t* first,
                      const int32_t* end);

/* ---- Rounding and scaling ----
 * Decimal places count from the units digit: 2 keeps hundredths, 0 the integer, -2 rounds to
 * hundreds. Counts may be any 32-bit value. */

/* Rounded to places decimal places, half away from zero. */
ZUNT_API void lnmrou(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t places);

/* Truncated toward zero to places decimal places. */
ZUNT_API void lnmtru(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t places);

/* Floor (ceiling 0) or ceiling (ceiling non-zero). */
ZUNT_API void lnmflo(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t ceiling);

/* Rounded half away from zero to digits significant decimal digits. */
ZUNT_API void lnmfpr(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t digits);

/* Column check: rounded to scale decimal places when it has more; *overflow (may be null) is set
 * to 1 when the result has more than limit integer decimal digits or is an infinity, else 0.
 * The value is written either way. */
ZUNT_API void lnmsca(const lnm_number* n, int32_t len, lnm_number* dst, int32_t* dstlen, int32_t limit,
                     int32_t scale, int32_t* overflow);

/* a - b * trunc(a / b): a non-zero result has the sign of a and a magnitude below |b| (exactly,
 * for quotients below 10^40; beyond that the rounded quotient is used). a mod 0, a mod an
 * infinity and an infinite a give a. Machine integers accepted. */
ZUNT_API void lnmmod(const lnm_number* a, int32_t alen, const lnm_number* b, int32_t blen, lnm_number* dst,
                     int32_t* dstlen);

/* ---- Mathematical functions (every number argument also takes a machine integer) ---- */

/* Function codes of lnmqtra. */
#define LNM_COS 0
#define LNM_SIN 1
#define LNM_TAN 2
#define LNM_COSH 3
#define LNM_SINH 4
#define LNM_TANH 5
#define LNM_EXP 6

/* f(x) for the function code (another code gives zero). Trigonometric functions of an infinity
 * give negative infinity; exp(-inf) is 0, cosh(+-inf) +inf, tanh(+-inf) +-1. */
ZUNT_API void lnmqtra(const lnm_number* x, int32_t xlen, lnm_number* dst, int32_t* dstlen, int32_t code);

/* Natural logarithm; zero, negative values and negative infinity give negative infinity. */
ZUNT_API void lnmln(const lnm_number* x, int32_t xlen, lnm_number* dst, int32_t* dstlen);

/* Logarithm of x to base b; a base of zero or below gives negative infinity, base 1 an infinity. */
ZUNT_API void lnmlog(const lnm_number* b, int32_t blen, const lnm_number* x, int32_t xlen, lnm_number* dst,
                     int32_t* dstlen);

/* x to the integer power n by repeated squaring (x^0 = 1, 0^-n = +inf). */
ZUNT_API void lnmpow(const lnm_number* x, int32_t xlen, lnm_number* dst, int32_t* dstlen, int32_t n);

/* x to the power y as exp(y ln x): a base of zero or below gives 0 for y > 0, 1 for y = 0 and
 * positive infinity for y < 0. */
ZUNT_API void lnmbex(const lnm_number* x, int32_t xlen, const lnm_number* y, int32_t ylen, lnm_number* dst,
                     int32_t* dstlen);

/* Square root; negative values give negative infinity. */
ZUNT_API void lnmsqr(const lnm_number* x, int32_t xlen, lnm_number* dst, int32_t* dstlen);

ZUNT_END_DECLS

#endif
