// Buffer conversion: the status rules, same-set copies, shift-sensitive output, routes and
// the route cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "conv_test_util.h"
#include "zunt/nlsconv.h"

namespace {

using zunt::convtest::cnv;
using zunt::convtest::cs;
using zunt::convtest::Result;

// The first set is the source and the second the destination; the last argument is the room.
TEST(Ligcnv, SingleBytePairsAndStatus) {
  Result r = cnv("WE8ISO8859P1", "US7ASCII",
                 "\xE9\xE4\xDF"
                 "a",
                 16);
  // Of the three high bytes, the first maps to a letter and the other two to the fallback '?'. The
  // status stays OK.
  EXPECT_EQ(r.out, "e??a");
  EXPECT_EQ(r.code, LI_STATUS_OK);
  r = cnv("US7ASCII", "WE8ISO8859P1", "\xC1", 16);
  EXPECT_EQ(r.out, "A");
  // Five characters into a room of 3 give three converted bytes and NO_ROOM.
  r = cnv("WE8ISO8859P1", "WE8EBCDIC500", "Hello", 3);
  EXPECT_EQ(r.out, "\xC8\x85\x93");
  EXPECT_EQ(r.code, LI_STATUS_NO_ROOM);
  // Room 0: nothing, status 6 only when there was text.
  r = cnv("WE8ISO8859P1", "WE8PC850", "12345", 0);
  EXPECT_EQ(r.ret, 0);
  EXPECT_EQ(r.code, LI_STATUS_NO_ROOM);
  r = cnv("WE8ISO8859P1", "WE8PC850", "", 0);
  EXPECT_EQ(r.code, LI_STATUS_OK);
}

// With no destination definition the bytes are copied unchanged, and the return still counts them.
TEST(Ligcnv, NullDefinitionCopiesWithStatus8) {
  li_status st{};
  uint8_t out[8] = {};
  EXPECT_EQ(ligcnv(out, nullptr, 8, "abc", cs("WE8DEC"), 3, &st), 3);
  EXPECT_EQ(st.code, LI_STATUS_NO_CONVERSION);
  EXPECT_EQ(std::memcmp(out, "abc", 3), 0);
}

// ZHT32SOPS has a route to none of these sets, so its bytes are copied as they stand.
TEST(Ligcnv, NoRouteCopiesRawWithStatus8) {
  for (const char* other : {"JA16SJIS", "KO16KSC5601", "ZHT32EUC", "WE8DEC"}) {
    Result r = cnv("ZHT32SOPS", other, "ab\x8E\xA1", 16);
    EXPECT_EQ(r.out, "ab\x8E\xA1") << other;
    EXPECT_EQ(r.code, LI_STATUS_NO_CONVERSION) << other;
  }
  // The room of 2 cuts the copy to "ab", but the status is NO_CONVERSION rather than NO_ROOM.
  Result r = cnv("JA16TSTSET2", "JA16SJIS", "abc", 2);
  EXPECT_EQ(r.out, "ab");
  EXPECT_EQ(r.code, LI_STATUS_NO_CONVERSION);
}

// The definition is a copy of a real one with its id replaced by 900, an id no table knows. The
// unknown set is the source here, since ligcnv takes the destination definition before the source.
TEST(Ligcnv, UnknownIdCopiesWithStatus7) {
  li_csdef fake = *cs("JA16SJIS");
  fake.cs_id = 900;
  li_status st{};
  uint8_t out[8] = {};
  EXPECT_EQ(ligcnv(out, cs("WE8DEC"), 8, "abcd", &fake, 4, &st), 4);
  EXPECT_EQ(st.code, LI_STATUS_UNKNOWN_ID);
}

TEST(Ligcnv, PartExamples) {
  // EUC-JP to Shift-JIS directly, and back.
  EXPECT_EQ(cnv("JA16EUC", "JA16SJIS", "\xB0\xA1", 8).out, "\x88\x9F");
  EXPECT_EQ(cnv("JA16SJIS", "JA16EUC", "\x88\x9F", 8).out, "\xB0\xA1");
  EXPECT_EQ(cnv("JA16EUC", "JA16SJIS", "\x8E\xB1", 8).out, "\xB1");
  EXPECT_EQ(cnv("JA16SJIS", "JA16EUC", "\xB1", 8).out, "\x8E\xB1");
  EXPECT_EQ(cnv("JA16SJIS", "JA16EUC", "\xEA\xA4", 8).out, "\xA1\xA9");
  // Into the host set: SO ... SI around double bytes.
  EXPECT_EQ(cnv("JA16SJIS", "JA16DBCS", "A\x81\x40", 16).out, "\xC1\x0E\x40\x40\x0F");
  // Korean host to KSC.
  EXPECT_EQ(cnv("KO16DBCS", "KO16KSC5601", std::string("\x0E\x40\x40\x20\x00\x0F", 6), 16).out,
            std::string("\xA1\xA1\xA1\xA9", 4));
  // Across families through US7ASCII.
  EXPECT_EQ(cnv("JA16SJIS", "KO16KSC5601", "a\x88\x9F", 16).out, "a?");
  // WE8DEC to Shift-JIS by a bridge.
  EXPECT_EQ(cnv("WE8DEC", "JA16SJIS", "\xE9\xE4", 16).out, "e?");
  // The second two-byte character does not fit in the one byte left, so it is left out whole
  // rather than split.
  Result r = cnv("JA16SJIS", "JA16SJIS", "\x88\x9F\x88\x9F", 3);
  EXPECT_EQ(r.out, "\x88\x9F");
  EXPECT_EQ(r.code, LI_STATUS_NO_ROOM);
  // Room 4 takes SO, one pair and a closing SI. The second pair is dropped, but the run is still
  // closed.
  r = cnv("JA16DBCS", "JA16DBCS", "\x0E\x45\x41\x45\x42\x0F", 4);
  EXPECT_EQ(r.out, "\x0E\x45\x41\x0F");
  EXPECT_EQ(r.code, LI_STATUS_NO_ROOM);
}

TEST(Ligcnv, ShiftSetCopyUsesTheWholeRoom) {
  // An unterminated double-byte run still copies into a roomy destination.
  Result r = cnv("JA16DBCS", "JA16DBCS", "\x0E\x45\x41", 64);
  EXPECT_EQ(r.out, "\x0E\x45\x41\x0F");
  EXPECT_EQ(r.code, LI_STATUS_OK);
}

TEST(Ligcnv, TextEndingInsideACharacter) {
  // A lead byte with nothing after it is dropped. The status is PARTIAL, both across sets and in a
  // same-set copy.
  Result r = cnv("JA16SJIS", "JA16EUC", "A\x88", 16);
  EXPECT_EQ(r.out, "A");
  EXPECT_EQ(r.code, LI_STATUS_PARTIAL);
  r = cnv("JA16SJIS", "JA16SJIS", "A\x88", 16);
  EXPECT_EQ(r.out, "A");
  EXPECT_EQ(r.code, LI_STATUS_PARTIAL);
}

TEST(Ligcnv, NulTerminatedSource) {
  li_status st{};
  uint8_t out[16] = {};
  // LIM_NULTERM as the source length reads up to the NUL, so 2 bytes are converted.
  EXPECT_EQ(ligcnv(out, cs("WE8EBCDIC500"), 16, "AB", cs("WE8ISO8859P1"), LIM_NULTERM, &st), 2);
  EXPECT_EQ(st.code, LI_STATUS_OK);
}

TEST(Ligcnv, StraySingleBytesNeverStartCharacters) {
  // Shift-JIS katakana into US7ASCII, and stray shift bytes into the host sets.
  EXPECT_EQ(cnv("JA16SJIS", "WE8ISO8859P1", "\xB1", 8).out, "?");
  // A stray 0x0E comes out as one ordinary byte, not as a shift.
  EXPECT_EQ(cnv("JA16SJIS", "JA16DBCS", "\x0E", 8).out, "\x6F");
  EXPECT_EQ(cnv("JA16SJIS", "JA16EUC",
                "\xFD"
                "A",
                8)
                .out,
            "\xA1\xA9"
            "A");
}

TEST(Routes, SearchAndCache) {
  li_status st{};
  // Steps are counted until from_id is 0, at most 6. Only the low byte of each cost is summed,
  // giving 5 steps costing 19. The route is also recorded in st.route_back.
  li_route_slot* s = lighcm(842, 835, &st);  // JA16EBCDIC930 to KO16DBCS
  ASSERT_NE(s, nullptr);
  int n = 0, cost = 0;
  while (n < 6 && s->steps[n].from_id != 0) cost += s->steps[n++].cost & 0xFF;
  EXPECT_EQ(n, 5);
  EXPECT_EQ(cost, 19);
  EXPECT_EQ(st.route_back.src_id, 842);
  EXPECT_EQ(st.route_back.dst_id, 835);
  li_route_step steps[6];
  EXPECT_EQ(ligsrg(nullptr, 830, 832, steps, &st), 1);
  EXPECT_EQ(steps[0].converter, 9);
  // The two-step route passes through node 1, and the costs of its two edges add up to 11.
  EXPECT_EQ(ligsrg(nullptr, 832, 840, steps, &st), 2);
  EXPECT_EQ(ligast(nullptr, 832, 1) + ligast(nullptr, 1, 840), 11);
  EXPECT_EQ(ligast(nullptr, 1, 2), LIG_NO_EDGE);
  uint16_t nodes[LIG_MAX_NODES];
  // ligful lists the nodes in this fixed order. ligu2l gives the position of an id, so 842 is at
  // index 9; an id that is not listed gives -1.
  const uint16_t expect[] = {999, 1, 829, 830, 832, 840, 850, 860, 833, 842, 998, 2, 997, 865, 835};
  ASSERT_EQ(ligful(nullptr, nodes), 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(nodes[i], expect[i]);
  EXPECT_EQ(ligu2l(842, nodes, 15), 9);
  EXPECT_EQ(ligu2l(31, nodes, 15), -1);
  // Bridges: a single-byte set and a multibyte set.
  EXPECT_EQ(ligmbs(nullptr, 31, 832, steps, &st), 2);
  EXPECT_EQ(steps[0].converter, 0);
  EXPECT_EQ(steps[0].to_id, 1);
  EXPECT_EQ(ligmbs(nullptr, 997, 1, steps, &st), 2);  // through WE8DEC
  EXPECT_EQ(steps[0].to_id, 2);
  // The code is cleared so that the NO_CONVERSION below can only come from this ligmbs call.
  st.code = 0;
  EXPECT_EQ(ligmbs(nullptr, 830, 861, steps, &st), 0);
  EXPECT_EQ(st.code, LI_STATUS_NO_CONVERSION);
}

TEST(Routes, PoisonedSlotsAreNotTrusted) {
  li_status st{};
  // A slot naming the pair with a converter past the table, one with a bogus chain, one
  // that runs the wrong converter.
  const li_route_step bad[][2] = {
      {{830, 832, 200, 1}, {0, 0, 0, 0}}, {{830, 1, 8, 10}, {0, 0, 0, 0}}, {{830, 832, 11, 1}, {0, 0, 0, 0}}};
  for (const auto& b : bad) {
    std::memset(&st, 0, sizeof st);
    st.route_fwd.src_id = 830;
    st.route_fwd.dst_id = 832;
    st.route_fwd.steps[0] = b[0];
    st.route_back = st.route_fwd;
    uint8_t out[8] = {};
    EXPECT_EQ(ligcnv(out, cs("JA16SJIS"), 8, "\xB0\xA1", cs("JA16EUC"), 2, &st), 2);
    EXPECT_EQ(std::memcmp(out, "\x88\x9F", 2), 0);
    EXPECT_EQ(st.code, LI_STATUS_OK);
    EXPECT_EQ(st.route_fwd.steps[0].converter, 9);
  }
  // Garbage everywhere in the record.
  std::memset(&st, 0xA5, sizeof st);
  uint8_t out[8] = {};
  EXPECT_EQ(ligcnv(out, cs("JA16SJIS"), 8, "\xB0\xA1", cs("JA16EUC"), 2, &st), 2);
  EXPECT_EQ(st.code, LI_STATUS_OK);
}

TEST(Ligcnv, SmallHelpers) {
  li_status st{};
  EXPECT_EQ(ligratio(cs("JA16DBCS"), cs("WE8DEC"), &st), 3);
  EXPECT_EQ(ligratio(cs("ZHT32EUC"), cs("WE8DEC"), &st), 4);
  // A null definition gives ratio 0 and UNKNOWN_ID.
  EXPECT_EQ(ligratio(nullptr, cs("WE8DEC"), &st), 0);
  EXPECT_EQ(st.code, LI_STATUS_UNKNOWN_ID);
  setenv("VLM_NLS_CHARACTERSET_CONVERSION", "no_Character_set_conversion", 1);
  EXPECT_EQ(ligncc(&st), 0);
  uint8_t buf[4] = {'a', 'b', 'c', 'd'};
  // The destination starts one byte ahead of the source. The result is still the conversion of the
  // original "abc", so the overlap does not corrupt the input before it is read.
  lihmcnv(buf + 1, cs("WE8EBCDIC500"), buf, cs("WE8ISO8859P1"), 3);
  EXPECT_EQ(std::memcmp(buf + 1, "\x81\x82\x83", 3), 0);
  int32_t nf = 0;
  li_handle h = zunt::convtest::handle("JA16DBCS", &nf);
  uint32_t mode = 0, bytes = 0;
  // The eight bytes hold four characters: 'A', the two pairs between SO and SI, and 'B'. The mode
  // is back to 0 after the SI.
  EXPECT_EQ(lignch("A\x0E\x45\x41\x45\x42\x0F"
                   "B",
                   8, &h, &mode, &bytes),
            4);
  EXPECT_EQ(bytes, 8u);
  EXPECT_EQ(mode, 0u);
}

}  // namespace

namespace {

TEST(Routes, CallerSetMeetsTheBuiltInGraph) {
  // The caller converts its set 7000 to and from JA16SJIS (832) itself; conversions with
  // JA16EUC then meet at 832.
  const li_route_step mine[] = {{7000, 832, 1, 3}, {832, 7000, 2, 3}, {0, 0, 0, 0}};
  li_status st{};
  uint16_t out = 0, in = 0;
  // Each of the caller's steps is 7000 to or from 832, so 832 is the meeting point in both
  // directions. ligpth stores the built-in legs in st: converter 11 for 832 to 830 and converter 9
  // back, the same as ligsrg found.
  EXPECT_EQ(ligpth(mine, 830, 7000, &out, &in, &st), 1);
  EXPECT_EQ(st.code, LI_STATUS_OK);
  EXPECT_EQ(in, 832);
  EXPECT_EQ(out, 832);
  EXPECT_EQ(st.route_fwd.src_id, 832);
  EXPECT_EQ(st.route_fwd.dst_id, 830);
  EXPECT_EQ(st.route_fwd.steps[0].converter, 11);
  EXPECT_EQ(st.route_back.src_id, 830);
  EXPECT_EQ(st.route_back.steps[0].converter, 9);
  // The route is then used by ligcnv.
  uint8_t buf[8];
  // ligcnv is handed the st that ligpth filled, and the conversion gives the same bytes as the
  // direct JA16SJIS to JA16EUC case in PartVectors.
  EXPECT_EQ(ligcnv(buf, zunt::convtest::cs("JA16EUC"), 8, "\x88\x9F", zunt::convtest::cs("JA16SJIS"), 2, &st),
            2);
  EXPECT_EQ(std::memcmp(buf, "\xB0\xA1", 2), 0);
  // Too many ids, ids that cannot be negated, no meeting point.
  li_route_step many[40];
  // 39 chained steps name 40 distinct ids.
  for (int i = 0; i < 39; ++i) many[i] = li_route_step{uint16_t(5000 + i), uint16_t(5001 + i), 1, 1};
  many[39] = li_route_step{0, 0, 0, 0};
  EXPECT_EQ(ligpth(many, 830, 5000, &out, &in, &st), 0);
  EXPECT_EQ(st.code, LI_STATUS_NO_CONVERSION);
  const li_route_step high[] = {{0x9000, 832, 1, 3}, {0, 0, 0, 0}};
  EXPECT_EQ(ligpth(high, 830, 0x9000, &out, &in, &st), 0);
  // This step touches no built-in id, so there is nowhere to meet.
  const li_route_step alone[] = {{7000, 7001, 1, 3}, {0, 0, 0, 0}};
  EXPECT_EQ(ligpth(alone, 830, 7000, &out, &in, &st), 0);
  // The built-in side 799 is an unknown id, which gives UNKNOWN_ID rather than NO_CONVERSION.
  EXPECT_EQ(ligpth(mine, 799, 7000, &out, &in, &st), 0);
  EXPECT_EQ(st.code, LI_STATUS_UNKNOWN_ID);
}

}  // namespace
