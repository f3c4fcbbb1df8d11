// strftime notation: numbers against glibc strftime in the C locale over many instants,
// names and territory formats in several languages, rooms, hostile fields, conversion.
#include <ctime>
#include <random>
#include <string>

#include "env_testing.h"

namespace {

using env_testing::build;

// Captures the return value, the text written and the status of one formatting call.
struct Out {
  int32_t n;
  std::string text;
  li_status st;
};

// The buffer is filled with '#' first, so an unchanged byte at index room shows nothing was
// written beyond the room. A negative room checks index 0 instead. The text is taken from
// st.result bytes, and convert selects whether output is converted into the handle's charset.
Out run(const li_handle& h, const char* fmt, const std::tm& t, int32_t room = 200, int32_t convert = 1) {
  Out o{};
  char buf[512];
  std::memset(buf, '#', sizeof buf);
  lim_cursor c;
  limopen(buf, sizeof buf, &c, &h, 1);
  o.n = liisftx(&c, room, fmt, &t, convert, &o.st);
  o.text.assign(buf, o.st.result);
  EXPECT_EQ(buf[room < 0 ? 0 : room], '#') << "written past the room";
  return o;
}

// timegm normalises the fields and fills tm_wday and tm_yday, which %a, %j, %U and %W need. Its
// return value is not used.
std::tm make(int y, int mon, int d, int H, int M, int S) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mon - 1;
  t.tm_mday = d;
  t.tm_hour = H;
  t.tm_min = M;
  t.tm_sec = S;
  timegm(&t);  // fills tm_wday and tm_yday
  return t;
}

TEST(Strftime, NumbersAgreeWithGlibc) {
  const li_handle h = build("");
  std::mt19937_64 rng(56);
#define NUMBERS "%d|%H|%I|%j|%m|%M|%S|%U|%w|%W|%y|%Y|%%"
  const char* fmt = NUMBERS;
  for (int i = 0; i < 3000; ++i) {
    // Instants span [-2e9, 6e9) seconds, roughly 1906 to 2160, so negative times and years after
    // 2038 are covered.
    const time_t when = static_cast<time_t>(rng() % 8000000000ULL) - 2000000000LL;
    std::tm t{};
    gmtime_r(&when, &t);
    char want[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-y2k"
    // No setlocale call is made, so glibc formats in the C locale.
    std::strftime(want, sizeof want, NUMBERS, &t);
#pragma GCC diagnostic pop
    const Out o = run(h, fmt, t);
    EXPECT_EQ(o.text, want) << when;
    EXPECT_EQ(o.st.code, 0);
    // The count is expected to equal the format's length plus one, not the output's length.
    EXPECT_EQ(o.st.count, std::strlen(fmt) + 1);
  }
}

TEST(Strftime, NamesAndFormatsOfTheLanguages) {
  // 5 March 1994 was a Saturday: tm_wday is 6 and tm_mon is 2, which index the day and month
  // tables below.
  const std::tm sat = make(1994, 3, 5, 14, 7, 9);
  EXPECT_EQ(run(build(""), "%a %b %d %H:%M:%S %Y", sat).text, "sat mar 05 14:07:09 1994");
  for (uint16_t n = 1; n < LI_LANGUAGE_COUNT; ++n) {
    const li_langdef* l = liltbn[n];
    // Each language is built with its own text charset, so the expected names come straight from
    // its table.
    const li_handle h = build(std::string(l->lang_name) + "." + lictbn[l->lang_text_charset]->cs_name);
    const std::string want = std::string(l->lang_day_names[6]) + "/" + l->lang_day_abbrevs[6] + "/" +
                             l->lang_month_names[2] + "/" + l->lang_month_abbrevs[2] + "/" + l->lang_pm;
    EXPECT_EQ(run(h, "%A/%a/%B/%b/%p", sat).text, want) << l->lang_name;
  }
  const li_handle g = build("GERMAN_GERMANY.WE8ISO8859P1");
  EXPECT_EQ(run(g, "%x", sat).text, "samstag 05.m\xE4rz 1994");
  const li_handle e = build("GERMAN_GERMANY.WE8EBCDIC500");
  EXPECT_EQ(run(e, "%B", sat).text, "\x94\x43\x99\xA9");  // märz in EBCDIC 500
  // With convert 0, the bytes stored for the charset are returned unconverted.
  EXPECT_EQ(run(e, "%B", sat, 200, 0).text, "m\xE4rz");   // no conversion: the stored bytes
}

TEST(Strftime, DocumentedEdges) {
  const li_handle h = build("");
  // Each case traces one rule: %D pads the day with a blank where %d uses a zero; midnight and
  // noon are 12 am and 12 pm; 1 January is day 001; 2017-01-01 is a Sunday and 2018-01-01 a
  // Monday, so each starts week 01, and 2018-01-07 is still in week 01 under %W; an unknown
  // conversion prints '?'; year 12345 keeps its last four digits.
  const struct {
    std::tm t;
    const char* fmt;
    const char* want;
  } cases[] = {
      {make(2020, 1, 5, 0, 0, 0), "%D|%d", " 5|05"},  {make(2020, 1, 5, 0, 0, 0), "%I %p", "12 am"},
      {make(2020, 1, 5, 12, 0, 0), "%I %p", "12 pm"}, {make(2020, 1, 1, 0, 0, 0), "%j", "001"},
      {make(2017, 1, 1, 0, 0, 0), "%U", "01"},        {make(2018, 1, 1, 0, 0, 0), "%W", "01"},
      {make(2018, 1, 7, 0, 0, 0), "%W", "01"},        {make(2020, 1, 5, 0, 0, 0), "a%qb", "a?b"},
      {make(12345, 1, 5, 0, 0, 0), "%Y", "2345"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(h, c.fmt, c.t).text, c.want) << c.fmt;
  // The unknown conversion does not stop the formatting: "?2020" is written in full and n is 5,
  // but the status is BAD_FORMAT.
  const Out q = run(h, "%q%Y", make(2020, 1, 5, 0, 0, 0));
  EXPECT_EQ(q.st.code, LI_STATUS_BAD_FORMAT);
  EXPECT_EQ(q.text, "?2020");
  EXPECT_EQ(q.n, 5);
  const Out tail = run(h, "ab%", make(2020, 1, 5, 0, 0, 0));
  EXPECT_EQ(tail.text, "ab?");
  EXPECT_EQ(tail.st.code, LI_STATUS_BAD_FORMAT);
}

TEST(Strftime, RoomsAndHostileFields) {
  const li_handle h = build("");
  const std::tm t = make(2020, 1, 5, 0, 0, 0);
  // The output needs one byte beyond its length: "2020" needs room 5 and "sunday" (5 January 2020
  // was a Sunday) needs room 7. Any smaller room returns 0 rather than a partial count.
  for (int32_t room = 0; room <= 5; ++room) {
    const Out o = run(h, "%Y", t, room);
    EXPECT_EQ(o.n, room >= 5 ? 4 : 0) << room;
    if (room < 5) {
      EXPECT_EQ(o.st.code, LI_STATUS_NO_ROOM);
    }
    const Out a = run(h, "%A", t, room);
    EXPECT_EQ(a.n, room >= 7 ? 6 : 0);
  }
  std::tm bad = t;
  // The same out-of-range value goes into five fields at once. Formatting still produces output,
  // and BAD_FORMAT is checked only for values outside 0..11.
  for (int v : {-1, 7, 12, 1000000, INT32_MIN, INT32_MAX}) {
    bad.tm_wday = v;
    bad.tm_mon = v;
    bad.tm_yday = v;
    bad.tm_year = v;
    bad.tm_hour = v;
    const Out o = run(h, "%a %A %b %B %j %m %U %W %w %y %Y %I %p", bad);
    EXPECT_GT(o.n, 0);
    if (v < 0 || v > 11) {
      EXPECT_EQ(o.st.code, LI_STATUS_BAD_FORMAT) << v;
    }
    // An error inside a territory format ends the whole formatting.
    const Out c = run(h, "%c", bad);
    // The expected count is the text size only for a value in 0..6; otherwise it is 0.
    EXPECT_EQ(c.n, v >= 0 && v <= 6 ? static_cast<int32_t>(c.text.size()) : 0) << v;
  }
  bad = t;
  bad.tm_mday = -5;
  // A negative day keeps its sign and is zero-padded under both %d and %D.
  EXPECT_EQ(run(h, "%d|%D", bad).text, "-05|-05");
  bad.tm_year = -1905;  // year -5: %y is the year field mod 100 with its sign
  EXPECT_EQ(run(h, "%y %Y", bad).text, "-05 -0005");
  // Null arguments.
  li_status st{};
  lim_cursor c{};
  // A zeroed cursor that was never opened and a null cursor both give 0.
  EXPECT_EQ(liisftx(&c, 10, "%Y", &t, 1, &st), 0);
  EXPECT_EQ(liisftx(nullptr, 10, "%Y", &t, 1, &st), 0);
  char buf[4];
  EXPECT_EQ(lihsftime(buf, 4, "%Y", &t, &h), 0);  // no byte left for the NUL
  char big[16];
  // The return value of 7 excludes the NUL that lihsftime stores after the text.
  EXPECT_EQ(lihsftime(big, sizeof big, "%Y-%m", &t, &h), 7);
  EXPECT_STREQ(big, "2020-01");
}

TEST(Strftime, LongOutputIsConvertedWhole) {
  // More than the 255-byte work area, converted into EBCDIC in pieces.
  const li_handle e = build("GERMAN_GERMANY.WE8EBCDIC500");
  const std::tm t = make(1994, 3, 5, 14, 7, 9);
  std::string fmt;
  for (int i = 0; i < 40; ++i) fmt += "%B ";
  const Out o = run(e, fmt.c_str(), t, 400);
  std::string want;
  // Each piece is the converted month name followed by 0x40, the EBCDIC blank.
  for (int i = 0; i < 40; ++i) want += "\x94\x43\x99\xA9\x40";
  EXPECT_EQ(o.text, want);
}

}  // namespace
