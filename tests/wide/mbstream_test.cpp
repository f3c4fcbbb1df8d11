// Multibyte text streams: characters written through writers that fail, stop short or claim
// too much and are retried, then read back in chunks of random room, the shift state
// carried between calls only in the status record.
#include "zunt/mbstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "handle_testing.h"
#include "text_support.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t SO = 0x0E, SI = 0x0F;

using zunt_testing::handle_for;

li_status fresh_status() {
  li_status st;
  std::memset(&st, 0, sizeof st);
  return st;
}

struct Source {
  Bytes bytes;
  size_t pos = 0;
  int32_t after_end = -1;  // what the reader gives at the end
  static int32_t read(void* ctx) {
    auto* s = static_cast<Source*>(ctx);
    return s->pos < s->bytes.size() ? s->bytes[s->pos++] : s->after_end;
  }
};

// A writer that appends what it accepts. The mode picks its answer for the next call:
// accept all, refuse (-1), take nothing (0), take only the first byte, or take all and
// report more than it was given.
enum class Answer { kAll, kMinus, kZero, kFirst, kTooMany };
struct Sink {
  Bytes bytes;
  Answer next = Answer::kAll;
  int calls = 0;
  static int32_t write(void* ctx, const uint8_t* p, uint32_t n) {
    auto* s = static_cast<Sink*>(ctx);
    ++s->calls;
    const Answer a = s->next;
    s->next = Answer::kAll;
    switch (a) {
      case Answer::kMinus:
        return -1;
      case Answer::kZero:
        return 0;
      case Answer::kFirst:
        s->bytes.push_back(p[0]);
        return 1;
      case Answer::kAll:
        s->bytes.insert(s->bytes.end(), p, p + n);
        return static_cast<int32_t>(n);
      case Answer::kTooMany:
        s->bytes.insert(s->bytes.end(), p, p + n);
        return static_cast<int32_t>(n) + 3;
    }
    return 0;
  }
};

// A random character of the set as a wide code that its stream reader reads back whole.
uint32_t random_code(const li_handle& h, std::mt19937& rng) {
  const li_csdef* d = LI_HANDLE_CSDEF(&h);
  auto byte = [&](uint32_t lo, uint32_t hi) { return lo + static_cast<uint32_t>(rng() % (hi - lo + 1)); };
  if (d->cs_flags & LI_CSF_SINGLE) return byte(0, 255);
  if (d->cs_flags & LI_CSF_SHIFT) {
    if (rng() % 2) {
      uint32_t b;
      do b = byte(0, 255);
      while (b == SO || b == SI);
      return b;
    }
    return byte(0x40, 0xFE) << 8 | byte(0, 255);
  }
  for (;;) {
    const uint32_t lead = byte(0, 255);
    const uint32_t trail = d->cs_lead_attrs[lead] & LI_MBA_TRAIL;
    uint32_t v = lead;
    for (uint32_t i = 0; i < trail; ++i) v = v << 8 | byte(0xA1, 0xFE);
    if (lead != 0 || trail == 0) return v;
  }
}

// The bytes of a character sequence, through the cursor writer.
Bytes expected_bytes(const li_handle& h, const std::vector<uint32_t>& codes) {
  Bytes out(codes.size() * 5 + 1);
  lim_cursor c;
  limopen(out.data(), static_cast<uint32_t>(out.size()), &c, &h, 1);
  for (uint32_t w : codes) EXPECT_GT(liwc2mx(w, &c), 0u);
  limwclose(&c);
  out.resize(static_cast<size_t>(c.cur - c.start));
  return out;
}

const char* const kSets[] = {"WE8ISO8859P1", "WE8EBCDIC500", "JA16SJIS", "JA16EUC",
                             "ZHT32EUC",     "KO16KSC5601",  "JA16DBCS", "JA16TSTSET"};

// Writing: whatever the writer answers, retrying a character after a failure gives the same
// bytes as one clean pass, and each answer has its code.
TEST(MbStream, WriteThroughUnreliableWriters) {
  std::mt19937 rng(3);
  for (const char* set : kSets) {
    const li_handle h = handle_for(set);
    for (int round = 0; round < 50; ++round) {
      std::vector<uint32_t> codes(rng() % 40);
      for (uint32_t& w : codes) w = random_code(h, rng);
      Sink sink;
      li_status st = fresh_status();
      for (uint32_t w : codes) {
        for (;;) {
          sink.next = static_cast<Answer>(rng() % 5);
          const Answer a = sink.next;
          const size_t before = sink.bytes.size();
          const int32_t r = limnsp(w, Sink::write, &sink, &h, &st);
          const uint32_t passed = static_cast<uint32_t>(sink.bytes.size() - before);
          if (a == Answer::kAll || (a == Answer::kFirst && r == 1 && st.code == 0)) {
            ASSERT_EQ(st.code, 0);
            ASSERT_EQ(r, static_cast<int32_t>(passed));
            break;
          }
          if (a == Answer::kTooMany) {
            ASSERT_EQ(st.code, LI_STATUS_CALLBACK);
            break;
          }
          ASSERT_EQ(st.code, LI_STATUS_WRITER) << set;
          // Only the shift byte went through: the character follows without another.
          if (a == Answer::kFirst && passed == 1 && (sink.bytes.back() == SO || sink.bytes.back() == SI) &&
              (LI_HANDLE_CSDEF(&h)->cs_flags & LI_CSF_SHIFT))
            continue;
          if (a == Answer::kFirst) sink.bytes.resize(before);  // the caller drops the part
        }
        ASSERT_EQ(st.count, w < 0x100 ? 1u : w < 0x10000 ? 2u : w < 0x1000000 ? 3u : 4u);
      }
      while (true) {
        sink.next = static_cast<Answer>(rng() % 3);
        limnspt(Sink::write, &sink, &h, &st);
        if (st.code == 0) break;
      }
      EXPECT_EQ(st.stream.out_shifted, 0);
      EXPECT_EQ(sink.bytes, expected_bytes(h, codes)) << set << " round " << round;
    }
  }
}

// Reading: random rooms, a new destination cursor for every call, the state carried only
// in the status record; the characters and bytes come back exactly.
TEST(MbStream, ReadInRandomChunks) {
  std::mt19937 rng(5);
  for (const char* set : kSets) {
    const li_handle h = handle_for(set);
    for (int round = 0; round < 50; ++round) {
      std::vector<uint32_t> codes(rng() % 40);
      for (uint32_t& w : codes) w = random_code(h, rng);
      Source src;
      src.bytes = expected_bytes(h, codes);
      li_status st = fresh_status(), wst = fresh_status();
      Bytes stored;
      std::vector<uint32_t> got, got_wide;
      int32_t end = 0;
      while (!end) {
        Bytes chunk(1 + rng() % 6);
        lim_cursor c;
        limopen(chunk.data(), static_cast<uint32_t>(chunk.size()), &c, &h, 1);
        const uint32_t max = rng() % 8 == 0 ? 1 : 8;
        const uint32_t w = limnsg(Source::read, &src, &c, max, &st, &end);
        if (st.code == LI_STATUS_NO_ROOM) continue;
        ASSERT_EQ(st.code, 0) << set;
        ASSERT_EQ(st.count, static_cast<uint32_t>(c.cur - c.start));
        stored.insert(stored.end(), chunk.begin(), chunk.begin() + (c.cur - c.start));
        // A shift byte alone before the end reads no character.
        if (!end) got.push_back(w);
      }
      EXPECT_EQ(stored, src.bytes) << set;
      EXPECT_EQ(got, codes) << set << " round " << round;
      src.pos = 0;
      uint32_t read = 0, own = 0;
      for (end = 0; !end;) {
        const uint32_t w = liwwsg(Source::read, &src, &h, &wst, &end);
        ASSERT_EQ(wst.code, 0);
        read += wst.count;
        own += wst.result;
        if (!end) got_wide.push_back(w);
      }
      EXPECT_EQ(got_wide, codes) << set;
      EXPECT_EQ(read, src.bytes.size());
      uint32_t own_expected = 0;
      for (uint32_t w : codes) own_expected += w < 0x100 ? 1 : w < 0x10000 ? 2 : w < 0x1000000 ? 3 : 4;
      EXPECT_EQ(own, own_expected);
    }
  }
}

struct ReadCase {
  const char* set;
  Bytes text;
  int32_t after_end;
  uint32_t max;
  uint32_t code;   // value returned
  int32_t status;  // li_status code
  uint32_t count;
  int32_t end;
  uint8_t in_shifted;
};

TEST(MbStream, ReadCases) {
  const ReadCase cases[] = {
      {"JA16SJIS", {0x82, 0x60}, -1, 8, 0x8260, 0, 2, 0, 0},
      {"JA16SJIS", {0x82}, -1, 8, 0, LI_STATUS_PARTIAL, 1, 1, 0},
      {"JA16SJIS", {}, -1, 8, 0, 0, 0, 1, 0},
      {"JA16SJIS", {0x82, 0x60}, -1, 1, 0, LI_STATUS_NO_ROOM, 0, 0, 0},
      {"JA16SJIS", {0x82}, 300, 8, 0, LI_STATUS_PARTIAL, 1, 1, 0},  // out of range: end
      {"JA16DBCS", {SO, 0x45, 0x62}, -1, 8, 0x4562, 0, 3, 0, 1},
      {"JA16DBCS", {SO, 0x45}, -1, 8, 0, LI_STATUS_PARTIAL, 2, 1, 1},
      {"JA16DBCS", {SI}, -1, 8, 0, 0, 1, 1, 0},  // ends cleanly right after an SI
      {"JA16DBCS", {SI, 0xC1}, -1, 8, 0xC1, 0, 2, 0, 0},
      {"JA16DBCS", {0xC1}, -1, 2, 0, LI_STATUS_NO_ROOM, 0, 0, 0},  // needs room for SO + 2
      {"ZHT32EUC", {0x8E, 0xA2, 0xA1}, -1, 8, 0, LI_STATUS_PARTIAL, 3, 1, 0},
      {"ZHT32EUC", {0x8E, 0xA2, 0xA1, 0xA1}, -1, 8, 0x8EA2A1A1, 0, 4, 0, 0},
      {"WE8ISO8859P1", {0xE4}, -1, 1, 0xE4, 0, 1, 0, 0},
  };
  for (const ReadCase& k : cases) {
    const li_handle h = handle_for(k.set);
    Source src;
    src.bytes = k.text;
    src.after_end = k.after_end;
    uint8_t out[8] = {};
    lim_cursor c;
    limopen(out, sizeof out, &c, &h, 1);
    li_status st = fresh_status();
    int32_t end = 7;
    EXPECT_EQ(limnsg(Source::read, &src, &c, k.max, &st, &end), k.code) << k.set;
    EXPECT_EQ(st.code, k.status) << k.set;
    EXPECT_EQ(st.count, k.count) << k.set;
    EXPECT_EQ(st.result, k.count) << k.set;
    EXPECT_EQ(end, k.end) << k.set;
    EXPECT_EQ(st.stream.in_shifted, k.in_shifted) << k.set;
    EXPECT_EQ(Bytes(out, out + k.count), Bytes(k.text.begin(), k.text.begin() + k.count)) << k.set;
    if (k.status == LI_STATUS_NO_ROOM) {
      EXPECT_EQ(src.pos, 0u) << k.set;
    }
  }
}

TEST(MbStream, WriteCases) {
  const li_handle h = handle_for("JA16DBCS");
  Sink sink;
  li_status st = fresh_status();
  EXPECT_EQ(limnsp(0x4142, Sink::write, &sink, &h, &st), 3);
  EXPECT_EQ(st.count, 2u);
  EXPECT_EQ(sink.calls, 1);  // shift byte and character in one call
  EXPECT_EQ(limnsp(0x41, Sink::write, &sink, &h, &st), 2);
  EXPECT_EQ(limnspt(Sink::write, &sink, &h, &st), 0);
  EXPECT_EQ(sink.bytes, (Bytes{SO, 0x41, 0x42, SI, 0x41}));
  // A refused shift byte leaves the stream in its mode, so the retry writes it again.
  sink.next = Answer::kMinus;
  EXPECT_EQ(limnsp(0x4142, Sink::write, &sink, &h, &st), -1);
  EXPECT_EQ(st.code, LI_STATUS_WRITER);
  EXPECT_EQ(st.stream.out_shifted, 0);
  EXPECT_EQ(limnsp(0x4142, Sink::write, &sink, &h, &st), 3);
  sink.next = Answer::kZero;
  EXPECT_EQ(limnspt(Sink::write, &sink, &h, &st), 0);
  EXPECT_EQ(st.code, LI_STATUS_WRITER);
  EXPECT_EQ(st.stream.out_shifted, 1);
  EXPECT_EQ(limnspt(Sink::write, &sink, &h, &st), 1);
  EXPECT_EQ(st.stream.out_shifted, 0);
  EXPECT_EQ(limnsp(0x41, nullptr, nullptr, &h, &st), 0);
  EXPECT_EQ(limnsp(0x4142, Sink::write, &sink, &h, nullptr), 3);  // no record: a new stream
  EXPECT_EQ(st.code, LI_STATUS_CALLBACK);
}

}  // namespace
