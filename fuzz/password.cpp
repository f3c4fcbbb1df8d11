// links: zunt32s_core
// The password verifier on arbitrary texts, character sets and selectors. The first byte
// picks the selector, the second the character set, the next two where the rest splits into
// text 1 and text 2. The verifier is 16 hexadecimal digits and a NUL with nothing written
// behind; the same call gives the same verifier; lmfepwe equals selector 1; a negative length
// counts as empty; in US7ASCII the verifier ignores letter case.
#include "zunt/password.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "zunt/nlscs.h"

namespace {

std::string verify(const std::string& t1, int32_t l1, const std::string& t2, int32_t l2, const li_csdef* cs,
                   int32_t selector) {
  char out[32];
  std::memset(out, 0x5A, sizeof out);
  if (lmfepw(out, nullptr, t1.data(), l1, t2.data(), l2, cs, selector) != 16) __builtin_trap();
  for (int i = 0; i < 16; ++i)
    if (std::strchr("0123456789ABCDEF", out[i]) == nullptr || out[i] == '\0') __builtin_trap();
  if (out[16] != '\0') __builtin_trap();
  for (size_t i = 17; i < sizeof out; ++i)
    if (out[i] != 0x5A) __builtin_trap();
  return std::string(out, 16);
}

int32_t len_of(const std::string& s) {
  return static_cast<int32_t>(s.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int32_t selector = data[0] % 4 == 3 ? -7 : data[0] % 4;
  const li_csdef* cs = data[1] == 0xFF ? nullptr : lictbn[data[1] % LI_CS_COUNT];
  const std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
  const size_t cut = (static_cast<size_t>(data[2]) << 8 | data[3]) % (rest.size() + 1);
  const std::string t1 = rest.substr(0, cut), t2 = rest.substr(cut);

  const std::string v = verify(t1, len_of(t1), t2, len_of(t2), cs, selector);
  if (verify(t1, len_of(t1), t2, len_of(t2), cs, selector) != v) __builtin_trap();
  if (selector == 1) {
    char e[17];
    lmfepwe(e, nullptr, t1.data(), len_of(t1), t2.data(), len_of(t2), cs);
    if (std::string(e, 16) != v) __builtin_trap();
  }
  if (verify(t1, -len_of(t1) - 1, t2, len_of(t2), cs, selector) !=
      verify("", 0, t2, len_of(t2), cs, selector))
    __builtin_trap();
  if (cs == nullptr) {
    std::string u1 = t1, u2 = t2;
    for (auto& c : u1) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c) & 0x7F) | (c & 0x80));
    for (auto& c : u2) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c) & 0x7F) | (c & 0x80));
    if (verify(u1, len_of(u1), u2, len_of(u2), cs, selector) != v) __builtin_trap();
  }
  return 0;
}
