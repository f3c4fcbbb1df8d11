/* Character-set conversion of ZUNT32S: between any two built-in character sets, buffer to
 * buffer and as byte streams, along routes of converter functions.
 *
 * Two single-byte sets (ids below 800) convert through the internal character code: each
 * byte b becomes cs_from_code[dst][cs_to_code[src][b]]. Anything that involves a multibyte
 * set runs along a route of at most five converter steps taken from the route table
 * (ligraw); routes are found by a shortest-path search over the table's ids and cached in
 * the two route slots of the caller's li_status, keyed by their id pairs. Slots are checked
 * before use: a slot whose steps do not chain, or name a converter or a step that does not
 * exist, is recomputed.
 *
 * A pair without a route (or with a null definition) copies the bytes unchanged and sets
 * LI_STATUS_NO_CONVERSION (8); an id that no definition has sets LI_STATUS_UNKNOWN_ID (7).
 * Text that ends inside a character sets LI_STATUS_PARTIAL (17); the whole characters
 * before it are converted.
 *
 * Callers clear code, count, result and the first word of both route slots of an li_status
 * before its first use, and all of the stream area before the first call of a ligstm
 * stream; the record may then be reused for any number of conversions.
 *
 * The multibyte converters (ligrs2s, ligra2j, ...) are the steps of the routes; each takes
 * an output and an input cursor over buffers of whole characters, converts n characters
 * from the input's current position and returns the bytes written (ligra2j and ligrs2s the
 * characters written). Neither cursor moves. Shift modes are read from and stored into the
 * cursors' shifted fields so that a following chunk continues in the same mode. */
#ifndef ZUNT_NLSCONV_H
#define ZUNT_NLSCONV_H

#include <stdint.h>
#include <zunt/cursor.h>
#include <zunt/export.h>
#include <zunt/nls.h>
#include <zunt/nlscs.h>
#include <zunt/status.h>

ZUNT_BEGIN_DECLS

/* Id of a stream of internal character codes, two bytes per code, high byte first (the
 * streams only). */
#define LIG_ID_CODES 799u
/* Cost that stands for a missing edge and an unreached node. */
#define LIG_NO_EDGE 127
/* Most steps in a route, and most nodes in the route graph. */
#define LIG_MAX_STEPS 5
#define LIG_MAX_NODES 32
/* Number of converter functions (converter numbers 0 to 30). */
#define LIG_CONVERTERS 31

/* ligstm modes. */
#define LIG_STREAM_MORE 0 /* more source may follow in later calls */
#define LIG_STREAM_END 1  /* close when the source is exhausted and nothing is saved */
#define LIG_STREAM_LAST 2 /* the caller's last call: close the stream */

/* Stream callbacks. get stores the next source byte and returns 1, or returns 0 at the end
 * of the data; put takes one destination byte and returns the room left after it (0 when
 * the destination is now full). Either may return -1 for failure. */
typedef int32_t (*lig_get_fn)(void* arg, uint8_t* byte);
typedef int32_t (*lig_put_fn)(void* arg, uint8_t* byte);

/* A converter step (see above). */
typedef int32_t (*lig_converter_fn)(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);

/* The built-in route table: steps ended by a step whose from_id is 0. */
ZUNT_API extern const li_route_step* const ligraw;

/* ---- Conversions ---- */

/* Converts source_len bytes of source (LIM_NULTERM: up to its NUL) from the set src to the
 * set dst into at most dst_size bytes of dst. Returns the bytes written; writes no NUL.
 * Status: 0; 6 when not all of the text fit (the output holds whole characters and, for a
 * shift-sensitive set, ends in single-byte mode); 7 or 8 with the bytes copied unchanged;
 * 17 when the source ends inside a character. A negative size counts as 0. */
ZUNT_API int32_t ligcnv(void* dst, const li_csdef* dst_cs, int32_t dst_size, const void* source,
                        const li_csdef* src_cs, int32_t source_len, li_status* status);

/* Converts the byte stream read through get from the set src_id into the set dst_id,
 * delivering it through put (both called with arg). Returns the bytes delivered, or 0 with
 * status 6 (the destination filled up before the source ended) or 8 (no conversion). */
ZUNT_API int32_t ligstr(lig_put_fn put, uint16_t dst_id, lig_get_fn get, uint16_t src_id, li_status* status,
                        void* arg);

/* Resumable stream conversion: as ligstr, but the state between calls lives in the stream
 * area of status, so a conversion may be continued by later calls with the same record
 * whenever put filled up or get had nothing more for now. mode is LIG_STREAM_*. Returns
 * the bytes delivered during this call; status 15 when a callback returned -1 (bytes not
 * yet delivered stay pending), 6 when the stream closed with bytes undelivered, 17 when it
 * closed inside a source character. */
ZUNT_API int32_t ligstm(lig_put_fn put, uint16_t dst_id, lig_get_fn get, uint16_t src_id, li_status* status,
                        void* arg, int32_t mode);

/* Prepares the route slots of status for conversions between the built-in set builtin_id
 * and the caller's own set caller_id, whose converters the caller describes in its own
 * route table (ids in its own space, ended by a 0 from_id; the table is only read). Stores
 * in *outgoing the built-in id where text for the caller's set leaves the built-in sets and
 * in *incoming the id where text from it enters them; the forward slot holds the route
 * (incoming, builtin_id), the second slot (builtin_id, outgoing). Returns 1 on success, 0
 * with status 7 or 8. */
ZUNT_API int32_t ligpth(const li_route_step* caller_routes, uint16_t builtin_id, uint16_t caller_id,
                        uint16_t* outgoing, uint16_t* incoming, li_status* status);

/* The most bytes one character can take in the destination set (cs_max_bytes, plus 1 for a
 * shift-sensitive set); 0 with status 7 when either definition is null. */
ZUNT_API int32_t ligratio(const li_csdef* dst_cs, const li_csdef* src_cs, li_status* status);

/* Whether conversion is wanted: 0 when VLM_NLS_CHARACTERSET_CONVERSION is
 * NO_CHARACTER_SET_CONVERSION (in any letter case), else 1; status 16 when the lookup
 * failed. */
ZUNT_API int32_t ligncc(li_status* status);

/* Converts length bytes between two single-byte sets through the internal code (equal sets
 * copy; buffers may overlap). */
ZUNT_API void lihmcnv(void* dst, const li_csdef* dst_cs, const void* source, const li_csdef* src_cs,
                      uint32_t length);

/* ---- Routes ---- */

/* Computes the routes between src_id and dst_id in both directions into the forward and
 * second slot of status and returns the forward slot; null with status 7 or 8. */
ZUNT_API li_route_slot* lighcm(uint16_t dst_id, uint16_t src_id, li_status* status);

/* Shortest route from src_id to dst_id over the graph of table (null: ligraw), written to
 * steps (room for LIG_MAX_STEPS + 1 steps, ended by a 0 step). Returns the number of
 * steps, or 0 with status 8. */
ZUNT_API int32_t ligsrg(const li_route_step* table, uint16_t src_id, uint16_t dst_id, li_route_step* steps,
                        li_status* status);

/* As ligsrg, bridging through a single-byte set (converter 0, cost 0) when one side is a
 * single-byte set. Returns the number of steps, or 0 with status 7 or 8. */
ZUNT_API int32_t ligmbs(const li_route_step* table, uint16_t src_id, uint16_t dst_id, li_route_step* steps,
                        li_status* status);

/* Collects the distinct ids of table (null: ligraw) in order of first appearance into nodes
 * (room for LIG_MAX_NODES); returns their number (at most LIG_MAX_NODES). */
ZUNT_API int32_t ligful(const li_route_step* table, uint16_t* nodes);

/* The first step of table (null: ligraw) from from_id to to_id, or null. */
ZUNT_API const li_route_step* ligfar(const li_route_step* table, uint16_t from_id, uint16_t to_id);

/* The cost of the step from from_id to to_id, or LIG_NO_EDGE (127) when there is none. */
ZUNT_API int32_t ligast(const li_route_step* table, uint16_t from_id, uint16_t to_id);

/* Index of id in nodes[0, count), or -1. */
ZUNT_API int32_t ligu2l(uint16_t id, const uint16_t* nodes, int32_t count);

/* Counts the whole characters in text[0, length) of the handle's set, starting in shift
 * mode *shifted (updated; may be null): a shift byte with the character after it counts as
 * one character. *bytes (may be null) receives the bytes the counted characters take. */
ZUNT_API int32_t lignch(const void* text, uint32_t length, const li_handle* handle, uint32_t* shifted,
                        uint32_t* bytes);

/* Byte length of the next character at the cursor, a leading shift byte included (0 at the
 * end of the text). */
ZUNT_API uint32_t ligcln(const lim_cursor* cursor);

/* ---- Converter steps ---- */

ZUNT_API int32_t ligrs2s(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligra2j(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrj2a(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrj2s(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrs2j(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrs2i(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligri2s(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrk2i(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligri2k(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrs2t(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrt2s(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrd2t(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrt2d(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrv2j(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrj2v(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligr325(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligr523(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrc2b(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);
ZUNT_API int32_t ligrb2c(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status);

/* ---- Armoured multibyte text ----
 * The armoured form of a text writes every multibyte character as w digit bytes from 64
 * reserved byte values (0xBF-0xFE in ASCII-based sets; a scattered set of 64 bytes in the
 * EBCDIC ones), keeps single-byte characters, and escapes a single byte that is reserved
 * (0xBE, EBCDIC 0xCA, then the byte). w = ceil(8m / 6) for a set of at most m bytes per
 * character. Sets whose multibyte characters have no byte below 0x80 (every single-byte set
 * and the EUC sets) need no armour: their armoured form is the text itself, and w = m.
 * Decoding accepts only digits inside a unit; a bad unit ends the work with status 13. */

/* The width w of the handle's set; status cleared. */
ZUNT_API int32_t liacmw(const li_handle* handle, li_status* status);
/* 1 for an unarmoured set, else ceil(w / 2). */
ZUNT_API int32_t liaratio(const li_handle* handle);
/* For a byte: 0 in a single-byte set; in an unarmoured set the bytes that follow it in its
 * character; else 1 when it is reserved. */
ZUNT_API int32_t liamul(uint8_t byte, const li_handle* handle, li_status* status);
/* 1 when the wide code needs armour: above 255, or a reserved byte of an armoured set. */
ZUNT_API int32_t liawmb(uint32_t code, const li_handle* handle, li_status* status);
/* Armours the character at the cursor into *out (room bytes), advancing both; returns the
 * bytes written (0 when they do not fit: nothing moves); status count = source bytes. */
ZUNT_API int32_t liac2a(uint8_t** out, uint32_t room, lim_cursor* in, li_status* status, int32_t w);
/* Armours one wide code into out (8 bytes of room); returns the bytes written. */
ZUNT_API int32_t liaw2a(uint8_t* out, uint32_t code, const li_handle* handle, li_status* status);
/* Decodes one unit from *in (avail bytes) into the output cursor (room bytes), with the
 * shift bytes a shift-sensitive set needs; advances both; returns the bytes written, 0 when
 * nothing fits (status 6), the unit is cut off, or it is bad (status 13). */
ZUNT_API int32_t liaa2c(lim_cursor* out, uint32_t room, const uint8_t** in, uint32_t avail, li_status* status,
                        int32_t w);
/* Decodes one unit (ended at the latest by a NUL) into a wide code; returns its bytes. */
ZUNT_API int32_t liaa2w(uint32_t* code, const uint8_t* armoured, const li_handle* handle, li_status* status);
/* Armours / decodes a string (length bytes, LIM_NULTERM: up to its NUL) into dst of size
 * bytes, whole units only, NUL-terminated (a decoded shift-sensitive text closed by a
 * shift-in); returns the bytes written including the NUL. The status count receives the
 * source bytes consumed, one more when the source's NUL was reached. dst and src may
 * overlap. */
ZUNT_API int32_t lias2a(void* dst, uint32_t size, const void* src, uint32_t length, const li_handle* handle,
                        li_status* status);
ZUNT_API int32_t liaa2s(void* dst, uint32_t size, const void* src, uint32_t length, const li_handle* handle,
                        li_status* status);

ZUNT_END_DECLS

#endif /* ZUNT_NLSCONV_H */
