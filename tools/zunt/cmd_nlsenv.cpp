// zunt nls, items, strftime: the NLS environment of a language setting (NLS_LANG or given)
// like `locale`, every item of a handle, and time formatting in strftime notation.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "command.h"
#include "textio.h"
#include "zunt/config.h"
#include "zunt/nlsenv.h"

namespace zunt::tool {
namespace {

// Text of the handle's set shown on the terminal.
std::string shown(const li_handle& h, const std::string& text) {
  // When set_to_utf8 fails, the unconverted bytes are returned, so an item still prints, just not
  // as terminal text.
  std::string out;
  if (!set_to_utf8(text, lictbn[h.charset], &out)) return text;
  return out;
}

// lihlinfo writes the item's text into a 256-byte stack buffer, and it is converted for the
// terminal before that buffer goes out of scope.
std::string item(const li_handle& h, int32_t n) {
  char buf[256];
  return shown(h, lihlinfo(&h, n, buf, sizeof buf));
}

// build_env fills this in. params means something only when have_params is true, and nls checks
// that before it credits any value to a parameter.
struct Env {
  li_handle h;
  std::string setting;   // the language setting the handle was built from
  std::string source;    // where it came from
  li_settings params{};  // parameters applied on top, when given
  bool have_params = false;
};

// Builds the environment from argv: [SETTING] [--params TEXT]. Returns 0 or an exit status.
int build_env(const char* name, int argc, char** argv, Env* e) {
  const char* setting = nullptr;
  const char* params = nullptr;
  // "--params" takes the next argument only when one follows. As the last argument it falls
  // through to the dash test and is rejected as an unknown option. A lone "-" is not an option, so
  // it is taken as the setting.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--params") == 0 && i + 1 < argc)
      params = argv[++i];
    else if (argv[i][0] == '-' && argv[i][1] != 0)
      return usage_error(name, "unknown option");
    else if (setting == nullptr)
      setting = argv[i];
    else
      return usage_error(name, "more than one setting");
  }
  int32_t err = 0;
  if (setting != nullptr) {
    e->setting = setting;
    e->source = "the command line";
  } else {
    // sltbev copies at most 255 bytes, so the zeroed buffer keeps a terminator. If n > 0, n gives
    // the value's length. If n == 0, NLS_LANG is set but empty: the setting stays empty and the
    // source is still NLS_LANG. A negative n means NLS_LANG is unset.
    char value[256] = {};
    const int32_t n = sltbev(nullptr, "NLS_LANG", 8, value, 255, 0);
    e->setting = n > 0 ? std::string(value, static_cast<size_t>(n)) : "";
    e->source = n >= 0 ? "NLS_LANG" : "the defaults (NLS_LANG is not set)";
  }
  if (lihntid(e->setting.data(), static_cast<int32_t>(e->setting.size()), &e->h, &err) == nullptr) {
    // The word is picked by err - LI_ENV_BAD_LANGUAGE. This relies on err being one of three
    // consecutive codes, in the order language, territory, character set.
    static const char* const what[] = {"language", "territory", "character set"};
    std::fprintf(stderr, "zunt %s: unknown %s in \"%s\"\n", name, what[err - LI_ENV_BAD_LANGUAGE],
                 e->setting.c_str());
    return 1;
  }
  if (params != nullptr) {
    // The text is parsed against the handle that was just built, and lihlod then loads the parsed
    // values on top of it. A parse failure exits 1 before anything is loaded.
    if (!lihcnv(&e->h, params, LIM_NULTERM, LI_PARAM_ALL, &e->params)) {
      std::fprintf(stderr, "zunt %s: the parameter text does not parse\n", name);
      return 1;
    }
    lihlod(&e->h, &e->params);
    e->have_params = true;
  }
  return 0;
}

int nls(int argc, char** argv) {
  Env e;
  if (int rc = build_env("nls", argc, argv, &e)) return rc;
  const li_handle& h = e.h;
  const li_settings& p = e.params;
  // Where a value came from: a parameter, or the component of the setting it follows (the
  // language, territory or set), given there or defaulted by the language.
  const auto from = [&](int32_t given, const char* component) {
    // A value is credited to a parameter only when --params was given and that parameter's flag is
    // set. Otherwise it is traced to the component of the setting that it follows.
    if (e.have_params && given) return std::string("parameter");
    // Any name other than "language" or "territory" maps to the character set, so the caller's
    // "charset" lands there.
    const int32_t code = std::strcmp(component, "language") == 0    ? LI_COMPONENT_LANGUAGE
                         : std::strcmp(component, "territory") == 0 ? LI_COMPONENT_TERRITORY
                                                                    : LI_COMPONENT_CHARSET;
    int32_t n = 0;
    lipname(e.setting.data(), static_cast<int32_t>(e.setting.size()), code, &n);
    // A positive length from lipname means the component was written in the setting. For example,
    // "GERMAN_GERMANY" taken from NLS_LANG credits territory values to "NLS_LANG (territory)".
    if (n > 0) return e.source + " (" + component + ")";
    if (code == LI_COMPONENT_LANGUAGE) return std::string("default language");
    return std::string("the language's default ") + component;
  };
  // The character set and the four format rows pass 0 as their flag, so they are never credited to
  // a parameter even when --params was given.
  const struct {
    const char* key;
    std::string value;
    std::string origin;
  } rows[] = {
      {"NLS_LANGUAGE", item(h, 52), from(p.has_language, "language")},
      {"NLS_TERRITORY", item(h, 63), from(p.has_territory, "territory")},
      {"NLS_CHARACTERSET", item(h, 64), from(0, "charset")},
      {"NLS_SORT", item(h, 65), from(p.has_sort, "language")},
      {"NLS_DATE_LANGUAGE", item(h, 62), from(p.has_date_language, "language")},
      {"NLS_NUMERIC_CHARACTERS",
       shown(h, std::string{static_cast<char>(h.decimal_char_cs), static_cast<char>(h.group_char_cs)}),
       from(p.has_numeric, "territory")},
      {"NLS_CURRENCY", shown(h, h.currency_cs), from(p.has_currency, "territory")},
      {"NLS_ISO_CURRENCY", item(h, 59) + " (" + item(h, 46) + ")", from(p.has_iso_currency, "territory")},
      {"NLS_DATE_FORMAT", item(h, 61), from(0, "territory")},
      {"NLS_TIME_FORMAT", item(h, 51), from(0, "territory")},
      {"strftime date", item(h, 48), from(0, "territory")},
      {"strftime time", item(h, 49), from(0, "territory")},
  };
  std::printf("setting \"%s\" from %s\n", e.setting.c_str(), e.source.c_str());
  for (const auto& r : rows)
    std::printf("%-24s %-28s %s\n", r.key, ("\"" + r.value + "\"").c_str(), r.origin.c_str());
  std::printf("%-24s %d (0 Sunday)\n", "first weekday", lihninfo(&h, 75));
  return 0;
}

int items(int argc, char** argv) {
  Env e;
  if (int rc = build_env("items", argc, argv, &e)) return rc;
  // The text items 0 through LI_ITEM_LAST_TEXT go through item(). The numeric items 67 to 81 are
  // printed as integers from lihninfo.
  for (int32_t i = 0; i <= LI_ITEM_LAST_TEXT; ++i) std::printf("%2d  %s\n", i, item(e.h, i).c_str());
  for (int32_t i = 67; i <= 81; ++i) std::printf("%2d  %d\n", i, lihninfo(&e.h, i));
  return 0;
}

bool parse_date(const char* s, std::tm* t) {
  int y, mo, d, H = 0, M = 0, S = 0;
  // Year, month and day must all match. The time fields stay 0 when the text stops after the date,
  // so a bare date means midnight.
  if (std::sscanf(s, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &H, &M, &S) < 3) return false;
  std::tm v{};
  v.tm_year = y - 1900, v.tm_mon = mo - 1, v.tm_mday = d, v.tm_hour = H, v.tm_min = M, v.tm_sec = S;
  // timegm normalises v in place, so an out-of-range field such as month 13 rolls into the next
  // year rather than being rejected; only a -1 result counts as failure.
  if (timegm(&v) == static_cast<time_t>(-1)) return false;
  *t = v;
  return true;
}

std::string format_time(const li_handle& h, const char* fmt, const std::tm& t, int32_t* code) {
  char buf[1024] = {};
  lim_cursor c;
  limopen(buf, sizeof buf, &c, &h, 1);
  li_status st{};
  // The formatted bytes are in the handle's set. st.result is their length, and st.code is the
  // status handed back to the caller.
  liisftx(&c, sizeof buf, fmt, &t, 1, &st);
  *code = st.code;
  return shown(h, std::string(buf, st.result));
}

int strftime_cmd(int argc, char** argv) {
  const char* fmt = nullptr;
  const char* setting = nullptr;
  const char* date = nullptr;
  for (int i = 1; i < argc; ++i) {
    // There is no unknown-option check here, unlike build_env, so any other argument, dashed or
    // not, becomes the format.
    if (std::strcmp(argv[i], "--setting") == 0 && i + 1 < argc)
      setting = argv[++i];
    else if (std::strcmp(argv[i], "--date") == 0 && i + 1 < argc)
      date = argv[++i];
    else if (fmt == nullptr)
      fmt = argv[i];
    else
      return usage_error("strftime", "more than one format");
  }
  if (fmt == nullptr) return usage_error("strftime", "a FORMAT is needed");
  li_handle h;
  int32_t err = 0;
  // err is filled only on the --setting path, so the message shows 0 when lihcurrlangid fails.
  if (setting != nullptr ? lihntid(setting, LIM_NULTERM, &h, &err) == nullptr
                         : lihcurrlangid(&h) == nullptr) {
    std::fprintf(stderr, "zunt strftime: the setting names no language, territory or set (%d)\n", err);
    return 1;
  }
  std::tm t{};
  if (date != nullptr) {
    if (!parse_date(date, &t)) return usage_error("strftime", "--date wants YYYY-MM-DDTHH:MM:SS");
  } else {
    const time_t now = std::time(nullptr);
    localtime_r(&now, &t);
  }
  int32_t code = 0;
  std::printf("%s\n", format_time(h, fmt, t, &code).c_str());
  if (code != 0) std::fprintf(stderr, "zunt strftime: status %d\n", code);
  // The text is printed even on a nonzero status; only the message and the exit status mark the
  // failure.
  return code == 0 ? 0 : 1;
}

void showcase() {
  std::tm t{};
  parse_date("1994-03-05T14:07:09", &t);
  std::printf("1994-03-05 14:07:09 as \"%%A %%d %%B %%Y, %%X\" and %%c:\n");
  for (const char* s :
       {"AMERICAN_AMERICA.WE8ISO8859P1", "GERMAN_GERMANY.WE8ISO8859P1", "FRENCH_FRANCE.WE8ISO8859P1",
        "SWEDISH_SWEDEN.WE8ISO8859P1", "GREEK_GREECE.EL8ISO8859P7"}) {
    li_handle h;
    lihlntoid(s, LIM_NULTERM, &h);
    int32_t code = 0;
    std::printf("  %-30s %s | %s\n", s, format_time(h, "%A %d %B %Y, %X", t, &code).c_str(),
                format_time(h, "%c", t, &code).c_str());
  }
  li_handle h;
  // A handle built from an empty setting is used only to parse the parameter text and write it
  // back. The text mixes key case, spacing, quoting and a doubled quote. Nothing prints if either
  // step fails.
  lihlntoid("", 0, &h);
  const char* text = "  NLS_Date_Language = german nls_territory='united kingdom' nls_currency='it''s'";
  li_settings s;
  char back[256];
  li_status st{};
  if (lihcnv(&h, text, LIM_NULTERM, LI_PARAM_ALL, &s) && lihi2s(back, sizeof back, &s, &h, &st))
    std::printf("parameters: %s\n  written back: %s\n", text, back);
}

const Registrar nls_cmd(Command{
    "nls", "[SETTING] [--params TEXT]",
    "the NLS environment of NLS_LANG or of a setting, and where each value came from", nls});
const Registrar items_cmd(Command{"items", "[SETTING] [--params TEXT]",
                                  "every NLS item of a handle, numbered", items});
const Registrar strftime_reg(Command{"strftime", "FORMAT [--setting S] [--date YYYY-MM-DDTHH:MM:SS]",
                                     "a time in strftime notation in the setting's language", strftime_cmd});
const Registrar nlsenv_showcase(ShowcaseSection{
    22, "NLS environment: one instant in five languages, parameters", showcase});

}  // namespace
}  // namespace zunt::tool
