// Terminal text in and out of the built-in sets (see textio.h).
#include "textio.h"

#include <iconv.h>
#include <langinfo.h>
#include <strings.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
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
    {"JA16SJIS", "CP932"},          {"JA16DBCS", "IBM939"},
    {"JA16EBCDIC930", "IBM930"},    {"KO16KSC5601", "EUC-KR"},
    {"KO16DBCS", "IBM933"},         {"ZHS16CGB231280", "EUC-CN"},
    {"ZHT32EUC", "EUC-TW"},         {"ZHT32CNS1164386", "EUC-TW"},
    {"ZHT16BIG5", "BIG5"},
};

const char* page_of(const li_csdef* cs) {
  for (const PageName& p : kPages)
    if (std::strcmp(p.set, cs->cs_name) == 0) return p.page;
  return nullptr;
}

// The set whose public page stands in for cs, and that page.
const li_csdef* carrier(const li_csdef* cs, const char** page) {
  *page = page_of(cs);
  if (*page != nullptr) return cs;
  const li_csdef* base = cs->cs_base_id != 0 ? lihci2h(cs->cs_base_id) : nullptr;
  if (base != nullptr && (*page = page_of(base)) != nullptr) return base;
  base = find_charset("US7ASCII");
  *page = "ASCII";
  return base;
}

// iconv over the whole text into *out; a character the target lacks, or a source byte that
// cannot be read, becomes `replacement` and is counted in *replaced. False when iconv has
// no such pair.
bool run_iconv(const std::string& in, const char* from, const char* to, const std::string& replacement,
               std::string* out_text, size_t* replaced) {
  std::string& out = *out_text;
  out.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* ip = const_cast<char*>(in.data());
  size_t il = in.size();
  char buf[1024];
  while (il > 0) {
    char* op = buf;
    size_t ol = sizeof buf;
    const size_t r = iconv(cd, &ip, &il, &op, &ol);
    out.append(buf, static_cast<size_t>(op - buf));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // Skip one character of the source: in UTF-8 the lead byte and its continuations.
      size_t skip = 1;
      if (std::strcmp(from, "UTF-8") == 0)
        while (skip < il && (static_cast<unsigned char>(ip[skip]) & 0xC0) == 0x80) ++skip;
      ip += skip;
      il -= skip;
      out += replacement;
      ++*replaced;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* op = buf;
  size_t ol = sizeof buf;
  iconv(cd, nullptr, nullptr, &op, &ol);
  out.append(buf, static_cast<size_t>(op - buf));
  iconv_close(cd);
  return true;
}

std::string ligcnv_all(const std::string& in, const li_csdef* from, const li_csdef* to) {
  if (from == to) return in;
  std::string out(in.size() * 4 + 16, '\0');
  li_status st{};
  const int32_t n = ligcnv(out.data(), to, static_cast<int32_t>(out.size()), in.data(), from,
                           static_cast<int32_t>(in.size()), &st);
  out.resize(static_cast<size_t>(n > 0 ? n : 0));
  return out;
}

// The runtime's set for a locale codeset, by the codeset's name with letter case, '-' and
// '_' left out (so "ISO-8859-1", "iso88591" and "ISO_8859-1" are one name).
struct Codeset {
  const char* codeset;
  const char* set;
};

constexpr Codeset kCodesets[] = {
    {"ISO88591", "WE8ISO8859P1"},   {"ISO88592", "EE8ISO8859P2"}, {"ISO88593", "SE8ISO8859P3"},
    {"ISO88594", "NEE8ISO8859P4"},  {"ISO88595", "CL8ISO8859P5"}, {"ISO88596", "AR8ISO8859P6"},
    {"ISO88597", "EL8ISO8859P7"},   {"ISO88598", "IW8ISO8859P8"}, {"ISO88599", "WE8ISO8859P9"},
    {"ISO885910", "NE8ISO8859P10"}, {"LATIN1", "WE8ISO8859P1"},   {"CP1250", "EE8MSWIN1250"},
    {"CP1251", "CL8MSWIN1251"},     {"CP1256", "AR8MSAWIN"},      {"TIS620", "TH8TISASCII"},
    {"EUCJP", "JA16EUC"},           {"SHIFTJIS", "JA16SJIS"},     {"SJIS", "JA16SJIS"},
    {"EUCKR", "KO16KSC5601"},       {"GB2312", "ZHS16CGB231280"}, {"EUCCN", "ZHS16CGB231280"},
    {"BIG5", "ZHT16BIG5"},          {"EUCTW", "ZHT32EUC"},        {"IBM437", "US8PC437"},
    {"CP437", "US8PC437"},          {"IBM850", "WE8PC850"},       {"CP850", "WE8PC850"},
    {"IBM866", "RU8PC866"},         {"CP866", "RU8PC866"},        {"HPROMAN8", "WE8HP"},
};

const li_csdef* charset_of_codeset(const char* codeset) {
  std::string key;
  for (const char* p = codeset; *p; ++p)
    if (*p != '-' && *p != '_') key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  for (const Codeset& c : kCodesets)
    if (key == c.codeset) return find_charset(c.set);
  return nullptr;
}

// Says once per run that characters were replaced: going into the set `into`, or (null)
// coming out of the set `from` for the terminal.
void note_replaced(const char* cmd, size_t replaced, const li_csdef* into, const li_csdef* from) {
  static bool noted = false;
  if (replaced == 0 || noted) return;
  noted = true;
  if (into != nullptr)
    std::fprintf(stderr,
                 "zunt %s: characters that %s does not have (or input that is not valid text) became its "
                 "replacement character\n",
                 cmd, into->cs_name);
  else
    std::fprintf(stderr,
                 "zunt %s: characters of %s that the terminal cannot show became a replacement character\n",
                 cmd, from->cs_name);
}

}  // namespace

const li_csdef* terminal_charset() {
  static const li_csdef* const cs = [] {
    std::setlocale(LC_CTYPE, "");
    return charset_of_codeset(nl_langinfo(CODESET));
  }();
  return cs;
}

bool from_terminal(const char* cmd, const std::string& text, const li_csdef* cs, std::string* out) {
  size_t replaced = 0;
  const li_csdef* term = terminal_charset();
  std::string utf8;
  if (term == cs) {
    *out = text;
    return true;
  }
  if (term != nullptr && !set_to_utf8(text, term, &utf8, &replaced)) return false;
  if (!utf8_to_set(term != nullptr ? utf8 : text, cs, out, &replaced)) return false;
  note_replaced(cmd, replaced, cs, nullptr);
  return true;
}

std::string to_terminal(const char* cmd, const std::string& text, const li_csdef* cs) {
  size_t replaced = 0;
  const li_csdef* term = terminal_charset();
  if (term == cs) return text;
  std::string utf8, out;
  if (!set_to_utf8(text, cs, &utf8, &replaced)) return text;
  if (term == nullptr) {
    out = std::move(utf8);
  } else if (!utf8_to_set(utf8, term, &out, &replaced)) {
    return text;
  }
  note_replaced(cmd, replaced, nullptr, cs);
  return out;
}

const li_csdef* find_charset(const char* name_or_id) {
  char* end = nullptr;
  const unsigned long id = std::strtoul(name_or_id, &end, 10);
  const bool by_id = end != name_or_id && *end == 0;
  for (unsigned i = 0; lictbn[i] != nullptr; ++i)
    if (by_id ? lictbn[i]->cs_id == id : strcasecmp(lictbn[i]->cs_name, name_or_id) == 0) return lictbn[i];
  return nullptr;
}

bool charset_handle(const char* name, li_handle* h) {
  int32_t not_found = 1;
  const uint16_t n = lipcget(name, static_cast<int32_t>(std::strlen(name)), 1, &not_found);
  if (not_found) return false;
  std::memset(h, 0, sizeof *h);
  liplset(1, h);
  liptset(0, h);
  lipcset(n, h);
  return true;
}

const li_csdef* charset_numbered(uint16_t n) {
  for (unsigned i = 0; lictbn[i] != nullptr; ++i)
    if (i == n) return lictbn[i];
  return nullptr;
}

bool utf8_to_set(const std::string& utf8, const li_csdef* cs, std::string* out, size_t* replaced) {
  const char* page = nullptr;
  const li_csdef* via = carrier(cs, &page);
  if (via == nullptr) return false;
  const std::string replacement = (via->cs_flags & LI_CSF_SINGLE)
                                      ? std::string(1, static_cast<char>(via->cs_from_code[LI_CODE_NONE]))
                                      : "?";
  size_t lost = 0;
  std::string carried;
  if (!run_iconv(utf8, "UTF-8", page, replacement, &carried, &lost)) return false;
  *out = ligcnv_all(carried, via, cs);
  if (replaced != nullptr) *replaced += lost;
  return true;
}

bool set_to_utf8(const std::string& text, const li_csdef* cs, std::string* out, size_t* replaced) {
  const char* page = nullptr;
  const li_csdef* via = carrier(cs, &page);
  if (via == nullptr) return false;
  size_t lost = 0;
  if (!run_iconv(ligcnv_all(text, cs, via), page, "UTF-8", "\xEF\xBF\xBD", out, &lost)) return false;
  if (replaced != nullptr) *replaced += lost;
  return true;
}

}  // namespace zunt::tool
