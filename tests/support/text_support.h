// Helpers shared by the tests and benchmarks that work on text: glibc iconv as an encoder
// independent of our tables, a glibc locale for the calling thread, and a work handle for a
// character set named by its name.
// No test framework here, so benchmarks can use it too.
#pragma once

#include <iconv.h>
#include <locale.h>

#include <cstring>
#include <string>

#include "zunt/nls.h"

namespace zunt_support {

// The named glibc locale's character classes for the calling thread while this lives (for
// the glibc peers of the benchmarks: mbrtowc, mbrlen); ok() is false when the locale is
// missing, and then nothing changes.
class ScopedCtypeLocale {
 public:
  explicit ScopedCtypeLocale(const char* name)
      : loc_(newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0))) {
    if (ok()) old_ = uselocale(loc_);
  }
  ~ScopedCtypeLocale() {
    if (!ok()) return;
    uselocale(old_);
    freelocale(loc_);
  }
  ScopedCtypeLocale(const ScopedCtypeLocale&) = delete;
  ScopedCtypeLocale& operator=(const ScopedCtypeLocale&) = delete;
  bool ok() const { return loc_ != static_cast<locale_t>(0); }

 private:
  locale_t loc_;
  locale_t old_ = static_cast<locale_t>(0);
};

// glibc iconv from one encoding to another: the reference converter of the tests and
// benchmarks, opened once and used for many texts.
class IconvConverter {
 public:
  IconvConverter(const char* from, const char* to) : cd_(iconv_open(to, from)) {}
  ~IconvConverter() {
    if (ok()) iconv_close(cd_);
  }
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  // False when iconv lacks either encoding.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in` from the initial state, flushing at the end so that a stateful encoding
  // ends in its initial mode. False when the converter is not usable or cannot convert all
  // of the text; `out` then holds what was converted.
  bool convert(const std::string& in, std::string* out) {
    out->clear();
    if (!ok()) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string buf(in.size() * 4 + 16, '\0');
    char* ip = const_cast<char*>(in.data());
    size_t il = in.size();
    char* op = buf.data();
    size_t ol = buf.size();
    const bool done = iconv(cd_, &ip, &il, &op, &ol) != static_cast<size_t>(-1) &&
                      iconv(cd_, nullptr, nullptr, &op, &ol) != static_cast<size_t>(-1);
    buf.resize(buf.size() - ol);
    *out = buf;
    return done;
  }

  // For a converter to UTF-32BE: the one Unicode scalar that `in` decodes to, or -1 when it
  // does not decode to exactly one.
  long scalar(const std::string& in) {
    std::string out;
    if (!convert(in, &out) || out.size() != 4) return -1;
    const auto* u = reinterpret_cast<const unsigned char*>(out.data());
    return long(u[0]) << 24 | long(u[1]) << 16 | long(u[2]) << 8 | u[3];
  }

 private:
  iconv_t cd_;
};

// Converts `in` from one iconv encoding to another (see IconvConverter::convert).
inline bool iconv_convert(const std::string& in, const char* from, const char* to, std::string* out) {
  IconvConverter c(from, to);
  return c.convert(in, out);
}

// A handle for the character set of that name, built as the conversions build their work
// handles: cleared, the language and territory setters with their defaults, then the set.
// `not_found`, when given, receives the lookup's answer (0 when the name exists).
inline li_handle handle_for(const char* name, int32_t* not_found = nullptr) {
  int32_t ignored = 1;
  if (not_found == nullptr) not_found = &ignored;
  li_handle h;
  std::memset(&h, 0, sizeof h);
  liplset(1, &h);
  liptset(0, &h);
  *not_found = 1;
  lipcset(lipcget(name, static_cast<int32_t>(std::strlen(name)), 1, not_found), &h);
  return h;
}

}  // namespace zunt_support
