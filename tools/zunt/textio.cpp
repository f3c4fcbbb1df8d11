// Terminal text in and out of the built-in sets (see textio.h).
#include "textio.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "zunt/nlsconv.h"

namespace zunt::tool {
namespace {

// The public code page of a set, as iconv names it.
struct PageName {
  const char* set;
  const char* page;
};

// Several sets share one page; a set missing from this table is reached through carrier.
constexpr PageName kPages[] = {
    {"US7ASCII", "ASCII"},          {"WE8DEC", "DEC-MCS"},
    {"WE8HP", "HP-ROMAN8"},         {"US8PC437", "IBM437"},
    {"WE8EBCDIC37", "IBM037"},      {"WE8EBCDIC500", "IBM500"},
    {"WE8PC850", "IBM850"},         {"D7DEC", "DIN_66003"},
    {"F7DEC", "NF_Z_62-010_1973"},  {"E7DEC", "ES"},
    {"SF7ASCII", "SEN_850200_B"},   {"I7DEC", "IT"},
    {"WE8ISO8859P1", "ISO-8859-1"}, {"EE8ISO8859P2", "ISO-8859-2"},
    {"SE8ISO8859P3", "ISO-8859-3"}, {"NEE8ISO8859P4", "ISO-8859-4"},
    {"CL8ISO8859P5", "ISO-8859-5"}, {"AR8ISO8859P6", "ISO-8859-6"},
    {"EL8ISO8859P7", "ISO-8859-7"}, {"IW8ISO8859P8", "ISO-8859-8"},
    {"WE8ISO8859P9", "ISO-8859-9"}, {"NE8ISO8859P10", "ISO-8859-10"},
    {"TH8TISASCII", "TIS-620"},     {"AR8EBCDICX", "IBM420"},
    {"RU8PC855", "IBM855"},         {"WE8MACROMAN8", "MACINTOSH"},
    {"TR8ISO8859P9", "ISO-8859-9"}, {"EE8PC852", "IBM852"},
    {"RU8PC866", "IBM866"},         {"TR8PC857", "IBM857"},
    {"CL8MSWINDOW31", "CP1251"},    {"WE8PC860", "IBM860"},
    {"IS8PC861", "IBM861"},         {"EE8MSWIN1250", "CP1250"},
    {"CL8MSWIN1251", "CP1251"},     {"D8EBCDIC273", "IBM273"},
    {"I8EBCDIC280", "IBM280"},      {"DK8EBCDIC277", "IBM277"},
    {"S8EBCDIC278", "IBM278"},      {"EE8EBCDIC870", "IBM870"},
    {"N8PC865", "IBM865"},          {"HU8CWI2", "CWI"},
    {"EL8PC437S", "CP737"},         {"EL8EBCDIC875", "IBM875"},
    {"LT8PC772", "CP772"},          {"LT8PC774", "CP774"},
    {"CDN8PC863", "IBM863"},        {"AR8MSAWIN", "CP1256"},
    {"JA16VMS", "EUC-JP"},          {"JA16EUC", "EUC-JP"},
    {"JA16SJIS", "IBM943"},         {"JA16DBCS", "IBM939"},
    {"JA16EBCDIC930", "IBM930"},    {"KO16KSC5601", "EUC-KR"},
    {"KO16DBCS", "IBM933"},         {"ZHS16CGB231280", "EUC-CN"},
    {"ZHT32EUC", "EUC-TW"},         {"ZHT32CNS1164386", "EUC-TW"},
    {"ZHT16BIG5", "BIG5"},
};

// The lookup is a linear, case-sensitive match on the set's own name.
const char* page_of(const li_csdef* cs) {
  for (const PageName& p : kPages)
    if (std::strcmp(p.set, cs->cs_name) == 0) return p.page;
  return nullptr;
}

// The set whose public page stands in for cs, and that page.
const li_csdef* carrier(const li_csdef* cs, const char** page) {
  *page = page_of(cs);
  // Order of choice: the set's own page, then its base set's page (the base id written as decimal
  // text, which find_charset reads as an id), then US7ASCII with "ASCII".
  if (*page != nullptr) return cs;
  const li_csdef* base = cs->cs_base_id != 0 ? find_charset(std::to_string(cs->cs_base_id).c_str()) : nullptr;
  if (base != nullptr && (*page = page_of(base)) != nullptr) return base;
  base = find_charset("US7ASCII");
  *page = "ASCII";
  return base;
}

// iconv over the whole text; a character the target lacks becomes `replacement`, a byte
// the source cannot read is skipped.
std::string run_iconv(const std::string& in, const char* from, const char* to,
                      const std::string& replacement) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  // When iconv cannot open the pair of pages, the result is an empty string.
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  char* ip = const_cast<char*>(in.data());
  size_t il = in.size();
  char buf[1024];
  while (il > 0) {
    char* op = buf;
    size_t ol = sizeof buf;
    // E2BIG only means the 1024-byte buffer is full; its contents are appended and the loop goes
    // on with the rest of the input.
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    out.append(buf, static_cast<size_t>(op - buf));
    // Any other error skips one source character and inserts the replacement; bytes of the form
    // 10xxxxxx go with their lead, so "é" (C3 A9) is skipped as 2 bytes, then the state is reset.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // Skip one character of the source: in UTF-8 the lead byte and its continuations.
      size_t skip = 1;
      if (std::strcmp(from, "UTF-8") == 0)
        while (skip < il && (static_cast<unsigned char>(ip[skip]) & 0xC0) == 0x80) ++skip;
      ip += skip;
      il -= skip;
      out += replacement;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* op = buf;
  size_t ol = sizeof buf;
  // A last call with no input writes any bytes needed to return the target to its initial state.
  iconv(cd, nullptr, nullptr, &op, &ol);
  out.append(buf, static_cast<size_t>(op - buf));
  iconv_close(cd);
  return out;
}

std::string ligcnv_all(const std::string& in, const li_csdef* from, const li_csdef* to) {
  // Converting a set to itself returns the input unchanged.
  if (from == to) return in;
  // Room for four bytes per input byte plus 16, e.g. 56 for 10 bytes; a count of zero or below
  // gives an empty string.
  std::string out(in.size() * 4 + 16, '\0');
  li_status st{};
  const int32_t n = ligcnv(out.data(), to, static_cast<int32_t>(out.size()), in.data(), from,
                           static_cast<int32_t>(in.size()), &st);
  out.resize(static_cast<size_t>(n > 0 ? n : 0));
  return out;
}

}  // namespace

const li_csdef* find_charset(const char* name_or_id) {
  char* end = nullptr;
  const unsigned long id = std::strtoul(name_or_id, &end, 10);
  // Text made only of digits is looked up as an id, anything else by name in any letter case;
  // lictbn ends with a null entry.
  const bool by_id = end != name_or_id && *end == 0;
  for (unsigned i = 0; lictbn[i] != nullptr; ++i)
    if (by_id ? lictbn[i]->cs_id == id : strcasecmp(lictbn[i]->cs_name, name_or_id) == 0) return lictbn[i];
  return nullptr;
}

bool utf8_to_set(const std::string& utf8, const li_csdef* cs, std::string* out) {
  const char* page = nullptr;
  const li_csdef* via = carrier(cs, &page);
  if (via == nullptr) return false;
  // Single-byte carriers use their own byte for a missing character, others "?"; the replacement
  // is written in the carrier's encoding and then goes through ligcnv to cs with the rest.
  const std::string replacement = (via->cs_flags & LI_CSF_SINGLE)
                                      ? std::string(1, static_cast<char>(via->cs_from_code[LI_CODE_NONE]))
                                      : "?";
  *out = ligcnv_all(run_iconv(utf8, "UTF-8", page, replacement), via, cs);
  return true;
}

bool set_to_utf8(const std::string& text, const li_csdef* cs, std::string* out) {
  const char* page = nullptr;
  const li_csdef* via = carrier(cs, &page);
  if (via == nullptr) return false;
  *out = run_iconv(ligcnv_all(text, cs, via), page, "UTF-8", "\xEF\xBF\xBD");
  return true;
}

}  // namespace zunt::tool
