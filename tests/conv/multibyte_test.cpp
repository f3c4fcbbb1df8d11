// Each multibyte converter over its whole input repertoire against glibc iconv and ICU,
// paired through Unicode: the output reads as the input's character under some reference,
// or it is the destination's replacement character.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "conv_test_util.h"
#include "ref_codec.h"

namespace {

using zunt::convtest::cs;
using zunt::convtest::RefDecoder;

// The glibc iconv names may hold two names separated by a comma; RefDecoder opens both, and a
// reading by either of them, or by ICU, can vouch for a character.
struct Refs {
  const char* set;
  const char* iconv_name;
  const char* icu_name;
  bool host;  // double bytes travel between SO and SI
};

const Refs kRefs[] = {
    {"JA16SJIS", "IBM943,SHIFT_JIS", "ibm-943_P130-1999", false},
    {"JA16EUC", "EUC-JP", "EUC-JP", false},
    {"JA16DBCS", "IBM939", "ibm-939_P120-1999", true},
    {"JA16EBCDIC930", "IBM930", "ibm-930_P120-1999", true},
    {"KO16KSC5601", "EUC-KR", "ibm-970_P110_P110-2006_U2", false},
    {"KO16DBCS", "IBM933", "ibm-933_P110-1995", true},
    {"ZHT16BIG5", "BIG5", "ibm-950_P110-1999", false},
    {"ZHT32EUC", "EUC-TW", "ibm-964_P110-1999", false},
};

// Finds the reference names of a set by its name; a set missing from kRefs gets the first entry
// rather than a failure.
const Refs& refs(const char* set) {
  for (const Refs& r : kRefs)
    if (std::string(r.set) == set) return r;
  return kRefs[0];
}

std::string two(unsigned a, unsigned b) {
  return std::string{char(a), char(b)};
}

struct Case {
  const char* from;
  const char* to;
  std::string replacement;         // the destination's replacement character
  std::string single_replacement;  // the same for a single-byte character
  std::vector<std::string> (*inputs)();
};

// Every two-byte string with a first byte in lo0..hi0 and a second in lo1..hi1, both ends
// inclusive, each after the prefix; e.g. grid(0x8E, 0x8E, 0xA1, 0xDF) gives the 63 strings 8E A1
// to 8E DF, and the prefix "\x8E\xA2" makes four-byte codes.
std::vector<std::string> grid(unsigned lo0, unsigned hi0, unsigned lo1, unsigned hi1,
                              const char* prefix = "") {
  std::vector<std::string> v;
  for (unsigned a = lo0; a <= hi0; ++a)
    for (unsigned b = lo1; b <= hi1; ++b) v.push_back(prefix + two(a, b));
  return v;
}

// Frames each double-byte code in SO (0x0E) and SI (0x0F), so that it is read in the shifted
// state.
std::vector<std::string> host(std::vector<std::string> v) {
  for (std::string& s : v) s = "\x0E" + s + "\x0F";
  return v;
}

std::vector<std::string> singles(unsigned lo, unsigned hi) {
  std::vector<std::string> v;
  for (unsigned a = lo; a <= hi; ++a) v.push_back(std::string(1, char(a)));
  return v;
}

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each conversion with its input repertoire; for the host destinations the accepted replacement
// includes its own SO/SI frame.
const Case kCases[] = {
    {"JA16EUC", "JA16SJIS", "\x81\x48", "?",
     [] { return join(grid(0xA1, 0xF4, 0xA1, 0xFE), grid(0x8E, 0x8E, 0xA1, 0xDF)); }},
    {"JA16SJIS", "JA16EUC", "\xA1\xA9", "?",
     [] {
       return join(join(grid(0x81, 0x9F, 0x40, 0xFC), grid(0xE0, 0xEA, 0x40, 0xFC)), singles(0xA1, 0xDF));
     }},
    {"JA16SJIS", "JA16DBCS", "\x0E\x42\x6F\x0F", "\x6F",
     [] {
       return join(
           join(join(grid(0x81, 0x9F, 0x40, 0xFC), grid(0xE0, 0xFC, 0x40, 0xFC)), singles(0x20, 0x7E)),
           singles(0xA1, 0xDF));
     }},
    {"JA16DBCS", "JA16SJIS", "\x81\x48", "?",
     [] { return join(host(grid(0x40, 0x7F, 0x40, 0xFE)), singles(0x40, 0xFE)); }},
    {"JA16DBCS", "JA16EBCDIC930", "\x6F", "\x6F", [] { return singles(0x40, 0xFE); }},
    {"JA16EBCDIC930", "JA16DBCS", "\x6F", "\x6F", [] { return singles(0x40, 0xFE); }},
    {"KO16KSC5601", "KO16DBCS", "\x0E\x41\x48\x0F", "\x6F",
     [] { return join(grid(0xA1, 0xFE, 0xA1, 0xFE), singles(0x20, 0x7E)); }},
    {"KO16DBCS", "KO16KSC5601", "\xA1\xA9", "?",
     [] { return join(host(grid(0x40, 0xD3, 0x40, 0xFE)), singles(0x40, 0xFE)); }},
    {"ZHT32EUC", "ZHT16BIG5", "\xA1\x48", "?",
     [] { return join(grid(0xA1, 0xFE, 0xA1, 0xFE), grid(0xA1, 0xF2, 0xA1, 0xFE, "\x8E\xA2")); }},
    {"ZHT16BIG5", "ZHT32EUC", "\xA1\xA9", "?",
     [] { return join(grid(0xA1, 0xF9, 0x40, 0x7E), grid(0xA1, 0xF9, 0xA1, 0xFE)); }},
};

TEST(MultibyteConverters, WholeRepertoireAgainstReferences) {
  for (const Case& c : kCases) {
    const Refs& rf = refs(c.from);
    const Refs& rt = refs(c.to);
    RefDecoder in_ref(rf.iconv_name, rf.icu_name), out_ref(rt.iconv_name, rt.icu_name);
    ASSERT_TRUE(in_ref.usable() && out_ref.usable()) << c.from << " " << c.to;
    int checked = 0, replaced = 0, wrong = 0;
    // Inputs that no reference decodes are skipped and not counted, so gaps in the grids do not
    // count as failures.
    for (const std::string& in : c.inputs()) {
      const auto ins = in_ref.decode(in);
      if (ins.empty()) continue;  // no reference has a character there
      li_status st{};
      char out[16];
      // Each character is converted alone; 16 bytes is ample for one character here, the largest
      // output being SO, two bytes and SI.
      const int32_t n = ligcnv(out, cs(c.to), 16, in.data(), cs(c.from), int32_t(in.size()), &st);
      // Every character must convert with status OK, including those that end up as a replacement.
      ASSERT_EQ(st.code, LI_STATUS_OK) << c.from << " " << c.to;
      const std::string got(out, size_t(n));
      ++checked;
      // The single-byte replacement is accepted only for one-byte input; a two-byte character that
      // becomes "?" goes on to the Unicode comparison below.
      if (got == c.replacement || (in.size() == 1 && got == c.single_replacement)) {
        ++replaced;
        continue;
      }
      bool ok = false;
      // The host sets share one single-byte page for ASCII: the Korean page has "[", "\"
      // and "]" elsewhere (70, B2, 80 rather than AD, E0, BD).
      if (std::string(c.from) == "KO16KSC5601" && in.size() == 1 &&
          std::string("[\\]").find(in) != std::string::npos)
        continue;
      if (std::string(c.from) == "KO16DBCS" && in.size() == 1 &&
          std::string("\xAD\xE0\xBD").find(in) != std::string::npos)
        continue;
      // The output passes when any reference's reading of it equals any reference's reading of the
      // input, so references that disagree with each other are both accepted.
      for (const auto& u : out_ref.decode(got))
        for (const auto& v : ins) ok |= u == v;
      // Every mismatch is counted, but only the first five of a case are printed, as input bytes
      // and then output bytes, e.g. "8140 -> A1 A1".
      if (!ok && ++wrong <= 5) {
        std::string hex;
        for (char ch : in) {
          const unsigned b = static_cast<unsigned char>(ch);
          char t[4];
          std::snprintf(t, sizeof t, "%02X", b);
          hex += t;
        }
        hex += " ->";
        for (char ch : got) {
          const unsigned b = static_cast<unsigned char>(ch);
          char t[4];
          // Four bytes hold the space, two hex digits and the terminating NUL.
          std::snprintf(t, sizeof t, " %02X", b);
          hex += t;
        }
        ADD_FAILURE() << c.from << " to " << c.to << ": " << hex;
      }
    }
    EXPECT_EQ(wrong, 0) << c.from << " to " << c.to;
    // A case also fails when 100 or fewer characters were checked, so references that decode
    // almost nothing cannot let it pass unchecked.
    EXPECT_GT(checked, 100) << c.from << " to " << c.to;
    std::printf("%s to %s: %d characters, %d replaced\n", c.from, c.to, checked, replaced);
  }
}

}  // namespace
