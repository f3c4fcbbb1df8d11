// Character-set conversion over 1 MiB texts, beside glibc iconv and ICU ucnv_convertEx (both
// opened once, outside the timed loop), and for single-byte pairs beside a plain 256-entry
// table loop (the limit of any single-byte conversion):
//   conv_sb_l1_e500    WE8ISO8859P1 to WE8EBCDIC500 (iconv ISO-8859-1 to IBM500)
//   conv_sb_l1_pc850   WE8ISO8859P1 to WE8PC850     (iconv ISO-8859-1 to IBM850)
//   conv_eucjp_sjis    JA16EUC to JA16SJIS          (iconv EUC-JP to SJIS)
//   conv_euctw_big5    ZHT32EUC to ZHT16BIG5        (iconv EUC-TW to BIG5)
//   conv_short_*       the same pairs on strings of 32 bytes, one call each
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "zunt/nlsconv.h"

#if ZUNT_HAVE_ICU
#include <unicode/ucnv.h>
#endif

namespace {

constexpr size_t kSize = 1 << 20;

const li_csdef* set(const char* name) {
  for (const li_csdef* const* p = lictbn; *p; ++p)
    if (std::strcmp((*p)->cs_name, name) == 0) return *p;
  return nullptr;
}

unsigned next(unsigned& x) {
  x = x * 1103515245u + 12345u;
  return x >> 16;
}

std::string latin_text(size_t size) {
  static const char kAccented[] = "\xE0\xE1\xE2\xE4\xE7\xE8\xE9\xEA\xEB\xEE\xEF\xF4\xF6\xF9\xFC\xDF\xC9\xC4";
  std::string s;
  unsigned x = 777;
  while (s.size() < size) {
    const unsigned r = next(x) % 16;
    if (r < 2)
      s += kAccented[next(x) % (sizeof kAccented - 1)];
    else if (r < 4)
      s += ' ';
    else
      s += static_cast<char>('a' + next(x) % 26);
  }
  return s;
}

// Japanese EUC: kanji of level 1, hiragana, digits and spaces.
std::string eucjp_text(size_t size) {
  std::string s;
  unsigned x = 12345;
  while (s.size() < size - 1) {
    const unsigned r = next(x) % 12;
    if (r < 2) {
      s += static_cast<char>(r == 0 ? ' ' : '0' + next(x) % 10);
    } else if (r < 6) {
      s += '\xA4';
      s += static_cast<char>(0xA1 + next(x) % 83);
    } else {
      s += static_cast<char>(0xB0 + next(x) % 31);
      s += static_cast<char>(0xA1 + next(x) % 94);
    }
  }
  return s;
}

// Traditional Chinese EUC: plane-1 hanzi of the common rows, with ASCII.
std::string euctw_text(size_t size) {
  std::string s;
  unsigned x = 4242;
  while (s.size() < size - 1) {
    const unsigned r = next(x) % 10;
    if (r < 2) {
      s += static_cast<char>(r == 0 ? ' ' : '0' + next(x) % 10);
    } else {
      s += static_cast<char>(0xC4 + next(x) % 40);
      s += static_cast<char>(0xA1 + next(x) % 94);
    }
  }
  return s;
}

struct Pair {
  const char* from;
  const char* to;
  const char* iconv_from;
  const char* iconv_to;
  const char* icu_from;
  const char* icu_to;
  std::string (*text)(size_t);
};

const Pair kL1E500{"WE8ISO8859P1", "WE8EBCDIC500",      "ISO-8859-1", "IBM500",
                   "ISO-8859-1",   "ibm-500_P100-1995", latin_text};
const Pair kL1Pc850{"WE8ISO8859P1", "WE8PC850",          "ISO-8859-1", "IBM850",
                    "ISO-8859-1",   "ibm-850_P100-1995", latin_text};
const Pair kEucSjis{"JA16EUC", "JA16SJIS", "EUC-JP", "SJIS", "EUC-JP", "ibm-943_P130-1999", eucjp_text};
const Pair kTwBig5{"ZHT32EUC",          "ZHT16BIG5",         "EUC-TW",  "BIG5",
                   "ibm-964_P110-1999", "ibm-950_P110-1999", euctw_text};

void zunt_conv(benchmark::State& state, const Pair* p, size_t size) {
  const std::string text = p->text(size);
  std::vector<char> out(text.size() * 2 + 16);
  const li_csdef* from = set(p->from);
  const li_csdef* to = set(p->to);
  li_status st{};
  for (auto _ : state) {
    const int32_t n = ligcnv(out.data(), to, static_cast<int32_t>(out.size()), text.data(), from,
                             static_cast<int32_t>(text.size()), &st);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void iconv_conv(benchmark::State& state, const Pair* p, size_t size) {
  const std::string text = p->text(size);
  std::vector<char> out(text.size() * 2 + 16);
  iconv_t cd = iconv_open(p->iconv_to, p->iconv_from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv lacks the pair");
    return;
  }
  for (auto _ : state) {
    char* ip = const_cast<char*>(text.data());
    size_t il = text.size();
    char* op = out.data();
    size_t ol = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(iconv(cd, &ip, &il, &op, &ol));
    benchmark::ClobberMemory();
  }
  iconv_close(cd);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

#if ZUNT_HAVE_ICU
void icu_conv(benchmark::State& state, const Pair* p, size_t size) {
  const std::string text = p->text(size);
  std::vector<char> out(text.size() * 2 + 16);
  UErrorCode e = U_ZERO_ERROR;
  UConverter* from = ucnv_open(p->icu_from, &e);
  UConverter* to = ucnv_open(p->icu_to, &e);
  if (U_FAILURE(e)) {
    state.SkipWithError("ICU lacks the pair");
    return;
  }
  UChar pivot[1024];
  for (auto _ : state) {
    UChar* ps = pivot;
    UChar* pt = pivot;
    char* op = out.data();
    const char* ip = text.data();
    e = U_ZERO_ERROR;
    ucnv_convertEx(to, from, &op, out.data() + out.size(), &ip, text.data() + text.size(), pivot, &ps, &pt,
                   pivot + 1024, true, true, &e);
    benchmark::DoNotOptimize(op);
    benchmark::ClobberMemory();
  }
  ucnv_close(from);
  ucnv_close(to);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
#endif

// The limit of a single-byte conversion: one precomposed 256-entry table over the text.
void table_conv(benchmark::State& state, const Pair* p, size_t size) {
  const std::string text = p->text(size);
  std::vector<uint8_t> out(text.size());
  uint8_t table[256];
  const li_csdef* from = set(p->from);
  const li_csdef* to = set(p->to);
  for (unsigned b = 0; b < 256; ++b) table[b] = to->cs_from_code[from->cs_to_code[b]];
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  for (auto _ : state) {
    for (size_t i = 0; i < text.size(); ++i) out[i] = table[in[i]];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

#define CONV_BENCH(cap, pair, size)                                   \
  BENCHMARK_CAPTURE(zunt_conv, cap, &pair, size)->Name(#cap ":zunt"); \
  BENCHMARK_CAPTURE(iconv_conv, cap, &pair, size)->Name(#cap ":iconv")

CONV_BENCH(conv_sb_l1_e500, kL1E500, kSize);
BENCHMARK_CAPTURE(table_conv, l1_e500, &kL1E500, kSize)->Name("conv_sb_l1_e500:table256");
CONV_BENCH(conv_sb_l1_pc850, kL1Pc850, kSize);
BENCHMARK_CAPTURE(table_conv, l1_pc850, &kL1Pc850, kSize)->Name("conv_sb_l1_pc850:table256");
CONV_BENCH(conv_eucjp_sjis, kEucSjis, kSize);
CONV_BENCH(conv_euctw_big5, kTwBig5, kSize);
CONV_BENCH(conv_short_sb, kL1E500, 32);
CONV_BENCH(conv_short_eucjp, kEucSjis, 32);
CONV_BENCH(conv_short_euctw, kTwBig5, 32);
#if ZUNT_HAVE_ICU
BENCHMARK_CAPTURE(icu_conv, e500, &kL1E500, kSize)->Name("conv_sb_l1_e500:icu");
BENCHMARK_CAPTURE(icu_conv, pc850, &kL1Pc850, kSize)->Name("conv_sb_l1_pc850:icu");
BENCHMARK_CAPTURE(icu_conv, eucjp, &kEucSjis, kSize)->Name("conv_eucjp_sjis:icu");
BENCHMARK_CAPTURE(icu_conv, euctw, &kTwBig5, kSize)->Name("conv_euctw_big5:icu");
#endif

}  // namespace
