// links: zunt32s_core
// Number text on arbitrary text: lnmcpn and lnmscn read only the characters they are given
// (the text sits in a buffer of exactly its length), consume no more than that, and give
// canonical values; lnmnuc writes exactly the field width asked for.
#include "zunt/numtext.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "canonical_number.h"
#include "zunt/nls.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint8_t flags = data[0];
  const int32_t prec = static_cast<int8_t>(data[1]);
  const int32_t scale = static_cast<int8_t>(data[2]);
  const int32_t width = static_cast<int8_t>(data[3]);
  li_handle h{};
  h.decimal_char = data[4];
  h.decimal_char_cs = data[4];
  const li_handle* hp = (flags & 8) ? &h : nullptr;
  data += 8;
  size -= 8;
  const int32_t len = static_cast<int32_t>(size > 0x7FFF0000u ? 0x7FFF0000u : size);
  std::unique_ptr<char[]> text(new char[size ? size : 1]());  // an empty text reads as length byte 0
  std::memcpy(text.get(), data, size);
  std::unique_ptr<uint8_t[]> out(new uint8_t[22]);
  int32_t n = 0, used = -1;
  if (len > 0) {
    lnmcpn(text.get(), len, out.get(), &n, flags & 1, prec, flags & 2, scale, &used, hp);
    require(canonical_number(out.get(), n) && used >= 0 && used <= len);
    const int32_t m = lnmscn(text.get(), len, hp);
    require(m >= 0 && m <= len);
    // Length-prefixed text: the length byte counts what follows it.
    if (size >= 1 && static_cast<size_t>(data[0]) < size) {
      int32_t u2 = -1;
      lnmcpn(text.get(), 0, out.get(), nullptr, 0, 0, 0, 0, &u2, hp);
      require(canonical_number(out.get() + 1, out[0]) && u2 >= 0 && u2 <= data[0]);
    }
  }
  // The value read, written back into a field of exactly its width.
  lnmcpn(text.get(), len, out.get(), &n, 0, 0, 0, 0, nullptr, hp);
  const int32_t w = width == 0 ? 1 : width;
  const size_t aw = static_cast<size_t>(w < 0 ? -w : w);
  std::unique_ptr<char[]> field(new char[aw]());
  lnmnuc(out.get(), n, field.get(), w, hp);
  // Every position is written (a NUL can only be the handle's decimal character).
  for (size_t i = 0; i < aw; ++i) require(field[i] != 0 || (hp && h.decimal_char == 0));
  return 0;
}
