// Reference decoders for the conversion tests: glibc iconv and ICU read a byte string of a
// public encoding into Unicode scalars, so that our output can be compared with the input
// through Unicode.
#pragma once

#include <iconv.h>
#include <unicode/ucnv.h>

#include <string>
#include <vector>

namespace zunt::convtest {

class RefDecoder {
 public:
  // iconv_names holds up to two names separated by a comma; either argument may be null.
  RefDecoder(const char* iconv_names, const char* icu_name) {
    if (iconv_names != nullptr) {
      const std::string names(iconv_names);
      const size_t comma = names.find(',');
      cd_ = iconv_open("UTF-32LE", names.substr(0, comma).c_str());
      if (comma != std::string::npos) cd2_ = iconv_open("UTF-32LE", names.substr(comma + 1).c_str());
    }
    if (icu_name != nullptr) {
      UErrorCode e = U_ZERO_ERROR;
      icu_ = ucnv_open(icu_name, &e);
      if (U_FAILURE(e))
        icu_ = nullptr;
      else {
        e = U_ZERO_ERROR;
        ucnv_setToUCallBack(icu_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);
      }
    }
  }
  ~RefDecoder() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    if (cd2_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd2_);
    if (icu_ != nullptr) ucnv_close(icu_);
  }
  RefDecoder(const RefDecoder&) = delete;
  RefDecoder& operator=(const RefDecoder&) = delete;

  bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1) || icu_ != nullptr; }

  // The scalar sequences the references read from the bytes (one per reference that reads
  // them without error).
  std::vector<std::u32string> decode(const std::string& bytes) {
    std::vector<std::u32string> r;
    for (iconv_t cd : {cd_, cd2_}) {
      if (cd == reinterpret_cast<iconv_t>(-1)) continue;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      std::string out(bytes.size() * 4 + 16, '\0');
      char* ip = const_cast<char*>(bytes.data());
      size_t il = bytes.size();
      char* op = out.data();
      size_t ol = out.size();
      if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0) {
        std::u32string u;
        for (size_t i = 0; i + 4 <= out.size() - ol; i += 4) {
          const auto* p = reinterpret_cast<const unsigned char*>(out.data() + i);
          u.push_back(static_cast<char32_t>(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24));
        }
        r.push_back(u);
      }
    }
    if (icu_ != nullptr) {
      ucnv_reset(icu_);
      UErrorCode e = U_ZERO_ERROR;
      UChar buf[256];
      const int32_t n = ucnv_toUChars(icu_, buf, 256, bytes.data(), static_cast<int32_t>(bytes.size()), &e);
      if (U_SUCCESS(e)) {
        std::u32string u;
        for (int32_t i = 0; i < n; ++i) {
          char32_t c = buf[i];
          if (c >= 0xD800 && c < 0xDC00 && i + 1 < n)
            c = 0x10000 + ((c - 0xD800) << 10) + (buf[++i] - 0xDC00);
          u.push_back(c);
        }
        r.push_back(u);
      }
    }
    return r;
  }

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
  iconv_t cd2_ = reinterpret_cast<iconv_t>(-1);
  UConverter* icu_ = nullptr;
};

}  // namespace zunt::convtest
