// Number text beside the C library and GMP on the same values: num_read reads 38-digit literals
// (lnmcpn, mpf_set_str at 128 bits, strtod); num_write writes them into a 20-character field
// (lnmnuc, snprintf "%.*g" with 18 digits of the same value as a double).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "zunt/numbers.h"
#include "zunt/numtext.h"

#if ZUNT_HAVE_GMP
#include <gmp.h>
#endif

namespace {

// Keep this a power of two: the loops pick the next literal with `i++ & (kCount - 1)`, so i = 4097
// gives entry 1. Any other size would skip entries or read past the end.
constexpr size_t kCount = 4096;

// Three parallel vectors where entry i is the same value each time: the decimal text, the bytes
// lnmcpn made from it, and strtod's double of it.
struct Literals {
  std::vector<std::string> text;
  std::vector<std::vector<uint8_t>> num;
  std::vector<double> dbl;
};

const Literals& literals() {
  // Built once, on the first call, and shared by every benchmark, so the generation and parsing
  // are never inside a timed loop.
  static const Literals l = [] {
    Literals r;
    uint64_t s = 0x2545F4914F6CDD1Dull;
    // A xorshift generator with shifts 13, 7 and 17 and a fixed seed, so every run measures the
    // same literals.
    auto next = [&s] {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      return s;
    };
    for (size_t i = 0; i < kCount; ++i) {
      std::string t = next() % 2 ? "-" : "";
      // Draws 0 to 38, but the digit loop only reaches k = 37. So 38 gives an integer literal, and
      // 0 puts the point before the first digit, as in ".1…".
      const int point = static_cast<int>(next() % 39);
      for (int k = 0; k < 38; ++k) {
        if (k == point) t += '.';
        // The first digit is 1 to 9 and the others are 0 to 9, so each literal has exactly 38
        // significant digits with no leading zero.
        t += static_cast<char>((k == 0 ? '1' : '0') + next() % (k == 0 ? 9 : 10));
      }
      uint8_t b[22];
      int32_t n = 0;
      // Only the bytes and the count written to n are kept; they become write_zunt's input.
      lnmcpn(t.data(), static_cast<int32_t>(t.size()), b, &n, 0, 0, 0, 0, nullptr, nullptr);
      r.text.push_back(t);
      r.num.emplace_back(b, b + n);
      r.dbl.push_back(std::strtod(t.c_str(), nullptr));
    }
    return r;
  }();
  return l;
}

void read_zunt(benchmark::State& state) {
  const Literals& l = literals();
  uint8_t out[22];
  int32_t n = 0, used = 0;
  size_t i = 0;
  for (auto _ : state) {
    // DoNotOptimize with ClobberMemory keeps the stores into out from being dropped as unused.
    const std::string& t = l.text[i++ & (kCount - 1)];
    lnmcpn(t.data(), static_cast<int32_t>(t.size()), out, &n, 0, 0, 0, 0, &used, nullptr);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}
void read_strtod(benchmark::State& state) {
  const Literals& l = literals();
  size_t i = 0;
  for (auto _ : state) {
    double d = std::strtod(l.text[i++ & (kCount - 1)].c_str(), nullptr);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(read_zunt)->Name("num_read:zunt");
BENCHMARK(read_strtod)->Name("num_read:strtod");

#if ZUNT_HAVE_GMP
void read_mpf(benchmark::State& state) {
  const Literals& l = literals();
  mpf_t v;
  // The 128-bit precision is set once, outside the loop, so only the parsing is timed.
  mpf_init2(v, 128);
  size_t i = 0;
  for (auto _ : state) {
    mpf_set_str(v, l.text[i++ & (kCount - 1)].c_str(), 10);
    benchmark::DoNotOptimize(v);
    benchmark::ClobberMemory();
  }
  mpf_clear(v);
}
BENCHMARK(read_mpf)->Name("num_read:mpf_set_str");
#endif

void write_zunt(benchmark::State& state) {
  const Literals& l = literals();
  char out[20];
  size_t i = 0;
  for (auto _ : state) {
    const auto& v = l.num[i++ & (kCount - 1)];
    // The field width matches the 20-character buffer.
    lnmnuc(v.data(), static_cast<int32_t>(v.size()), out, 20, nullptr);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}
void write_snprintf(benchmark::State& state) {
  const Literals& l = literals();
  // Wider than lnmnuc's field because 18 digits in %g can take 24 characters, as in
  // "-1.23456789012345678e+37".
  char out[32];
  size_t i = 0;
  for (auto _ : state) {
    std::snprintf(out, sizeof out, "%.*g", 18, l.dbl[i++ & (kCount - 1)]);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(write_zunt)->Name("num_write:zunt");
BENCHMARK(write_snprintf)->Name("num_write:snprintf");

}  // namespace
