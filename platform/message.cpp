// Message queues, posting, retrieval, timers and dispatch.
//
// Each thread that owns windows has one queue: the file "q.<pid>.<tid>" in the private
// runtime directory, mapped by the owner and by every thread that posts to it. It holds a
// ring of message slots that any number of posters fill without locks (each slot carries a
// sequence number that says whose turn it is), a wake word the owner sleeps on with a futex
// while the ring is empty, the handles of the owner's windows, and a robust lock the owner
// holds for its whole life: when the owner dies, however it ends, the kernel marks that lock,
// so a poster sees a dead queue by reading one word. A post is a few memory operations and,
// only when the owner sleeps, one wake-up call.
#include <fcntl.h>
#include <linux/futex.h>
#include <platform/message.h>
#include <platform/rundir.h>
#include <platform/sysinfo.h>
#include <platform/window.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace zunt::platform {
namespace {

struct Timer {
  uint32_t tid;  // owning thread of the window
  uint32_t hwnd;
  uint32_t id;
  uint32_t interval;  // milliseconds
  uint32_t due;       // tick count of the next expiry
};

std::mutex g_timer_lock;
std::vector<Timer>& timers() {
  static std::vector<Timer> v;
  return v;
}

constexpr uint32_t kQueueMagic = 0x5155455Au;  // "ZEUQ"
constexpr uint32_t kSlots = 4096;              // a power of two
constexpr uint32_t kQueueWindows = 32;         // window handles kept in the queue header

struct Slot {
  std::atomic<uint32_t> seq;  // == position: free for that position; == position + 1: filled
  uint32_t words[4];
};

struct alignas(64) QueueShm {
  uint32_t magic;
  uint32_t pid;
  uint32_t tid;
  uint32_t slots;
  pthread_mutex_t owner;                   // robust, held by the owning thread while it lives
  alignas(64) std::atomic<uint32_t> tail;  // next position a poster claims
  alignas(64) std::atomic<uint32_t> wake;  // futex word: bumped when a sleeping owner is woken
  std::atomic<uint32_t> sleeping;          // the owner is about to sleep or sleeps
  alignas(64) std::atomic<uint32_t> windows[kQueueWindows];
  std::atomic<uint32_t> overflow;  // windows that did not fit in the table
  alignas(64) Slot slot[kSlots];
};
static_assert(std::atomic<uint32_t>::is_always_lock_free, "shared atomics");

long futex(std::atomic<uint32_t>* word, int op, uint32_t val, const timespec* timeout) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, val, timeout, nullptr, 0);
}

// The owner died when the kernel cleared its thread id from the robust lock.
bool owner_alive(const QueueShm* q) {
  // The lock word (the first word of the lock) holds the owner's thread id and flags.
  uint32_t word = __atomic_load_n(reinterpret_cast<const uint32_t*>(&q->owner), __ATOMIC_ACQUIRE);
  return (word & FUTEX_TID_MASK) == q->tid && (word & FUTEX_OWNER_DIED) == 0;
}

bool queue_path(uint32_t pid, uint32_t tid, char* out, uint32_t cap) {
  char leaf[40];
  std::snprintf(leaf, sizeof leaf, "q.%u.%u", pid, tid);
  return runtime_path(leaf, out, cap);
}

// Maps the queue of (pid, tid); nullptr when it does not exist or is not a queue of ours.
QueueShm* map_queue(uint32_t pid, uint32_t tid) {
  char path[300];
  if (!queue_path(pid, tid, path, sizeof path)) return nullptr;
  int fd = open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return nullptr;
  struct stat st {};
  void* p = MAP_FAILED;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
      st.st_size == static_cast<off_t>(sizeof(QueueShm)))
    p = mmap(nullptr, sizeof(QueueShm), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p == MAP_FAILED) return nullptr;
  auto* q = static_cast<QueueShm*>(p);
  if (q->magic != kQueueMagic || q->pid != pid || q->tid != tid || q->slots != kSlots) {
    munmap(p, sizeof(QueueShm));
    return nullptr;
  }
  return q;
}

// Puts one message into q. 0, EAGAIN when the ring is full.
int enqueue(QueueShm* q, const uint32_t words[4]) {
  uint32_t pos = q->tail.load(std::memory_order_relaxed);
  Slot* s = nullptr;
  for (;;) {
    s = &q->slot[pos & (kSlots - 1)];
    uint32_t seq = s->seq.load(std::memory_order_acquire);
    int32_t dif = static_cast<int32_t>(seq - pos);
    if (dif == 0) {
      if (q->tail.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) break;
    } else if (dif < 0) {
      return EAGAIN;
    } else {
      pos = q->tail.load(std::memory_order_relaxed);
    }
  }
  std::memcpy(s->words, words, sizeof s->words);
  s->seq.store(pos + 1, std::memory_order_release);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (q->sleeping.load(std::memory_order_relaxed) != 0) {
    q->wake.fetch_add(1, std::memory_order_release);
    futex(&q->wake, FUTEX_WAKE, 1, nullptr);
  }
  return 0;
}

// The calling thread's own queue.
constexpr size_t kMaxBacklog = 10000;

struct ThreadQueue {
  QueueShm* q = nullptr;
  uint32_t head = 0;  // next position to read, kept here: the shared header is not trusted
  uint32_t tid = 0;
  bool quit = false;
  uint32_t quit_code = 0;
  char path[300] = {};
  char key[200] = {};  // the runtime directory setting the queue was made under
  // Messages taken out of the ring while this thread waited to post elsewhere: two threads
  // posting to each other through full rings then never wait on one another.
  std::deque<Message> backlog;
  void release() {
    if (q == nullptr) return;
    unlink(path);
    pthread_mutex_unlock(&q->owner);
    munmap(q, sizeof(QueueShm));
    q = nullptr;
  }
  ~ThreadQueue();
};
thread_local ThreadQueue tq;

// A forked child must not read its parent's queue: it makes its own when it needs one.
void forget_queue_in_child() {
  if (tq.q != nullptr) munmap(tq.q, sizeof(QueueShm));
  tq.q = nullptr;
  tq.backlog.clear();
  tq.key[0] = '\0';
}

// The queues of this process by thread, so a window can be entered in its owner's table.
std::mutex g_queues_lock;
std::vector<std::pair<uint32_t, QueueShm*>>& queues() {
  static std::vector<std::pair<uint32_t, QueueShm*>> v;
  return v;
}

void forget_queue(QueueShm* q) {
  std::lock_guard<std::mutex> g(g_queues_lock);
  auto& v = queues();
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].second == q) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
}

ThreadQueue::~ThreadQueue() {
  if (q == nullptr) return;
  detail::destroy_thread_windows(tid);
  forget_queue(q);
  release();
}

bool dequeue(Message* m) {
  if (tq.q == nullptr) return false;
  Slot* s = &tq.q->slot[tq.head & (kSlots - 1)];
  if (s->seq.load(std::memory_order_acquire) != tq.head + 1) return false;
  uint32_t w[4];
  std::memcpy(w, s->words, sizeof w);
  s->seq.store(tq.head + kSlots, std::memory_order_release);
  ++tq.head;
  *m = Message{w[0], w[1], w[2], w[3]};
  return true;
}

// Moves what waits in this thread's ring into the backlog (beyond its limit: dropped).
void drain_ring() {
  Message m{};
  while (dequeue(&m))
    if (tq.backlog.size() < kMaxBacklog) tq.backlog.push_back(m);
}

bool receive_one(Message* m) {
  if (!tq.backlog.empty()) {
    *m = tq.backlog.front();
    tq.backlog.pop_front();
    return true;
  }
  return dequeue(m);
}

// A reply often follows within microseconds while the peer runs on another processor: the
// waiter first watches its ring for a short while, and sleeps only when nothing came, as
// going to sleep and being woken costs far more than the watch.
uint32_t spin_ns() {
  static const uint32_t v = [] {
    const char* e = std::getenv("ZUNT_SPIN_NS");
    return e != nullptr ? static_cast<uint32_t>(std::strtoul(e, nullptr, 10)) : 20000u;
  }();
  return v;
}

uint64_t now_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

bool ring_ready() {
  const Slot* s = &tq.q->slot[tq.head & (kSlots - 1)];
  return s->seq.load(std::memory_order_acquire) == tq.head + 1;
}

// The watch adapts per thread: it grows while messages do come during it and shrinks fast
// while they do not (many busy threads on few processors), so a thread that would only burn
// processor time another needs soon watches only a tenth as long.
thread_local uint32_t t_spin_budget = 0;

bool spin_for_message(int wait_ms) {
  const uint32_t limit = spin_ns();
  if (limit == 0 || wait_ms == 0) return false;
  if (t_spin_budget == 0 || t_spin_budget > limit) t_spin_budget = limit;
  const uint64_t end = now_ns() + t_spin_budget;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (ring_ready()) {
        t_spin_budget = t_spin_budget < limit / 2 ? t_spin_budget * 2 : limit;
        return true;
      }
      cpu_relax();
    }
    if (now_ns() >= end) {
      t_spin_budget = t_spin_budget / 2 > limit / 10 ? t_spin_budget / 2 : limit / 10 + 1;
      return false;
    }
  }
}

// Sleeps until a poster wakes this thread or wait_ms pass (-1: no limit).
void sleep_on_queue(int wait_ms) {
  const uint64_t start = now_ns();
  if (spin_for_message(wait_ms)) return;
  QueueShm* q = tq.q;
  q->sleeping.store(1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  uint32_t v = q->wake.load(std::memory_order_acquire);
  Slot* s = &q->slot[tq.head & (kSlots - 1)];
  if (s->seq.load(std::memory_order_acquire) != tq.head + 1 && wait_ms != 0) {
    timespec ts{};
    if (wait_ms > 0) {
      ts.tv_sec = wait_ms / 1000;
      ts.tv_nsec = static_cast<long>(wait_ms % 1000) * 1000000L;
    }
    futex(&q->wake, FUTEX_WAIT, v, wait_ms > 0 ? &ts : nullptr);
  }
  q->sleeping.store(0, std::memory_order_relaxed);
  // A message that came within the full watch although the shrunken one gave up: the peer
  // works for a steady few microseconds between messages (it copies a large buffer, say).
  // Successes inside a short watch alone would never grow it back past that time, and every
  // later wait would pay a sleep and a wake-up, so the watch returns to its full length.
  const uint32_t limit = spin_ns();
  if (t_spin_budget < limit && ring_ready() && now_ns() - start < limit) t_spin_budget = limit;
}

// The earliest due timer of this thread; true with *wait_ms (0 if already due) when one exists.
bool next_timer(uint32_t tid, uint32_t now, uint32_t* wait_ms) {
  std::lock_guard<std::mutex> g(g_timer_lock);
  bool any = false;
  uint32_t best = 0;
  for (auto& t : timers()) {
    if (t.tid != tid) continue;
    int32_t left = static_cast<int32_t>(t.due - now);
    uint32_t w = left < 0 ? 0 : static_cast<uint32_t>(left);
    if (!any || w < best) best = w;
    any = true;
  }
  *wait_ms = best;
  return any;
}

// Takes the earliest due timer of this thread as a message and schedules its next expiry.
bool take_due_timer(uint32_t tid, uint32_t now, Message* m) {
  std::lock_guard<std::mutex> g(g_timer_lock);
  Timer* best = nullptr;
  for (auto& t : timers()) {
    if (t.tid != tid || static_cast<int32_t>(t.due - now) > 0) continue;
    if (best == nullptr || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
  }
  if (best == nullptr) return false;
  *m = Message{best->hwnd, kWmTimer, best->id, 0};
  best->due = now + best->interval;
  return true;
}

// The retrieval loop; timeout_ms ~0u waits forever.
bool retrieve(Message* m, uint32_t timeout_ms, bool* timed_out) {
  *timed_out = false;
  if (!detail::ensure_thread_queue()) return false;
  const uint32_t start = tick_count();
  for (;;) {
    if (receive_one(m)) return true;
    if (tq.quit) {
      tq.quit = false;
      *m = Message{0, kWmQuit, tq.quit_code, 0};
      return false;
    }
    uint32_t now = tick_count();
    if (take_due_timer(tq.tid, now, m)) return true;
    uint32_t wait = 0;
    int wait_ms = -1;
    if (next_timer(tq.tid, now, &wait)) wait_ms = static_cast<int>(wait > 0x7FFFFFFFu ? 0x7FFFFFFF : wait);
    if (timeout_ms != ~0u) {
      uint32_t spent = now - start;
      if (spent >= timeout_ms) {
        *timed_out = true;
        *m = Message{0, 0, 0, 0};
        return false;
      }
      uint32_t left = timeout_ms - spent;
      if (wait_ms < 0 || static_cast<uint32_t>(wait_ms) > left) wait_ms = static_cast<int>(left);
    }
    sleep_on_queue(wait_ms);
  }
}

}  // namespace

namespace detail {

bool ensure_thread_queue() noexcept {
  // Fast path: the queue exists and the runtime directory setting has not changed.
  const char* key = std::getenv("ZUNT_RUNTIME_DIR");
  if (key == nullptr) key = "";
  if (tq.q != nullptr && std::strcmp(key, tq.key) == 0) return true;
  if (std::strlen(key) >= sizeof tq.key) return false;
  uint32_t tid = tq.q != nullptr ? tq.tid : thread_id();
  char want[300];
  if (!queue_path(process_id(), tid, want, sizeof want)) return false;
  if (tq.q != nullptr) {
    if (std::strcmp(want, tq.path) == 0) return true;
    // The runtime directory was switched (tests do): the queue moves along.
    forget_queue(tq.q);
    tq.release();
    tq.backlog.clear();
  }
  unlink(want);  // left over by an earlier process with the same ids
  int fd = open(want, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  void* p = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(sizeof(QueueShm))) == 0)
    p = mmap(nullptr, sizeof(QueueShm), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p == MAP_FAILED) {
    unlink(want);
    return false;
  }
  auto* q = static_cast<QueueShm*>(p);
  q->pid = process_id();
  q->tid = tid;
  q->slots = kSlots;
  for (uint32_t i = 0; i < kSlots; ++i) q->slot[i].seq.store(i, std::memory_order_relaxed);
  pthread_mutexattr_t a;
  pthread_mutexattr_init(&a);
  pthread_mutexattr_setpshared(&a, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&a, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&q->owner, &a);
  pthread_mutexattr_destroy(&a);
  pthread_mutex_lock(&q->owner);
  __atomic_store_n(&q->magic, kQueueMagic, __ATOMIC_RELEASE);  // posters may map it from now
  tq.q = q;
  tq.head = 0;
  tq.tid = tid;
  std::strcpy(tq.path, want);
  std::strcpy(tq.key, key);
  {
    std::lock_guard<std::mutex> g(g_queues_lock);
    queues().emplace_back(tid, q);
  }
  // The first queue of a thread in a directory clears what dead processes left there.
  static thread_local char swept[200] = {'\x01'};
  if (std::strcmp(swept, key) != 0) {
    std::strcpy(swept, key);
    sweep_leftovers();
  }
  static std::once_flag fork_hook;
  std::call_once(fork_hook, [] { pthread_atfork(nullptr, nullptr, forget_queue_in_child); });
  return true;
}

bool queue_window(uint32_t tid, uint32_t hwnd, bool add) noexcept {
  std::lock_guard<std::mutex> g(g_queues_lock);
  for (auto& [t, q] : queues()) {
    if (t != tid) continue;
    for (auto& w : q->windows) {
      uint32_t expect = add ? 0 : hwnd;
      if (w.load(std::memory_order_relaxed) == expect) {
        w.store(add ? hwnd : 0, std::memory_order_release);
        return true;
      }
    }
    if (add) q->overflow.fetch_add(1, std::memory_order_release);
    return true;
  }
  return false;
}

void sweep_queue(const char* dir, const char* entry) noexcept {
  // "q.<pid>.<tid>"
  char* end = nullptr;
  unsigned long pid = std::strtoul(entry + 2, &end, 10);
  if (end == nullptr || *end != '.') return;
  unsigned long tid = std::strtoul(end + 1, &end, 10);
  if (end == nullptr || *end != '\0' || pid == 0 || pid > 0xFFFFFFFFul || tid > 0xFFFFFFFFul) return;
  if (thread_alive(static_cast<uint32_t>(pid), static_cast<uint32_t>(tid))) return;
  char path[400];
  std::snprintf(path, sizeof path, "%s/%s", dir, entry);
  unlink(path);
}

void kill_window_timers(uint32_t hwnd) noexcept {
  std::lock_guard<std::mutex> g(g_timer_lock);
  auto& v = timers();
  for (size_t i = v.size(); i-- > 0;)
    if (v[i].hwnd == hwnd) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace detail

namespace {

// Recently used routes of this thread: a window's queue is found from its record and mapped
// once; later posts check in shared memory only that the owner lives and the window is still
// in its owner's table.
struct Route {
  uint32_t hwnd = 0;
  QueueShm* q = nullptr;
  char key[200] = {};  // the runtime directory setting it was learnt under
};
constexpr int kRoutes = 8;
struct Routes {
  Route r[kRoutes];
  int next = 0;
  ~Routes() {
    for (auto& x : r)
      if (x.q != nullptr) munmap(x.q, sizeof(QueueShm));
  }
};
thread_local Routes t_routes;

void drop_route(Route* r) {
  if (r->q != nullptr) munmap(r->q, sizeof(QueueShm));
  *r = Route{};
}

// Whether hwnd is (still) a window of q's owner.
bool window_in_queue(const QueueShm* q, uint32_t hwnd, const char* key) {
  for (const auto& w : q->windows)
    if (w.load(std::memory_order_acquire) == hwnd) return true;
  if (q->overflow.load(std::memory_order_acquire) == 0) return false;
  // More windows than the table holds: ask the window record.
  char leaf[24], path[300];
  std::snprintf(leaf, sizeof leaf, "w.%u", hwnd);
  (void)key;
  return runtime_path(leaf, path, sizeof path) && access(path, F_OK) == 0;
}

}  // namespace

int post_message(uint32_t hwnd, uint32_t msg, uint32_t wparam, uint32_t lparam) noexcept {
  if (hwnd == 0) return ENOENT;
  Route* route = nullptr;
  for (auto& r : t_routes.r)
    if (r.hwnd == hwnd) route = &r;
  const char* key = std::getenv("ZUNT_RUNTIME_DIR");
  if (key == nullptr) key = "";
  if (route != nullptr && std::strcmp(key, route->key) != 0) {
    drop_route(route);
    route = nullptr;
  }
  if (route == nullptr) {
    uint32_t pid = 0, tid = 0;
    if (!detail::window_route(hwnd, &pid, &tid)) return ENOENT;
    if (std::strlen(key) >= sizeof route->key) return EACCES;
    QueueShm* q = map_queue(pid, tid);
    if (q == nullptr) return ECONNREFUSED;
    Route& r = t_routes.r[t_routes.next];
    t_routes.next = (t_routes.next + 1) % kRoutes;
    drop_route(&r);
    r.hwnd = hwnd;
    r.q = q;
    std::strcpy(r.key, key);
    route = &r;
  }
  QueueShm* q = route->q;
  if (!owner_alive(q)) {
    drop_route(route);
    return ECONNREFUSED;
  }
  if (!window_in_queue(q, hwnd, key)) {
    drop_route(route);
    return ENOENT;
  }
  const uint32_t words[4] = {hwnd, msg, wparam, lparam};
  const uint32_t start = tick_count();
  for (;;) {
    int e = enqueue(q, words);
    if (e == 0) return 0;
    if (tick_count() - start >= 2000u || !owner_alive(q)) return e;
    drain_ring();
    usleep(200);
  }
}

void post_quit_message(uint32_t code) noexcept {
  tq.quit = true;
  tq.quit_code = code;
}

bool get_message(Message* m) noexcept {
  bool timed_out = false;
  return retrieve(m, ~0u, &timed_out);
}

bool get_message_timeout(Message* m, uint32_t timeout_ms) noexcept {
  bool timed_out = false;
  return retrieve(m, timeout_ms == ~0u ? timeout_ms - 1 : timeout_ms, &timed_out);
}

int wait_message(Message* m, uint32_t timeout_ms) noexcept {
  bool timed_out = false;
  *m = Message{0, 0, 0, 0};
  if (retrieve(m, timeout_ms == ~0u ? timeout_ms - 1 : timeout_ms, &timed_out)) return 1;
  if (timed_out) return 0;
  return m->message == kWmQuit ? -1 : -2;
}

int32_t dispatch_message(const Message& m) noexcept {
  WndProc proc = nullptr;
  if (m.hwnd == 0 || !detail::local_window_proc(m.hwnd, &proc)) return 0;
  return proc(m.hwnd, m.message, m.wparam, m.lparam);
}

int set_timer(uint32_t hwnd, uint32_t id, uint32_t interval_ms) noexcept {
  uint32_t pid = 0, tid = 0;
  if (!detail::window_route(hwnd, &pid, &tid) || pid != process_id()) return ENOENT;
  if (interval_ms == 0) interval_ms = 1;
  std::lock_guard<std::mutex> g(g_timer_lock);
  uint32_t due = tick_count() + interval_ms;
  for (auto& t : timers())
    if (t.hwnd == hwnd && t.id == id) {
      t.interval = interval_ms;
      t.due = due;
      return 0;
    }
  timers().push_back(Timer{tid, hwnd, id, interval_ms, due});
  return 0;
}

bool kill_timer(uint32_t hwnd, uint32_t id) noexcept {
  std::lock_guard<std::mutex> g(g_timer_lock);
  auto& v = timers();
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].hwnd == hwnd && v[i].id == id) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}

}  // namespace zunt::platform
