// Handle builders: every language with its defaults, the strict and lenient forms on
// settings good and bad, NLS_LANG from the environment and from a configuration file, and
// the setting written back.
#include <cstring>
#include <string>

#include "../config/fixture.h"
#include "env_testing.h"

namespace {

using env_testing::build;

// Fills the buffer with 0x7f first, so any byte lihidtolang leaves unwritten stays visibly
// non-zero. A null result becomes "<null>" so callers can compare strings; a room of 0 gives that
// null.
std::string setting_of(const li_handle& h, int32_t size = 256) {
  char buf[256];
  std::memset(buf, 0x7f, sizeof buf);
  const char* r = lihidtolang(&h, buf, size);
  return r ? std::string(r) : std::string("<null>");
}

// Starts at language 1, so number 0 is not checked. Each language name given alone must pick up
// its own default territory, charset and sort, and its date language must equal the language.
TEST(Builders, EveryLanguageTakesItsDefaultsAndWritesBack) {
  for (uint16_t n = 1; n < LI_LANGUAGE_COUNT; ++n) {
    const li_langdef* l = liltbn[n];
    ASSERT_NE(l->lang_name, nullptr);
    const li_handle h = build(l->lang_name);
    EXPECT_EQ(h.language, n) << l->lang_name;
    EXPECT_EQ(h.date_language, n);
    EXPECT_EQ(h.territory, l->lang_territory) << l->lang_name;
    EXPECT_EQ(h.charset, l->lang_charset) << l->lang_name;
    EXPECT_EQ(h.sort, l->lang_sort) << l->lang_name;
    const std::string text = setting_of(h);
    // For GERMAN this gives "GERMAN_GERMANY.WE8DEC", as the next test also checks.
    EXPECT_EQ(text, std::string(l->lang_name) + "_" + littbn[l->lang_territory]->terr_name + "." +
                        lictbn[l->lang_charset]->cs_name);
    // The written setting builds the same handle, byte for byte.
    const li_handle again = build(text);
    // build() leaves its handle uninitialized, so this passes only if the builder sets every byte,
    // padding included, the same way both times.
    EXPECT_EQ(std::memcmp(&h, &again, sizeof h), 0) << text;
  }
}

TEST(Builders, DefaultsAndTheDocumentedSettings) {
  // An empty setting takes every default.
  li_handle h = build("");
  EXPECT_EQ(setting_of(h), "AMERICAN_AMERICA.US7ASCII");
  EXPECT_STREQ(listab[h.sort]->sort_name, "BINARY");
  EXPECT_EQ(h.decimal_char_cs, '.');
  EXPECT_EQ(h.group_char_cs, ',');
  EXPECT_STREQ(h.currency_cs, "$");
  EXPECT_STREQ(h.date_format, "DD-MON-YY");
  EXPECT_EQ(h.flags, 0x10u | 0x20 | 0x40 | 0x200 | 0x400 | 0x20000 | 0x2 | 0x4);

  h = build("GERMAN");
  EXPECT_EQ(setting_of(h), "GERMAN_GERMANY.WE8DEC");
  EXPECT_STREQ(listab[h.sort]->sort_name, "GERMAN");
  EXPECT_EQ(h.decimal_char_cs, ',');
  EXPECT_EQ(h.group_char_cs, '.');
  EXPECT_STREQ(h.currency_cs, "DM");
  EXPECT_STREQ(h.date_format, "DD.MM.YY");

  // Lower-case input is accepted and written back in upper case.
  h = build("german_austria.we8iso8859p1");
  EXPECT_EQ(setting_of(h), "GERMAN_AUSTRIA.WE8ISO8859P1");
  EXPECT_STREQ(h.currency_cs, "\xD6S");

  // Currency stored in one set, the handle in another: converted (AUSTRIA's texts into EBCDIC).
  h = build("GERMAN_AUSTRIA.WE8EBCDIC500");
  // The same currency text as the ISO 8859-1 case above arrives as different bytes here.
  EXPECT_STREQ(h.currency_cs, "\xEC\xE2");
  EXPECT_EQ(h.decimal_char_cs, 0x6B);  // "," in EBCDIC
  EXPECT_EQ(h.group_char_cs, 0x4B);    // "."
}

TEST(Builders, StrictAndLenientOnBadSettings) {
  const struct {
    std::string text;
    int32_t error;
    const char* lenient;
  } cases[] = {
      {"GERMAN_NOWHERE", 19, "GERMAN_GERMANY.WE8DEC"},
      {"AMERICA", 18, "AMERICAN_AMERICA.US7ASCII"},
      {"FRENCH_FRANCE.NOSUCHSET", 20, "FRENCH_FRANCE.WE8DEC"},
      {"_.", 0, "AMERICAN_AMERICA.US7ASCII"},
      {"_GERMANY", 0, "AMERICAN_GERMANY.US7ASCII"},
      {".WE8ISO8859P1", 0, "AMERICAN_AMERICA.WE8ISO8859P1"},
      {"__..", 19, "AMERICAN_AMERICA.US7ASCII"},
      {std::string(300, 'X'), 18, "AMERICAN_AMERICA.US7ASCII"},
      {std::string("GERMAN\0_AUSTRIA", 15), 18, "AMERICAN_AUSTRIA.US7ASCII"},
  };
  // The strict form reports 18 for a bad language, 19 for a bad territory and 20 for a bad set.
  // The lenient form keeps the good parts, e.g. a bad territory falls back to the language's own
  // defaults (GERMAN_GERMANY.WE8DEC), and a bad language becomes AMERICAN while a good territory
  // stays (AMERICAN_AUSTRIA).
  for (const auto& c : cases) {
    li_handle h;
    // The 0x55 fill lets the check below prove that a failed build clears every byte rather than
    // leaving it untouched.
    std::memset(&h, 0x55, sizeof h);
    // Starting at -1 proves the builder writes 0 on success too.
    int32_t err = -1;
    li_handle* r = lihntid(c.text.data(), static_cast<int32_t>(c.text.size()), &h, &err);
    EXPECT_EQ(err, c.error) << c.text;
    if (c.error != 0) {
      EXPECT_EQ(r, nullptr);
      const li_handle zero{};
      EXPECT_EQ(std::memcmp(&h, &zero, sizeof h), 0) << "a failed build leaves a cleared handle";
    }
    // The lenient form returns the handle even for settings the strict form rejects.
    EXPECT_EQ(lihlntoid(c.text.data(), static_cast<int32_t>(c.text.size()), &h), &h);
    EXPECT_EQ(setting_of(h), c.lenient) << c.text.substr(0, 20);
  }
  li_handle h;
  // A null text with a non-zero length still yields the defaults.
  EXPECT_EQ(lihlntoid(nullptr, 5, &h), &h);
  EXPECT_EQ(setting_of(h), "AMERICAN_AMERICA.US7ASCII");
  EXPECT_EQ(lihlntoid("GERMAN", LIM_NULTERM, &h), &h);
  EXPECT_EQ(setting_of(h), "GERMAN_GERMANY.WE8DEC");
  // With no handle the strict form returns null, even with no error pointer.
  EXPECT_EQ(lihntid("x", 1, nullptr, nullptr), nullptr);
}

TEST(Builders, SettingWrittenBackIsCut) {
  const li_handle h = build("");
  // Room 10 holds the 9 bytes "AMERICAN_" plus the terminator; room 1 holds only the terminator.
  EXPECT_EQ(setting_of(h, 10), "AMERICAN_");
  EXPECT_EQ(setting_of(h, 1), "");
  EXPECT_EQ(setting_of(h, 0), "<null>");
  char buf[8] = "junk";
  EXPECT_STREQ(lihidtolang(nullptr, buf, sizeof buf), "");
  li_handle odd = h;  // numbers out of range give empty names, never a read past a table
  odd.language = 999;
  odd.territory = 77;
  odd.charset = 4000;
  // Out-of-range numbers give empty names, but the separators are still written.
  EXPECT_EQ(setting_of(odd), "_.");
}

using NlsLang = zunt::test::ConfigSandbox;

TEST_F(NlsLang, FromTheEnvironmentAndFromAFile) {
  li_handle h;
  int32_t err = -1;
  // Unset: the lenient reader builds the defaults, the other two give null.
  std::memset(&h, 0x33, sizeof h);
  // With NLS_LANG unset, lihenv also returns null but leaves err at 0, so an unset value is not an
  // error.
  EXPECT_EQ(lihcrenv(&h), nullptr);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&h)[0], 0x33) << "lihcrenv leaves the handle alone";
  EXPECT_EQ(lihenv(&h, &err), nullptr);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(lihcurrlangid(&h), &h);
  EXPECT_EQ(setting_of(h), "AMERICAN_AMERICA.US7ASCII");

  zunt::cfg::sltb_cache_clear();
  setenv("NLS_LANG", "french_canada.we8iso8859p1", 1);
  EXPECT_EQ(lihenv(&h, &err), &h);
  EXPECT_EQ(setting_of(h), "FRENCH_CANADA.WE8ISO8859P1");
  EXPECT_EQ(lihcrenv(&h), &h);

  zunt::cfg::sltb_cache_clear();
  // A bad territory in the environment fails with the same 19 as the strict builder, and
  // lihcurrlangid falls back as the lenient form does.
  setenv("NLS_LANG", "FRENCH_ATLANTIS", 1);
  EXPECT_EQ(lihenv(&h, &err), nullptr);
  EXPECT_EQ(err, 19);
  EXPECT_EQ(lihcurrlangid(&h), &h);
  EXPECT_EQ(setting_of(h), "FRENCH_FRANCE.WE8DEC");
  unsetenv("NLS_LANG");

  zunt::cfg::sltb_cache_clear();
  // NLS_LANG is unset at this point, so this value comes from the file in the sandbox's working
  // directory.
  write("cwd/VELMOR.INI", "NLS_LANG = SWEDISH_FINLAND.WE8ISO8859P1\n");
  EXPECT_EQ(lihenv(&h, &err), &h);
  EXPECT_EQ(setting_of(h), "SWEDISH_FINLAND.WE8ISO8859P1");

  // A value of 255 bytes or more reaches the builders cut to at most 255 bytes, or not at all.
  zunt::cfg::sltb_cache_clear();
  // The value is 308 bytes. The lenient result has AMERICA rather than GERMANY, so the territory
  // part never reaches the builder.
  setenv("NLS_LANG", (std::string(300, 'G') + "_GERMANY").c_str(), 1);
  EXPECT_EQ(lihenv(&h, &err), nullptr);
  EXPECT_TRUE(err == 0 || err == 18) << err;
  EXPECT_EQ(lihcurrlangid(&h), &h);
  EXPECT_EQ(setting_of(h), "AMERICAN_AMERICA.US7ASCII");
  unsetenv("NLS_LANG");
}

}  // namespace
