// NLS parameters: random subsets of the seven parameters in random case, spacing and
// quoting parse and write back to a text that parses to the same record; the error cases;
// applying records and single changes; fixed marks.
#include <random>
#include <string>
#include <vector>

#include "env_testing.h"

namespace {

using env_testing::build;

// Byte-wise comparison of the whole record, including padding and any bytes after a string's
// terminator. Two parses therefore agree only if they leave every byte of the record identical,
// not just the fields that are set.
bool same(const li_settings& a, const li_settings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Parses with every parameter allowed (LI_PARAM_ALL) and expects a return of 1 and a valid record.
// The length is passed explicitly, so the text needs no NUL. On failure the text is printed.
li_settings parse_ok(const li_handle& h, const std::string& text) {
  li_settings s;
  EXPECT_EQ(lihcnv(&h, text.data(), static_cast<int32_t>(text.size()), LI_PARAM_ALL, &s), 1) << text;
  EXPECT_EQ(s.set_valid, 1);
  return s;
}

// The status count includes the terminating NUL, so count - 1 is the text length. In the
// documented case, 41 characters give a count of 42. Callers that want to inspect the status pass
// their own; otherwise a local one is used.
std::string write_back(const li_handle& h, const li_settings& s, li_status* st = nullptr) {
  char buf[512];
  li_status local{};
  if (st == nullptr) st = &local;
  EXPECT_EQ(lihi2s(buf, sizeof buf, &s, &h, st), 1);
  // A count of 0, as for a valid record with no parameters, yields an empty string rather than a
  // length of -1.
  return std::string(buf, st->count ? st->count - 1 : 0);
}

// Each character is independently upper- or lower-cased on one random bit. The cast through
// unsigned char keeps bytes above 0x7F, such as the currency byte, out of the negative range that
// toupper and tolower do not accept.
std::string random_case(std::mt19937& rng, std::string s) {
  for (auto& c : s)
    if (rng() & 1)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    else
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Wraps the value in single quotes and doubles every embedded quote, so it's becomes 'it''s'.
std::string quoted(const std::string& v) {
  std::string q = "'";
  for (char c : v) {
    if (c == '\'') q += '\'';
    q += c;
  }
  return q + "'";
}

TEST(Params, RandomSubsetsRoundTrip) {
  // The fixed seed makes all 400 rounds reproducible.
  std::mt19937 rng(15);
  const li_handle h = build("AMERICAN_AMERICA.WE8ISO8859P1");
  // The index p selects both the name and the case in the switch below: 0 sort, 1 currency, 2 ISO
  // currency, 3 date language, 4 numeric characters, 5 language, 6 territory.
  const char* names[] = {"nls_sort",          "nls_currency",           "nls_iso_currency",
                         "nls_date_language", "nls_numeric_characters", "nls_language",
                         "nls_territory"};
  for (int round = 0; round < 400; ++round) {
    std::string text;
    for (int p = 0; p < 7; ++p) {
      // Each parameter is left out with probability one half. Some rounds are therefore empty and
      // are skipped further down.
      if (rng() % 2) continue;
      std::string value;
      switch (p) {
        case 0:
          value = listab[rng() % LI_SORT_COUNT]->sort_name;
          break;
        case 1:
          value = std::vector<std::string>{"Kr.", "it's", "$ US", "DM", "\xA3", "x=y"}[rng() % 6];
          break;
        case 2:
        // The ISO currency and the territory both draw a territory name.
        case 6:
          value = littbn[rng() % LI_TERRITORY_COUNT]->terr_name;
          break;
        case 3:
        case 5:
          // Entry 0 of the language table is never drawn; indices run from 1 to LI_LANGUAGE_COUNT
          // - 1.
          value = liltbn[1 + rng() % (LI_LANGUAGE_COUNT - 1)]->lang_name;
          break;
        case 4:
          // The pair is decimal character then group separator. ". " and ",'" contain a blank or a
          // quote and so force quoting.
          value = std::vector<std::string>{",.", ". ", ",'", "/:"}[rng() % 4];
          break;
      }
      // A value holding a blank, quote, comma or equals sign is always quoted; any other value is
      // quoted at random.
      const bool must_quote = value.find_first_of(" ',=") != std::string::npos;
      const std::string cased = p == 1 ? value : random_case(rng, value);  // a currency keeps its case
      const std::string shown = must_quote || rng() % 2 ? quoted(cased) : cased;
      // Produces pieces such as "  NlS_sOrT = 'x' ": 0 to 2 leading blanks, 0 or 1 blank on each
      // side of '=', and a trailing blank as separator.
      text += std::string(rng() % 3, ' ') + random_case(rng, names[p]) + std::string(rng() % 2, ' ') + "=" +
              std::string(rng() % 2, ' ') + shown + " ";
    }
    if (text.empty()) continue;
    // The records are compared rather than the texts, because the written text differs from the
    // random input, for example in the case of names.
    const li_settings s = parse_ok(h, text);
    const std::string back = write_back(h, s);
    const li_settings again = parse_ok(h, back);
    EXPECT_TRUE(same(s, again)) << text << " -> " << back;
  }
}

TEST(Params, TheDocumentedTexts) {
  const li_handle h = build("");
  li_settings s = parse_ok(h, "nls_date_language = GERMAN nls_sort=xgerman");
  EXPECT_TRUE(s.has_date_language && s.has_sort);
  li_status st{};
  // The sort value xgerman comes back as XGERMAN. The count of 42 is the 41 characters plus the
  // NUL.
  EXPECT_EQ(write_back(h, s, &st), "nls_date_language=GERMAN nls_sort=XGERMAN");
  EXPECT_EQ(st.count, 42u);
  // Quotes are optional when the value holds none of the characters that force them.
  EXPECT_TRUE(same(parse_ok(h, "nls_currency='Kr.'"), parse_ok(h, "nls_currency=Kr.")));
  EXPECT_STREQ(parse_ok(h, "nls_currency='it''s'").set_currency, "it's");
  // Upper-case parameter names are accepted. The first character becomes the decimal character and
  // the second the group separator.
  s = parse_ok(h, "NLS_NUMERIC_CHARACTERS=,.");
  EXPECT_EQ(s.set_decimal, ',');
  EXPECT_EQ(s.set_group, '.');
  // Names with blanks and a blank group separator are quoted so that they parse back.
  s = parse_ok(h, "nls_territory='united kingdom' nls_numeric_characters=', '");
  EXPECT_EQ(write_back(h, s), "nls_territory='UNITED KINGDOM' nls_numeric_characters=', '");
}

TEST(Params, Rejected) {
  const li_handle h = build("");
  // Rejected texts include: empty or blank text; numeric characters that repeat, are missing a
  // character, are digits or include a sign; a repeated parameter; unknown or misspelled names;
  // trailing words; a missing value or '='; an unquoted quote; an empty quoted value; and
  // currencies of 100 unquoted or 120 quoted bytes.
  const std::string cases[] = {
      "",
      "   ",
      "nls_numeric_characters=..",
      "nls_numeric_characters=,",
      "nls_numeric_characters=12",
      "nls_numeric_characters=+,",
      "nls_sort=binary nls_sort=german",
      "xls_sort=binary",
      "nls_sort=binary junk",
      "nls_sort=nosuchsort",
      "nls_language=AMERICA",
      "nls_territory=nowhere",
      "nls_sort",
      "nls_sort=",
      "nls_sort binary",
      "nls_sort= ",
      "nls_currency=it's",
      "nls_currency=''",
      "=nls_sort",
      "nls_sortx=binary",
      "nls_currency=" + std::string(100, 'x'),
      "nls_currency='" + std::string(120, 'y') + "'",
  };
  for (const auto& t : cases) {
    li_settings s;
    // Filling the record with 0x11 first means the check of set_valid == 0 shows that a failed
    // parse clears the flag rather than leaving it untouched.
    std::memset(&s, 0x11, sizeof s);
    EXPECT_EQ(lihcnv(&h, t.data(), static_cast<int32_t>(t.size()), LI_PARAM_ALL, &s), 0) << t;
    EXPECT_EQ(s.set_valid, 0) << t;
  }
  li_settings s;
  // The mask controls which parameters are allowed: without LI_PARAM_SORT, a sort parameter makes
  // the parse fail.
  EXPECT_EQ(lihcnv(&h, "nls_sort=german", 15, LI_PARAM_ALL & ~LI_PARAM_SORT, &s), 0);
  EXPECT_EQ(lihcnv(nullptr, "nls_sort=german", 15, LI_PARAM_ALL, &s), 0);
  const std::string longest = "nls_currency='" + std::string(99, 'x') + "'";  // 99 bytes fit the work area
  // LIM_NULTERM in place of a length makes the parser measure the text up to its NUL, which is why
  // c_str is passed.
  EXPECT_EQ(lihcnv(&h, longest.c_str(), LIM_NULTERM, LI_PARAM_ALL, &s), 1);

  // Writing back: 13 for a record not valid or out of range, 6 for no room.
  li_status st{};
  char buf[64];
  li_settings bad{};
  // A zero-initialised record has set_valid 0, so writing fails.
  EXPECT_EQ(lihi2s(buf, sizeof buf, &bad, &h, &st), 0);
  EXPECT_EQ(st.code, LI_STATUS_BAD_FORMAT);
  bad.set_valid = 1;
  bad.has_sort = 1;
  // Sort index 999 lies outside the sort table, so the otherwise valid record is refused.
  bad.set_sort = 999;
  EXPECT_EQ(lihi2s(buf, sizeof buf, &bad, &h, &st), 0);
  EXPECT_EQ(st.code, LI_STATUS_BAD_FORMAT);
  EXPECT_EQ(lihlod(nullptr, &bad), 0);
  // lihlod gets a copy because h is const here and is reused below.
  li_handle hh = h;
  EXPECT_EQ(lihlod(&hh, &bad), 0);
  s = parse_ok(h, "nls_date_language=GERMAN nls_sort=xgerman");
  // Every size from 0 up to 41, one short of the 42 bytes needed, fails with NO_ROOM, and the
  // reported count never exceeds the size.
  for (int32_t size = 0; size < 42; ++size) {
    EXPECT_EQ(lihi2s(buf, size, &s, &h, &st), 0) << size;
    EXPECT_EQ(st.code, LI_STATUS_NO_ROOM);
    EXPECT_LE(st.count, static_cast<uint32_t>(size));
  }
  // A valid record without parameters writes an empty text.
  li_settings none{};
  none.set_valid = 1;
  // Pre-filling the buffer with "junk" shows that even an empty result stores a NUL at buf[0].
  std::memcpy(buf, "junk", 5);
  EXPECT_EQ(lihi2s(buf, sizeof buf, &none, &h, &st), 1);
  EXPECT_EQ(st.count, 0u);
  EXPECT_EQ(buf[0], 0);
}

TEST(Params, ApplyChangeAndFix) {
  li_handle h = build("AMERICAN_AMERICA.WE8ISO8859P1");
  li_settings s = parse_ok(h, "nls_language=german nls_territory=austria nls_currency=EUR");
  ASSERT_EQ(lihlod(&h, &s), 1);
  char buf[64];
  EXPECT_STREQ(lihidtolang(&h, buf, sizeof buf), "GERMAN_AUSTRIA.WE8ISO8859P1");
  // The currency comes from the parsed text. The decimal character ',' was not given in the text,
  // so it comes from what lihlod loaded.
  EXPECT_STREQ(h.currency_cs, "EUR");
  EXPECT_EQ(h.decimal_char_cs, ',');

  // Single changes.
  EXPECT_EQ(lihlmod(&h, "1.", 2, LI_CHANGE_NUMERIC, 0, 0), 0);
  EXPECT_EQ(lihlmod(&h, "-EUR", 4, LI_CHANGE_CURRENCY, 0, 0), 0);
  // With an empty text and the last argument 1, the call succeeds and sets a currency that does
  // not come from the text.
  EXPECT_EQ(lihlmod(&h, "", 0, LI_CHANGE_CURRENCY, 0, 1), 1);
  EXPECT_STREQ(h.currency_cs, "\xD6S");
  // A full language_territory.charset text is accepted for a charset change when the fourth
  // argument is 1; only the charset and the currency are checked afterwards.
  EXPECT_EQ(lihlmod(&h, "FRENCH_FRANCE.WE8DEC", 20, LI_CHANGE_CHARSET, 1, 0), 1);
  EXPECT_STREQ(lictbn[h.charset]->cs_name, "WE8DEC");
  EXPECT_STREQ(h.currency_cs, "\xD6S");  // refreshed into WE8DEC (the same byte there)
  // An unknown territory, change kinds 57 and 67, and a null handle all return 0.
  EXPECT_EQ(lihlmod(&h, "nowhere", 7, LI_CHANGE_TERRITORY, 0, 0), 0);
  EXPECT_EQ(lihlmod(&h, "x", 1, 57, 0, 0), 0);
  EXPECT_EQ(lihlmod(&h, "x", 1, 67, 0, 0), 0);
  EXPECT_EQ(lihlmod(nullptr, "x", 1, 58, 0, 0), 0);
  // lihnmod selects by number: charset 1 is US7ASCII. The unknown number 4321 is refused when the
  // last argument is 0; when it is 1, the call succeeds and the charset ends up as WE8DEC.
  EXPECT_EQ(lihnmod(&h, 1, LI_CHANGE_CHARSET, 0), 1);
  EXPECT_STREQ(lictbn[h.charset]->cs_name, "US7ASCII");
  EXPECT_EQ(lihnmod(&h, 4321, LI_CHANGE_CHARSET, 0), 0);
  EXPECT_EQ(lihnmod(&h, 4321, LI_CHANGE_CHARSET, 1), 1);
  EXPECT_STREQ(lictbn[h.charset]->cs_name, "WE8DEC");
  EXPECT_EQ(lihnmod(&h, 1, 63, 0), 0);

  // Fixed marks keep the explicit values through a change of territory and language.
  h = build("AMERICAN");
  ASSERT_EQ(lihlmod(&h, "Kr", 2, LI_CHANGE_CURRENCY, 0, 0), 1);
  ASSERT_EQ(lihlmod(&h, "GERMAN", 6, LI_CHANGE_DATE_LANGUAGE, 0, 0), 1);
  ASSERT_EQ(lihlmod(&h, "XGERMAN", 7, LI_CHANGE_SORT, 0, 0), 1);
  // lihlck with LI_CHANGE_ALL and 1 marks every setting as fixed. The later territory and language
  // changes still return 1 but leave the marked values alone.
  EXPECT_EQ(lihlck(&h, LI_CHANGE_ALL, 1), 1);
  const li_handle before = h;
  ASSERT_EQ(lihlmod(&h, "FRANCE", 6, LI_CHANGE_TERRITORY, 0, 0), 1);
  ASSERT_EQ(lihlmod(&h, "FRENCH", 6, LI_CHANGE_LANGUAGE, 0, 0), 1);
  EXPECT_STREQ(h.currency, "Kr");
  // Fields derived from the territory and language (ISO territory, decimal character, date format)
  // are kept too, not only the three values set above.
  EXPECT_EQ(h.iso_territory, before.iso_territory);
  EXPECT_EQ(h.decimal_char, before.decimal_char);
  EXPECT_STREQ(h.date_format, before.date_format);
  EXPECT_EQ(h.date_language, before.date_language);
  EXPECT_EQ(h.sort, before.sort);
  // Clearing all the marks returns 0 and leaves none of the flag bits in 0x1F800 set.
  EXPECT_EQ(lihlck(&h, LI_CHANGE_ALL, 0), 0);
  EXPECT_EQ(h.flags & 0x1F800u, 0u);
  // lihlck with 64 and 1 returns 1 but sets none of those bits.
  EXPECT_EQ(lihlck(&h, 64, 1), 1);
  EXPECT_EQ(h.flags & 0x1F800u, 0u);
}

}  // namespace
