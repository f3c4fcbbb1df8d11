// Rounding and the mathematical functions beside GMP mpf (128 bits) and MPFR (133 bits, the 40
// significant digits of a number), on the same few thousand 30-to-40-digit arguments in every
// implementation. Capabilities:
//   num_round   lnmrou to 5 places beside one lnmqaos on the same values
//   num_trunc   lnmtru to 0 places beside mpf_trunc; num_floor lnmflo beside mpf_floor
//   num_ln, num_exp, num_sin   beside mpfr_log, mpfr_exp, mpfr_sin
//   num_sqrt    lnmsqr beside lnmdiv and mpfr_sqrt
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zunt/numbers.h"
#include "zunt/numtext.h"

#if ZUNT_HAVE_GMP
#include <gmp.h>
#endif
#if ZUNT_HAVE_MPFR
#include <mpfr.h>
#endif

namespace {

// This is the number of operands per set. It is a power of two, so loop can wrap its index with a
// mask.
constexpr size_t kCount = 4096;

// text feeds GMP and MPFR through their string parsers. num and len hold the same values parsed by
// lnmcpn, so every implementation starts from identical digits.
struct Args {
  std::vector<std::string> text;
  std::vector<std::array<uint8_t, 22>> num;
  std::vector<int32_t> len;
};

// Arguments of 30 to 40 significant digits; magnitudes between 10^lo and 10^hi.
Args make(uint64_t s, int lo, int hi, bool positive) {
  Args a;
  for (size_t i = 0; i < kCount; ++i) {
    // The lambda captures the seed by reference, so the xorshift state carries on from one
    // argument to the next.
    auto next = [&s] {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      return s;
    };
    // Each argument gets 30 to 40 digits. The first digit drawn below is 1 to 9, so all nd digits
    // are significant.
    const int nd = 30 + static_cast<int>(next() % 11);
    std::string t;
    t.reserve(48);
    if (!positive && next() % 2) t += '-';
    t += "0.";
    t += static_cast<char>('1' + next() % 9);
    for (int k = 1; k < nd; ++k) t += static_cast<char>('0' + next() % 10);
    t += 'e';
    // The exponent is drawn evenly from lo to hi. With a mantissa between 0.1 and 1, lo -10 and hi
    // 10 give values from 1e-11 up to just below 1e10.
    t += std::to_string(lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)));
    std::array<uint8_t, 22> b{};
    int32_t n = 0;
    lnmcpn(t.data(), static_cast<int32_t>(t.size()), b.data(), &n, 0, 0, 0, 0, nullptr, nullptr);
    a.text.push_back(t);
    a.num.push_back(b);
    a.len.push_back(n);
  }
  return a;
}

const Args& general() {  // about 1e-10 to 1e10, both signs
  // Each set has its own seed, so general and other hold different values and round_add adds two
  // different numbers.
  static const Args a = make(0x9E3779B97F4A7C15ull, -10, 10, false);
  return a;
}
const Args& other() {
  static const Args a = make(0xC2B2AE3D27D4EB4Full, -10, 10, false);
  return a;
}
const Args& positive() {
  static const Args a = make(0x165667B19E3779F9ull, -30, 30, true);
  return a;
}
const Args& moderate() {  // |x| below 100: exp stays finite, sin reduces a few turns
  static const Args a = make(0x27D4EB2F165667C5ull, -3, 2, false);
  return a;
}

// f receives the index k, so a benchmark can take a second operand from another set at the same
// position. Every call writes into the one out buffer.
template <typename F>
void loop(benchmark::State& state, const Args& a, F f) {
  uint8_t out[22];
  int32_t n = 0;
  size_t i = 0;
  for (auto _ : state) {
    const size_t k = i++ & (kCount - 1);
    f(a.num[k].data(), a.len[k], out, &n, k);
    // DoNotOptimize and ClobberMemory together force the result to be written on every iteration.
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}

void round_zunt(benchmark::State& s) {
  loop(s, general(),
       [](const uint8_t* p, int32_t l, uint8_t* o, int32_t* n, size_t) { lnmrou(p, l, o, n, 5); });
}
// A single addition is timed as a reference cost beside rounding.
void round_add(benchmark::State& s) {
  const Args& b = other();
  loop(s, general(), [&b](const uint8_t* p, int32_t l, uint8_t* o, int32_t* n, size_t k) {
    lnmqaos(p, l, b.num[k].data(), b.len[k], o, n, 0);
  });
}
void trunc_zunt(benchmark::State& s) {
  loop(s, general(),
       [](const uint8_t* p, int32_t l, uint8_t* o, int32_t* n, size_t) { lnmtru(p, l, o, n, 0); });
}
void floor_zunt(benchmark::State& s) {
  loop(s, general(),
       [](const uint8_t* p, int32_t l, uint8_t* o, int32_t* n, size_t) { lnmflo(p, l, o, n, 0); });
}
void ln_zunt(benchmark::State& s) {
  loop(s, positive(), [](const uint8_t* p, int32_t l, uint8_t* o, int32_t* n, size_t) { lnmln(p, l, o, n); });
}
void exp_zunt(benchmark::State& s) {
  loop(s, moderate(),
       [](const uint8_t* p, int32_t l, uint8_t* o, int32_t* n, size_t) { lnmqtra(p, l, o, n, LNM_EXP); });
}
void sin_zunt(benchmark::State& s) {
  loop(s, moderate(),
       [](const uint8_t* p, int32_t l, uint8_t* o, int32_t* n, size_t) { lnmqtra(p, l, o, n, LNM_SIN); });
}
void sqrt_zunt(benchmark::State& s) {
  loop(s, positive(),
       [](const uint8_t* p, int32_t l, uint8_t* o, int32_t* n, size_t) { lnmsqr(p, l, o, n); });
}
// Dividing a positive argument by a general one is timed as a reference cost beside the square
// root.
void sqrt_div(benchmark::State& s) {
  const Args& b = general();
  loop(s, positive(), [&b](const uint8_t* p, int32_t l, uint8_t* o, int32_t* n, size_t k) {
    lnmdiv(p, l, b.num[k].data(), b.len[k], o, n);
  });
}
BENCHMARK(round_zunt)->Name("num_round:zunt");
BENCHMARK(round_add)->Name("num_round:lnmqaos");
BENCHMARK(trunc_zunt)->Name("num_trunc:zunt");
BENCHMARK(floor_zunt)->Name("num_floor:zunt");
BENCHMARK(ln_zunt)->Name("num_ln:zunt");
BENCHMARK(exp_zunt)->Name("num_exp:zunt");
BENCHMARK(sin_zunt)->Name("num_sin:zunt");
BENCHMARK(sqrt_zunt)->Name("num_sqrt:zunt");
BENCHMARK(sqrt_div)->Name("num_sqrt:lnmdiv");

#if ZUNT_HAVE_GMP
template <int Op>
void mpf_round(benchmark::State& state) {
  const Args& a = general();
  std::vector<mpf_t> v(kCount);
  for (size_t k = 0; k < kCount; ++k) {
    // Each value gets 128 bits and is parsed in base 10 from the same text that lnmcpn read.
    mpf_init2(v[k], 128);
    mpf_set_str(v[k], a.text[k].c_str(), 10);
  }
  mpf_t r;
  mpf_init2(r, 128);
  size_t i = 0;
  for (auto _ : state) {
    const size_t k = i++ & (kCount - 1);
    // Op 0 truncates and Op 1 floors; if constexpr leaves exactly one call in each instantiation.
    if constexpr (Op == 0) mpf_trunc(r, v[k]);
    if constexpr (Op == 1) mpf_floor(r, v[k]);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  mpf_clear(r);
  for (auto& x : v) mpf_clear(x);
}
BENCHMARK(mpf_round<0>)->Name("num_trunc:mpf");
BENCHMARK(mpf_round<1>)->Name("num_floor:mpf");
#endif

#if ZUNT_HAVE_MPFR
template <int Fn>
void mpfr_fn(benchmark::State& state) {
  // Fn 0 (log) and Fn 3 (sqrt) take the positive set, as lnmln and lnmsqr do. exp and sin take the
  // moderate set, as their lnmqtra rows do.
  const Args& a = Fn == 0 || Fn == 3 ? positive() : moderate();
  std::vector<mpfr_t> v(kCount);
  for (size_t k = 0; k < kCount; ++k) {
    mpfr_init2(v[k], 133);
    // MPFR_RNDN rounds to nearest whenever the decimal text does not fit exactly in 133 bits.
    mpfr_set_str(v[k], a.text[k].c_str(), 10, MPFR_RNDN);
  }
  mpfr_t r;
  mpfr_init2(r, 133);
  size_t i = 0;
  for (auto _ : state) {
    const size_t k = i++ & (kCount - 1);
    if constexpr (Fn == 0) mpfr_log(r, v[k], MPFR_RNDN);
    if constexpr (Fn == 1) mpfr_exp(r, v[k], MPFR_RNDN);
    if constexpr (Fn == 2) mpfr_sin(r, v[k], MPFR_RNDN);
    if constexpr (Fn == 3) mpfr_sqrt(r, v[k], MPFR_RNDN);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  mpfr_clear(r);
  // Every argument is cleared once the timed loop has ended.
  for (auto& x : v) mpfr_clear(x);
}
BENCHMARK(mpfr_fn<0>)->Name("num_ln:mpfr");
BENCHMARK(mpfr_fn<1>)->Name("num_exp:mpfr");
BENCHMARK(mpfr_fn<2>)->Name("num_sin:mpfr");
BENCHMARK(mpfr_fn<3>)->Name("num_sqrt:mpfr");
#endif

}  // namespace
