// The password verifier on a joined text that normalises to 16 bytes (8 characters) and to
// 120 bytes (60 characters, the longest the classic work buffer holds), beside OpenSSL's DES
// doing the same DES work on the already normalised bytes: two key schedules and two CBC
// passes. The verifier's figure also covers normalising the texts and writing the digits.
//   zunt      lmfepw, selector 1, US7ASCII
//   openssl   DES_set_key_unchecked + DES_ncbc_encrypt twice (libcrypto)
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/des.h>

#include <cstring>
#include <string>

#include "zunt/ldstr.h"
#include "zunt/password.h"

namespace {

// User and password of n characters together.
std::string joined(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>("marta:Lumen-42"[i % 14]);
  return s;
}

void password_zunt(benchmark::State& state) {
  const std::string text = joined(static_cast<size_t>(state.range(0)) / 2);
  const int32_t user = static_cast<int32_t>(text.size() / 3);
  char out[17];
  for (auto _ : state) {
    lmfepw(out, nullptr, text.data(), user, text.data() + user, static_cast<int32_t>(text.size()) - user,
           nullptr, 1);
    benchmark::DoNotOptimize(out);
  }
}

void password_openssl(benchmark::State& state) {
  const std::string text = joined(static_cast<size_t>(state.range(0)) / 2);
  unsigned char work[128];
  const uint32_t n = lirnorm(work, sizeof work, text.data(), static_cast<uint32_t>(text.size()), nullptr);
  unsigned char out[128];
  for (auto _ : state) {
    DES_cblock key = {0x9F, 0x3A, 0x7C, 0x51, 0xE2, 0xB8, 0xD0, 0x46};
    DES_key_schedule ks;
    DES_set_key_unchecked(&key, &ks);
    DES_cblock iv = {0};
    DES_ncbc_encrypt(work, out, n, &ks, &iv, DES_ENCRYPT);
    DES_set_key_unchecked(&iv, &ks);
    DES_cblock iv2 = {0};
    DES_ncbc_encrypt(work, out, n, &ks, &iv2, DES_ENCRYPT);
    benchmark::DoNotOptimize(iv2);
  }
}

}  // namespace

BENCHMARK(password_zunt)->Name("password:zunt")->Arg(16)->Arg(120);
BENCHMARK(password_openssl)->Name("password:openssl")->Arg(16)->Arg(120);
