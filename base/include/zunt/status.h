/* The status record of the string and conversion operations, its route-cache and stream
 * areas, the status codes by name, and the length that stands for NUL-terminated text. */
#ifndef ZUNT_STATUS_H
#define ZUNT_STATUS_H

#include <stdint.h>
#include <zunt/export.h>

ZUNT_BEGIN_DECLS

/* Length that stands for NUL-terminated text of unknown length. */
#define LIM_NULTERM 65024u

/* Status codes of the string and conversion operations (li_status.code). */
#define LI_STATUS_OK 0
#define LI_STATUS_NO_ROOM 6       /* output too small */
#define LI_STATUS_UNKNOWN_ID 7    /* a character-set id that no definition has */
#define LI_STATUS_NO_CONVERSION 8 /* no conversion available */
#define LI_STATUS_NO_DIGITS 9     /* no digits, or item out of range */
#define LI_STATUS_RANGE 10        /* number out of range */
#define LI_STATUS_KIND 11         /* numeral kind not supported */
#define LI_STATUS_NO_MATCH 12     /* no match */
#define LI_STATUS_BAD_FORMAT 13   /* bad format letter, kind or settings record */
#define LI_STATUS_SHORT 14        /* fewer characters than asked for */
#define LI_STATUS_CALLBACK 15     /* a stream callback failed */
#define LI_STATUS_CONFIG 16       /* the configuration lookup failed */
#define LI_STATUS_PARTIAL 17      /* the stream ended inside a character */
#define LI_STATUS_WRITER 21       /* the writer wrote less than asked */

/* One step of a conversion route: 8 bytes. */
typedef struct li_route_step {
  uint16_t from_id;   /* source character-set id */
  uint16_t to_id;     /* destination character-set id */
  uint16_t converter; /* converter number */
  uint16_t cost;      /* its low byte is the cost */
} li_route_step;

/* A route cache slot of a conversion context: the id pair it is valid for, then up to five
 * steps ended by a step whose from_id is 0 (52 bytes). */
typedef struct li_route_slot {
  uint16_t src_id;
  uint16_t dst_id;
  li_route_step steps[6];
} li_route_slot;

/* The stream area of li_status: the shift flags of the multibyte text streams, and the
 * state that a resumable stream conversion keeps between calls (its layout belongs to the
 * conversion code). Every byte is 0 at the start of a stream. */
typedef struct li_stream_area {
  uint8_t in_shifted;      /* the stream read by limnsg is in double-byte mode */
  uint8_t wide_in_shifted; /* the same for liwwsg */
  uint8_t out_shifted;     /* the stream written by limnsp / limnspt is in double-byte mode */
  uint8_t reserved;        /* 0 */
  uint32_t conv[16];       /* resumable stream conversion state */
} li_stream_area;

/* Status record of string and conversion operations. Callers clear code, count, result and
 * the first word of both route slots before first use. */
typedef struct li_status {
  int32_t code;             /* LI_STATUS_*: 0 on success */
  uint32_t count;           /* as each operation states; as a rule source bytes consumed */
  li_route_slot route_fwd;  /* route cache, used by conversions only */
  li_route_slot route_back; /* second route cache slot */
  uint32_t result;          /* bytes produced, where an operation reports it */
  li_stream_area stream;    /* stream state */
} li_status;

ZUNT_END_DECLS

#endif /* ZUNT_STATUS_H */
