// links: zunt32s_core
// Linguistic comparison and keys on arbitrary text: the first byte picks the sort, the
// second the character set (single-byte sets with their sort, and a few multibyte ones,
// which compare in byte order), the third the key and copy sizes; the rest is split into two
// strings. The comparisons must be antisymmetric, the keys must order exactly as the
// comparisons they belong to, and no key or copy may write past its size.
#include "zunt/linguistic.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zunt/cursor.h"
#include "zunt/ldstr.h"
#include "zunt/nls.h"

namespace {

const char* const kSets[] = {"WE8ISO8859P1", "WE8DEC",   "WE8EBCDIC500", "EE8ISO8859P2",
                             "TH8TISASCII",  "JA16SJIS", "JA16DBCS",     "ZHT32EUC"};

li_handle make(uint8_t sort, uint8_t set) {
  li_handle h;
  std::memset(&h, 0, sizeof h);
  liplset(1, &h);
  liptset(0, &h);
  const char* name = kSets[set % (sizeof kSets / sizeof kSets[0])];
  int32_t nf = 0;
  lipcset(lipcget(name, static_cast<int32_t>(std::strlen(name)), 1, &nf), &h);
  lipsset(static_cast<uint16_t>(sort % LI_SORT_COUNT), &h);
  return h;
}

int sign(int v) {
  return (v > 0) - (v < 0);
}

int key_order(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  return a < b ? -1 : a == b ? 0 : 1;
}

// A buffer with guard bytes behind `size`.
struct Guarded {
  std::vector<uint8_t> b;
  uint32_t size;
  explicit Guarded(uint32_t n) : b(n + 8, 0xA5), size(n) {}
  void check() const {
    for (size_t i = size; i < b.size(); ++i)
      if (b[i] != 0xA5) abort();
  }
};

std::vector<uint8_t> coll(const li_handle& h, const std::vector<uint8_t>& s, uint32_t size) {
  Guarded k(size);
  uint32_t rem = 0;
  const uint32_t n = lihmcoll(k.b.data(), size, s.data(), static_cast<uint32_t>(s.size()), &rem, &h);
  k.check();
  if (n > size || rem > s.size()) abort();
  return std::vector<uint8_t>(k.b.begin(), k.b.begin() + n);
}

std::vector<uint8_t> mcl(const li_handle& h, const std::vector<uint8_t>& s, uint32_t size) {
  Guarded k(size);
  li_status st{};
  const uint32_t n = lirmcl(k.b.data(), size, s.data(), static_cast<uint32_t>(s.size()), &h, &st);
  k.check();
  if (n > size || st.count > s.size()) abort();
  return std::vector<uint8_t>(k.b.begin(), k.b.begin() + n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const li_handle h = make(data[0], data[1]);
  const uint32_t small = data[2];
  data += 3;
  size -= 3;
  const size_t cut = size / 2;
  // Exactly sized heap copies: reads outside them are caught by the sanitizer.
  const std::vector<uint8_t> a(data, data + cut), b(data + cut, data + size);
  // NUL-terminated copies for the plain-string forms.
  std::vector<char> za(a.begin(), a.end()), zb(b.begin(), b.end());
  za.push_back(0);
  zb.push_back(0);

  const uint32_t na = static_cast<uint32_t>(a.size()), nb = static_cast<uint32_t>(b.size());
  const int s1 = sign(lihsncmp(za.data(), zb.data(), 0xFFFF, &h));
  if (s1 != -sign(lihsncmp(zb.data(), za.data(), 0xFFFF, &h))) abort();
  const bool thai = h.sort == 36 || h.sort == 37;
  const bool nul_free =
      std::find(a.begin(), a.end(), 0) == a.end() && std::find(b.begin(), b.end(), 0) == b.end();
  if (!thai && nul_free) {
    if (s1 != key_order(coll(h, a, 2 * na + 2), coll(h, b, 2 * nb + 2))) abort();
  }
  coll(h, a, small);

  li_status st{};
  const int s2 = sign(lircmp(a.data(), na, b.data(), nb, &h, &st));
  if (s2 != -sign(lircmp(b.data(), nb, a.data(), na, &h, &st))) abort();
  if (h.flags & LI_FLAG_SINGLE_BYTE) {
    if (s2 != key_order(mcl(h, a, 4 * na + 2), mcl(h, b, 4 * nb + 2))) abort();
  }
  mcl(h, a, small);
  sign(lircml(a.data(), na, b.data(), nb, &h, &st));

  // Cursor comparison and the case copies into a small room.
  lim_cursor c1, c2, d;
  limopen(a.data(), na, &c1, &h, 0);
  limopen(b.data(), nb, &c2, &h, 0);
  if (sign(liicmp(&c1, na, &c2, nb, &st)) != -sign(liicmp(&c2, nb, &c1, na, &st))) abort();
  liicml(&c1, na, &c2, nb, &st);
  using CursorCopy = uint32_t (*)(lim_cursor*, uint32_t, lim_cursor*, uint32_t, li_status*);
  for (CursorCopy f : {liicpu, liicpl, liicpc, liibas}) {
    Guarded out(small);
    limopen(out.b.data(), small, &d, &h, 1);
    limopen(a.data(), na, &c1, &h, 0);
    const uint32_t n = f(&d, small, &c1, na, &st);
    out.check();
    if (n > small || st.count > na) abort();
  }
  using ValueCopy = uint32_t (*)(void*, uint32_t, const void*, uint32_t, const li_handle*, li_status*);
  for (ValueCopy f : {lircop, lircpu, lircpl, lirmcp}) {
    Guarded out(small);
    const uint32_t n = f(out.b.data(), small, a.data(), na, &h, &st);
    out.check();
    if (n > small || st.count > na) abort();
  }
  {
    Guarded out(small);
    const uint32_t n = lirrep(out.b.data(), small, a.data(), na, b.data(), nb > 3 ? 3 : nb, "xy", 2, &h, &st);
    out.check();
    if (n > small || st.count > na) abort();
  }
  {
    Guarded out(small);
    lirnorm(out.b.data(), small, a.data(), na, lictbn[h.charset]);
    out.check();
    lihmnorm(out.b.data(), small, a.data(), na, lictbn[h.charset]);
    out.check();
    lihmupr(out.b.data(), a.data(), na < small ? na : small, &h);
    out.check();
  }
  return 0;
}
