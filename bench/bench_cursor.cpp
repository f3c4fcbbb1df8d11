// Walking text character by character: the cursor over 1 MiB of Japanese EUC and of Latin-1
// text, beside glibc mbrtowc over the same text in UTF-8 (converted with iconv), each walk
// alone and with a classification of every character (the inner loop of every parser).
//   zunt         the exported entry points a caller links against: limfwdx for each step,
//                limalpx for each classification (the ratios are taken against this row)
//   lim_next     the public header's inline lim_next and lim_isalpha, which decide single-byte
//                text in line and call the exported functions for multibyte text
//   inline_core  the library's internal inline core (what its own string code runs; callers
//                cannot use it), shown for reference
//   mbrtowc      glibc, UTF-8 locale; with iswalpha for the classifying walk
#include <benchmark/benchmark.h>
#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <cstring>
#include <string>
#include <vector>

#include "nlsstr/cursor_inl.h"
#include "sample_text.h"
#include "text_support.h"
#include "zunt/cursor.h"
#include "zunt/nls.h"

namespace {

constexpr size_t kSize = 1 << 20;

using zunt_support::handle_for;

std::string eucjp_text() {
  return zunt_support::eucjp_sample(kSize, 12345);
}
std::string latin_text() {
  return zunt_support::latin_sample(kSize, 777);
}

std::string to_utf8(const std::string& in, const char* from) {
  std::string out;
  return zunt_support::iconv_convert(in, from, "UTF-8", &out) ? out : std::string();  // the walk reports it
}

struct Corpus {
  std::string text, utf8;
  li_handle h;
  Corpus(std::string t, const char* iconv_name, const char* set)
      : text(std::move(t)), utf8(to_utf8(text, iconv_name)), h(handle_for(set)) {}
};

const Corpus& eucjp() {
  static const Corpus c(eucjp_text(), "EUC-JP", "JA16EUC");
  return c;
}
const Corpus& latin() {
  static const Corpus c(latin_text(), "ISO-8859-1", "WE8ISO8859P1");
  return c;
}

// How the cursor walk steps and classifies: through the exported functions, the public
// header's inline operations, or the library's internal inline core.
enum class Path { exported, header, core };

template <bool kClassify, Path kPath>
void walk_cursor(benchmark::State& state, const Corpus& k) {
  int64_t chars = 0;
  for (auto _ : state) {
    lim_cursor c;
    limcpen(k.text.data(), static_cast<uint32_t>(k.text.size()), &c, &k.h);
    uint32_t n = 0, alpha = 0;
    while (lim_offset(&c) < c.len) {
      if constexpr (kClassify) {
        if constexpr (kPath == Path::exported)
          alpha += limalpx(&c) != 0;
        else if constexpr (kPath == Path::header)
          alpha += lim_isalpha(&c) != 0;
        else
          alpha += zunt::cursor::classify(c, zunt::cursor::kAlpha) != 0;
      }
      if constexpr (kPath == Path::exported)
        limfwdx(&c);
      else if constexpr (kPath == Path::header)
        lim_next(&c);
      else
        zunt::cursor::next(c);
      ++n;
    }
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(alpha);
    chars += n;
  }
  state.SetItemsProcessed(chars);
}

template <bool kClassify>
void walk_mbrtowc(benchmark::State& state, const Corpus& k) {
  if (k.utf8.empty()) {
    state.SkipWithError("iconv could not convert the text to UTF-8");
    return;
  }
  const zunt_support::ScopedCtypeLocale utf8("C.UTF-8");
  if (!utf8.ok()) {
    state.SkipWithError("no C.UTF-8 locale");
    return;
  }
  int64_t chars = 0;
  for (auto _ : state) {
    mbstate_t st;
    std::memset(&st, 0, sizeof st);
    const char* p = k.utf8.data();
    size_t left = k.utf8.size();
    uint32_t n = 0, alpha = 0;
    while (left > 0) {
      wchar_t wc;
      size_t r = mbrtowc(&wc, p, left, &st);
      if (r == 0) r = 1;
      if (r > left) break;  // invalid or cut off: not in this text
      if constexpr (kClassify) alpha += iswalpha(static_cast<wint_t>(wc)) != 0;
      p += r;
      left -= r;
      ++n;
    }
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(alpha);
    chars += n;
  }
  state.SetItemsProcessed(chars);
}

template <bool kClassify, Path kPath>
void eucjp_walk(benchmark::State& s) {
  walk_cursor<kClassify, kPath>(s, eucjp());
}
template <bool kClassify, Path kPath>
void latin_walk(benchmark::State& s) {
  walk_cursor<kClassify, kPath>(s, latin());
}
template <bool kClassify>
void eucjp_mbrtowc(benchmark::State& s) {
  walk_mbrtowc<kClassify>(s, eucjp());
}
template <bool kClassify>
void latin_mbrtowc(benchmark::State& s) {
  walk_mbrtowc<kClassify>(s, latin());
}

}  // namespace

BENCHMARK(eucjp_walk<false, Path::exported>)->Name("cursor_walk_eucjp_1mib:zunt");
BENCHMARK(eucjp_walk<false, Path::header>)->Name("cursor_walk_eucjp_1mib:lim_next");
BENCHMARK(eucjp_walk<false, Path::core>)->Name("cursor_walk_eucjp_1mib:inline_core");
BENCHMARK(eucjp_mbrtowc<false>)->Name("cursor_walk_eucjp_1mib:mbrtowc");
BENCHMARK(latin_walk<false, Path::exported>)->Name("cursor_walk_latin_1mib:zunt");
BENCHMARK(latin_walk<false, Path::header>)->Name("cursor_walk_latin_1mib:lim_next");
BENCHMARK(latin_walk<false, Path::core>)->Name("cursor_walk_latin_1mib:inline_core");
BENCHMARK(latin_mbrtowc<false>)->Name("cursor_walk_latin_1mib:mbrtowc");
BENCHMARK(eucjp_walk<true, Path::exported>)->Name("cursor_classify_eucjp_1mib:zunt");
BENCHMARK(eucjp_walk<true, Path::header>)->Name("cursor_classify_eucjp_1mib:lim_next");
BENCHMARK(eucjp_walk<true, Path::core>)->Name("cursor_classify_eucjp_1mib:inline_core");
BENCHMARK(eucjp_mbrtowc<true>)->Name("cursor_classify_eucjp_1mib:mbrtowc");
BENCHMARK(latin_walk<true, Path::exported>)->Name("cursor_classify_latin_1mib:zunt");
BENCHMARK(latin_walk<true, Path::header>)->Name("cursor_classify_latin_1mib:lim_next");
BENCHMARK(latin_walk<true, Path::core>)->Name("cursor_classify_latin_1mib:inline_core");
BENCHMARK(latin_mbrtowc<true>)->Name("cursor_classify_latin_1mib:mbrtowc");
