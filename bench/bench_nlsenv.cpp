// The NLS environment beside glibc:
//   nls_build      a handle from the setting "GERMAN_GERMANY.WE8ISO8859P1" beside newlocale
//                  (and freelocale) for de_DE.ISO-8859-1, built with localedef into a private
//                  directory at set-up; the glibc row is skipped when that fails
//   nls_strftime   "%a %d %b %Y %H:%M:%S" with liisftx in AMERICAN (no conversion) beside
//                  strftime in the C locale
//   nls_strftime_ebcdic  the same with the handle's set WE8EBCDIC500 (converted at the end)
//   nls_item       an item lookup (a month name) without conversion; no peer
#include <benchmark/benchmark.h>
#include <locale.h>
#include <stdlib.h>

#include <cstring>
#include <ctime>
#include <string>

#include "zunt/nlsenv.h"

namespace {

const char kFormat[] = "%a %d %b %Y %H:%M:%S";

std::tm instant() {
  std::tm t{};
  t.tm_year = 94, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 14, t.tm_min = 7, t.tm_sec = 9;
  t.tm_wday = 6, t.tm_yday = 63;
  return t;
}

void BM_build_zunt(benchmark::State& state) {
  static const char kSetting[] = "GERMAN_GERMANY.WE8ISO8859P1";
  li_handle h;
  int32_t err = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lihntid(kSetting, sizeof kSetting - 1, &h, &err));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_build_zunt)->Name("nls_build:zunt");

bool german_locale_available() {
  static int ok = -1;
  if (ok >= 0) return ok == 1;
  ok = 0;
  locale_t l = newlocale(LC_ALL_MASK, "de_DE.ISO-8859-1", nullptr);
  if (l == nullptr) {
    char dir[] = "/tmp/zunt-bench-nlsenv-XXXXXX";
    if (mkdtemp(dir) == nullptr) return false;
    const std::string cmd =
        std::string("localedef -i de_DE -f ISO-8859-1 ") + dir + "/de_DE.ISO-8859-1 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    setenv("LOCPATH", dir, 1);
    l = newlocale(LC_ALL_MASK, "de_DE.ISO-8859-1", nullptr);
  }
  if (l == nullptr) return false;
  freelocale(l);
  ok = 1;
  return true;
}

void BM_build_newlocale(benchmark::State& state) {
  if (!german_locale_available()) {
    state.SkipWithError("no de_DE.ISO-8859-1 locale (localedef failed)");
    return;
  }
  for (auto _ : state) {
    locale_t l = newlocale(LC_ALL_MASK, "de_DE.ISO-8859-1", nullptr);
    benchmark::DoNotOptimize(l);
    freelocale(l);
  }
}
BENCHMARK(BM_build_newlocale)->Name("nls_build:glibc_newlocale");

void run_liisftx(benchmark::State& state, const char* setting) {
  li_handle h;
  lihlntoid(setting, LIM_NULTERM, &h);
  const std::tm t = instant();
  char buf[64];
  lim_cursor c;
  li_status st{};
  for (auto _ : state) {
    limopen(buf, sizeof buf, &c, &h, 1);
    benchmark::DoNotOptimize(liisftx(&c, sizeof buf, kFormat, &t, 1, &st));
    benchmark::ClobberMemory();
  }
}

void BM_strftime_glibc(benchmark::State& state) {
  setlocale(LC_TIME, "C");
  const std::tm t = instant();
  char buf[64];
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strftime(buf, sizeof buf, kFormat, &t));
    benchmark::ClobberMemory();
  }
}

void BM_strftime_zunt(benchmark::State& state) {
  run_liisftx(state, "AMERICAN_AMERICA.US7ASCII");
}
void BM_strftime_ebcdic_zunt(benchmark::State& state) {
  run_liisftx(state, "AMERICAN_AMERICA.WE8EBCDIC500");
}
BENCHMARK(BM_strftime_zunt)->Name("nls_strftime:zunt");
BENCHMARK(BM_strftime_glibc)->Name("nls_strftime:glibc_strftime");
BENCHMARK(BM_strftime_ebcdic_zunt)->Name("nls_strftime_ebcdic:zunt");
BENCHMARK(BM_strftime_glibc)->Name("nls_strftime_ebcdic:glibc_strftime");

void BM_item(benchmark::State& state) {
  li_handle h;
  lihlntoid("GERMAN_GERMANY.WE8DEC", LIM_NULTERM, &h);
  char buf[32];
  for (auto _ : state) {
    benchmark::DoNotOptimize(lihlinfo(&h, 16, buf, sizeof buf));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_item)->Name("nls_item:zunt");

}  // namespace
