// Integer text and spelled numbers beside their peers:
//   int_dec_parse   4096 signed decimal numbers of 1 to 9 digits, separated by spaces, read
//                   one after another: lit24s on a cursor over the text, glibc strtol
//   int_hex_parse   the same with hexadecimal numbers of 1 to 8 digits: lith24, strtoul
//   int_dec_write   the same 4096 signed numbers written zero-filled to 10 bytes: lii42b
//                   through an output cursor, snprintf("%0*d")
//   spell_number    4096 numbers below 10^9 spelled in English words: lispln into a
//                   buffer, ICU's spell-out rule formatter (opened once) into a UnicodeString
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "text_support.h"
#include "zunt/cursor.h"
#include "zunt/inttext.h"
#include "zunt/nls.h"
#include "zunt/spell.h"
#include "zunt/strings.h"

#ifdef ZUNT_HAVE_ICU
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#endif

namespace {

constexpr int kCount = 4096;

const li_handle& ascii_handle() {
  static const li_handle h = [] {
    int32_t not_found = 1;
    return zunt_support::handle_for("US7ASCII", &not_found);
  }();
  return h;
}

std::vector<uint32_t> numbers(uint32_t seed, uint32_t digits_max) {
  std::vector<uint32_t> v;
  uint32_t x = seed;
  for (int i = 0; i < kCount; ++i) {
    x = x * 1103515245u + 12345u;
    const uint32_t digits = 1 + (x >> 8) % digits_max;
    uint64_t limit = 1;
    for (uint32_t d = 0; d < digits; ++d) limit *= digits_max == 8 ? 16 : 10;
    x = x * 1103515245u + 12345u;
    v.push_back(static_cast<uint32_t>((x ^ (x >> 13) * 7919u) % limit));
  }
  return v;
}

// The numbers as text separated by spaces (NUL-terminated for strtol).
std::string text_of(const std::vector<uint32_t>& v, bool hex, bool signs) {
  std::string s;
  char buf[16];
  for (size_t i = 0; i < v.size(); ++i) {
    if (hex)
      std::snprintf(buf, sizeof buf, "%x", v[i]);
    else
      std::snprintf(buf, sizeof buf, "%u", v[i]);
    if (signs && i % 3 == 0) s += '-';
    s += buf;
    s += ' ';
  }
  return s;
}

const std::string& dec_text() {
  static const std::string s = text_of(numbers(1, 9), false, true);
  return s;
}
const std::string& hex_text() {
  static const std::string s = text_of(numbers(2, 8), true, false);
  return s;
}

// Reads the 4096 numbers of a text one after another, stepping over each space: ours on a
// cursor over the text, the peer on its NUL-terminated copy.
template <typename Read>
void parse_zunt(benchmark::State& state, const std::string& s, Read read) {
  for (auto _ : state) {
    lim_cursor c;
    limcpen(s.data(), static_cast<uint32_t>(s.size()), &c, &ascii_handle());
    li_status st;
    int64_t sum = 0;
    for (int i = 0; i < kCount; ++i) {
      sum += read(&c, &st);
      ++c.cur;  // the space
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

template <typename Read>
void parse_libc(benchmark::State& state, const std::string& s, Read read) {
  for (auto _ : state) {
    const char* p = s.c_str();
    int64_t sum = 0;
    for (int i = 0; i < kCount; ++i) {
      char* end;
      sum += read(p, &end);
      p = end + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void dec_zunt(benchmark::State& state) {
  parse_zunt(state, dec_text(), [](lim_cursor* c, li_status* st) { return lit24s(c, 10, 0, st); });
}
void dec_strtol(benchmark::State& state) {
  parse_libc(state, dec_text(), [](const char* p, char** end) { return std::strtol(p, end, 10); });
}
void hex_zunt(benchmark::State& state) {
  parse_zunt(state, hex_text(), [](lim_cursor* c, li_status* st) { return lith24(c, st); });
}
void hex_strtoul(benchmark::State& state) {
  parse_libc(state, hex_text(),
             [](const char* p, char** end) { return static_cast<int64_t>(std::strtoul(p, end, 16)); });
}

const std::vector<int32_t>& signed_numbers() {
  static const std::vector<int32_t> v = [] {
    std::vector<int32_t> out;
    int i = 0;
    for (uint32_t n : numbers(1, 9))
      out.push_back(i++ % 3 == 0 ? -static_cast<int32_t>(n) : static_cast<int32_t>(n));
    return out;
  }();
  return v;
}

void write_zunt(benchmark::State& state) {
  const std::vector<int32_t>& v = signed_numbers();
  std::vector<uint8_t> out(kCount * 11);
  for (auto _ : state) {
    lim_cursor c;
    limopen(out.data(), static_cast<uint32_t>(out.size()), &c, &ascii_handle(), 1);
    int32_t status;
    for (int32_t n : v) lii42b(&c, 11, n, 10, 0, &status);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void write_snprintf(benchmark::State& state) {
  const std::vector<int32_t>& v = signed_numbers();
  std::vector<char> out(kCount * 11 + 1);
  for (auto _ : state) {
    char* p = out.data();
    for (int32_t n : v) p += std::snprintf(p, 12, "%0*d", 10, n);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

const std::vector<uint32_t>& spell_numbers() {
  static const std::vector<uint32_t> v = numbers(3, 9);
  return v;
}

void spell_zunt(benchmark::State& state) {
  const std::vector<uint32_t>& v = spell_numbers();
  uint8_t buf[256];
  for (auto _ : state) {
    size_t total = 0;
    for (uint32_t n : v)
      total += static_cast<size_t>(lispln(&ascii_handle(), n, buf, sizeof buf, LIS_ASCII) - buf);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

#ifdef ZUNT_HAVE_ICU
void spell_icu(benchmark::State& state) {
  UErrorCode err = U_ZERO_ERROR;
  icu::RuleBasedNumberFormat f(icu::URBNF_SPELLOUT, icu::Locale::getEnglish(), err);
  if (U_FAILURE(err)) {
    state.SkipWithError("ICU spell-out rules unavailable");
    return;
  }
  const std::vector<uint32_t>& v = spell_numbers();
  icu::UnicodeString s;
  for (auto _ : state) {
    size_t total = 0;
    for (uint32_t n : v) {
      s.remove();
      f.format(static_cast<int32_t>(n), s);
      total += static_cast<size_t>(s.length());
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(spell_icu)->Name("spell_number:icu");
#endif

BENCHMARK(write_zunt)->Name("int_dec_write:zunt");
BENCHMARK(write_snprintf)->Name("int_dec_write:snprintf");
BENCHMARK(dec_zunt)->Name("int_dec_parse:zunt");
BENCHMARK(dec_strtol)->Name("int_dec_parse:strtol");
BENCHMARK(hex_zunt)->Name("int_hex_parse:zunt");
BENCHMARK(hex_strtoul)->Name("int_hex_parse:strtoul");
BENCHMARK(spell_zunt)->Name("spell_number:zunt");

}  // namespace
