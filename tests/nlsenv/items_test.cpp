// NLS items: every language's names against its own tables encoded by glibc iconv, in a
// single-byte, an EBCDIC and a multibyte set; territory items; numeric items; matching.
#include <string>

#include "../nls/nls_testing.h"
#include "env_testing.h"

namespace {

using env_testing::build;
using env_testing::item;

// The stored text of a language item 0-43, in the language's text set.
std::string stored(const li_langdef* l, int32_t n) {
  // Items 0-6 are day names, 7-13 day abbreviations, 14-25 month names, 26-37 month abbreviations,
  // and 38-43 yes, no, am, pm, ad, bc. For example, 16 gives lang_month_names[2].
  if (n < 7) return l->lang_day_names[n];
  if (n < 14) return l->lang_day_abbrevs[n - 7];
  if (n < 26) return l->lang_month_names[n - 14];
  if (n < 38) return l->lang_month_abbrevs[n - 26];
  const char* words[] = {l->lang_yes, l->lang_no, l->lang_am, l->lang_pm, l->lang_ad, l->lang_bc};
  return words[n - 38];
}

// Returns true for an empty string.
bool ascii(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Each language's 44 items are checked in its own text set, then in three target sets, against
// iconv's conversion of the stored text through UTF-8.
TEST(Items, LanguageNamesInEverySetAgainstIconv) {
  const char* sets[][2] = {{"WE8ISO8859P1", "ISO-8859-1"}, {"WE8EBCDIC500", "IBM500"}, {"JA16EUC", "EUC-JP"}};
  int compared = 0;
  for (uint16_t n = 1; n < LI_LANGUAGE_COUNT; ++n) {
    const li_langdef* l = liltbn[n];
    const char* own = lictbn[l->lang_text_charset]->cs_name;
    // In the language's own set the items are the stored texts.
    const li_handle self = build(std::string(l->lang_name) + "." + own);
    for (int32_t i = 0; i <= 43; ++i) EXPECT_EQ(item(self, i), stored(l, i)) << l->lang_name << " " << i;
    const char* from = nls_testing::iconv_name(own);
    for (const auto& s : sets) {
      const li_handle h = build(std::string(l->lang_name) + "." + s[0]);
      for (int32_t i = 0; i <= 43; ++i) {
        const std::string text = stored(l, i);
        const std::string got = item(h, i);
        // JA16EUC is in a different family from every single-byte text set, so only JA16EUC itself
        // counts as the same family.
        const bool cross_family = std::string(s[0]) == "JA16EUC" && own != std::string("JA16EUC");
        if (cross_family) {
          // Between families only ASCII crosses; a text that is all ASCII arrives as it is.
          if (ascii(text)) {
            EXPECT_EQ(got, text) << l->lang_name << " " << i;
          }
          continue;
        }
        // A text set with no iconv name cannot be compared, so it is skipped.
        if (from == nullptr) continue;
        std::string utf8, want;
        if (!zunt_support::iconv_convert(text, from, "UTF-8", &utf8) ||
            !zunt_support::iconv_convert(utf8, "UTF-8", s[1], &want))
          continue;  // the set lacks a letter: a similar character stands in
        EXPECT_EQ(got, want) << l->lang_name << " item " << i << " in " << s[0];
        ++compared;
      }
    }
  }
  // Guards against the skips above silently passing the test with almost nothing compared.
  EXPECT_GT(compared, 2000);
}

TEST(Items, JapaneseNamesConvertedBetweenMultibyteSets) {
  // 8 is the byte length of "JAPANESE".
  const li_langdef* ja = liltbn[liplget("JAPANESE", 8, nullptr)];
  ASSERT_STREQ(lictbn[ja->lang_text_charset]->cs_name, "JA16EUC");
  const li_handle sjis = build("JAPANESE_JAPAN.JA16SJIS");
  for (int32_t i = 0; i <= 43; ++i) {
    std::string want;
    ASSERT_TRUE(zunt_support::iconv_convert(stored(ja, i), "EUC-JP", "SHIFT_JIS", &want)) << i;
    EXPECT_EQ(item(sjis, i), want) << i;
  }
  // A room that cuts a double-byte character keeps whole characters only.
  ASSERT_EQ(item(sjis, 14), "1\x8C\x8E");  // January: "1" and the month sign
  char buf[3];
  // Three bytes of room fit "1" plus one byte of the two-byte sign, but that byte would split a
  // character, so it is dropped.
  EXPECT_STREQ(lihlinfo(&sjis, 14, buf, sizeof buf), "1");
}

TEST(Items, TerritoryAndHandleItems) {
  // Each territory is built in its own text set, so its items must equal the stored texts without
  // conversion.
  for (uint16_t t = 0; t < LI_TERRITORY_COUNT; ++t) {
    const li_terrdef* d = littbn[t];
    const char* own = lictbn[d->terr_text_charset]->cs_name;
    const li_handle h = build(std::string("AMERICAN_") + d->terr_name + "." + own);
    EXPECT_EQ(item(h, 44), d->terr_decimal);
    EXPECT_EQ(item(h, 45), d->terr_group);
    EXPECT_EQ(item(h, 46), d->terr_iso_currency);
    EXPECT_EQ(item(h, 47), d->terr_currency);
    EXPECT_EQ(item(h, 48), d->terr_c_date_fmt);
    EXPECT_EQ(item(h, 49), d->terr_c_time_fmt);
    EXPECT_EQ(item(h, 50), d->terr_date_format);
    EXPECT_EQ(item(h, 51), d->terr_time_format);
    EXPECT_EQ(item(h, 59), d->terr_name);
    EXPECT_EQ(item(h, 63), d->terr_name);
    EXPECT_EQ(lihninfo(&h, 75), d->terr_first_weekday);
    EXPECT_EQ(lihninfo(&h, 67), d->terr_attr_a);
  }
  const li_handle h = build("");
  const struct {
    int32_t n;
    const char* text;
  } rows[] = {{14, "january"},  {26, "jan"},       {40, "am"},       {52, "AMERICAN"}, {53, "US"},
              {54, "US7ASCII"}, {55, "AMERICA"},   {56, "."},        {57, ","},        {58, "$"},
              {60, ".,"},       {61, "DD-MON-YY"}, {62, "AMERICAN"}, {64, "US7ASCII"}, {65, "BINARY"}};
  for (const auto& r : rows) EXPECT_EQ(item(h, r.n), r.text) << r.n;
  const li_handle g = build("GERMAN_GERMANY.WE8ISO8859P1");
  // Item 16 is the third month name, here in WE8ISO8859P1 bytes.
  EXPECT_EQ(item(g, 16), "m\xE4rz");
}

TEST(Items, NumericItems) {
  const li_handle g = build("GERMAN");
  EXPECT_EQ(lihninfo(&g, 71), 9);
  EXPECT_EQ(lihninfo(&g, 72), 3);
  EXPECT_EQ(lihninfo(&g, 73), 10);
  EXPECT_EQ(lihninfo(&g, 74), 2);
  const li_handle f = build("FRENCH");
  EXPECT_EQ(lihninfo(&f, 75), 1);
  li_handle x = build("GERMAN");
  // Changing the sort to XGERMAN changes item 80 from the default 1 to 2.
  ASSERT_EQ(lihlmod(&x, "XGERMAN", 7, LI_CHANGE_SORT, 0, 0), 1);
  EXPECT_EQ(lihninfo(&x, 80), 2);
  const li_handle a = build("");
  EXPECT_EQ(lihninfo(&a, 80), 1);
  // 0, 66 and 82 fall outside the numeric items, as do negative and large numbers.
  for (int32_t bad : {-1, 0, 66, 82, 1000}) EXPECT_EQ(lihninfo(&g, bad), -1) << bad;
  EXPECT_EQ(lihninfo(nullptr, 71), -1);
}

TEST(Items, BadArgumentsAndSmallRooms) {
  li_handle h = build("GERMAN");
  char buf[8] = "xxxxxxx";
  EXPECT_STREQ(lihlinfo(&h, -1, buf, sizeof buf), "");
  EXPECT_STREQ(lihlinfo(&h, 66, buf, sizeof buf), "");
  EXPECT_STREQ(lihlinfo(nullptr, 14, buf, sizeof buf), "");
  EXPECT_STREQ(lihlinfo(&h, 14, buf, 1), "");
  // The German January is "januar" (see below), cut to 3 bytes plus the terminator.
  EXPECT_STREQ(lihlinfo(&h, 14, buf, 4), "jan");
  std::memcpy(buf, "keep", 5);
  // A room of 0 writes nothing, not even a terminator.
  lihlinfo(&h, 14, buf, 0);
  EXPECT_STREQ(buf, "keep");
  // Numbers out of range in a hand-made handle read nothing outside the tables.
  li_handle odd = h;
  odd.date_language = 500;
  odd.territory = 9999;
  odd.sort = 300;
  odd.charset = 700;
  odd.numchar_charset = 999;
  odd.currency_charset = 999;
  // Every item is asked for so that each out-of-range field is read at least once; the results are
  // not checked.
  for (int32_t i = 0; i <= 65; ++i) lihlinfo(&odd, i, buf, sizeof buf);
  EXPECT_STREQ(lihlinfo(&odd, 14, buf, sizeof buf), "");
  EXPECT_EQ(lihninfo(&odd, 71), -1);

  // The cursor form: 9 for a bad item, 6 when it does not fit, and nothing written then.
  char out[16] = {};
  lim_cursor c;
  li_status st{};
  limopen(out, sizeof out, &c, &h, 1);
  // Item 70 is not a text item.
  lilinfo(&c, 16, 70, &st);
  EXPECT_EQ(st.code, LI_STATUS_NO_DIGITS);
  // Room 5 is less than the 6 bytes of "januar", so nothing is written.
  lilinfo(&c, 5, 14, &st);
  EXPECT_EQ(st.code, LI_STATUS_NO_ROOM);
  EXPECT_EQ(out[0], 0);
  lilinfo(&c, 16, 14, &st);
  EXPECT_EQ(st.code, LI_STATUS_OK);
  EXPECT_EQ(st.result, 6u);
  EXPECT_EQ(std::string(out, 6), "januar");
}

TEST(Items, WholeTextMatching) {
  const li_handle h = build("");
  // Matching ignores case. "jan." fails because the whole text must match, but a trailing NUL
  // counted in the length is ignored.
  EXPECT_EQ(lihlfind(&h, "JAN", 3, 26, 37), 26);
  EXPECT_EQ(lihlfind(&h, "jan.", 4, 26, 37), LI_ITEM_NO_MATCH);
  EXPECT_EQ(lihlfind(&h, "jan\0", 4, 26, 37), 26);
  EXPECT_EQ(lihlfind(&h, "January", 7, 14, 25), 14);
  EXPECT_EQ(lihlfind(&h, "sat", 3, 0, 13), LI_ITEM_NO_MATCH);  // two groups
  EXPECT_EQ(lihlfind(&h, "Y", 1, 38, 39), 38);
  EXPECT_EQ(lihlfind(&h, "n", 1, 38, 39), 39);
  EXPECT_EQ(lihlfind(&h, "", 0, 38, 39), LI_ITEM_NO_MATCH);
  // A range whose first item is after its last never matches.
  EXPECT_EQ(lihlfind(&h, "jan", 3, 37, 26), LI_ITEM_NO_MATCH);
  EXPECT_EQ(lihlfind(nullptr, "jan", 3, 26, 37), LI_ITEM_NO_MATCH);
  const li_handle g = build("GERMAN_GERMANY.WE8ISO8859P1");
  // Upper-case non-ASCII letters also match, here against item 16.
  EXPECT_EQ(lihlfind(&g, "M\xC4RZ", 4, 14, 25), 16);
}

TEST(Items, PrefixMatching) {
  const li_handle h = build("");
  const struct {
    const char* input;
    int32_t first, last;
    int32_t found, found_longest;
    uint32_t bytes, bytes_longest;
  } cases[] = {
      {"MARCH 3", 14, 25, 16, 16, 5, 5},
      {"JUN 5", 14, 37, 31, 31, 3, 3},
      {"JUNE 5", 14, 37, 19, 19, 4, 4},
      {"Yes", 38, 39, 38, 38, 1, 1},
      {"y", 38, 39, 38, 38, 1, 1},
      {"xyz", 14, 37, LI_ITEM_NO_MATCH, LI_ITEM_NO_MATCH, 0, 0},
      {"may", 44, 50, LI_ITEM_NO_MATCH, LI_ITEM_NO_MATCH, 0, 0},
  };
  // In each case, the cursor must advance by exactly the reported byte count. "JUN 5" stops at the
  // abbreviation (26 + 5 = 31, 3 bytes), while "JUNE 5" reaches the month name (14 + 5 = 19, 4
  // bytes).
  for (const auto& k : cases) {
    for (int longest = 0; longest < 2; ++longest) {
      char buf[32];
      std::strcpy(buf, k.input);
      lim_cursor c;
      li_status st{};
      limopen(buf, static_cast<uint32_t>(std::strlen(buf)), &c, &h, 0);
      const int32_t len = static_cast<int32_t>(std::strlen(buf));
      const int32_t r =
          longest ? lilfndl(&c, len, k.first, k.last, &st) : lilfind(&c, len, k.first, k.last, &st);
      EXPECT_EQ(r, longest ? k.found_longest : k.found) << k.input << " longest " << longest;
      EXPECT_EQ(st.count, longest ? k.bytes_longest : k.bytes) << k.input;
      EXPECT_EQ(c.cur - c.start, static_cast<long>(st.count));
    }
  }
  // The length bounds the input: "MAR" inside a length of 2 is no match.
  char buf[] = "MARCH";
  lim_cursor c;
  li_status st{};
  limopen(buf, 5, &c, &h, 0);
  // Only "MA" is visible, which is no whole abbreviation.
  EXPECT_EQ(lilfind(&c, 2, 26, 37, &st), LI_ITEM_NO_MATCH);
}

}  // namespace
