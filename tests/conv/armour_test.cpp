// Armoured text: the digit alphabets, widths, single units, strings both ways (in place
// too), and bad units.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "conv_test_util.h"

namespace {

// The not-found count must stay 0, so a misspelt set name fails the test where it is used,
// although the handle is still returned.
li_handle h(const char* name) {
  int32_t nf = 0;
  li_handle x = zunt::convtest::handle(name, &nf);
  EXPECT_EQ(nf, 0) << name;
  return x;
}

using StringFn = int32_t (*)(void*, uint32_t, const void*, uint32_t, const li_handle*, li_status*);

// The output is pre-filled with 0x55 so that bytes the call never wrote stand out. Only the first
// n bytes are kept, where n is the function's return. A local status is used when the caller
// passes none.
std::string run(StringFn fn, const char* set, const std::string& text, uint32_t size, li_status* st) {
  li_status local{};
  li_handle hd = h(set);
  std::string out(size, '\x55');
  const int32_t n = fn(out.data(), size, text.data(), uint32_t(text.size()), &hd, st ? st : &local);
  return out.substr(0, size_t(n));
}

// The count that lias2a returns includes a closing NUL. That is why every expected armoured string
// below ends in '\0'.
std::string armour(const char* set, const std::string& text, uint32_t size = 256, li_status* st = nullptr) {
  return run(lias2a, set, text, size, st);
}

std::string decode(const char* set, const std::string& text, uint32_t size = 256, li_status* st = nullptr) {
  return run(liaa2s, set, text, size, st);
}

// For JA16SJIS, width 3 and ratio 2 mean that a two-byte character becomes three digits, as
// PartVectors shows. liamul and liawmb answer 1 or 0 depending on the set. The same byte 0xB0
// gives 1 under JA16EUC and 0 under WE8ISO8859P1.
TEST(Armour, WidthsAndRatios) {
  li_status st{};
  const struct {
    const char* set;
    int w, ratio;
  } cases[] = {
      {"JA16SJIS", 3, 2}, {"JA16EUC", 2, 1}, {"WE8ISO8859P1", 1, 1}, {"ZHT32SOPS", 6, 3}, {"JA16DBCS", 3, 2}};
  for (const auto& c : cases) {
    li_handle hd = h(c.set);
    EXPECT_EQ(liacmw(&hd, &st), c.w) << c.set;
    EXPECT_EQ(liaratio(&hd), c.ratio) << c.set;
  }
  li_handle sj = h("JA16SJIS"), euc = h("JA16EUC"), l1 = h("WE8ISO8859P1"), host = h("JA16DBCS");
  EXPECT_EQ(liamul(0xC0, &sj, &st), 1);
  EXPECT_EQ(liamul('A', &sj, &st), 0);
  EXPECT_EQ(liamul(0xB0, &euc, &st), 1);
  EXPECT_EQ(liamul(0xB0, &l1, &st), 0);
  EXPECT_EQ(liamul(0xCA, &host, &st), 1);  // the EBCDIC escape
  // liawmb takes a whole code rather than a byte. The same value 0xBF is accepted under JA16SJIS
  // and refused under JA16EUC.
  EXPECT_EQ(liawmb(0x889F, &sj, &st), 1);
  EXPECT_EQ(liawmb(0xBF, &sj, &st), 1);
  EXPECT_EQ(liawmb(0xBF, &euc, &st), 0);
}

TEST(Armour, PartVectors) {
  // This shows width 3 at work: two source bytes give three digits plus the NUL, 4 bytes in all.
  EXPECT_EQ(armour("JA16SJIS", "\x88\x9F"), std::string("\xE1\xC8\xFB", 3) + '\0');
  // The literal is split because "\xC0A" would read as one hex escape. 0xC0, which liamul flags,
  // comes out behind an added 0xBE byte, while 'A' is copied unchanged.
  EXPECT_EQ(armour("JA16SJIS",
                   "\xC0"
                   "A"),
            std::string("\xBE\xC0"
                        "A",
                        3) +
                '\0');
  // This is the inverse of the first vector: three digits decode back to the two source bytes.
  EXPECT_EQ(decode("JA16SJIS", "\xE1\xC8\xFB"), std::string("\x88\x9F", 2) + '\0');
  // The host sets are not ASCII-based: their digits for 34, 9, 60 are 76 48 FA.
  EXPECT_EQ(decode("JA16DBCS", "\x76\x48\xFA"), std::string("\x0E\x88\x9F\x0F", 4) + '\0');
  // The SO and SI bytes around the pair produce no digits of their own, so four input bytes give
  // only three digits.
  EXPECT_EQ(armour("JA16DBCS", "\x0E\x88\x9F\x0F"), std::string("\x76\x48\xFA", 3) + '\0');
  // Under these two sets, text comes through armouring byte for byte.
  EXPECT_EQ(armour("JA16EUC", "\xB0\xA1z"), std::string("\xB0\xA1z", 3) + '\0');
  EXPECT_EQ(armour("WE8ISO8859P1", "\xE9t\xE9"), std::string("\xE9t\xE9", 3) + '\0');
  uint8_t buf[8];
  uint8_t* p = buf;
  li_handle sj = h("JA16SJIS");
  lim_cursor c;
  limcpen("\x88\x9F", 2, &c, &sj);
  li_status st{};
  // The last argument is the unit width, 3 for this set, which the room is checked against.
  EXPECT_EQ(liac2a(&p, 2, &c, &st, 3), 0);  // room for 2 of 3 digits: nothing
  EXPECT_EQ(p, buf);
  // With room for exactly three digits the unit is written. st.count is 2, the length of the
  // source character, while the return counts the digits written.
  EXPECT_EQ(liac2a(&p, 3, &c, &st, 3), 3);
  EXPECT_EQ(st.count, 2u);
  uint32_t code = 0;
  // liaa2w reads the three digits back to the code 0x889F. liaw2a goes straight from that code to
  // the same digits as the first vector.
  EXPECT_EQ(liaa2w(&code, buf, &sj, &st), 3);
  EXPECT_EQ(code, 0x889Fu);
  EXPECT_EQ(liaw2a(buf, 0x889F, &sj, &st), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 3), "\xE1\xC8\xFB");
}

TEST(Armour, BadUnitsAndRooms) {
  li_status st{};
  // The further reserved byte, a non-digit inside a unit, a cut unit.
  EXPECT_EQ(decode("JA16SJIS",
                   "A\xFF"
                   "B",
                   256, &st),
            std::string("A\0", 2));
  // Decoding stops at the bad byte: the 'A' before it and the NUL are kept, and the 'B' after it
  // is not written.
  EXPECT_EQ(st.code, LI_STATUS_BAD_FORMAT);
  EXPECT_EQ(decode("JA16SJIS",
                   "\xE1"
                   "A\xFB",
                   256, &st),
            std::string("\0", 1));
  EXPECT_EQ(st.code, LI_STATUS_BAD_FORMAT);
  // Two digits where a unit needs three count as PARTIAL, not BAD_FORMAT.
  EXPECT_EQ(decode("JA16SJIS", "\xE1\xC8", 256, &st), std::string("\0", 1));
  EXPECT_EQ(st.code, LI_STATUS_PARTIAL);
  // A unit whose code is no character of the set (lead byte of the wrong length).
  EXPECT_EQ(decode("JA16SJIS", "\xBF\xBF\xBF", 256, &st), std::string("\0", 1));
  EXPECT_EQ(st.code, LI_STATUS_BAD_FORMAT);
  // Rooms 0, 1, 2 and a unit that does not fit.
  li_handle sj = h("JA16SJIS");
  // The 'x' fill shows which bytes each call writes.
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(lias2a(out, 0, "\x88\x9F", 2, &sj, &st), 0);
  EXPECT_EQ(out[0], 'x');
  // Room 1 holds only the terminator.
  EXPECT_EQ(lias2a(out, 1, "\x88\x9F", 2, &sj, &st), 1);
  EXPECT_EQ(out[0], 0);
  // The unit needs 4 bytes, three digits plus the NUL. Room 3 therefore gets only the NUL, and the
  // status is NO_ROOM.
  EXPECT_EQ(lias2a(out, 3, "\x88\x9F", 2, &sj, &st), 1);
  EXPECT_EQ(st.code, LI_STATUS_NO_ROOM);
  // The embedded NUL ends the input. The output is "AB" plus NUL, st.count is 3, and 'C' is not
  // read.
  EXPECT_EQ(armour("JA16SJIS", std::string("AB\0C", 4), 16, &st), std::string("AB\0", 3));
  EXPECT_EQ(st.count, 3u);
}

TEST(Armour, RoundTripsBetweenAndInPlace) {
  // The fixed seed makes a failing round repeat on every run.
  std::mt19937 rng(7);
  const struct {
    const char* set;
    std::vector<std::string> chars;
  } sets[] = {{"JA16SJIS", {"A", "\x88\x9F", "\xC0", "\xBE", "\x82\xA0", " ", "\xFC\x40"}},
              {"JA16DBCS", {"\xC1", "\x0E\x45\x41\x0F", "\xCA", "\x0E\x40\x40\x45\x42\x0F", "\x30"}},
              {"ZHT16BIG5", {"a", "\xA4\x40", "\xC9\x5A", "~"}}};
  for (const auto& s : sets) {
    for (int round = 0; round < 50; ++round) {
      std::string text;
      // Texts run from 0 to 199 characters. Even the empty one armours to at least the NUL, which
      // the next check relies on.
      const size_t chars = rng() % 200;
      for (size_t i = 0; i < chars; ++i) text += s.chars[rng() % s.chars.size()];
      const std::string a = armour(s.set, text, 4096);
      ASSERT_FALSE(a.empty());
      const std::string body = a.substr(0, a.size() - 1);
      // Armoured digits never contain NUL, so the body can be handed on as text.
      for (char ch : body) ASSERT_NE(ch, '\0');
      const std::string back = decode(s.set, body, 4096);
      // Shift-sensitive text comes back with its shift bytes rebuilt.
      li_status st{};
      // The 8 spare bytes leave room for rebuilt shift bytes. Converting the set to itself gives
      // the form that decoding is expected to return.
      std::string norm(text.size() + 8, '\0');
      const int32_t n = ligcnv(norm.data(), zunt::convtest::cs(s.set), int32_t(norm.size()), text.data(),
                               zunt::convtest::cs(s.set), int32_t(text.size()), &st);
      EXPECT_EQ(back, norm.substr(0, size_t(n)) + '\0') << s.set;
      // In place: the same bytes in one buffer big enough for the result.
      std::string buf = text;
      // The source and destination are the same pointer. The buffer is grown to the armoured size
      // plus 16, and the 0x77 filler marks the unused tail.
      buf.resize(a.size() + 16, '\x77');
      li_handle hd = h(s.set);
      const int32_t m = lias2a(buf.data(), uint32_t(buf.size()), buf.data(), uint32_t(text.size()), &hd, &st);
      EXPECT_EQ(st.code, LI_STATUS_OK) << s.set;
      EXPECT_EQ(buf.substr(0, size_t(m)), a) << s.set;
      // The m - 1 digits exclude the NUL that armouring appended.
      const int32_t k = liaa2s(buf.data(), uint32_t(buf.size()), buf.data(), uint32_t(m - 1), &hd, &st);
      EXPECT_EQ(buf.substr(0, size_t(k)), back) << s.set;
    }
  }
}

}  // namespace

namespace {

TEST(Armour, LongTextInPlaceNeverOvertakesItsInput) {
  // 6000 bytes of double-byte text grow to 9000 in the same buffer.
  std::string text;
  // The text alternates between two two-byte characters, 3000 of them.
  for (int i = 0; i < 3000; ++i) text += (i % 2) ? "\x88\x9F" : "\x82\xA0";
  // 6000 bytes at 3 digits per 2 bytes give 9000 digits plus the NUL, 9001 in all, which fits in
  // the room of 10000. The out-of-place result is the reference for the in-place call.
  const std::string expect = armour("JA16SJIS", text, 10000);
  std::string buf = text;
  buf.resize(10000, '\0');
  li_handle hd = h("JA16SJIS");
  li_status st{};
  const int32_t n = lias2a(buf.data(), 10000, buf.data(), uint32_t(text.size()), &hd, &st);
  EXPECT_EQ(st.code, LI_STATUS_OK);
  EXPECT_EQ(buf.substr(0, size_t(n)), expect);
  // Decoding in place shrinks the text again. The final NUL is excluded from the input length.
  const int32_t m = liaa2s(buf.data(), 10000, buf.data(), uint32_t(n - 1), &hd, &st);
  EXPECT_EQ(st.code, LI_STATUS_OK);
  EXPECT_EQ(buf.substr(0, size_t(m)), text + '\0');
}

}  // namespace
