/* Multibyte text streams: one character at a time read from, or written to, a byte stream
 * through the caller's functions.
 *
 * The shift state of a shift-sensitive stream lives in the caller's li_status, in the
 * stream area (zunt/status.h): in_shifted for limnsg, wide_in_shifted for liwwsg,
 * out_shifted for limnsp and limnspt. A stream starts with them 0; a caller that keeps
 * passing the same record resumes each stream where the previous call left it.
 *
 * Status codes: 0; 6 no room at the destination cursor (nothing read); 17 the stream ended
 * inside a character; 21 the writer took fewer bytes than it was given; 15 the writer
 * reported more bytes than it was given. */
#ifndef ZUNT_MBSTREAM_H
#define ZUNT_MBSTREAM_H

#include <stdint.h>
#include <zunt/cursor.h>
#include <zunt/export.h>
#include <zunt/nls.h>
#include <zunt/status.h>

ZUNT_BEGIN_DECLS

/* Returns the stream's next byte (0 to 255), or -1 at its end. Any other value is taken as
 * the end. */
typedef int32_t (*lim_reader)(void* context);
/* Writes count bytes; returns the number written (fewer, 0 or negative on failure). */
typedef int32_t (*lim_writer)(void* context, const uint8_t* bytes, uint32_t count);

/* Reads one character and stores its bytes, with a shift byte before it, at the destination
 * cursor, which advances over them; at most max_bytes are stored. Returns its wide code, or
 * 0 at the end of the stream (*end set to 1), on code 6 or on code 17. count and result: the
 * bytes read and stored (a character cut off by the end of the stream stays stored). */
ZUNT_API uint32_t limnsg(lim_reader reader, void* context, lim_cursor* dst, uint32_t max_bytes,
                         li_status* status, int32_t* end);
/* Reads one character's wide code in the handle's set. count: bytes read, shift bytes
 * included; result: the character's own bytes. */
ZUNT_API uint32_t liwwsg(lim_reader reader, void* context, const li_handle* handle, li_status* status,
                         int32_t* end);
/* Writes the character of a wide code, with the shift byte it needs, in one writer call.
 * count: the character's own bytes. Returns the writer's result. */
ZUNT_API int32_t limnsp(uint32_t code, lim_writer writer, void* context, const li_handle* handle,
                        li_status* status);
/* Ends a written stream: writes an SI when it is in double-byte mode. Returns the writer's
 * result, or 0 when nothing had to be written. */
ZUNT_API int32_t limnspt(lim_writer writer, void* context, const li_handle* handle, li_status* status);

ZUNT_END_DECLS

#endif /* ZUNT_MBSTREAM_H */
