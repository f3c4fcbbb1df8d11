// Every single-byte pair that glibc iconv knows, over every byte: the byte iconv gives where
// the destination has the character, otherwise the destination's replacement byte or a
// similar character the character-set data gives (the same base letter, or an ASCII stand-in
// such as "-" for a soft hyphen or "<" for a guillemet).
#include <gtest/gtest.h>
#include <iconv.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <map>
#include <string>
#include <vector>

#include "code_pages.h"
#include "conv_test_util.h"

namespace {

using zunt::convtest::cs;

// Each page once, with the bytes where the set follows another edition left out.
struct Page {
  const char* set;
  const char* iconv_name;
  std::vector<unsigned> skip;
};

const std::vector<Page>& pages() {
  static const std::vector<Page> v = [] {
    std::vector<Page> r;
    for (const zunt_support::CodePage& p : zunt_support::code_pages()) {
      if (p.variant) continue;
      std::vector<unsigned> skip = p.skip;
      skip.insert(skip.end(), p.pair_skip.begin(), p.pair_skip.end());
      r.push_back({p.set, p.iconv_name, skip});
    }
    return r;
  }();
  return v;
}

// Unicode of each byte of a page (-1 where it has none).
std::vector<long> read_page(const char* name) {
  std::vector<long> page(256, -1);
  iconv_t cd = iconv_open("UTF-32LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  for (unsigned b = 0; b < 256; ++b) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in = char(b), out[8];
    char* ip = &in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    if (iconv(cd, &ip, &il, &op, &ol) != size_t(-1) && ol == 4) {
      auto* p = reinterpret_cast<unsigned char*>(out);
      page[b] = long(p[0]) | long(p[1]) << 8 | long(p[2]) << 16 | long(p[3]) << 24;
    }
  }
  iconv_close(cd);
  return page;
}

// The first scalar of the canonical decomposition: the base letter of an accented one.
long base_of(long u) {
  UErrorCode e = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(e);
  icu::UnicodeString s(static_cast<UChar32>(u)), d;
  nfd->normalize(s, d, e);
  return U_SUCCESS(e) && d.length() > 0 ? d.char32At(0) : u;
}

TEST(SingleBytePairs, EveryByteOfEveryPairAgainstIconv) {
  std::vector<std::vector<long>> table;
  for (const Page& p : pages()) {
    table.push_back(read_page(p.iconv_name));
    ASSERT_EQ(table.back().size(), 256u) << p.iconv_name;
    for (unsigned b : p.skip) table.back()[b] = -2;  // another edition: not compared
  }
  long pairs = 0, exact = 0, replaced = 0, similar = 0;
  for (size_t a = 0; a < pages().size(); ++a) {
    const li_csdef* from = cs(pages()[a].set);
    const bool seven_from = from->cs_id < 30 && std::string(pages()[a].set).find('7') != std::string::npos;
    for (size_t b = 0; b < pages().size(); ++b) {
      if (a == b) continue;
      const li_csdef* to = cs(pages()[b].set);
      ++pairs;
      std::map<long, unsigned> byte_of;
      for (unsigned x = 256; x-- > 0;)
        if (table[b][x] >= 0) byte_of[table[b][x]] = x;
      uint8_t in[256], out[256];
      for (unsigned x = 0; x < 256; ++x) in[x] = uint8_t(x);
      li_status st{};
      ASSERT_EQ(ligcnv(out, to, 256, in, from, 256, &st), 256);
      const uint8_t replacement = to->cs_from_code[LI_CODE_NONE];
      for (unsigned x = 0; x < (seven_from ? 128u : 256u); ++x) {
        const long u = table[a][x];
        if (u < 0) continue;
        const auto hit = byte_of.find(u);
        if (hit != byte_of.end() && table[b][out[x]] != -2) {
          EXPECT_EQ(table[b][out[x]], u) << pages()[a].set << " -> " << pages()[b].set << " byte " << x;
          ++exact;
          continue;
        }
        if (hit != byte_of.end()) continue;  // the destination's edition differs there
        if (out[x] == replacement) {
          ++replaced;
          continue;
        }
        const long got = table[b][out[x]];
        const bool ok = got == -2 || base_of(got) == base_of(u) || (got >= 0 && got < 0x80);
        EXPECT_TRUE(ok) << pages()[a].set << " -> " << pages()[b].set << " byte " << x << " U+" << std::hex
                        << u << " became U+" << got;
        ++similar;
      }
    }
  }
  std::printf("%ld pairs: %ld exact, %ld replaced, %ld similar\n", pairs, exact, replaced, similar);
}

}  // namespace
