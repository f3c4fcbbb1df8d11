// The stream conversions: any chunking of the source and any budgets of the destination
// give exactly the bytes of one ligcnv call; callback failures and full destinations keep
// every byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "conv_test_util.h"

namespace {

using zunt::convtest::cnv;
using zunt::convtest::cs;

// Source of a stream: hands out its bytes up to `limit`, then 0 (more may come later).
// Sink: takes bytes while its budget lasts and returns the room left.
struct Io {
  // src is the whole text; limit is how much of it has arrived so far, and get_cb returns 0 once
  // pos reaches it.
  std::string src;
  size_t pos = 0, limit = 0;
  std::string out;
  // After each byte, put_cb returns what is left of the budget, so a budget of 0 means the sink is
  // full after that byte.
  long budget = 0;
  // The counters start at 0 and only grow, so -1 never matches and nothing fails.
  int fail_get_at = -1, fail_put_at = -1;  // the call that returns -1
  int gets = 0, puts = 0;
};

// Every call is counted, including a failing one, and a failing call consumes no byte: pos stays
// put and the next call hands out the same byte.
int32_t get_cb(void* a, uint8_t* b) {
  Io* io = static_cast<Io*>(a);
  if (io->gets++ == io->fail_get_at) return -1;
  if (io->pos >= io->limit) return 0;
  *b = uint8_t(io->src[io->pos++]);
  return 1;
}

// A failing call appends nothing; otherwise a budget of 2 gives the returns 1, 0, 0 and so on.
int32_t put_cb(void* a, uint8_t* b) {
  Io* io = static_cast<Io*>(a);
  if (io->puts++ == io->fail_put_at) return -1;
  io->out.push_back(char(*b));  // put always takes the byte it is given
  return io->budget > 0 ? int32_t(--io->budget) : 0;
}

// Random text of whole characters in a set, drawn from a small repertoire per set.
std::string random_text(const char* set, std::mt19937& rng, size_t chars) {
  // Each fragment is a whole character or, for the host sets, a complete SO/SI run such as
  // "\x0E\x0F", so that any concatenation is well formed.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> rep = {
      {"JA16EUC", {"A", " ", "\xB0\xA1", "\xA4\xA2", "\x8E\xB1", "\xA1\xA1", "z"}},
      {"JA16SJIS", {"A", "\x88\x9F", "\x82\xA0", "\xB1", "\x81\x40", "\x0E", "\xEA\xA4"}},
      {"JA16DBCS", {"\xC1", "\x0E\x45\x41\x0F", "\x0E\x40\x40\x45\x42\x0F", "\x81", "\x0E\x0F"}},
      {"JA16EBCDIC930", {"\xC1", "\x0E\x45\x41\x0F", "\x81", "\x0E\x44\x5A\x0F"}},
      {"KO16KSC5601", {"A", "\xB0\xA1", "\xA1\xA1", "\xCA\xA1", "\xA4\xA1", "~"}},
      {"KO16DBCS", {"\xC1", "\x0E\x88\x61\x0F", "\x0E\x50\x41\x41\x41\x0F", "\x0E\x40\x40\x0F"}},
      {"ZHT16BIG5", {"A", "\xA4\x40", "\xC9\x40", "\xA1\x40", "\xF9\xD5"}},
      {"ZHT32EUC", {"A", "\xC4\xA1", "\x8E\xA2\xA1\xA1", "\xA1\xA1"}},
      {"WE8DEC", {"a", "\xE9", "\xE4", " "}},
      {"JA16TSTSET2", {"a", "\xE9\xE9", " "}},
      {"WE8ISO8859P1", {"a", "\xE9", "\xDF", "Z"}},
  };
  for (const auto& r : rep)
    if (r.first == set) {
      std::string s;
      for (size_t i = 0; i < chars; ++i) s += r.second[rng() % r.second.size()];
      return s;
    }
  // A set without a repertoire gives empty text.
  return {};
}

const std::pair<const char*, const char*> kPairs[] = {
    {"JA16EUC", "JA16SJIS"},       {"JA16SJIS", "JA16DBCS"},      {"JA16DBCS", "JA16SJIS"},
    {"JA16EBCDIC930", "KO16DBCS"}, {"KO16KSC5601", "KO16DBCS"},   {"KO16DBCS", "JA16EBCDIC930"},
    {"ZHT16BIG5", "ZHT32EUC"},     {"ZHT32EUC", "ZHT16BIG5"},     {"WE8DEC", "JA16TSTSET2"},
    {"JA16TSTSET2", "WE8DEC"},     {"WE8ISO8859P1", "JA16DBCS"},  {"JA16SJIS", "JA16TSTSET"},
    {"WE8ISO8859P1", "WE8DEC"},    {"JA16DBCS", "JA16EBCDIC930"}, {"JA16EUC", "JA16VMS"},
};

// The reference is one cnv call with 4096 bytes of room; the stream then takes 0 to 6 more source
// bytes and a budget of 0 to 5 per call, and makes a call the last (mode 2) only when all the
// source has arrived, one time in three.
TEST(Ligstm, AnyChunksAndBudgetsGiveTheBytesOfOneCall) {
  std::mt19937 rng(20261213);
  for (const auto& [from, to] : kPairs) {
    for (int round = 0; round < 40; ++round) {
      const std::string text = random_text(from, rng, 1 + rng() % 60);
      li_status whole{};
      const auto ref = cnv(from, to, text, 4096, &whole);
      ASSERT_EQ(ref.code, LI_STATUS_OK) << from << " " << to;
      Io io;
      io.src = text;
      li_status st{};
      int calls = 0;
      for (;;) {
        // This bounds the loop if the calls stop making progress.
        ASSERT_LT(++calls, 10000);
        if (io.limit < text.size()) io.limit = std::min(text.size(), io.limit + rng() % 7);
        io.budget = long(rng() % 6);  // the room after the first byte
        const bool last = io.limit == text.size() && (rng() % 3 == 0);
        const size_t before = io.out.size();
        const int32_t n = ligstm(put_cb, cs(to)->cs_id, get_cb, cs(from)->cs_id, &st, &io, last ? 2 : 0);
        // Each call must return exactly the number of bytes it handed to put_cb.
        ASSERT_EQ(size_t(n), io.out.size() - before);
        // Only a last call ending OK finishes; a non-last OK, or a last call with NO_ROOM, goes
        // round again with a new budget.
        if (last && st.code == LI_STATUS_OK) break;
        ASSERT_TRUE(st.code == LI_STATUS_OK || st.code == LI_STATUS_NO_ROOM) << st.code;
      }
      EXPECT_EQ(io.out, ref.out) << from << " -> " << to << " round " << round;
    }
  }
}

// The failure is put on each of the first 12 get or put calls in turn; after a CALLBACK status,
// one retry without failures must give the bytes of one call, none lost or repeated. A failure
// index beyond the calls made leaves the first call to finish OK.
TEST(Ligstm, FailingCallbacksKeepTheirBytes) {
  const std::string text =
      "A\x88\x9F\x82\xA0"
      "B";
  const auto ref = cnv("JA16SJIS", "JA16DBCS", text, 64);
  for (int fail = 0; fail < 12; ++fail) {
    for (bool in_put : {false, true}) {
      Io io;
      io.src = text;
      io.limit = text.size();
      io.budget = 1000;
      (in_put ? io.fail_put_at : io.fail_get_at) = fail;
      li_status st{};
      ligstm(put_cb, 833, get_cb, 832, &st, &io, 2);
      if (st.code == LI_STATUS_CALLBACK) {
        io.fail_put_at = io.fail_get_at = -1;
        ligstm(put_cb, 833, get_cb, 832, &st, &io, 2);
      }
      EXPECT_EQ(st.code, LI_STATUS_OK);
      EXPECT_EQ(io.out, ref.out) << fail << " " << in_put;
    }
  }
}

// The first call writes 3 bytes; the second writes the other 3: the second character's two bytes
// and SI.
TEST(Ligstm, LastCallWithAFullDestination) {
  Io io;
  io.src = "\x88\x9F\x88\x9F";
  io.limit = io.src.size();
  io.budget = 3;  // SO and one character: the second and the SI wait
  li_status st{};
  EXPECT_EQ(ligstm(put_cb, 833, get_cb, 832, &st, &io, 2), 3);
  EXPECT_EQ(st.code, LI_STATUS_NO_ROOM);
  io.budget = 100;
  EXPECT_EQ(ligstm(put_cb, 833, get_cb, 832, &st, &io, 2), 3);
  EXPECT_EQ(st.code, LI_STATUS_OK);
  EXPECT_EQ(io.out, cnv("JA16SJIS", "JA16DBCS", io.src, 64).out);
}

// The trailing lead 0x88 has no trail, so only "A" is written and the status is PARTIAL.
TEST(Ligstm, EndsInsideACharacterAndCodes) {
  Io io;
  io.src = "A\x88";
  io.limit = 2;
  io.budget = 10;
  li_status st{};
  EXPECT_EQ(ligstm(put_cb, 830, get_cb, 832, &st, &io, 2), 1);
  EXPECT_EQ(st.code, LI_STATUS_PARTIAL);
  // Internal codes: two bytes a code, 999 ends the stream.
  Io codes;
  // The big-endian codes are 0x0041, 0x012C, 0x03E7 (999) and 0x0042, so the fourth is never
  // converted and two bytes come out.
  codes.src = std::string("\x00\x41\x01\x2C\x03\xE7\x00\x42", 8);
  codes.limit = codes.src.size();
  codes.budget = 10;
  std::memset(&st, 0, sizeof st);
  EXPECT_EQ(ligstm(put_cb, 31, get_cb, LIG_ID_CODES, &st, &codes, 2), 2);
  EXPECT_EQ(codes.out, "A\xC0");
  Io back;
  back.src = "A";
  back.limit = 1;
  back.budget = 10;
  std::memset(&st, 0, sizeof st);
  // In the other direction, "A" becomes the two-byte code 00 41.
  EXPECT_EQ(ligstr(put_cb, LIG_ID_CODES, get_cb, 31, &st, &back), 2);
  EXPECT_EQ(back.out, std::string("\x00\x41", 2));
}

TEST(Ligstr, RoomAndStatus) {
  // Exactly full: success; one byte short: status 6 and 0, whole characters only, closed.
  const std::string text = "A\x88\x9F";
  const auto ref = cnv("JA16SJIS", "JA16DBCS", text, 64);
  Io io;
  io.src = text;
  io.limit = text.size();
  // put_cb returns 0 after the last byte, yet a budget equal to the output length still counts as
  // success.
  io.budget = long(ref.out.size());
  li_status st{};
  EXPECT_EQ(ligstr(put_cb, 833, get_cb, 832, &st, &io), int32_t(ref.out.size()));
  EXPECT_EQ(st.code, LI_STATUS_OK);
  EXPECT_EQ(io.out, ref.out);
  Io more;
  more.src = text + "B";
  more.limit = more.src.size();
  more.budget = long(ref.out.size());
  // With "B" appended, the output needs one byte more than the budget allows.
  EXPECT_EQ(ligstr(put_cb, 833, get_cb, 832, &st, &more), 0);
  EXPECT_EQ(st.code, LI_STATUS_NO_ROOM);
  Io unknown;
  // Id 861 has no conversion to 833; the Io is empty, and the call returns 0.
  EXPECT_EQ(ligstr(put_cb, 833, get_cb, 861, &st, &unknown), 0);
  EXPECT_EQ(st.code, LI_STATUS_NO_CONVERSION);
}

}  // namespace
