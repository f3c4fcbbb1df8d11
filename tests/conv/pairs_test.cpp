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

#include "conv_test_util.h"

namespace {

using zunt::convtest::cs;

struct Page {
  const char* set;
  const char* iconv_name;
  std::vector<unsigned> skip;  // bytes where the set follows another edition of the page
};

const std::vector<Page>& pages() {
  static const std::vector<Page> v = {
      {"US7ASCII", "ASCII", {}},
      {"WE8DEC", "DEC-MCS", {}},
      {"WE8HP", "HP-ROMAN8", {}},
      {"US8PC437", "IBM437", {}},
      {"WE8PC850", "IBM850", {}},
      {"RU8PC855", "IBM855", {}},
      {"EE8PC852", "IBM852", {}},
      {"RU8PC866", "IBM866", {}},
      {"TR8PC857", "IBM857", {}},
      {"WE8PC860", "IBM860", {}},
      {"IS8PC861", "IBM861", {}},
      {"N8PC865", "IBM865", {}},
      {"CDN8PC863", "IBM863", {}},
      {"HU8CWI2", "CWI", {}},
      {"LT8PC772", "CP772", {}},
      {"LT8PC774", "CP774", {}},
      {"EL8PC437S", "CP737", {}},
      {"WE8EBCDIC37", "IBM037", {}},
      {"WE8EBCDIC500", "IBM500", {}},
      {"D8EBCDIC273", "IBM273", {}},
      {"I8EBCDIC280", "IBM280", {}},
      {"DK8EBCDIC277", "IBM277", {}},
      {"S8EBCDIC278", "IBM278", {0x71, 0xE0}},
      {"EE8EBCDIC870", "IBM870", {0xB0}},
      {"EL8EBCDIC875", "IBM875", {0x6A, 0x74, 0xDC, 0xDD, 0xE1, 0xEC, 0xED, 0xFC, 0xFD}},
      {"AR8EBCDICX", "IBM420", {}},
      {"D7DEC", "DIN_66003", {}},
      {"F7DEC", "NF_Z_62-010_1973", {}},
      {"E7DEC", "ES", {}},
      {"I7DEC", "IT", {}},
      {"SF7ASCII", "SEN_850200_B", {}},
      {"S7DEC", "SEN_850200_C", {0x24}},
      {"SF7DEC", "SEN_850200_C", {0x24, 0x40}},
      {"NDK7DEC", "NS_4551-1", {0x40, 0x5E, 0x60, 0x7E}},
      {"WE8ISO8859P1", "ISO-8859-1", {}},
      {"EE8ISO8859P2", "ISO-8859-2", {}},
      {"SE8ISO8859P3", "ISO-8859-3", {}},
      {"NEE8ISO8859P4", "ISO-8859-4", {}},
      {"CL8ISO8859P5", "ISO-8859-5", {}},
      {"AR8ISO8859P6", "ISO-8859-6", {}},
      {"EL8ISO8859P7", "ISO-8859-7", {0xA1, 0xA2, 0xA4, 0xA5, 0xAA}},
      {"IW8ISO8859P8", "ISO-8859-8", {0xAF, 0xFD, 0xFE}},
      {"WE8ISO8859P9", "ISO-8859-9", {}},
      {"NE8ISO8859P10", "ISO-8859-10", {}},
      {"TH8TISASCII", "TIS-620", {}},
      {"AR7ASMO449PLUS", "ASMO_449", {}},
      {"AR8MSAWIN", "CP1256", {0x80, 0x8A, 0x8F, 0x98, 0x9A, 0x9F, 0xAA, 0xC0, 0xFF}},
      {"WE8MACROMAN8", "MACINTOSH", {0xC6, 0xDB, 0xF0}},
      {"EE8MSWIN1250", "CP1250", {0x80}},
      {"CL8MSWIN1251", "CP1251", {0x88}},
  };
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
