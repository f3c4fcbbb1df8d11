// Linguistic comparison, sort keys and upper-casing of Latin-1 German words, beside ICU's
// collator and case mapping on the same words pre-converted to UTF-16 and glibc's strcoll
// and strxfrm in a German Latin-1 locale (built with localedef into a private directory at
// set-up; those rows are skipped when that fails).
//   lcompare_de / sortkey_de   the GERMAN sort (primary and secondary weights)
//   lcompare_xde               XGERMAN with its expansion of "ß", compared as values (lircmp)
//   upper_4k                   4 KiB of Latin-1 text upper-cased
#include <benchmark/benchmark.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include <cstdio>
#include <string>
#include <vector>

#include "text_support.h"
#include "zunt/ldstr.h"
#include "zunt/linguistic.h"
#include "zunt/nls.h"

#if ZUNT_HAVE_ICU
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#endif

namespace {

// Looks up the handle for the WE8ISO8859P1 character set, then installs the sort found by name
// into it, so the returned handle carries both. Each benchmark gets its own copy by value, set up
// once before its timed loop.
li_handle german(const char* sort) {
  int32_t nf = 0;
  li_handle h = zunt_support::handle_for("WE8ISO8859P1", &nf);
  lipsset(lipsget(sort, static_cast<int32_t>(strlen(sort)), 1, &nf), &h);
  return h;
}

// German-looking words in Latin-1 from syllables, a few with umlauts and ß, some capitalised.
std::vector<std::string> words() {
  // A word's bytes are its syllables' bytes in order. The table size, found with sizeof below,
  // sets the modulus of each pick.
  static const char* const kSyll[] = {"stra",
                                      "\xDF"
                                      "e",
                                      "ma",
                                      "\xFC"
                                      "ber",
                                      "ge",
                                      "hen",
                                      "sch",
                                      "\xF6"
                                      "n",
                                      "ba",
                                      "hof",
                                      "k\xE4"
                                      "se",
                                      "ter",
                                      "wa",
                                      "ld",
                                      "m\xFC",
                                      "ller",
                                      "fu\xDF",
                                      "ball",
                                      "ei",
                                      "chen",
                                      "s",
                                      "t"};
  std::vector<std::string> out;
  // The seed is fixed, so every run and every implementation sees the same 1024 words.
  unsigned x = 4242;
  for (int i = 0; i < 1024; ++i) {
    std::string w;
    // This is the familiar rand-style linear congruential step. Only the bits from 16 upward feed
    // the choices.
    x = x * 1103515245u + 12345u;
    // Each word gets two to four syllables, since (x >> 16) % 3 is 0, 1 or 2.
    const int n = 2 + static_cast<int>((x >> 16) % 3);
    for (int j = 0; j < n; ++j) {
      x = x * 1103515245u + 12345u;
      w += kSyll[(x >> 16) % (sizeof kSyll / sizeof kSyll[0])];
    }
    // About one word in three has its first byte lowered by 0x20. This turns a lowercase ASCII
    // letter into its capital, for example 's' (0x73) into 'S' (0x53).
    if ((x >> 8) % 3 == 0) w[0] = static_cast<char>(w[0] - 0x20);
    out.push_back(w);
  }
  return out;
}

// The word list is built once, on first use, and shared by every benchmark in the file, so
// building it stays outside the timed loops.
const std::vector<std::string>& W() {
  static const std::vector<std::string> w = words();
  return w;
}

// values selects the length-and-status comparison lircmp; otherwise lihscmp compares the
// NUL-terminated strings. That works here because no syllable, capitalised or not, contains a zero
// byte.
void compare_zunt(benchmark::State& state, const char* sort, bool values) {
  const li_handle h = german(sort);
  const auto& w = W();
  li_status st{};
  for (auto _ : state) {
    int32_t acc = 0;
    // Each word is compared with the next one, giving 1023 pairs per iteration for the 1024 words.
    for (size_t i = 0; i + 1 < w.size(); ++i) {
      if (values)
        acc += lircmp(w[i].data(), static_cast<uint32_t>(w[i].size()), w[i + 1].data(),
                      static_cast<uint32_t>(w[i + 1].size()), &h, &st);
      else
        acc += lihscmp(w[i].c_str(), w[i + 1].c_str(), &h);
    }
    // The results are summed and the sum handed over here, so the compiler cannot drop calls whose
    // results would otherwise go unused.
    benchmark::DoNotOptimize(acc);
  }
  // One item counts as one comparison, as in the strcoll and ICU rows, so their rates compare
  // directly.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(w.size() - 1));
}

void BM_compare_de_zunt(benchmark::State& s) {
  compare_zunt(s, "GERMAN", false);
}
void BM_compare_xde_zunt(benchmark::State& s) {
  compare_zunt(s, "XGERMAN", true);
}
BENCHMARK(BM_compare_de_zunt)->Name("lcompare_de:zunt");
BENCHMARK(BM_compare_xde_zunt)->Name("lcompare_xde:zunt");

void BM_sortkey_zunt(benchmark::State& state) {
  const li_handle h = german("GERMAN");
  const auto& w = W();
  // lihmcoll receives the key buffer and its size. rem receives a further out value that the loop
  // does not read.
  uint8_t key[128];
  for (auto _ : state) {
    uint32_t acc = 0;
    for (const auto& s : w) {
      uint32_t rem = 0;
      // The returned values are summed only to give DoNotOptimize something that depends on every
      // call.
      acc += lihmcoll(key, sizeof key, reinterpret_cast<const uint8_t*>(s.data()),
                      static_cast<uint32_t>(s.size()), &rem, &h);
    }
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(w.size()));
}
BENCHMARK(BM_sortkey_zunt)->Name("sortkey_de:zunt");

// 4 KiB of Latin-1 text made of the words.
std::string text4k() {
  std::string t;
  // Words are appended, each followed by a space, until there are at least 4096 bytes. The resize
  // then cuts to exactly 4096, possibly mid-word, so every upper-case row works on the byte count
  // SetBytesProcessed reports.
  for (size_t i = 0; t.size() < 4096; ++i) t += W()[i % W().size()] + " ";
  t.resize(4096);
  return t;
}

void BM_upper_zunt(benchmark::State& state) {
  const li_handle h = german("GERMAN");
  const std::string t = text4k();
  // The output has the input's size and is reused on each iteration.
  std::string out(t.size(), '\0');
  for (auto _ : state) {
    lihmupr(out.data(), t.data(), static_cast<uint32_t>(t.size()), &h);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_upper_zunt)->Name("upper_4k:zunt");

void BM_upper_values(benchmark::State& state) {
  const li_handle h = german("XGERMAN");
  const std::string t = text4k();
  // Twice the input size leaves room for upper-cased text that grows, as XGERMAN's expansion of
  // "ß" can make it.
  std::string out(t.size() * 2, '\0');
  li_status st{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(lircpu(out.data(), static_cast<uint32_t>(out.size()), t.data(),
                                    static_cast<uint32_t>(t.size()), &h, &st));
  }
  state.SetBytesProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_upper_values)->Name("upper_4k:zunt_xgerman_lircpu");

// A plain copy of the same 4 KiB gives a floor against which to read the upper-case rows.
void BM_upper_memcpy(benchmark::State& state) {
  const std::string t = text4k();
  std::string out(t.size(), '\0');
  for (auto _ : state) {
    memcpy(out.data(), t.data(), t.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_upper_memcpy)->Name("upper_4k:memcpy");

// ---- glibc in a German Latin-1 locale ----

bool german_locale() {
  // -1 means not yet tried, 0 means failed and 1 means ready. After a failure has set 0, later
  // calls return false without running localedef again.
  static int ok = -1;
  if (ok >= 0) return ok == 1;
  ok = 0;
  // A locale already installed on the system is used as it is.
  if (setlocale(LC_COLLATE, "de_DE.ISO-8859-1") != nullptr) return (ok = 1) == 1;
  char dir[] = "/tmp/zunt-bench-locale-XXXXXX";
  if (mkdtemp(dir) == nullptr) return false;
  const std::string cmd =
      std::string("localedef -i de_DE -f ISO-8859-1 ") + dir + "/de_DE.ISO-8859-1 >/dev/null 2>&1";
  // localedef builds the locale under the private directory; any non-zero exit status gives up.
  if (std::system(cmd.c_str()) != 0) return false;
  // LOCPATH points glibc at the private directory. It must be set before setlocale is called
  // again.
  setenv("LOCPATH", dir, 1);
  // setlocale changes LC_COLLATE for the whole process, and strcoll and strxfrm read it, so the
  // glibc rows rely on this call having run first.
  ok = setlocale(LC_COLLATE, "de_DE.ISO-8859-1") != nullptr ? 1 : 0;
  return ok == 1;
}

void BM_compare_strcoll(benchmark::State& state) {
  if (!german_locale()) {
    state.SkipWithError("no German locale (localedef failed)");
    return;
  }
  const auto& w = W();
  for (auto _ : state) {
    int acc = 0;
    // These are the same adjacent pairs that compare_zunt uses.
    for (size_t i = 0; i + 1 < w.size(); ++i) acc += strcoll(w[i].c_str(), w[i + 1].c_str());
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(w.size() - 1));
}
BENCHMARK(BM_compare_strcoll)->Name("lcompare_de:strcoll");

void BM_sortkey_strxfrm(benchmark::State& state) {
  if (!german_locale()) {
    state.SkipWithError("no German locale (localedef failed)");
    return;
  }
  const auto& w = W();
  // strxfrm writes at most sizeof key bytes and returns the full length the key needs; the sum
  // collects those lengths.
  char key[512];
  for (auto _ : state) {
    size_t acc = 0;
    for (const auto& s : w) acc += strxfrm(key, s.c_str(), sizeof key);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(w.size()));
}
BENCHMARK(BM_sortkey_strxfrm)->Name("sortkey_de:strxfrm");

#if ZUNT_HAVE_ICU
std::vector<std::u16string> utf16_words() {
  std::vector<std::u16string> out;
  for (const auto& w : W()) {
    std::u16string u;
    // The cast through unsigned char is needed. A byte 0xFC held in a signed char is -4 and would
    // become 0xFFFC instead of 0x00FC.
    for (char c : w)
      u += static_cast<char16_t>(static_cast<unsigned char>(c));  // Latin-1 is the first 256 code points
    out.push_back(u);
  }
  return out;
}

UCollator* icu_collator() {
  UErrorCode err = U_ZERO_ERROR;
  // The collator is opened once, on the first call, for the "de" locale; later calls return the
  // same collator.
  static UCollator* c = ucol_open("de", &err);
  return U_SUCCESS(err) || c != nullptr ? c : nullptr;
}

void BM_compare_icu(benchmark::State& state) {
  // The words are converted once outside the timed loop, so only the comparisons are timed.
  const auto w = utf16_words();
  UCollator* c = icu_collator();
  for (auto _ : state) {
    int acc = 0;
    for (size_t i = 0; i + 1 < w.size(); ++i)
      acc += ucol_strcoll(c, reinterpret_cast<const UChar*>(w[i].data()), static_cast<int32_t>(w[i].size()),
                          reinterpret_cast<const UChar*>(w[i + 1].data()),
                          static_cast<int32_t>(w[i + 1].size()));
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(w.size() - 1));
}
// One function backs both comparison rows, since ICU's "de" collator serves for both sorts.
BENCHMARK(BM_compare_icu)->Name("lcompare_de:icu");
BENCHMARK(BM_compare_icu)->Name("lcompare_xde:icu");

void BM_sortkey_icu(benchmark::State& state) {
  const auto w = utf16_words();
  UCollator* c = icu_collator();
  // ucol_getSortKey returns the key's length and writes into key only as much as its 256 bytes
  // hold.
  uint8_t key[256];
  for (auto _ : state) {
    int32_t acc = 0;
    for (const auto& s : w)
      acc += ucol_getSortKey(c, reinterpret_cast<const UChar*>(s.data()), static_cast<int32_t>(s.size()), key,
                             sizeof key);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(w.size()));
}
BENCHMARK(BM_sortkey_icu)->Name("sortkey_de:icu");

void BM_upper_icu(benchmark::State& state) {
  const std::string t = text4k();
  std::u16string in;
  // This uses the same unsigned-char widening as utf16_words.
  for (char ch : t) in += static_cast<char16_t>(static_cast<unsigned char>(ch));
  // The capacity is doubled because upper-casing can lengthen text, as German ß becomes SS.
  std::u16string out(in.size() * 2, u'\0');
  for (auto _ : state) {
    // The error code is reset on every iteration, because ICU functions return at once when handed
    // a code that already shows failure.
    UErrorCode err = U_ZERO_ERROR;
    benchmark::DoNotOptimize(
        u_strToUpper(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                     reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()), "de", &err));
  }
  // Only the 4096 source bytes are counted, not the UTF-16 bytes, so the rate matches the Latin-1
  // rows.
  state.SetBytesProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_upper_icu)->Name("upper_4k:icu");
#endif

}  // namespace
