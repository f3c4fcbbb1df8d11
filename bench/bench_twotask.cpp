// The two-task transport against a Unix-domain stream socket and a pair of pipes, all between
// this process and the same Velmor71 server (each side writes a request or reply in one
// write): round trips of a 100-byte request and reply, 1 MiB transfers through connections
// with 65535-byte and with the default 4096-byte buffers, and 20 clients at once against the
// one server (round trips per second, and the 99th percentile latency as the counter p99_us).
// The server is started on demand in a private runtime directory (Velmor71 must be on PATH;
// bench/run puts bin/ there).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "echo.h"
#include "runtime_dir.h"
#include "twotask/osn_internal.h"

namespace {

// One private session for the whole run: runtime directory and server.
struct BenchSession {
  zunt_support::PrivateRuntimeDir run{"zunt-bench"};
  BenchSession() {
    setenv("VELMOR71_LINGER_MS", "1000", 1);
    zunt::osn::library_attach();
  }
};
BenchSession& session() {
  static BenchSession s;
  return s;
}

struct Link {
  osn_ops* ops = nullptr;
  osn_context* ctx = nullptr;
  bool ok = false;
  explicit Link(uint32_t buffer) {
    session();
    std::string text = "bench," + std::to_string(buffer);
    uint32_t max = 0;
    ok = osn2tt(text.data(), static_cast<uint32_t>(text.size()), 0, OSN_FLAG_CLIENT, &ops, &ctx, &max,
                nullptr, 0, 0) == 0;
  }
  ~Link() {
    if (ctx != nullptr) osnfds(&ctx, 0);
  }
  bool send(const void* p, uint32_t n) { return ops->send(&ctx, 0, p, n) == 0; }
  bool recv(void* p, uint32_t n) { return ops->receive(&ctx, 0, p, n) == 0; }
};

// A Unix stream socket to the same server, obtained through a transport connection.
struct SocketLink {
  Link control{4096};
  int fd = -1;
  SocketLink() {
    velmor::Header h{velmor::kSocket, 0};
    if (!control.ok || !control.send(&h, sizeof h) || !control.recv(&h, sizeof h) || h.len == 0 ||
        h.len > 107)
      return;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (!control.recv(a.sun_path, h.len)) return;
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      fd = -1;
    }
  }
  ~SocketLink() {
    if (fd >= 0) close(fd);
  }
  bool send(const void* p, uint32_t n) { return velmor::write_full(fd, p, n); }
  bool recv(void* p, uint32_t n) { return velmor::read_full(fd, p, n); }
};

// The echo over two named pipes to the same server, obtained through a transport connection.
struct PipeLink {
  Link control{4096};
  int in = -1, out = -1;  // this side writes requests to `in` and reads replies from `out`
  PipeLink() {
    velmor::Header h{velmor::kPipe, 0};
    if (!control.ok || !control.send(&h, sizeof h) || !control.recv(&h, sizeof h) || h.len == 0 ||
        h.len > 200)
      return;
    std::string prefix(h.len, '\0');
    if (!control.recv(prefix.data(), h.len)) return;
    in = open((prefix + ".in").c_str(), O_WRONLY | O_CLOEXEC);
    if (in >= 0) out = open((prefix + ".out").c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~PipeLink() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
  }
  bool usable() const { return in >= 0 && out >= 0; }
  bool send(const void* p, uint32_t n) { return velmor::write_full(in, p, n, false); }
  bool recv(void* p, uint32_t n) { return velmor::read_full(out, p, n); }
};

constexpr uint32_t kRequest = 8 + 100;

std::vector<unsigned char> echo_request() {
  std::vector<unsigned char> req(kRequest);
  velmor::Header h{velmor::kEcho, 100};
  std::memcpy(req.data(), &h, 8);
  for (size_t i = 8; i < req.size(); ++i) req[i] = static_cast<unsigned char>(i);
  return req;
}

template <class L>
void round_trips(benchmark::State& state, L& link) {
  std::vector<unsigned char> req = echo_request(), reply(kRequest);
  for (auto _ : state) {
    if (!link.send(req.data(), kRequest) || !link.recv(reply.data(), kRequest)) {
      state.SkipWithError("round trip failed");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

template <class L>
void transfers(benchmark::State& state, L& link) {
  const uint32_t n = 1u << 20;
  std::vector<unsigned char> data(n, 0x5A);
  velmor::Header h{velmor::kSink, n}, reply{};
  for (auto _ : state) {
    if (!link.send(&h, sizeof h) || !link.send(data.data(), n) || !link.recv(&reply, sizeof reply)) {
      state.SkipWithError("transfer failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}

// The links of each kind: a transport connection with the given buffer size, the socket and
// the pipes.
template <uint32_t kBuffer>
struct Transport : Link {
  Transport() : Link(kBuffer) {}
  bool usable() const { return ok; }
};
struct Socket : SocketLink {
  bool usable() const { return fd >= 0; }
};

template <class L>
void rtt(benchmark::State& state) {
  L link;
  if (!link.usable()) return state.SkipWithError("no link (is Velmor71 on PATH?)");
  round_trips(state, link);
}

template <class L>
void mib(benchmark::State& state) {
  L link;
  if (!link.usable()) return state.SkipWithError("no link (is Velmor71 on PATH?)");
  transfers(state, link);
}

// 20 client threads, each with its own link, make kPerClient round trips at once against the
// one server; the time is from the common start to the last reply.
constexpr int kClients = 20;
constexpr int kPerClient = 500;

template <class L>
void clients(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> all;
  for (auto _ : state) {
    std::atomic<int> ready{0}, failed{0};
    std::atomic<bool> go{false};
    std::vector<std::vector<double>> lat(kClients);
    std::vector<std::thread> threads;
    Clock::time_point t0;
    for (int c = 0; c < kClients; ++c)
      threads.emplace_back([&, c] {
        L link;
        std::vector<unsigned char> req = echo_request(), reply(kRequest);
        if (!link.usable()) ++failed;
        ++ready;
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < kPerClient && link.usable(); ++i) {
          auto a = Clock::now();
          if (!link.send(req.data(), kRequest) || !link.recv(reply.data(), kRequest)) {
            ++failed;
            break;
          }
          lat[static_cast<size_t>(c)].push_back(
              std::chrono::duration<double, std::micro>(Clock::now() - a).count());
        }
      });
    while (ready.load() < kClients) std::this_thread::yield();
    t0 = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    if (failed.load() != 0) {
      state.SkipWithError("a client failed (is Velmor71 on PATH?)");
      return;
    }
    for (auto& v : lat) all.insert(all.end(), v.begin(), v.end());
  }
  std::sort(all.begin(), all.end());
  if (!all.empty()) state.counters["p99_us"] = all[all.size() * 99 / 100];
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kClients * kPerClient);
}

}  // namespace

BENCHMARK(rtt<Transport<4096>>)->Name("twotask_rtt100:zunt");
BENCHMARK(rtt<Transport<65535>>)->Name("twotask_rtt100:zunt_buf65535");
BENCHMARK(rtt<Socket>)->Name("twotask_rtt100:unix_socket");
BENCHMARK(rtt<PipeLink>)->Name("twotask_rtt100:pipe");
BENCHMARK(mib<Transport<65535>>)->Name("twotask_1mib:zunt");
BENCHMARK(mib<Transport<4096>>)->Name("twotask_1mib:zunt_buf4096");
BENCHMARK(mib<Socket>)->Name("twotask_1mib:unix_socket");
BENCHMARK(mib<PipeLink>)->Name("twotask_1mib:pipe");
BENCHMARK(clients<Transport<4096>>)->Name("twotask_20clients:zunt")->UseManualTime()->Iterations(1);
BENCHMARK(clients<Socket>)->Name("twotask_20clients:unix_socket")->UseManualTime()->Iterations(1);
BENCHMARK(clients<PipeLink>)->Name("twotask_20clients:pipe")->UseManualTime()->Iterations(1);
