// The block kernels of JA16EUC to JA16SJIS and ZHT32EUC to ZHT16BIG5 against the plain
// character-by-character kernels they stand in for: the same bytes for every input, and
// through ligcnv the same bytes, counts and status for every room.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "conv_test_util.h"
#include "nlsconv/conv_internal.h"

namespace {

using zunt::conv::Kernel;
using zunt::conv::kKernels;
using zunt::conv::Step;
using zunt::convtest::cs;

struct Pair {
  const char* from;
  const char* to;
  int converter;
  Kernel reference;
};

const Pair kPairs[] = {
    {"JA16EUC", "JA16SJIS", 9, zunt::conv::ref_rj2s},
    {"ZHT32EUC", "ZHT16BIG5", 29, zunt::conv::ref_rc2b},
};

using Bytes = std::vector<uint8_t>;

// Output of a kernel over in; the bytes past its bound of 2 * len + 2 must stay untouched.
Bytes run(Kernel k, const Pair& p, const Bytes& in) {
  Step s{cs(p.from), cs(p.to), 0, 0};
  const size_t bound = 2 * in.size() + 2;
  Bytes out(bound + 32, 0xCC);
  const uint32_t n = k(s, out.data(), in.data(), static_cast<uint32_t>(in.size()));
  EXPECT_LE(n, bound);
  for (size_t i = bound; i < out.size(); ++i) EXPECT_EQ(out[i], 0xCC) << "written past the bound";
  out.resize(n);
  return out;
}

// Running text: ASCII and well-formed two-byte characters, the case the block paths take.
void add_plain(Bytes& t, std::mt19937& rng, size_t chars) {
  for (size_t i = 0; i < chars; ++i) {
    if (rng() % 5 == 0) {
      t.push_back(static_cast<uint8_t>(0x20 + rng() % 0x5F));
    } else {
      t.push_back(static_cast<uint8_t>(0xA1 + rng() % 94));
      t.push_back(static_cast<uint8_t>(0xA1 + rng() % 94));
    }
  }
}

// Anything: bytes of every kind, with well-formed runs between them.
Bytes adversarial(std::mt19937& rng, size_t size) {
  static const uint8_t kOdd[] = {0x00, 0x7F, 0x80, 0x8E, 0x8F, 0xA0, 0xA1, 0xDF, 0xE0, 0xFE, 0xFF};
  Bytes t;
  while (t.size() < size) {
    switch (rng() % 6) {
      case 0:
        t.push_back(kOdd[rng() % sizeof kOdd]);
        break;
      case 1:
        t.push_back(static_cast<uint8_t>(rng()));
        break;
      case 2:  // a four-byte character of plane 2, or a half-width katakana
        t.insert(t.end(), {0x8E, static_cast<uint8_t>(rng() % 2 ? 0xA2 : 0xA1 + rng() % 63),
                           static_cast<uint8_t>(0xA1 + rng() % 94), static_cast<uint8_t>(0xA1 + rng() % 94)});
        break;
      default:
        add_plain(t, rng, rng() % 24);
    }
  }
  t.resize(size);
  return t;
}

TEST(BlockKernels, EveryLeadAndTrailAtEveryPlaceInABlock) {
  std::mt19937 rng(14);
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.from);
    for (uint32_t b = 0; b < 256; ++b) {
      // All trails after lead b, each at a different offset within the 16-byte blocks, in
      // well-formed text, and cut just after the lead at the end.
      Bytes t;
      for (uint32_t c = 0; c < 256; ++c) {
        add_plain(t, rng, c % 9);
        t.push_back(static_cast<uint8_t>(b));
        t.push_back(static_cast<uint8_t>(c));
      }
      t.push_back(static_cast<uint8_t>(b));
      ASSERT_EQ(run(kKernels[p.converter], p, t), run(p.reference, p, t)) << "lead " << b;
    }
  }
}

TEST(BlockKernels, RandomTextsAndEveryLength) {
  std::mt19937 rng(1414);
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.from);
    for (int round = 0; round < 300; ++round) {
      Bytes t;
      if (round % 2) {
        add_plain(t, rng, 1 + rng() % 60);
      } else {
        t = adversarial(rng, 1 + rng() % 120);
      }
      for (size_t len = 0; len <= t.size(); ++len) {
        const Bytes in(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(len));
        ASSERT_EQ(run(kKernels[p.converter], p, in), run(p.reference, p, in))
            << "round " << round << " len " << len;
      }
    }
  }
}

// The whole of ligcnv: long texts (several route chunks) at every room near the end and a
// few inside, and texts ending inside a character.
TEST(BlockKernels, LigcnvAtEveryRoom) {
  Kernel reference[LIG_CONVERTERS];
  std::mt19937 rng(7);
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.from);
    std::memcpy(reference, kKernels, sizeof reference);
    reference[p.converter] = p.reference;
    for (int round = 0; round < 12; ++round) {
      Bytes t;
      add_plain(t, rng, 900);
      const Bytes mixed = adversarial(rng, 1200);
      if (round % 3 == 1) t.insert(t.end(), mixed.begin(), mixed.end());
      if (round % 3 == 2) t.push_back(0xB0);  // ends inside a character
      const int32_t len = static_cast<int32_t>(t.size());
      std::vector<int32_t> rooms;
      for (int32_t r = 0; r <= 40; ++r) rooms.push_back(len + 2 - r);
      for (int k = 0; k < 20; ++k) rooms.push_back(static_cast<int32_t>(rng() % static_cast<uint32_t>(len)));
      for (const int32_t room : rooms) {
        Bytes got(static_cast<size_t>(room) + 8, 0xCC), want(got);
        li_status sg{}, sw{};
        const int32_t ng = ligcnv(got.data(), cs(p.to), room, t.data(), cs(p.from), len, &sg);
        const int32_t nw =
            zunt::conv::convert_with(reference, want.data(), cs(p.to), room, t.data(), cs(p.from), len, &sw);
        ASSERT_EQ(ng, nw) << "room " << room;
        ASSERT_EQ(sg.code, sw.code) << "room " << room;
        ASSERT_EQ(sg.count, sw.count) << "room " << room;
        ASSERT_TRUE(std::equal(got.begin(), got.begin() + ng, want.begin())) << "room " << room;
        for (size_t i = static_cast<size_t>(room); i < got.size(); ++i) ASSERT_EQ(got[i], 0xCC);
      }
    }
  }
}

}  // namespace
