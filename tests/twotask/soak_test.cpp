// Many clients at once against one Velmor71: each of 20 threads holds its own connection and
// echoes random payloads of 1 byte to 1 MiB, each carrying its client, round and a checksum,
// so a reply lost, cut, mixed with another client's or reordered is caught. The number of
// round trips per client is ZUNT_SOAK_ROUNDS (default small enough for a loaded machine).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client.h"
#include "session.h"

namespace {

using twotask_test::Client;

class Soak : public twotask_test::Session {};

uint64_t fnv1a(const unsigned char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A payload of n bytes (at least 1): random bytes, then (when there is room) the client,
// the round and the checksum of everything before it.
std::vector<unsigned char> payload(std::mt19937_64& rng, size_t n, uint32_t client, uint32_t round) {
  std::vector<unsigned char> d(n);
  for (auto& b : d) b = static_cast<unsigned char>(rng());
  if (n >= 24) {
    std::memcpy(d.data() + n - 24, &client, 4);
    std::memcpy(d.data() + n - 20, &round, 4);
    uint64_t h = fnv1a(d.data(), n - 16);
    std::memcpy(d.data() + n - 16, &h, 8);
    std::memset(d.data() + n - 8, 0xA5, 8);
  }
  return d;
}

bool intact(const std::vector<unsigned char>& d, uint32_t client, uint32_t round) {
  const size_t n = d.size();
  if (n < 24) return true;
  uint32_t c = 0, r = 0;
  uint64_t h = 0;
  std::memcpy(&c, d.data() + n - 24, 4);
  std::memcpy(&r, d.data() + n - 20, 4);
  std::memcpy(&h, d.data() + n - 16, 8);
  return c == client && r == round && h == fnv1a(d.data(), n - 16);
}

TEST_F(Soak, TwentyClientsEchoRandomPayloads) {
  constexpr uint32_t kClients = 20;
  uint32_t rounds = 30;
  if (const char* e = std::getenv("ZUNT_SOAK_ROUNDS"); e != nullptr && *e != '\0')
    rounds = static_cast<uint32_t>(std::strtoul(e, nullptr, 10));
  {
    Client starter;  // one server for everyone, started before the crowd
    ASSERT_EQ(starter.open(), 0);
  }
  std::atomic<uint32_t> done{0};
  std::vector<std::string> faults(kClients);
  std::vector<std::thread> threads;
  for (uint32_t c = 0; c < kClients; ++c)
    threads.emplace_back([&, c] {
      std::mt19937_64 rng(0x9E3779B97F4A7C15ull * (c + 1));
      Client cl;
      // Buffer sizes from the smallest to the largest a client may ask for.
      const uint32_t buffer = 256u + (c * 65279u) / (kClients - 1);
      if (int32_t r = cl.open("soak," + std::to_string(buffer)); r != 0) {
        faults[c] = "open: " + std::to_string(r);
        return;
      }
      std::vector<unsigned char> out;
      for (uint32_t i = 0; i < rounds; ++i) {
        // Sizes spread evenly over the orders of magnitude from 1 byte to 1 MiB.
        const double e = std::uniform_real_distribution<double>(0.0, 20.0)(rng);
        const size_t n =
            static_cast<size_t>(std::exp2(e)) > (1u << 20) ? (1u << 20) : static_cast<size_t>(std::exp2(e));
        std::vector<unsigned char> d = payload(rng, n, c, i);
        if (int32_t r = cl.echo(d, &out); r != 0) {
          faults[c] =
              "round " + std::to_string(i) + " (" + std::to_string(n) + " bytes): " + std::to_string(r);
          return;
        }
        if (out != d || !intact(out, c, i)) {
          faults[c] = "round " + std::to_string(i) + " (" + std::to_string(n) + " bytes): reply differs";
          return;
        }
        ++done;
      }
    });
  for (auto& t : threads) t.join();
  for (uint32_t c = 0; c < kClients; ++c) EXPECT_EQ(faults[c], "") << "client " << c;
  EXPECT_EQ(done.load(), kClients * rounds);
}

}  // namespace
