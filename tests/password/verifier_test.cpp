// The verifier against an independent computation: the normalised text built here from the
// rules (upper case, 16-bit codes in the selected byte order, text 2 before text 1, zero
// padding) and run through OpenSSL's DES-CBC twice. Long texts, pieces of multibyte text,
// every character set and bad lengths.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <gtest/gtest.h>
#include <openssl/des.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <random>
#include <string>

#include "zunt/ldstr.h"
#include "zunt/linguistic.h"
#include "zunt/nls.h"
#include "zunt/password.h"
#include "zunt/status.h"

namespace {

using Bytes = std::string;

// The last block of DES-CBC (zero initial value) over the zero-padded data.
void cbc_last(DES_cblock key, Bytes data, DES_cblock& chain) {
  while (data.size() % 8 != 0) data.push_back('\0');
  DES_key_schedule ks;
  DES_set_key_unchecked(reinterpret_cast<DES_cblock*>(key), &ks);
  std::memset(chain, 0, sizeof chain);
  if (data.empty()) return;
  Bytes out(data.size(), '\0');
  DES_ncbc_encrypt(reinterpret_cast<const unsigned char*>(data.data()),
                   reinterpret_cast<unsigned char*>(out.data()), static_cast<long>(data.size()), &ks, &chain,
                   DES_ENCRYPT);
}

// The verifier of a normalised work text.
std::string reference(const Bytes& work) {
  DES_cblock first = {0x9F, 0x3A, 0x7C, 0x51, 0xE2, 0xB8, 0xD0, 0x46};
  DES_cblock second, result;
  cbc_last(first, work, second);
  cbc_last(second, work, result);
  char hex[17];
  for (int i = 0; i < 8; ++i) std::snprintf(hex + 2 * i, 3, "%02X", result[i]);
  return hex;
}

std::string verifier(const Bytes& t1, const Bytes& t2, const li_csdef* cs, int32_t selector) {
  char out[17];
  EXPECT_EQ(lmfepw(out, nullptr, t1.data(), static_cast<int32_t>(t1.size()), t2.data(),
                   static_cast<int32_t>(t2.size()), cs, selector),
            16);
  return std::string(out, 16);
}

const li_csdef* charset(const char* name) {
  return lihchtoid(name, static_cast<int32_t>(std::strlen(name)));
}

// Latin-1 upper case where it stays one Latin-1 character.
unsigned latin1_upper(unsigned b) {
  const wint_t u = std::towupper(static_cast<wint_t>(b));
  return u < 256 ? static_cast<unsigned>(u) : b;
}

// The normalised form by the rules: US7ASCII reads a byte without its top bit; the 16-bit
// code goes high byte first for selector 1 (the internal code) and low byte first otherwise
// (the character in the set's ISO 8859 base set, WE8ISO8859P1 for both sets here).
Bytes normalised(const Bytes& text, bool ascii, int32_t selector) {
  const li_csdef* p1 = charset("WE8ISO8859P1");
  Bytes out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    unsigned u;
    if (ascii) {
      u = c & 0x7Fu;
      if (u >= 'a' && u <= 'z') u -= 32;
    } else {
      u = latin1_upper(c);
    }
    if (selector == 1) {
      const unsigned code = ascii ? u : p1->cs_to_code[u];
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 255);
    } else {
      out += static_cast<char>(u);
      out += '\0';
    }
  }
  return out;
}

Bytes random_bytes(std::mt19937& rng, size_t n) {
  Bytes s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 255);
  return s;
}

class Verifier : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};

// Every joined length from 0 to 200 bytes (past 120 normalised bytes the whole text still
// counts), random bytes, both sets, both selectors.
TEST_F(Verifier, MatchesIndependentComputation) {
  std::mt19937 rng(5);
  const struct {
    const char* name;
    bool ascii;
  } sets[] = {{"US7ASCII", true}, {"WE8ISO8859P1", false}};
  for (const auto& set : sets) {
    const li_csdef* cs = charset(set.name);
    ASSERT_NE(cs, nullptr);
    for (int32_t selector : {1, 0}) {
      for (size_t len = 0; len <= 200; ++len) {
        const Bytes all = random_bytes(rng, len);
        const size_t cut = len == 0 ? 0 : rng() % (len + 1);
        const Bytes t1 = all.substr(0, cut), t2 = all.substr(cut);
        const std::string want =
            reference(normalised(t2, set.ascii, selector) + normalised(t1, set.ascii, selector));
        ASSERT_EQ(verifier(t1, t2, cs, selector), want)
            << set.name << " selector " << selector << " length " << len;
      }
    }
  }
}

TEST_F(Verifier, Properties) {
  char out[17];
  // Two empty texts: both passes return the zero initial value.
  EXPECT_EQ(lmfepw(out, nullptr, "", 0, "", 0, nullptr, 0), 16);
  EXPECT_STREQ(out, "0000000000000000");
  EXPECT_EQ(verifier("", "", nullptr, 1), "0000000000000000");

  // lmfepwe is selector 1; the selectors differ otherwise.
  char e[17];
  EXPECT_EQ(lmfepwe(e, nullptr, "marta", 5, "lumen", 5, nullptr), 16);
  EXPECT_EQ(std::string(e), verifier("marta", "lumen", nullptr, 1));
  EXPECT_NE(std::string(e), verifier("marta", "lumen", nullptr, 0));
  EXPECT_EQ(verifier("marta", "lumen", nullptr, 7), verifier("marta", "lumen", nullptr, 0));

  // Letter case does not matter; the order of the texts does; the texts are joined without
  // a separator.
  EXPECT_EQ(verifier("Marta", "LuMeN", nullptr, 1), verifier("MARTA", "lumen", nullptr, 1));
  EXPECT_NE(verifier("lumen", "marta", nullptr, 1), verifier("marta", "lumen", nullptr, 1));
  EXPECT_EQ(verifier("ab", "c", nullptr, 1), verifier("b", "ca", nullptr, 1));
  // A null definition is US7ASCII; WE8DEC shares its base set with WE8ISO8859P1.
  EXPECT_EQ(verifier("marta", "lumen", nullptr, 0), verifier("marta", "lumen", charset("US7ASCII"), 0));
  EXPECT_EQ(verifier("m\xfcller", "\xe9t\xe9", charset("WE8DEC"), 0),
            verifier("m\xfcller", "\xe9t\xe9", charset("WE8ISO8859P1"), 0));
  // Non-ASCII characters of a multibyte set normalise alike through US7ASCII (selector 1),
  // not as 16-bit codes (other selectors).
  const li_csdef* euc = charset("JA16EUC");
  EXPECT_EQ(verifier("\xa4\xa2", "x", euc, 1), verifier("\xa4\xa4", "x", euc, 1));
  EXPECT_NE(verifier("\xa4\xa2", "x", euc, 0), verifier("\xa4\xa4", "x", euc, 0));
}

TEST_F(Verifier, WritesSeventeenBytesOnly) {
  char out[32];
  std::memset(out, 0x5A, sizeof out);
  lmfepw(out, nullptr, "user", 4, "password", 8, nullptr, 1);
  EXPECT_EQ(std::strlen(out), 16u);
  for (size_t i = 17; i < sizeof out; ++i) EXPECT_EQ(out[i], 0x5A) << i;
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::strchr("0123456789ABCDEF", out[i]) != nullptr);
}

TEST_F(Verifier, BadLengthsAndTexts) {
  const std::string empty = verifier("", "", nullptr, 1);
  char out[17];
  for (int32_t selector : {0, 1}) {
    lmfepw(out, nullptr, nullptr, 0, nullptr, 0, nullptr, selector);
    EXPECT_EQ(std::string(out), empty);
    lmfepw(out, nullptr, nullptr, 12, nullptr, -3, nullptr, selector);  // null is empty
    EXPECT_EQ(std::string(out), empty);
    // Negative lengths count as 0.
    lmfepw(out, nullptr, "marta", -5, "lumen", 5, nullptr, selector);
    EXPECT_EQ(std::string(out), verifier("", "lumen", nullptr, selector));
    lmfepw(out, nullptr, "marta", 5, "lumen", INT32_MIN, nullptr, selector);
    EXPECT_EQ(std::string(out), verifier("marta", "", nullptr, selector));
    // The NUL-terminated length.
    lmfepw(out, nullptr, "marta", static_cast<int32_t>(LIM_NULTERM), "lumen",
           static_cast<int32_t>(LIM_NULTERM), nullptr, selector);
    EXPECT_EQ(std::string(out), verifier("marta", "lumen", nullptr, selector));
  }
  // 10,000-byte texts and texts of NUL bytes are processed whole.
  std::mt19937 rng(9);
  const Bytes big1 = random_bytes(rng, 10000), big2 = random_bytes(rng, 10000);
  const Bytes nuls(10000, '\0');
  for (int32_t selector : {0, 1}) {
    EXPECT_EQ(verifier(big1, big2, nullptr, selector),
              reference(normalised(big2, true, selector) + normalised(big1, true, selector)));
    EXPECT_EQ(verifier(nuls, "", nullptr, selector), reference(Bytes(20000, '\0')));
    // Trailing NULs look like padding: one NUL character adds two zero bytes.
    EXPECT_EQ(verifier(Bytes("abc", 3), "", nullptr, selector),
              verifier(Bytes("abc\0", 4), "", nullptr, selector));
  }
}

// Long texts go to the normaliser in pieces of whole characters (with the mode of
// shift-sensitive text carried over), so for well-formed text the verifier is that of
// normalising each text in one call: checked for every character set, with NULs and (in
// shift-sensitive sets) shift bytes between the characters. The one-call form of lirnorm
// reads at most 512 characters of multibyte text, so its texts stay below that.
TEST_F(Verifier, LongTextsOfEverySetAsIfWhole) {
  std::mt19937 rng(13);
  // Whole characters by the set's lead bytes (or mode), none cut by a NUL or shift byte, and
  // shift bytes only where they change the mode, never two in a row.
  auto text = [&](const li_csdef* cs, size_t n) {
    Bytes t;
    bool shifted = false;
    auto trail = [&] {
      for (;;) {
        const auto b = static_cast<uint8_t>(rng() & 255);
        if (b != 0 && !((cs->cs_flags & LI_CSF_SHIFT) && (b == cs->cs_shift_in || b == cs->cs_shift_out)))
          return static_cast<char>(b);
      }
    };
    while (t.size() < n) {
      const bool after_shift = !t.empty() && (static_cast<uint8_t>(t.back()) == cs->cs_shift_in ||
                                              static_cast<uint8_t>(t.back()) == cs->cs_shift_out);
      if ((cs->cs_flags & LI_CSF_SHIFT) && !after_shift && rng() % 8 == 0) {
        shifted = !shifted;
        t += static_cast<char>(shifted ? cs->cs_shift_out : cs->cs_shift_in);
      } else if (cs->cs_flags & LI_CSF_SINGLE) {
        t += static_cast<char>(rng() & 255);
      } else if (cs->cs_flags & LI_CSF_SHIFT) {
        for (uint32_t k = 0; k < (shifted ? cs->cs_max_bytes : 1u); ++k) t += trail();
      } else {
        const auto lead = static_cast<uint8_t>(rng() & 255);
        t += static_cast<char>(lead);
        for (uint32_t k = 0; k < (cs->cs_lead_attrs[lead] & LI_MBA_TRAIL); ++k) t += trail();
      }
    }
    if ((cs->cs_flags & LI_CSF_SHIFT) && shifted && static_cast<uint8_t>(t.back()) != cs->cs_shift_out)
      t += static_cast<char>(cs->cs_shift_in);
    return t;
  };
  for (int i = 0; lictbn[i] != nullptr; ++i) {
    const li_csdef* cs = lictbn[i];
    for (int32_t selector : {0, 1}) {
      const auto norm = selector == 1 ? lirnorm : lihmnorm;
      const size_t most = selector == 1 ? 500 : 3000;
      for (int round = 0; round < 4; ++round) {
        const Bytes t1 = text(cs, 250 + rng() % (most - 250)), t2 = text(cs, 250 + rng() % (most - 250));
        Bytes n1(2 * t1.size() + 2, '\0'), n2(2 * t2.size() + 2, '\0');
        n1.resize(norm(n1.data(), static_cast<uint32_t>(n1.size()), t1.data(),
                       static_cast<uint32_t>(t1.size()), cs));
        n2.resize(norm(n2.data(), static_cast<uint32_t>(n2.size()), t2.data(),
                       static_cast<uint32_t>(t2.size()), cs));
        ASSERT_EQ(verifier(t1, t2, cs, selector), reference(n2 + n1))
            << cs->cs_name << " selector " << selector << " round " << round;
      }
      // Short texts of any bytes take the one-call path.
      const Bytes s1 = random_bytes(rng, 10), s2 = random_bytes(rng, 20);
      Bytes m1(22, '\0'), m2(42, '\0');
      m1.resize(norm(m1.data(), 22, s1.data(), 10, cs));
      m2.resize(norm(m2.data(), 42, s2.data(), 20, cs));
      ASSERT_EQ(verifier(s1, s2, cs, selector), reference(m2 + m1)) << cs->cs_name;
      // Long texts of any bytes: the same verifier every time.
      const Bytes r1 = random_bytes(rng, 700), r2 = random_bytes(rng, 900);
      ASSERT_EQ(verifier(r1, r2, cs, selector), verifier(r1, r2, cs, selector)) << cs->cs_name;
    }
  }
}

}  // namespace
