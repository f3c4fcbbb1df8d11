/* Linguistic comparison, sort keys and case mapping of ZUNT32S.
 *
 * The sort of an NLS handle decides how text compares. BINARY is byte order. Every other
 * sort weighs each character twice, through the sort's primary and secondary tables over
 * the internal character code of the handle's single-byte set: a comparison compares the
 * primary weights first and the secondary weights only when all primaries are equal.
 * Characters whose primary weight is 0 (hyphen, apostrophe, controls) are skipped in both
 * passes. The extended sorts (names beginning with X) add expansions (XGERMAN "ß" weighs as
 * two characters), contractions (XSPANISH "ch" weighs as one) and upper-case and base-form
 * specials ("ß" upper-cases to "SS").
 *
 * The plain-string comparisons and keys here use the primary and secondary weights only;
 * the comparisons on cursors (liicmp, liicml) and the length-delimited family of
 * <zunt/ldstr.h> apply the expansions and contractions as well. Under XGERMAN lihscmp thus
 * puts "Straße" before "Strasse" (the weights of "ß" itself), liicmp after it.
 *
 * A handle whose set is multibyte has no single-byte code tables: its text compares and
 * keys in byte order whatever its sort, and its case maps walk whole characters (the case
 * deltas of the set for multibyte characters). A null handle stands for US7ASCII with the
 * BINARY sort.
 *
 * Comparison results are negative, 0 or positive: the difference of the first two weights
 * (or bytes) that differ. */
#ifndef ZUNT_LINGUISTIC_H
#define ZUNT_LINGUISTIC_H

#include <stdint.h>
#include <zunt/cursor.h>
#include <zunt/export.h>
#include <zunt/nls.h>
#include <zunt/status.h>

ZUNT_BEGIN_DECLS

/* ---- Plain strings ---- */

/* NUL-terminated comparison under the handle's sort (BINARY: strcmp). */
ZUNT_API int32_t lihscmp(const char* s1, const char* s2, const li_handle* handle);
/* The same on at most n bytes of each (BINARY: strncmp). */
ZUNT_API int32_t lihsncmp(const char* s1, const char* s2, uint32_t n, const li_handle* handle);
/* NUL-terminated, ignoring case: each byte goes through the lower-case map before it is
 * weighed (BINARY: lstrlcomp, which folds A to Z only). */
ZUNT_API int32_t lihslcmp(const char* s1, const char* s2, const li_handle* handle);
/* At most n bytes of each, ignoring case (BINARY: lihlncm with n for both lengths). */
ZUNT_API int32_t lihslncmp(const char* s1, const char* s2, uint32_t n, const li_handle* handle);
/* Byte comparison ignoring case through the set's lower-case map; a string ends at its
 * length or a NUL. Both ended 0, only the second 1, only the first -1; otherwise the
 * difference of the lower-case images of the first bytes that differ. */
ZUNT_API int32_t lihlncm(const char* s1, const char* s2, uint32_t length1, uint32_t length2,
                         const li_handle* handle);

/* The sort key of length bytes of source into key[0, size): the primary weights of the
 * characters, a 0, their secondary weights, a 0, so that keys compare with memcmp/strcmp in
 * the order lihsncmp gives. At most min(size, 2 * length + 2) / 2 - 1 characters are taken;
 * *remaining (may be null) receives the source bytes not taken. Returns the key's length
 * including both 0 bytes. BINARY: min(length, size - 1) bytes and a 0. The Thai sorts
 * build the Thai key (main letters in their reading order, then the tone marks), which
 * needs 2 * length + 2 bytes; a key that does not fit is cut at size, the result is size
 * and the whole source is reported remaining. Size 0: an empty key, result 0. */
ZUNT_API uint32_t lihmcoll(uint8_t* key, uint32_t size, const uint8_t* source, uint32_t length,
                           uint32_t* remaining, const li_handle* handle);

/* Upper- or lower-case copy of length bytes; returns dst. dst may overlap src. */
ZUNT_API void* lihmupr(void* dst, const void* src, uint32_t length, const li_handle* handle);
ZUNT_API void* lihmlwr(void* dst, const void* src, uint32_t length, const li_handle* handle);
/* Initial capitals: a letter is mapped through the current map, which then becomes the
 * lower-case map; any other character is copied and makes the current map the lower-case
 * map when it is a digit, the upper-case map otherwise ("o'neil 2nd-rate" gives
 * "O'Neil 2nd-Rate"). Returns dst. */
ZUNT_API void* lihmcap(void* dst, const void* src, uint32_t length, const li_handle* handle);
/* NUL-terminated upper- or lower-case copy, the NUL included; returns dst. */
ZUNT_API char* lihsupr(char* dst, const char* src, const li_handle* handle);
ZUNT_API char* lihslwr(char* dst, const char* src, const li_handle* handle);

/* The normalised form the password verifier uses: 16-bit units of the upper-cased text,
 * low byte first. Single-byte sets: each of the first min(length, size / 2) bytes
 * upper-cased and converted into the ISO 8859 set of its script (the set with id
 * cs_base_id), so WE8DEC and WE8ISO8859P1 text normalise alike. Multibyte sets: lipmno
 * on a default handle of that set. A null definition stands for US7ASCII. Returns the
 * bytes written (2 per unit). */
ZUNT_API uint32_t lihmnorm(void* units, uint32_t size, const void* src, uint32_t length,
                           const li_csdef* charset);
/* 16-bit units (low byte first) of the upper-cased whole characters of a multibyte text,
 * at most size / 2 of them; shift bytes give none. A character of one byte is that byte;
 * of two bytes b0 b1: 256 * b0 + b1; of three: (256 * b1 + b2) ^ b0; of four:
 * (256 * b2 + b3) ^ (256 * b0 + b1). Returns the bytes written. */
ZUNT_API uint32_t lipmno(void* units, uint32_t size, const void* src, uint32_t length,
                         const li_handle* handle);

/* ---- The weights of the extended sorts, by internal code ---- */

/* The weights of a character: weights1[0] and weights2[0] are the primary and secondary
 * weight at its position; for an expanding character weights1[1] and weights2[1] are those
 * of the second position (0 otherwise). When code and next form a contraction its weights
 * apply and the result is 1 (the next character is consumed); else 0. */
ZUNT_API int32_t liphlc(uint8_t weights1[2], uint8_t weights2[2], uint16_t code, uint16_t next,
                        const li_sortdef* sort);
/* The expansion of a code: primaries into weights1[0..1], secondaries into weights2[0..1];
 * 1 when found, else 0 and nothing written. */
ZUNT_API int32_t lipsle(uint8_t weights1[2], uint8_t weights2[2], uint16_t code, const li_sortdef* sort);
/* The contraction of two codes: its primary into *weight1 and secondary into *weight2;
 * 1 when found, else 0 and nothing written. */
ZUNT_API int32_t liplcv(uint8_t* weight1, uint8_t* weight2, uint16_t code, uint16_t next,
                        const li_sortdef* sort);

/* ---- Case mapping and comparison on cursors ----
 *
 * Rooms R (destination) and S (source) are in bytes and are bounded by what is left in
 * each cursor. The copies return the bytes written; status code 0 (liibas: 6 when the
 * destination is too small), count the source bytes consumed; the cursors end after what
 * was written and consumed. A source ends at its room or after a NUL. Single-byte sets
 * apply the sort's special lists: liicpu of "straße" under XGERMAN gives "STRASSE". A
 * character, or the second result of a special, that does not fit is not written: the
 * copy stops before that source character. */
ZUNT_API uint32_t liicpu(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status);
ZUNT_API uint32_t liicpl(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status);
/* Each word capitalised: a word starts at the beginning and after a character that is
 * neither cased nor a digit. status->result := bytes written. */
ZUNT_API uint32_t liicpc(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status);
/* Base letters: BINARY lower-cases (a NUL is consumed, not written); other sorts write
 * each character's base letter (nothing for base code 0) or its base-form special.
 * status->result := bytes written; code 6 when the destination ran out first. */
ZUNT_API uint32_t liibas(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status);
/* Compares at most n1 bytes at cursor 1 with at most n2 at cursor 2 (a NUL ends a string):
 * negative, 0 or positive. Single-byte sets with a linguistic sort: the two-pass weight
 * comparison with expansions and contractions; BINARY and multibyte sets: by bytes and
 * characters, a string that ends first sorting first. The cursors do not move. */
ZUNT_API int32_t liicmp(const lim_cursor* c1, uint32_t n1, const lim_cursor* c2, uint32_t n2,
                        li_status* status);
/* As liicmp ignoring case. */
ZUNT_API int32_t liicml(const lim_cursor* c1, uint32_t n1, const lim_cursor* c2, uint32_t n2,
                        li_status* status);
/* liicmp / liicml against NUL-terminated bytes in cursor 1's set. */
ZUNT_API int32_t liicms(const lim_cursor* c1, uint32_t n1, const char* s2, uint32_t n2, li_status* status);
ZUNT_API int32_t liicmi(const lim_cursor* c1, uint32_t n1, const char* s2, uint32_t n2, li_status* status);

ZUNT_END_DECLS

#endif
