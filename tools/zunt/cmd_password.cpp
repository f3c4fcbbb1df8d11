// "zunt pw USER PASSWORD": the password verifier of a user name and password, given as the
// terminal's text and converted into US7ASCII or the character set of a language setting
// (or taken as that set's bytes with --raw); and the verifier's showcase line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command.h"
#include "textio.h"
#include "zunt/nls.h"
#include "zunt/password.h"

namespace zunt::tool {
namespace {

// The character set of a setting "language_territory.charset" (each part optional), as a
// handle built from it gives it; NULL with a message when a part names nothing.
const li_csdef* setting_charset(const char* setting) {
  // The handle starts zeroed and receives language, territory and set one at a time, so each later
  // lookup sees the parts chosen before it.
  const int32_t n = static_cast<int32_t>(std::strlen(setting));
  li_handle h;
  std::memset(&h, 0, sizeof h);
  int32_t len = 0, nf = 0;
  const char* p = lipname(setting, n, LI_COMPONENT_LANGUAGE, &len);
  // When the language part is missing, len and nf stay 0 and language 1 is used; only a language
  // that is named but unknown fails.
  const uint16_t lang = len > 0 ? liplget(p, len, &nf) : 1;
  if (nf) {
    std::fprintf(stderr, "zunt pw: no language named '%.*s' (zunt langs lists them)\n", len, p);
    return nullptr;
  }
  liplset(lang, &h);
  p = lipname(setting, n, LI_COMPONENT_TERRITORY, &len);
  if (len > 0) {
    // The territory and the character set are both looked up relative to the language chosen
    // above.
    const uint16_t terr = liptget(p, len, lang, &nf);
    if (nf) {
      std::fprintf(stderr, "zunt pw: no territory named '%.*s' (zunt territories lists them)\n", len, p);
      return nullptr;
    }
    liptset(terr, &h);
  }
  p = lipname(setting, n, LI_COMPONENT_CHARSET, &len);
  if (len > 0) {
    const uint16_t set = lipcget(p, len, lang, &nf);
    if (nf) {
      std::fprintf(stderr, "zunt pw: no character set named '%.*s' (zunt charsets lists them)\n", len, p);
      return nullptr;
    }
    lipcset(set, &h);
    // A named set is returned by its number. Without one, lihdtchid supplies the set for the
    // language and territory built so far.
    return charset_numbered(h.charset);
  }
  return lihdtchid(&h);
}

int pw(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: zunt pw USER PASSWORD [--setting S] [--selector N] [--raw]\n"
        "Prints the password verifier of USER (text 1) and PASSWORD (text 2): sixteen\n"
        "hexadecimal digits. Letter case does not matter. Both are the terminal's text,\n"
        "converted into the character set of the language setting S (LANGUAGE_TERRITORY.CHARSET,\n"
        "every part optional; default US7ASCII); characters the set lacks become its\n"
        "replacement. With --raw they are taken as bytes of that set. Selector 1 (the default) normalises to "
        "internal character\n"
        "codes, any other selector to 16-bit codes of the set's characters (single-byte sets:\n"
        "in their ISO 8859 base set); the two give different verifiers.\n");
    return 0;
  }
  const char* texts[2] = {nullptr, nullptr};
  int ntexts = 0;
  const li_csdef* cs = nullptr;
  int32_t selector = 1;
  bool raw = false;
  // Options and the two texts may come in any order; the first two non-option arguments are USER
  // and PASSWORD, in that order.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--raw") == 0) {
      raw = true;
      continue;
    }
    const bool setting = std::strcmp(argv[i], "--setting") == 0;
    if (setting || std::strcmp(argv[i], "--selector") == 0) {
      if (i + 1 == argc) return usage_error("pw", "an option needs a value (see zunt pw --help)");
      if (setting) {
        cs = setting_charset(argv[++i]);
        if (cs == nullptr) return 1;
      } else {
        char* end = nullptr;
        selector = static_cast<int32_t>(std::strtol(argv[++i], &end, 10));
        if (end == argv[i] || *end != '\0') return usage_error("pw", "the selector is a number");
      }
    } else if (ntexts < 2) {
      texts[ntexts++] = argv[i];
    } else {
      return usage_error("pw", "takes USER and PASSWORD (see zunt pw --help)");
    }
  }
  if (ntexts != 2) return usage_error("pw", "takes USER and PASSWORD (see zunt pw --help)");
  std::string user = texts[0], password = texts[1];
  // Conversion defaults to US7ASCII when no setting was given, but cs itself stays null when it is
  // passed to lmfepw.
  const li_csdef* into = cs != nullptr ? cs : find_charset("US7ASCII");
  // Conversion happens only without --raw; with --raw the argument bytes reach lmfepw unchanged.
  if (!raw &&
      (!from_terminal("pw", texts[0], into, &user) || !from_terminal("pw", texts[1], into, &password))) {
    std::fprintf(stderr, "zunt pw: no conversion from the terminal's text into %s (give --raw)\n",
                 into->cs_name);
    return 1;
  }
  // The buffer holds sixteen hexadecimal digits plus a terminator.
  char out[17];
  lmfepw(out, nullptr, user.data(), static_cast<int32_t>(user.size()), password.data(),
         static_cast<int32_t>(password.size()), cs, selector);
  std::printf("%s\n", out);
  return 0;
}

void showcase() {
  char a[17], b[17], c[17];
  // The first two calls differ only in letter case, so their printed verifiers can be compared.
  // The third calls lmfepw with selector 0, which is one of the non-1 selectors that the help says
  // normalise to 16-bit codes.
  lmfepwe(a, nullptr, "marta", 5, "lumen", 5, nullptr);
  lmfepwe(b, nullptr, "MARTA", 5, "Lumen", 5, nullptr);
  lmfepw(c, nullptr, "marta", 5, "lumen", 5, nullptr, 0);
  std::printf("verifier of marta/lumen %s, of MARTA/Lumen %s, with 16-bit codes %s\n", a, b, c);
}

const Registrar pw_cmd(Command{"pw", "USER PASSWORD [--setting S] [--raw]",
                               "print the password verifier of a user and password", pw});
const Registrar pw_showcase(ShowcaseSection{85, "Password verifier", showcase});

}  // namespace
}  // namespace zunt::tool
