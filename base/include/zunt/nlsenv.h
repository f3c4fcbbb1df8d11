/* The NLS environment of ZUNT32S: handles built from a language setting (NLS_LANG), the
 * numbered NLS items of a handle and the matching of input text against them, NLS
 * parameter texts (nls_sort=..., applied to a handle and written back), and time
 * formatting in strftime notation in the handle's language and character set.
 *
 * A language setting has the form language "_" territory "." character set; every
 * component may be absent and then takes its default. Texts handed out by the items are
 * converted into the handle's character set. */
#ifndef ZUNT_NLSENV_H
#define ZUNT_NLSENV_H

#include <stdint.h>
#include <time.h>
#include <zunt/cursor.h>
#include <zunt/export.h>
#include <zunt/nls.h>
#include <zunt/status.h>

ZUNT_BEGIN_DECLS

/* ---- Handle builders ---- */

/* Errors of the strict builders: the component that matched no definition. */
#define LI_ENV_BAD_LANGUAGE 18
#define LI_ENV_BAD_TERRITORY 19
#define LI_ENV_BAD_CHARSET 20

/* Lenient build from text[0, length) (LIM_NULTERM: up to the NUL): names that match no
 * definition take the defaults. Always returns handle (null only for a null handle). */
ZUNT_API li_handle* lihlntoid(const char* text, int32_t length, li_handle* handle);
/* Strict build: a component that is present and matches nothing clears the handle, stores
 * 18, 19 or 20 in *error and returns null; on success *error is 0. error may be null. */
ZUNT_API li_handle* lihntid(const char* text, int32_t length, li_handle* handle, int32_t* error);
/* Lenient build from the configuration value NLS_LANG (defaults when it is unset). */
ZUNT_API li_handle* lihcurrlangid(li_handle* handle);
/* As lihcurrlangid, but null without touching the handle when NLS_LANG is unset or the
 * lookup fails. */
ZUNT_API li_handle* lihcrenv(li_handle* handle);
/* Strict build from NLS_LANG: null with *error 0 when NLS_LANG is unset or unreadable,
 * otherwise as lihntid. */
ZUNT_API li_handle* lihenv(li_handle* handle, int32_t* error);
/* Writes "LANGUAGE_TERRITORY.CHARSET" into size bytes of buffer, cut and NUL-terminated.
 * Size 0 (or a null buffer) returns null; a null handle writes "". Returns buffer. */
ZUNT_API char* lihidtolang(const li_handle* handle, char* buffer, int32_t size);

/* ---- NLS items ---- */

/* Text items 0 to 65: 0-6 day names (Sunday first), 7-13 abbreviated day names, 14-25
 * month names, 26-37 abbreviated month names, 38/39 yes/no, 40/41 am/pm, 42/43 ad/bc,
 * 44/45 territory decimal/group, 46 ISO currency, 47 territory currency, 48/49 strftime
 * date/time formats, 50/51 date/time format models, 52 language name, 53 abbreviation,
 * 54 the language's set name, 55 the language's territory name, 56 decimal, 57 group,
 * 58 currency, 59 ISO territory name, 60 decimal and group, 61 date format, 62 date
 * language name, 63 territory name, 64 set name, 65 sort name. */
#define LI_ITEM_LAST_TEXT 65
#define LI_ITEM_NO_MATCH 82

/* Copies text item `item` NUL-terminated into size bytes of buffer, in the handle's set.
 * A null handle or an item outside 0-65 gives ""; size 0 leaves the buffer alone. */
ZUNT_API char* lihlinfo(const li_handle* handle, int32_t item, char* buffer, int32_t size);
/* Writes the item at the cursor (the cursor's handle): status 9 for an item outside 0-65,
 * 6 when it does not fit in size - 1 bytes (nothing written); status->result = bytes. */
ZUNT_API void lilinfo(lim_cursor* cursor, int32_t size, int32_t item, li_status* status);
/* Numeric items 67 to 81; -1 for a null handle or another item. */
ZUNT_API int32_t lihninfo(const li_handle* handle, int32_t item);
/* The item of first..last (inside one matching group) that the whole text names, or 82. */
ZUNT_API int32_t lihlfind(const li_handle* handle, const char* text, int32_t length, int32_t first,
                          int32_t last);
/* The first item of first..last (within 0-43) that begins the text at the cursor: the
 * cursor advances over it and status->count receives the bytes; 82 with count 0 when none. */
ZUNT_API int32_t lilfind(lim_cursor* cursor, int32_t length, int32_t first, int32_t last, li_status* status);
/* As lilfind, but the longest match wins (the earlier one on equal lengths). */
ZUNT_API int32_t lilfndl(lim_cursor* cursor, int32_t length, int32_t first, int32_t last, li_status* status);
/* strftime-style formatting into size bytes of buffer, NUL-terminated; returns the length
 * without the NUL, or 0. */
ZUNT_API int32_t lihsftime(char* buffer, int32_t size, const char* format, const struct tm* time,
                           const li_handle* handle);

/* ---- Time formatting ---- */

/* Formats the time (the first eight fields of tm) under format at the output cursor's
 * start, within room bytes, in the handle's date language and territory; with convert set
 * the output is converted into the handle's set. Returns the output length, or 0 with
 * status 6 (no room); an unknown conversion writes "?" with status 13 and goes on.
 * status->count: format bytes consumed; status->result: output length. No NUL. */
ZUNT_API int32_t liisftx(lim_cursor* out, int32_t room, const char* format, const struct tm* time,
                         int32_t convert, li_status* status);

/* ---- NLS parameters ---- */

#define LI_PARAM_SORT 0x01
#define LI_PARAM_CURRENCY 0x02
#define LI_PARAM_ISO_CURRENCY 0x04
#define LI_PARAM_DATE_LANGUAGE 0x08
#define LI_PARAM_NUMERIC_CHARACTERS 0x10
#define LI_PARAM_LANGUAGE 0x20
#define LI_PARAM_TERRITORY 0x40
#define LI_PARAM_ALL 0x7f

/* Change codes of lihlmod and lihlck (item numbers). */
#define LI_CHANGE_CURRENCY 58
#define LI_CHANGE_ISO_CURRENCY 59
#define LI_CHANGE_NUMERIC 60
#define LI_CHANGE_DATE_FORMAT 61
#define LI_CHANGE_DATE_LANGUAGE 62
#define LI_CHANGE_TERRITORY 63
#define LI_CHANGE_CHARSET 64
#define LI_CHANGE_SORT 65
#define LI_CHANGE_LANGUAGE 66
#define LI_CHANGE_ALL 82

typedef struct li_settings {
  int32_t set_valid; /* 1: a successfully parsed set of changes */
  int32_t has_date_language;
  int32_t has_iso_currency;
  int32_t has_sort;
  int32_t has_numeric;
  int32_t has_currency;
  int32_t has_language;
  int32_t has_territory;
  uint16_t set_date_language;
  uint16_t set_iso_territory;
  uint16_t set_sort;
  uint16_t set_language;
  uint16_t set_territory;
  uint16_t set_charset; /* set the numeric characters and currency were written in */
  uint8_t set_decimal;
  uint8_t set_group;
  char set_currency[11]; /* NUL-padded, at most 10 bytes */
  uint8_t reserved;
} li_settings;

/* Parses a parameter text (name=value pairs separated by blanks) into settings, accepting
 * only the parameters in `allowed`. 1 on success, else 0 (set_valid 0). */
ZUNT_API int32_t lihcnv(const li_handle* handle, const char* text, int32_t length, int32_t allowed,
                        li_settings* settings);
/* Writes the settings back as a parameter text that parses again; 1, or 0 with status 6
 * (no room) or 13 (record not valid). status->count: bytes written including the NUL. */
ZUNT_API int32_t lihi2s(char* buffer, int32_t size, const li_settings* settings, const li_handle* handle,
                        li_status* status);
/* Applies a valid record to the handle; 1, or 0 for a record that is not valid. */
ZUNT_API int32_t lihlod(li_handle* handle, const li_settings* settings);
/* Changes one value (code 58 to 66) of the handle from text; 1, or 0 when rejected. */
ZUNT_API int32_t lihlmod(li_handle* handle, const char* value, int32_t length, int32_t code,
                         int32_t component, int32_t use_default);
/* Changes the handle's character set by id (code 64); 1, or 0 when rejected. */
ZUNT_API int32_t lihnmod(li_handle* handle, uint16_t id, int32_t code, int32_t use_default);
/* Sets (value nonzero) or clears the fixed mark of 58, 59, 60, 61, 62, 65 or all (82).
 * Returns value. */
ZUNT_API int32_t lihlck(li_handle* handle, int32_t code, int32_t value);

ZUNT_END_DECLS

#endif
