// Handle builders: a complete handle from a language setting (given, or read as NLS_LANG
// through the configuration lookup), the refresh of the converted numeric characters and
// currency, and the setting written back as text.
#include <cstdio>
#include <cstring>

#include "nlsenv/env.h"
#include "zunt/config.h"

namespace zunt::env {

int32_t convert_text(char* dst, int32_t room, const char* src, int32_t n, const li_csdef* to,
                     const li_csdef* from) noexcept {
  if (room <= 0 || n <= 0) return 0;
  if (to == from) {
    const int32_t k = n < room ? n : room;
    std::memcpy(dst, src, static_cast<size_t>(k));
    return k;
  }
  li_status st = fresh_status();
  const int32_t k = ligcnv(dst, to, room, src, from, n, &st);
  return k < 0 ? 0 : (k > room ? room : k);
}

void refresh_numeric(li_handle* h) noexcept {
  const li_csdef* to = nls::handle_charset(h);
  const li_csdef* from = charset_or_ascii(h->numchar_charset);
  const char in[2] = {static_cast<char>(h->decimal_char), static_cast<char>(h->group_char)};
  char out[8] = {};
  // Two bytes in, two out: a pair that does not come out as two bytes (a set that expands
  // it) keeps the bytes as they are rather than splitting a character across the two.
  li_status st = fresh_status();
  const int32_t n = to == from ? 2 : ligcnv(out, to, 2, in, from, 2, &st);
  if (to == from || n != 2) {
    h->decimal_char_cs = h->decimal_char;
    h->group_char_cs = h->group_char;
    return;
  }
  h->decimal_char_cs = static_cast<uint8_t>(out[0]);
  h->group_char_cs = static_cast<uint8_t>(out[1]);
}

void refresh_currency(li_handle* h) noexcept {
  const li_csdef* to = nls::handle_charset(h);
  const li_csdef* from = charset_or_ascii(h->currency_charset);
  char out[sizeof h->currency_cs] = {};
  // Up to the NUL, into at most 10 bytes, so that the copy always ends in a NUL.
  const int32_t n = bounded_length(h->currency, 10);
  convert_text(out, 10, h->currency, n, to, from);
  std::memcpy(h->currency_cs, out, sizeof out);
}

}  // namespace zunt::env

namespace {

using namespace zunt;

int32_t setting_length(const char* text, int32_t length) noexcept {
  if (text == nullptr || length <= 0) return 0;
  if (length == LIM_NULTERM) return static_cast<int32_t>(std::strlen(text));
  return length;
}

// Builds the handle in the fixed order; with strict set, a present component that matches
// no definition stops with its error code.
int32_t build(const char* text, int32_t length, li_handle* h, bool strict) noexcept {
  std::memset(h, 0, sizeof *h);
  length = setting_length(text, length);
  if (length == 0) text = "";
  int32_t n = 0, nf = 0;
  const char* p = lipname(text, length, LI_COMPONENT_LANGUAGE, &n);
  const uint16_t language = liplget(p, n, &nf);
  if (strict && n > 0 && nf) return LI_ENV_BAD_LANGUAGE;
  liplset(language, h);
  p = lipname(text, length, LI_COMPONENT_TERRITORY, &n);
  const uint16_t territory = liptget(p, n, h->language, &nf);
  if (strict && n > 0 && nf) return LI_ENV_BAD_TERRITORY;
  liptset(territory, h);
  p = lipname(text, length, LI_COMPONENT_CHARSET, &n);
  const uint16_t charset = lipcget(p, n, h->language, &nf);
  if (strict && n > 0 && nf) return LI_ENV_BAD_CHARSET;
  lipcset(charset, h);
  env::refresh(h);
  return 0;
}

// Reads NLS_LANG: its length, -1 when unset, -2 when the lookup failed.
int32_t read_nls_lang(char (&buffer)[256]) noexcept {
  std::memset(buffer, 0, sizeof buffer);
  const int32_t n = sltbev(nullptr, "NLS_LANG", 8, buffer, 255, 0);
  if (n > 255) return -2;
  return n;
}

}  // namespace

extern "C" {

li_handle* lihlntoid(const char* text, int32_t length, li_handle* handle) {
  if (handle == nullptr) return nullptr;
  build(text, length, handle, false);
  return handle;
}

li_handle* lihntid(const char* text, int32_t length, li_handle* handle, int32_t* error) {
  int32_t ignored = 0;
  if (error == nullptr) error = &ignored;
  if (handle == nullptr) return nullptr;
  const int32_t code = build(text, length, handle, true);
  *error = code;
  if (code != 0) {
    std::memset(handle, 0, sizeof *handle);
    return nullptr;
  }
  return handle;
}

li_handle* lihcurrlangid(li_handle* handle) {
  if (handle == nullptr) return nullptr;
  char buffer[256];
  const int32_t n = read_nls_lang(buffer);
  return lihlntoid(buffer, n > 0 ? n : 0, handle);
}

li_handle* lihcrenv(li_handle* handle) {
  if (handle == nullptr) return nullptr;
  char buffer[256];
  const int32_t n = read_nls_lang(buffer);
  if (n < 0) return nullptr;
  return lihlntoid(buffer, n, handle);
}

li_handle* lihenv(li_handle* handle, int32_t* error) {
  int32_t ignored = 0;
  if (error == nullptr) error = &ignored;
  *error = 0;
  if (handle == nullptr) return nullptr;
  char buffer[256];
  const int32_t n = read_nls_lang(buffer);
  if (n < 0) return nullptr;
  return lihntid(buffer, n, handle, error);
}

char* lihidtolang(const li_handle* handle, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return nullptr;
  if (handle == nullptr) {
    buffer[0] = 0;
    return buffer;
  }
  const li_langdef* l = nls::language_def(handle->language);
  const li_terrdef* t = nls::territory_def(handle->territory);
  const li_csdef* cs = nls::charset_def(handle->charset);
  std::snprintf(buffer, static_cast<size_t>(size), "%s_%s.%s", l ? l->lang_name : "", t ? t->terr_name : "",
                cs ? cs->cs_name : "");
  return buffer;
}

}  // extern "C"
