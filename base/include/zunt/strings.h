/* The string families of ZUNT32S over the character cursor (zunt/cursor.h): characters
 * compared, case-mapped and converted between their single-byte and full-width forms; strings
 * copied, padded, counted and searched on cursors; the same operations on plain buffers; and
 * NUL-terminated strings.
 *
 * Conventions shared by every family:
 *   - Text is in the character set of an NLS handle (single-byte, lead-byte multibyte or
 *     shift-sensitive with SO/SI). Cursors passed together must be in the same set.
 *   - A destination is an output cursor with a room R: the operation writes at most
 *     min(R, bytes left in the cursor) bytes, never at or past start + len. A source is a
 *     cursor or bytes with a room S: at most min(S, bytes left) bytes are read. Rooms count
 *     shift bytes. A NUL ends a source text.
 *   - Only whole characters are written: a character that does not fit (with the shift byte
 *     it needs) stops the copy, and one cut short by the end of its text, by its room, by a
 *     NUL or by a stray shift byte is not copied.
 *   - li_status: code 0 or an LI_STATUS_* code; count the source bytes consumed (shift
 *     bytes and a NUL consumed included); result as each operation states. The return value
 *     of a copy is the bytes written.
 *   - LIM_NULTERM (65024) as a length means NUL-terminated text; the walk is then bounded by
 *     the NUL (and, for cursors, by their len).
 * Null pointers for cursors, buffers or the handle give 0 with nothing written. */
#ifndef ZUNT_STRINGS_H
#define ZUNT_STRINGS_H

#include <stdint.h>
#include <zunt/cursor.h>
#include <zunt/export.h>
#include <zunt/nls.h>
#include <zunt/status.h>

ZUNT_BEGIN_DECLS

/* ---- Characters: comparison, case mapping, width conversion ----
 * Each works on the current character of its cursors and consumes at most one character of
 * its source (plus a shift byte that follows it). At the end of a text a cursor has no
 * character: reads give 0 and copies write nothing. */

/* The wide code of the upper-case (lower-case) form of the current character. */
ZUNT_API uint32_t lim2wux(const lim_cursor* c);
ZUNT_API uint32_t lim2wlx(const lim_cursor* c);
/* Byte order of the two current characters: a longer character sorts after a shorter one
 * whatever its bytes; else byte 1 minus byte 2 at the first difference, or 0. */
ZUNT_API int32_t limcmp(const lim_cursor* c1, const lim_cursor* c2);
/* As limcmp on the lower-case forms: -1 when form 2 is greater, else form 1 minus form 2. */
ZUNT_API int32_t limcml(const lim_cursor* c1, const lim_cursor* c2);
/* 1 when the two current characters have the same length and bytes, else 0. */
ZUNT_API int32_t limbeqx(const lim_cursor* c1, const lim_cursor* c2);
/* 1 when the character n characters ahead is the single-byte character ch; count := bytes
 * up to it. When a NUL (count one more) or the end of the text comes first the result is
 * 0. The walk stays within the cursor's len even for NUL-terminated text. The cursor does
 * not move. */
ZUNT_API int32_t limnceq(const lim_cursor* c, uint32_t n, uint8_t ch, li_status* status);
/* Copies the current character in upper (lower) case; code 6 and nothing written when it
 * does not fit in the destination's len. count := source bytes consumed. */
ZUNT_API uint32_t limcpu(lim_cursor* dst, lim_cursor* src, li_status* status);
ZUNT_API uint32_t limcpl(lim_cursor* dst, lim_cursor* src, li_status* status);
/* Copies the current character when it fits in the destination's len, else code 6. */
ZUNT_API uint32_t limccp(lim_cursor* dst, lim_cursor* src, li_status* status);
/* Copies the current character in its single-byte form where it has one (limtos), else
 * unchanged; within rooms r and s. Result 0 with count 0 when it does not fit. */
ZUNT_API uint32_t limcps(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status);
/* Copies the current character in its full-width form where it has one, else unchanged. */
ZUNT_API uint32_t limcpm(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status);
/* The single-byte form of the current character (itself when single-byte), or 0 when it has
 * none (sets without a full-width table have none); count := the character's length. */
ZUNT_API uint8_t limtos(const lim_cursor* c, li_status* status);

/* ---- Strings on cursors: copying, padding, digits, counting, searching ----
 * The copies stop at the last whole character that fits and report success with what was
 * copied; the padding and digit operations fail with code 6 and write nothing. */

/* Copies the bytes src[0..s) (their own mode starting in single-byte mode) into r bytes of
 * dst. A final NUL is written but not counted in the result: dst is left on it. A NUL just
 * past what was copied is consumed when s allows. */
ZUNT_API uint32_t liicps(lim_cursor* dst, uint32_t r, const void* src, uint32_t s, li_status* status);
/* Copies from a source cursor (left after what was consumed); a NUL copied is counted. */
ZUNT_API uint32_t liicop(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, li_status* status);
/* Copies at most n characters of NUL-terminated bytes; a final NUL as liicps. */
ZUNT_API uint32_t liiccp(lim_cursor* dst, uint32_t r, const void* src, uint32_t n, li_status* status);
/* Copies while the display width stays within w columns. */
ZUNT_API uint32_t liicdp(lim_cursor* dst, uint32_t r, lim_cursor* src, uint32_t s, uint32_t w,
                         li_status* status);
/* Copies l bytes of src (LIM_NULTERM: up to its NUL) and pads with `pad` to w bytes, within
 * the bytes left in dst; with src == dst pads in place after the text. Code 6 when the room
 * is 0 or below l. Returns the field's bytes. */
ZUNT_API uint32_t liipad(lim_cursor* src, uint32_t l, lim_cursor* dst, uint8_t pad, uint32_t w,
                         li_status* status);
/* Pads until the cursor is k bytes from its start (an SI first, inside the k bytes, in
 * double-byte mode). Code 6 when the cursor is beyond k or k beyond len. */
ZUNT_API uint32_t liipdc(lim_cursor* c, uint32_t k, uint8_t pad, li_status* status);
/* Writes the pad byte n times (an SI first in double-byte mode); code 6 without room. */
ZUNT_API uint32_t liipdd(lim_cursor* c, uint32_t n, uint8_t pad, li_status* status);
/* Writes value in decimal in a field of w bytes (0: as wide as needed), zero-filled,
 * grouped by threes with the handle's group character when `group` is nonzero; *status 6
 * and nothing written when it does not fit in min(r, bytes left). */
ZUNT_API uint32_t lii42b(lim_cursor* c, uint32_t r, int32_t value, uint32_t w, int32_t group,
                         int32_t* status);
/* Bytes taken by the next n characters (up to a NUL or the end); the cursor stays. */
ZUNT_API uint32_t liibyte(const lim_cursor* c, uint32_t n, li_status* status);
/* Advances over the whole characters within n bytes, up to a NUL; returns the bytes passed. */
ZUNT_API uint32_t liiskip(lim_cursor* c, uint32_t n, li_status* status);
/* Advances over n characters within the cursor's len; *status 14 and no move otherwise. */
ZUNT_API uint32_t liiskcx(lim_cursor* c, uint32_t n, int32_t* status);
/* Length of the longest prefix within n bytes made of whole characters that does not end in
 * double-byte mode; a NUL met within n is counted. The cursor stays. */
ZUNT_API uint32_t liivalid(const lim_cursor* c, uint32_t n, li_status* status);
/* Byte offset of the first character within n bytes equal to the current character of ch
 * (the cursor is left on it, count := offset + its length), or -1 (cursor restored). */
ZUNT_API int32_t liisch(lim_cursor* c, uint32_t n, const lim_cursor* ch, li_status* status);
/* Byte offset of the first occurrence within n1 bytes of the pattern's first n2 bytes (the
 * cursor is left on it, count := offset + match length, one more for a NUL after it), or
 * -1 (cursor restored). */
ZUNT_API int32_t liifnd(lim_cursor* c, uint32_t n1, const lim_cursor* pattern, uint32_t n2,
                        li_status* status);

/* ---- Strings on buffers ----
 * A buffer is a pointer and a byte length (LIM_NULTERM: NUL-terminated; for the wide-code
 * array sizes of linm2w and linw2m it means no bound). Results are NUL-terminated when room
 * allows, and shift-sensitive results end in single-byte mode. */

/* Copies src into d bytes of dst, then an SI and a NUL as room allows; result bytes written
 * with SI and NUL. d 0: nothing; s 0: a lone NUL. */
ZUNT_API uint32_t lincop(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
/* As lincop in upper case, lower case, full-width and single-byte forms. */
ZUNT_API uint32_t lincpu(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
ZUNT_API uint32_t lincpl(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
ZUNT_API uint32_t lincpm(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
ZUNT_API uint32_t lincps(void* dst, uint32_t d, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
/* Appends the NUL-terminated src to the NUL-terminated text in dst, within r bytes counted
 * from the text's end; the text stays NUL-terminated whenever r >= 1 (a byte of r is kept
 * for the NUL and, in double-byte mode, the SI). Result bytes appended; result := the new
 * text length. */
ZUNT_API uint32_t lincat(void* dst, const void* src, uint32_t r, const li_handle* handle, li_status* status);
/* Comparison of two strings (the handle's sort), with and without case. */
ZUNT_API int32_t lincmp(const void* s1, uint32_t n1, const void* s2, uint32_t n2, const li_handle* handle,
                        li_status* status);
ZUNT_API int32_t lincml(const void* s1, uint32_t n1, const void* s2, uint32_t n2, const li_handle* handle,
                        li_status* status);
/* Bytes of the first n characters of NUL-terminated text (a leading shift byte counted). */
ZUNT_API uint32_t linbyte(const void* s, uint32_t n, const li_handle* handle, li_status* status);
/* Whole characters within n bytes; count := their bytes. */
ZUNT_API uint32_t linchar(const void* s, uint32_t n, const li_handle* handle, li_status* status);
/* Display columns of the whole characters within n bytes. */
ZUNT_API uint32_t lindisp(const void* s, uint32_t n, const li_handle* handle, li_status* status);
/* Length within n bytes without the trailing single-byte blanks. */
ZUNT_API uint32_t linrsp(const void* s, uint32_t n, const li_handle* handle, li_status* status);
/* Cuts the text in place to at most n bytes at a character boundary, closed with SI and
 * NUL-terminated as room allows; result its new length. */
ZUNT_API uint32_t lintrn(void* s, uint32_t n, const li_handle* handle, li_status* status);
/* liivalid on a buffer. */
ZUNT_API uint32_t linvalid(const void* s, uint32_t n, const li_handle* handle, li_status* status);
/* Each character's wide code as a 32-bit entry, then a 0 entry when one is left; result
 * 4 x entries written. */
ZUNT_API uint32_t linm2w(uint32_t* wide, uint32_t size, const void* src, uint32_t s, const li_handle* handle,
                         li_status* status);
/* Each entry as its bytes (SO/SI as needed) up to and including a 0 entry; stops at the
 * first entry that does not fit. count := 4 x entries consumed; result bytes written. */
ZUNT_API uint32_t linw2m(void* dst, uint32_t d, const uint32_t* wide, uint32_t size, const li_handle* handle,
                         li_status* status);
/* 1 when the NUL-terminated name is an identifier (a letter, then letters, digits, "_",
 * "$", "#", full-width forms included), else 0. */
ZUNT_API int32_t liovid(const void* name, const li_handle* handle, int32_t* status);

/* ---- NUL-terminated strings ----
 * No room is checked: the destination must be large enough. Under the extended sorts an
 * upper-case or base-letter copy may write up to twice the source's bytes ("ß" -> "SS"),
 * so a destination of the source's length plus one can overflow. */

/* Copies up to and including the NUL; result and count the bytes copied. */
ZUNT_API uint32_t liscop(void* dst, const void* src, const li_handle* handle, li_status* status);
/* Appends src (with its NUL), joining an SI SO seam; result bytes written from the seam;
 * count source bytes; result := the new length with its NUL. */
ZUNT_API uint32_t liscat(void* dst, const void* src, const li_handle* handle, li_status* status);
ZUNT_API int32_t liscmp(const void* s1, const void* s2, const li_handle* handle, li_status* status);
ZUNT_API int32_t liscml(const void* s1, const void* s2, const li_handle* handle, li_status* status);
ZUNT_API uint32_t liscpu(void* dst, const void* src, const li_handle* handle, li_status* status);
ZUNT_API uint32_t liscpl(void* dst, const void* src, const li_handle* handle, li_status* status);
ZUNT_API uint32_t lisbas(void* dst, const void* src, const li_handle* handle, li_status* status);
/* The characters' wide codes, then a 0 entry; result 4 x entries. */
ZUNT_API uint32_t lism2w(uint32_t* wide, const void* src, const li_handle* handle, li_status* status);
/* The codes as bytes up to and including the 0 entry (single-byte sets: low bytes); ends in
 * single-byte mode. Result bytes written; count 4 x entries. */
ZUNT_API uint32_t lisw2m(void* dst, const uint32_t* wide, const li_handle* handle, li_status* status);

ZUNT_END_DECLS

#endif /* ZUNT_STRINGS_H */
