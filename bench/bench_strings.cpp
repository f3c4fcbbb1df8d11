// The string families' copies beside their peers:
//   strings_copy_sb_4kib      4 KiB of Latin-1: lincop, liicps and the upper-case lincpu
//                             beside memcpy (the limit) and, with ICU, u_strToUpper on the
//                             same text in UTF-16
//   strings_copy_eucjp_1mib   1 MiB of Japanese EUC (and _sjis_ the same text in Shift-JIS):
//                             lincop, liicps and the character count linchar beside a
//                             glibc mbrlen walk over the same text in UTF-8
#include <benchmark/benchmark.h>
#include <locale.h>
#include <wchar.h>

#include <cstring>
#include <string>
#include <vector>

#include "sample_text.h"
#include "text_support.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"
#include "zunt/strings.h"
#if ZUNT_HAVE_ICU
#include <unicode/ustring.h>
#endif

namespace {

// Size of the Japanese sample. Both the EUC-JP and Shift-JIS corpora come from this one fixed-seed
// text.
constexpr size_t kMb = 1 << 20;

using zunt_support::handle_for;

std::string eucjp_text() {
  return zunt_support::eucjp_sample(kMb, 4242);
}
std::string latin_text(size_t n) {
  return zunt_support::latin_sample(n, 99);
}

// The text in its own set, its UTF-8 copy for the mbrlen peer, the handle naming the set, and an
// output buffer reused by every pass.
struct Corpus {
  std::string text, utf8;
  li_handle h;
  std::vector<uint8_t> out;
  Corpus(std::string t, const char* iconv_name, const char* set) : text(std::move(t)), h(handle_for(set)) {
    // An empty utf8 is the signal run_mbrlen uses to skip, so a failed conversion must leave it
    // empty.
    if (!zunt_support::iconv_convert(text, iconv_name, "UTF-8", &utf8)) utf8.clear();
    // Sixteen bytes beyond the text. The copies pass a room of size + 1, so 4096 bytes of text
    // give room 4097 in a 4112-byte buffer.
    out.resize(text.size() + 16);
  }
};

Corpus& eucjp() {
  // Function-local statics are built on first use, so a filtered run only builds the corpora it
  // needs; all benchmarks on a set share one.
  static Corpus c(eucjp_text(), "EUC-JP", "JA16EUC");
  return c;
}
Corpus& sjis() {
  static Corpus c(
      [] {
        std::string s;
        // Converting the EUC-JP sample gives the Shift-JIS corpus the same characters, so the two
        // sets compare on equal text.
        zunt_support::iconv_convert(eucjp_text(), "EUC-JP", "SHIFT_JIS", &s);
        return s;
      }(),
      "SHIFT_JIS", "JA16SJIS");
  return c;
}
Corpus& latin4k() {
  static Corpus c(latin_text(4096), "ISO-8859-1", "WE8ISO8859P1");
  return c;
}

// Narrows to the 32-bit lengths the zunt calls take; these texts are at most 1 MiB.
uint32_t size_of(const std::string& s) {
  return static_cast<uint32_t>(s.size());
}

void run_lincop(benchmark::State& state, Corpus& k) {
  for (auto _ : state) {
    li_status st;
    benchmark::DoNotOptimize(
        lincop(k.out.data(), size_of(k.text) + 1, k.text.data(), size_of(k.text), &k.h, &st));
    benchmark::ClobberMemory();
  }
  // Counts input bytes of the set's own text, so rates compare across functions on one corpus.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(k.text.size()));
}

void run_liicps(benchmark::State& state, Corpus& k) {
  for (auto _ : state) {
    // The output cursor is reopened each pass so every copy starts at the buffer's start; opening
    // it is part of the timed work.
    lim_cursor d;
    limopen(k.out.data(), size_of(k.text) + 1, &d, &k.h, 1);
    li_status st;
    benchmark::DoNotOptimize(liicps(&d, size_of(k.text) + 1, k.text.data(), size_of(k.text), &st));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(k.text.size()));
}

void run_linchar(benchmark::State& state, Corpus& k) {
  for (auto _ : state) {
    li_status st;
    // linchar only reads the text, so there is no output to clobber.
    benchmark::DoNotOptimize(linchar(k.text.data(), size_of(k.text), &k.h, &st));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(k.text.size()));
}

void run_lincpu(benchmark::State& state, Corpus& k) {
  for (auto _ : state) {
    li_status st;
    benchmark::DoNotOptimize(
        lincpu(k.out.data(), size_of(k.text) + 1, k.text.data(), size_of(k.text), &k.h, &st));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(k.text.size()));
}

void run_memcpy(benchmark::State& state, Corpus& k) {
  for (auto _ : state) {
    std::memcpy(k.out.data(), k.text.data(), k.text.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(k.text.size()));
}

// Counts the characters of the UTF-8 text with mbrlen, as a walk that copies by
// characters must at least do.
void run_mbrlen(benchmark::State& state, Corpus& k) {
  if (k.utf8.empty()) {
    state.SkipWithError("iconv could not convert the text to UTF-8");
    return;
  }
  // mbrlen decodes by the LC_CTYPE locale, so C.UTF-8 is set for the whole run.
  const zunt_support::ScopedCtypeLocale utf8("C.UTF-8");
  if (!utf8.ok()) {
    state.SkipWithError("no C.UTF-8 locale");
    return;
  }
  for (auto _ : state) {
    mbstate_t st;
    // A zeroed mbstate_t is the initial conversion state, so each pass starts fresh.
    std::memset(&st, 0, sizeof st);
    const char* p = k.utf8.data();
    size_t left = k.utf8.size();
    uint32_t n = 0;
    while (left > 0) {
      size_t r = mbrlen(p, left, &st);
      // A zero return means a NUL was decoded; counting it as one byte keeps the walk moving.
      if (r == 0) r = 1;
      // The error returns (size_t)-1 and -2 are larger than any remaining length, so invalid or
      // cut-off input ends the walk there.
      if (r > left) break;
      p += r;
      left -= r;
      ++n;
    }
    benchmark::DoNotOptimize(n);
  }
  // Uses the source text's size rather than the UTF-8 copy's, so the rate sits beside the zunt
  // runs on the same characters.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(k.text.size()));
}

#if ZUNT_HAVE_ICU
void run_icu_upper(benchmark::State& state, Corpus& k) {
  // Upper-casing can lengthen text (German ß becomes SS), hence twice the length plus slack.
  std::vector<UChar> in(k.text.size()), out(k.text.size() * 2 + 16);
  // Latin-1 bytes equal the first 256 code points, so widening each byte gives the UTF-16 form.
  for (size_t i = 0; i < k.text.size(); ++i) in[i] = static_cast<unsigned char>(k.text[i]);
  for (auto _ : state) {
    UErrorCode err = U_ZERO_ERROR;
    benchmark::DoNotOptimize(u_strToUpper(out.data(), static_cast<int32_t>(out.size()), in.data(),
                                          static_cast<int32_t>(in.size()), "de", &err));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(k.text.size()));
}
#endif

void sb_memcpy(benchmark::State& s) {
  run_memcpy(s, latin4k());
}
void sb_lincop(benchmark::State& s) {
  run_lincop(s, latin4k());
}
void sb_liicps(benchmark::State& s) {
  run_liicps(s, latin4k());
}
void sb_upper_lincpu(benchmark::State& s) {
  run_lincpu(s, latin4k());
}
// The same copy as sb_memcpy, registered again so the limit appears under the upper-case group's
// name.
void sb_upper_memcpy(benchmark::State& s) {
  run_memcpy(s, latin4k());
}
#if ZUNT_HAVE_ICU
void sb_upper_icu(benchmark::State& s) {
  run_icu_upper(s, latin4k());
}
#endif
void euc_lincop(benchmark::State& s) {
  run_lincop(s, eucjp());
}
void euc_liicps(benchmark::State& s) {
  run_liicps(s, eucjp());
}
void euc_linchar(benchmark::State& s) {
  run_linchar(s, eucjp());
}
void euc_mbrlen(benchmark::State& s) {
  run_mbrlen(s, eucjp());
}
void sjis_lincop(benchmark::State& s) {
  run_lincop(s, sjis());
}
void sjis_liicps(benchmark::State& s) {
  run_liicps(s, sjis());
}
void sjis_linchar(benchmark::State& s) {
  run_linchar(s, sjis());
}
void sjis_mbrlen(benchmark::State& s) {
  run_mbrlen(s, sjis());
}

}  // namespace

BENCHMARK(sb_lincop)->Name("strings_copy_sb_4kib:zunt");
BENCHMARK(sb_liicps)->Name("strings_copy_sb_4kib:liicps");
BENCHMARK(sb_memcpy)->Name("strings_copy_sb_4kib:memcpy");
BENCHMARK(sb_upper_lincpu)->Name("strings_upper_sb_4kib:zunt");
BENCHMARK(sb_upper_memcpy)->Name("strings_upper_sb_4kib:memcpy");
#if ZUNT_HAVE_ICU
BENCHMARK(sb_upper_icu)->Name("strings_upper_sb_4kib:icu_u_strToUpper");
#endif
BENCHMARK(euc_lincop)->Name("strings_copy_eucjp_1mib:zunt");
BENCHMARK(euc_liicps)->Name("strings_copy_eucjp_1mib:liicps");
BENCHMARK(euc_linchar)->Name("strings_copy_eucjp_1mib:linchar");
BENCHMARK(euc_mbrlen)->Name("strings_copy_eucjp_1mib:mbrlen_utf8");
BENCHMARK(sjis_lincop)->Name("strings_copy_sjis_1mib:zunt");
BENCHMARK(sjis_liicps)->Name("strings_copy_sjis_1mib:liicps");
BENCHMARK(sjis_linchar)->Name("strings_copy_sjis_1mib:linchar");
BENCHMARK(sjis_mbrlen)->Name("strings_copy_sjis_1mib:mbrlen_utf8");
