// "zunt langs", "zunt territories", "zunt sorts": the built-in languages, territories and
// linguistic sorts; and the NLS showcase section (a few languages with their month names and
// the handle a language setting gives).
#include <cstdio>
#include <cstring>
#include <string>

#include "command.h"
#include "textio.h"
#include "zunt/nls.h"

namespace zunt::tool {
namespace {

// The text of a definition, stored in the set numbered charset, for the terminal; the
// command named cmd notes characters the terminal cannot show.
std::string utf8(const char* cmd, const char* text, uint16_t charset) {
  // Converts through to_terminal, first finding the set definition from its number.
  return to_terminal(cmd, text, charset_numbered(charset));
}

bool wants_help(int argc, char** argv) {
  return argc > 1 && std::strcmp(argv[1], "--help") == 0;
}

// The names of one language: days, abbreviated days, months, abbreviated months and words.
int show_language(const char* name) {
  // liplget sets nf to nonzero for an unknown name. The index n is used only after that check.
  int32_t nf = 0;
  const uint16_t n = liplget(name, static_cast<int32_t>(std::strlen(name)), &nf);
  if (nf) {
    std::fprintf(stderr, "zunt langs: no language named '%s' (zunt langs lists them)\n", name);
    return 1;
  }
  const li_langdef* l = liltbn[n];
  const uint16_t set = l->lang_text_charset;
  std::printf("%s (%s), texts in %s\n", l->lang_name, l->lang_abbrev, lictbn[set]->cs_name);
  // The names are fixed-width fields after the first: name k starts at r.first + k * r.width. For
  // example, the third month (k = 2) starts 2 * 21 = 42 bytes after the first.
  const struct {
    const char* title;
    const char* first;
    int width, count;
  } rows[] = {{"days", l->lang_day_names[0], 21, 7},
              {"abbreviated days", l->lang_day_abbrevs[0], 11, 7},
              {"months", l->lang_month_names[0], 21, 12},
              {"abbreviated months", l->lang_month_abbrevs[0], 11, 12}};
  for (const auto& r : rows) {
    std::string line;
    for (int k = 0; k < r.count; ++k) {
      if (k > 0) line += ", ";
      line += utf8("langs", r.first + k * r.width, set);
    }
    std::printf("  %-19s %s\n", r.title, line.c_str());
  }
  std::printf("  %-19s %s / %s\n", "yes / no", utf8("langs", l->lang_yes, set).c_str(),
              utf8("langs", l->lang_no, set).c_str());
  std::printf("  %-19s %s / %s\n", "eras", utf8("langs", l->lang_ad, set).c_str(),
              utf8("langs", l->lang_bc, set).c_str());
  std::printf("  %-19s %s / %s\n", "halves of the day", utf8("langs", l->lang_am, set).c_str(),
              utf8("langs", l->lang_pm, set).c_str());
  // The language's default territory, character set and sort are numbers that index littbn, lictbn
  // and listab.
  std::printf("  %-19s territory %s, character set %s, sort %s\n", "defaults",
              littbn[l->lang_territory]->terr_name, lictbn[l->lang_charset]->cs_name,
              listab[l->lang_sort]->sort_name);
  return 0;
}

int langs(int argc, char** argv) {
  if (wants_help(argc, argv)) {
    std::printf(
        "usage: zunt langs [NAME]\n"
        "Lists the built-in languages: number, name, abbreviation, default territory,\n"
        "character set and sort, and the month names (shown in UTF-8). With NAME (any\n"
        "letter case) shows that language's day and month names and words.\n");
    return 0;
  }
  if (argc > 2) return usage_error("langs", "takes at most one NAME (see zunt langs --help)");
  if (argc == 2) return show_language(argv[1]);
  std::printf("%-3s %-21s %-5s %-21s %-15s %-16s %s\n", "no", "name", "abbr", "territory", "charset", "sort",
              "months");
  // The list starts at number 1, so liltbn[0] is never shown. It ends at the table's null entry.
  for (int i = 1; liltbn[i] != nullptr; ++i) {
    const li_langdef* l = liltbn[i];
    std::string months;
    // Each month name is converted from the language's text set, so names in non-Latin scripts
    // still show in UTF-8.
    for (int m = 0; m < 12; ++m) {
      if (m > 0) months += ' ';
      months += utf8("langs", l->lang_month_names[m], l->lang_text_charset);
    }
    std::printf("%-3d %-21s %-5s %-21s %-15s %-16s %s\n", i, l->lang_name, l->lang_abbrev,
                littbn[l->lang_territory]->terr_name, lictbn[l->lang_charset]->cs_name,
                listab[l->lang_sort]->sort_name, months.c_str());
  }
  return 0;
}

int territories(int argc, char** argv) {
  if (wants_help(argc, argv)) {
    std::printf(
        "usage: zunt territories\n"
        "Lists the built-in territories: number, name, decimal and group separators, ISO\n"
        "currency, local currency, first day of the week and default date format.\n");
    return 0;
  }
  if (argc > 1) return usage_error("territories", "takes no arguments (see zunt territories --help)");
  // terr_first_weekday % 7 keeps the index inside days. 0 stands for Sunday.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::printf("%-3s %-21s %-4s %-5s %-4s %-8s %-5s %s\n", "no", "name", "dec", "group", "iso", "currency",
              "week", "date format");
  for (int i = 0; littbn[i] != nullptr; ++i) {
    const li_terrdef* t = littbn[i];
    char dec[8], grp[8];
    // Only the first byte of each separator is shown, in quotes, so a wider separator appears
    // truncated.
    std::snprintf(dec, sizeof dec, "'%c'", t->terr_decimal[0]);
    std::snprintf(grp, sizeof grp, "'%c'", t->terr_group[0]);
    std::printf("%-3d %-21s %-4s %-5s %-4s %-8s %-5s %s\n", i, t->terr_name, dec, grp, t->terr_iso_currency,
                utf8("territories", t->terr_currency, t->terr_text_charset).c_str(),
                days[t->terr_first_weekday % 7], t->terr_date_format);
  }
  return 0;
}

// The letters and signs of one character set in the order of a sort: one line per primary
// weight, its characters in the order of their secondary weights.
int show_sort(const char* name, const char* set_name) {
  int32_t nf = 0;
  // lipsget is given the name, its length and the flag 1, and reports an unknown name through nf.
  // listab is indexed with its result before the check below.
  const li_sortdef* s = listab[lipsget(name, static_cast<int32_t>(std::strlen(name)), 1, &nf)];
  if (nf) {
    std::fprintf(stderr, "zunt sorts: no sort named '%s' (zunt sorts lists them)\n", name);
    return 1;
  }
  const uint16_t set = lipcget(set_name, static_cast<int32_t>(std::strlen(set_name)), 1, &nf);
  const li_csdef* cs = lictbn[set];
  // A set counts as single-byte here only when bit 0x01 of cs_flags is set. An unknown name is
  // rejected by the same message.
  if (nf || !(cs->cs_flags & 0x01)) {
    std::fprintf(stderr, "zunt sorts: '%s' is no single-byte character set\n", set_name);
    return 1;
  }
  // A sort without a primary table compares raw bytes, so it has no order to show.
  if (s->sort_primary == nullptr) {
    std::printf("%s compares bytes; it has no weights\n", s->sort_name);
    return 0;
  }
  std::printf("%s over %s (primary weight: characters by secondary weight)\n", s->sort_name, cs->cs_name);
  // For each primary weight 1–255, the secondary weights 1–255 are tried in order and bytes
  // 0x21–0xFF are scanned for each. Weight 0 is never listed. This makes about 255 * 255 * 223 ≈
  // 14.5 million tests per sort.
  for (int w = 1; w < 256; ++w) {
    std::string line;
    for (int sec = 1; sec < 256; ++sec)
      for (int b = 0x21; b < 256; ++b) {
        const uint16_t c = cs->cs_to_code[b];
        // A byte is listed only if its code is inside the weight tables and the code maps back to
        // the same byte. Two bytes that share a code therefore show only the one the reverse table
        // names.
        if (c < LI_SORT_CODES && s->sort_primary[c] == w && s->sort_secondary[c] == sec &&
            cs->cs_from_code[c] == b) {
          // Control characters (where the set keeps them, e.g. EBCDIC's above 0x20) are left out.
          const char text[2] = {static_cast<char>(b), 0};
          std::string u;
          set_to_utf8(text, cs, &u);
          // Bytes whose UTF-8 form starts below 0x20, is DEL, or falls in U+0080–U+009F (0xC2
          // followed by a byte below 0xA0) are left out as control characters.
          const unsigned char u0 = u.empty() ? 0 : static_cast<unsigned char>(u[0]);
          const unsigned char u1 = u.size() > 1 ? static_cast<unsigned char>(u[1]) : 0;
          if (u0 >= 0x20 && u0 != 0x7F && !(u0 == 0xC2 && u1 < 0xA0)) line += utf8("sorts", text, set);
        }
      }
    // Weights with no listed characters print no line.
    if (!line.empty()) std::printf("%3d %s\n", w, line.c_str());
  }
  return 0;
}

int sorts(int argc, char** argv) {
  if (wants_help(argc, argv)) {
    std::printf(
        "usage: zunt sorts [NAME [CHARSET]]\n"
        "Lists the built-in linguistic sorts: number, name, the sort whose weight tables it\n"
        "shares, and its special features (expansions, contractions, case and base-form\n"
        "specials). With NAME shows the characters of a single-byte CHARSET (default\n"
        "WE8ISO8859P1) in that sort's order, one line per primary weight.\n");
    return 0;
  }
  if (argc > 3) return usage_error("sorts", "takes at most NAME and CHARSET (see zunt sorts --help)");
  // Without a CHARSET, the order is shown over WE8ISO8859P1.
  if (argc >= 2) return show_sort(argv[1], argc == 3 ? argv[2] : "WE8ISO8859P1");
  std::printf("%-3s %-16s %-16s %s\n", "no", "name", "weights of", "features");
  for (int i = 0; listab[i] != nullptr; ++i) {
    const li_sortdef* s = listab[i];
    // The owner is the first earlier sort that shares both the primary and the secondary table,
    // else the sort itself. A sort without a primary table shows "(byte order)" and never matches
    // another.
    const char* owner = s->sort_primary == nullptr ? "(byte order)" : s->sort_name;
    for (int k = 0; k < i; ++k)
      if (s->sort_primary != nullptr && listab[k]->sort_primary == s->sort_primary &&
          listab[k]->sort_secondary == s->sort_secondary) {
        owner = listab[k]->sort_name;
        break;
      }
    std::string f;
    static const char* const names[] = {"expansions", "contractions", "upper-case specials",
                                        "lower-case specials", "base-form specials"};
    // The five low bits of sort_features select the names in order: bit 0 is expansions, and bit 4
    // is base-form specials.
    for (int b = 0; b < 5; ++b)
      if (s->sort_features & (1 << b)) {
        if (!f.empty()) f += ", ";
        f += names[b];
      }
    std::printf("%-3d %-16s %-16s %s\n", i, s->sort_name, owner, f.empty() ? "-" : f.c_str());
  }
  return 0;
}

void showcase() {
  char banner[64];
  if (livers(banner, sizeof banner) > 0) std::printf("%s\n", banner);
  // Shows each language's first and third month and its first day name.
  for (const char* name : {"GERMAN", "GREEK", "RUSSIAN", "JAPANESE"}) {
    const li_langdef* l = liltbn[liplget(name, static_cast<int32_t>(std::strlen(name)), nullptr)];
    std::printf("%-9s %-14s %s, %s, %s\n", l->lang_name, lictbn[l->lang_text_charset]->cs_name,
                utf8("showcase", l->lang_month_names[0], l->lang_text_charset).c_str(),
                utf8("showcase", l->lang_month_names[2], l->lang_text_charset).c_str(),
                utf8("showcase", l->lang_day_names[0], l->lang_text_charset).c_str());
  }
  // The setting is split by lipname into language, territory and character set, each returned as a
  // pointer and a length. The language is resolved first because liptget and lipcget both take its
  // id.
  const char* setting = "GERMAN_AUSTRIA.WE8ISO8859P1";
  li_handle h;
  // The handle starts zeroed, so fields that the set calls do not fill read as zero.
  std::memset(&h, 0, sizeof h);
  int32_t len = 0;
  const char* p = lipname(setting, static_cast<int32_t>(std::strlen(setting)), LI_COMPONENT_LANGUAGE, &len);
  const uint16_t lang = liplget(p, len, nullptr);
  liplset(lang, &h);
  p = lipname(setting, static_cast<int32_t>(std::strlen(setting)), LI_COMPONENT_TERRITORY, &len);
  liptset(liptget(p, len, lang, nullptr), &h);
  p = lipname(setting, static_cast<int32_t>(std::strlen(setting)), LI_COMPONENT_CHARSET, &len);
  lipcset(lipcget(p, len, lang, nullptr), &h);
  // The sort, separators, currency and date format are read back from the handle filled by the
  // three set calls.
  std::printf("%s: sort %s, decimal '%c', group '%c', currency %s, dates %s\n", setting,
              listab[h.sort]->sort_name, h.decimal_char, h.group_char,
              utf8("showcase", h.currency, h.currency_charset).c_str(), h.date_format);
}

const Registrar langs_cmd(Command{"langs", "[NAME]", "list the built-in languages, or show one", langs});
const Registrar territories_cmd(Command{"territories", "", "list the built-in territories", territories});
const Registrar sorts_cmd(Command{"sorts", "[NAME [CHARSET]]",
                                  "list the linguistic sorts, or show one's order", sorts});
// The number given first in each ShowcaseSection is kept with its title and function (80, 45, 30
// and 21 in these files).
const Registrar nls_showcase(ShowcaseSection{21, "Languages, territories and sorts", showcase});

}  // namespace
}  // namespace zunt::tool
