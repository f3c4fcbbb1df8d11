// The platform layer on its own, with platform_peer as the second process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <platform/message.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/rundir.h>
#include <platform/shm.h>
#include <platform/sysinfo.h>
#include <platform/window.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "runtime_dir.h"

namespace {

using namespace zunt::platform;
namespace fs = std::filesystem;

// These are the same numbers that platform_peer uses, so a kPing posted from here is answered by
// the peer's procedure.
constexpr uint32_t kPing = kWmUser + 1, kPong = kWmUser + 2, kQuit = kWmUser + 9;

// This procedure has no behaviour of its own. Messages for "Rec" windows are read back with
// get_message rather than handled here.
int32_t record_proc(uint32_t hwnd, uint32_t msg, uint32_t wparam, uint32_t lparam) {
  return def_window_proc(hwnd, msg, wparam, lparam);
}

// The peer executable is expected in bin/ under ZUNT_BINARY_DIR, next to this test program.
std::string peer_path() {
  return std::string(ZUNT_BINARY_DIR) + "/bin/platform_peer";
}

// A platform_peer process whose standard output we read.
struct Peer {
  FILE* out = nullptr;
  pid_t pid = 0;
  // The child sends its standard output into the pipe and runs the peer through /bin/sh with
  // "exec", so the shell is replaced and pid is the peer's own. Tests compare window_info's pid
  // with it and kill it by it.
  explicit Peer(const std::string& args) {
    int fds[2];
    // If pipe fails, pid stays 0 and out stays null, so line() returns "" and wait() and
    // kill_now() do nothing.
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      std::string cmd = "exec " + peer_path() + " " + args;
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      // This runs only when execl fails; _exit keeps the forked copy from running the parent's
      // exit handlers.
      _exit(127);
    }
    // The parent closes its copy of the write end so that fgets sees end-of-file once the peer
    // exits, instead of blocking.
    close(fds[1]);
    out = fdopen(fds[0], "r");
  }
  std::string line() {
    char buf[128] = {};
    // It returns "" at end-of-file or on error; a line longer than 127 bytes is split across
    // calls.
    if (out == nullptr || std::fgets(buf, sizeof buf, out) == nullptr) return "";
    buf[std::strcspn(buf, "\n")] = '\0';
    return buf;
  }
  int wait() {
    int st = 0;
    // Clearing pid after reaping stops kill_now and the destructor from signalling or waiting on
    // that pid again. When pid is already 0, st stays 0, which reads as a normal exit with status
    // 0.
    if (pid > 0 && waitpid(pid, &st, 0) == pid) pid = 0;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  void kill_now() {
    // SIGKILL is followed by a blocking wait, so the peer is fully gone before the caller checks
    // that its windows and segments have vanished.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      wait();
    }
  }
  // The destructor kills a peer that is still running, so a failed ASSERT does not leave it
  // behind.
  ~Peer() {
    kill_now();
    if (out != nullptr) std::fclose(out);
  }
};

// The result is the peer's exit status, or -1 when it was ended by a signal.
int run_peer(const std::string& args) {
  Peer p(args);
  return p.wait();
}

class Platform : public ::testing::Test {
 protected:
  std::unique_ptr<zunt_support::PrivateRuntimeDir> run_;
  fs::path dir_;
  // Each test gets its own runtime directory before any window exists. The result of
  // register_class is not checked here; the first test asserts that registering again gives
  // EEXIST.
  void SetUp() override {
    run_ = std::make_unique<zunt_support::PrivateRuntimeDir>("zunt-pm");
    ASSERT_TRUE(run_->ok());
    dir_ = run_->path();
    register_class("Rec", record_proc, 8);
  }
  void TearDown() override { run_.reset(); }
  // get_message_timeout returns false when no message arrives within ms milliseconds.
  bool get_within(Message* m, uint32_t ms) { return get_message_timeout(m, ms); }
};

TEST_F(Platform, ClassesAndWindowRecords) {
  EXPECT_EQ(register_class("Rec", record_proc, 8), EEXIST);
  EXPECT_EQ(register_class("", record_proc, 0), EINVAL);
  // Class names of 64 characters are refused, as are empty names and a null procedure.
  EXPECT_EQ(register_class(std::string(64, 'c').c_str(), record_proc, 0), EINVAL);
  EXPECT_EQ(register_class("X", nullptr, 0), EINVAL);
  int err = 0;
  EXPECT_EQ(create_window("NoSuchClass", "t", 0, &err), 0u);
  EXPECT_EQ(err, ENOENT);
  // 0x7FFF0001 is used throughout as a handle that belongs to no window.
  EXPECT_EQ(create_window("Rec", "t", 0x7FFF0001u, &err), 0u);  // parent is not a window
  uint32_t top = create_window("Rec", "top", 0, &err);
  ASSERT_NE(top, 0u);
  uint32_t a = create_window("Rec", "child a", top, nullptr);
  uint32_t b = create_window("Rec", "child b", top, nullptr);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(find_window("Rec", "top"), top);
  EXPECT_EQ(find_window("Rec", "nope"), 0u);
  EXPECT_EQ(find_window(nullptr, "child b"), b);
  // With a null title all three windows match, and the smallest handle is expected, so the answer
  // does not depend on the order of the search.
  EXPECT_EQ(find_window("Rec", nullptr), std::min({top, a, b}));  // the same choice everywhere
  EXPECT_EQ(set_window_title(a, "renamed"), 0);
  EXPECT_EQ(find_window("Rec", "renamed"), a);
  EXPECT_EQ(find_window("Rec", "child a"), 0u);
  EXPECT_EQ(set_window_title(a, std::string(64, 't').c_str()), ENAMETOOLONG);
  uint32_t kids[4] = {};
  ASSERT_EQ(enum_child_windows(top, kids, 4), 2u);
  EXPECT_TRUE((kids[0] == a && kids[1] == b) || (kids[0] == b && kids[1] == a));
  // The return value is the full number of children, even though only one entry is written.
  EXPECT_EQ(enum_child_windows(top, kids, 1), 2u);  // the count even when the array is short
  WindowInfo info{};
  ASSERT_TRUE(window_info(b, &info));
  EXPECT_EQ(info.pid, process_id());
  EXPECT_EQ(info.parent, top);
  EXPECT_STREQ(info.cls, "Rec");
  EXPECT_STREQ(info.title, "child b");
  EXPECT_TRUE(set_window_word(a, 0, 0x1234));
  EXPECT_TRUE(set_window_word(a, 1, 0x5678));
  // The class was registered with 8 extra bytes, so word indexes 0 and 1 fit and index 2 is
  // refused.
  EXPECT_FALSE(set_window_word(a, 2, 1));
  EXPECT_EQ(window_word(a, 0), 0x1234u);
  EXPECT_EQ(window_word(a, 1), 0x5678u);
  // Destroying the parent takes its two children with it, as the next line checks.
  EXPECT_TRUE(destroy_window(top));
  for (uint32_t h : {top, a, b}) EXPECT_FALSE(is_window(h));
  EXPECT_FALSE(destroy_window(top));
  EXPECT_EQ(enum_child_windows(top, kids, 4), 0u);
  EXPECT_EQ(post_message(a, kPing, 0, 0), ENOENT);
}

TEST_F(Platform, MessagesBetweenTwoProcesses) {
  uint32_t mine = create_window("Rec", "mine", 0, nullptr);
  ASSERT_NE(mine, 0u);
  // The peer is given mine as the parent, so its window becomes a child of a window in this
  // process.
  Peer p("window Peer peer-1 " + std::to_string(mine));
  // The peer prints its handle, or 0 on failure, before it enters its message loop. If the peer
  // died first, stoul throws on the empty line.
  uint32_t theirs = static_cast<uint32_t>(std::stoul(p.line()));
  ASSERT_NE(theirs, 0u);
  EXPECT_EQ(find_window("Peer", "peer-1"), theirs);
  WindowInfo info{};
  ASSERT_TRUE(window_info(theirs, &info));
  EXPECT_EQ(info.pid, static_cast<uint32_t>(p.pid));
  EXPECT_EQ(info.parent, mine);
  uint32_t kid = 0;
  EXPECT_EQ(enum_child_windows(mine, &kid, 1), 1u);
  EXPECT_EQ(kid, theirs);
  // All fifty pings are posted before any reply is read. Each one carries mine in wparam, so the
  // peer posts kPong to mine with its own handle and lparam + 1; for example, i = 3 sends 3000 and
  // gets back 3001.
  for (uint32_t i = 0; i < 50; ++i) ASSERT_EQ(post_message(theirs, kPing, mine, i * 1000), 0);
  for (uint32_t i = 0; i < 50; ++i) {
    Message m{};
    ASSERT_TRUE(get_within(&m, 5000)) << i;
    EXPECT_EQ(m.hwnd, mine);
    EXPECT_EQ(m.message, kPong);
    EXPECT_EQ(m.wparam, theirs);
    EXPECT_EQ(m.lparam, i * 1000 + 1);  // in posting order
  }
  ASSERT_EQ(post_message(theirs, kQuit, mine, 0), 0);
  // kQuit makes the peer destroy its window and post a quit, which ends its get_message loop and
  // makes main return 0.
  EXPECT_EQ(p.wait(), 0);
  EXPECT_FALSE(is_window(theirs));
  destroy_window(mine);
}

TEST_F(Platform, WindowsOfAKilledProcessVanish) {
  Peer p("window Peer doomed 0");
  uint32_t theirs = static_cast<uint32_t>(std::stoul(p.line()));
  ASSERT_TRUE(is_window(theirs));
  // The peer is reaped before the checks, so the owner of the window is known to be dead.
  p.kill_now();
  EXPECT_FALSE(is_window(theirs));
  EXPECT_EQ(find_window("Peer", "doomed"), 0u);
  EXPECT_NE(post_message(theirs, kPing, 0, 0), 0);
  EXPECT_FALSE(fs::exists(dir_ / ("w." + std::to_string(theirs))));  // the stale record is removed
}

TEST_F(Platform, TimersQuitAndTimeouts) {
  uint32_t w = create_window("Rec", "timed", 0, nullptr);
  // This sets timer id 7 on w, firing every 30 ms.
  ASSERT_EQ(set_timer(w, 7, 30), 0);
  EXPECT_EQ(set_timer(0x7FFF0001u, 7, 30), ENOENT);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    Message m{};
    ASSERT_TRUE(get_within(&m, 2000));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.message, kWmTimer);
    EXPECT_EQ(m.wparam, 7u);
  }
  // Three ticks 30 ms apart take about 90 ms; 85 leaves slack for timing granularity.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(85));
  // A posted message comes before a due timer.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  // After the 40 ms sleep the timer is already due, yet the posted kPing must come back first.
  ASSERT_EQ(post_message(w, kPing, 1, 2), 0);
  Message m{};
  ASSERT_TRUE(get_within(&m, 100));
  EXPECT_EQ(m.message, kPing);
  EXPECT_TRUE(kill_timer(w, 7));
  EXPECT_FALSE(kill_timer(w, 7));
  // With the timer killed, nothing arrives in 80 ms, and the message is left with 0 in message.
  EXPECT_FALSE(get_within(&m, 80));
  EXPECT_EQ(m.message, 0u);
  post_quit_message(5);
  // get_message returns false for the quit, filling in kWmQuit and the code 5 in wparam.
  EXPECT_FALSE(get_message(&m));
  EXPECT_EQ(m.message, kWmQuit);
  EXPECT_EQ(m.wparam, 5u);
  // Destroying a window stops its timers.
  set_timer(w, 8, 10);
  destroy_window(w);
  // Without this destroy, the 10 ms timer would deliver a message within the 60 ms.
  EXPECT_FALSE(get_within(&m, 60));
}

TEST_F(Platform, ScribbledQueueFailsCleanly) {
  // Another process of the user overwrites the header of a thread's queue: posts to that
  // thread fail with an error instead of writing through a bad header, and the thread lives on.
  std::atomic<uint32_t> w{0};
  std::atomic<bool> done{false};
  // The window belongs to a separate thread, so it has its own queue file, named q.<pid>.<tid>, in
  // the runtime directory.
  std::thread owner([&] {
    w = create_window("Rec", "victim", 0, nullptr);
    Message m{};
    while (!done) get_message_timeout(&m, 10);
    destroy_window(w);
  });
  while (w == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The first post succeeds while the queue header is still intact.
  ASSERT_EQ(post_message(w, kPing, 1, 2), 0);
  WindowInfo info{};
  ASSERT_TRUE(window_info(w, &info));
  const std::string queue =
      dir_.string() + "/q." + std::to_string(process_id()) + "." + std::to_string(info.tid);
  int fd = open(queue.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const char zeros[16] = {};
  // This overwrites the first 16 bytes of the queue file, where the header lies, with zeros.
  ASSERT_EQ(pwrite(fd, zeros, sizeof zeros, 0), 16);
  close(fd);
  EXPECT_NE(post_message(w, kPing, 3, 4), 0);
  EXPECT_NE(post_message(w, kPing, 5, 6), 0);  // also through a route learnt afresh
  // The owner polls every 10 ms, so it sees the flag, destroys its window and leaves.
  done = true;
  owner.join();
  EXPECT_FALSE(is_window(w));
}

TEST_F(Platform, RuntimeDirectoryMustBePrivate) {
  EXPECT_STREQ(runtime_dir(), dir_.c_str());
  // Adding group read and execute gives mode 0750, which the directory check refuses.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(runtime_dir(), nullptr);
  int why = 0;
  // The problem text names the directory and its mode, and why receives the errno value.
  const std::string problem = runtime_dir_problem(&why);
  EXPECT_NE(problem.find(dir_.string()), std::string::npos) << problem;
  EXPECT_NE(problem.find("0750"), std::string::npos) << problem;
  EXPECT_EQ(why, EACCES);
  int err = 0;
  // Window creation fails with the same EACCES, through err.
  EXPECT_EQ(create_window("Rec", "t", 0, &err), 0u);
  EXPECT_EQ(err, EACCES);
  fs::permissions(dir_, fs::perms::owner_all);
  // A symbolic link to a private directory is still refused, with ELOOP.
  fs::create_directory_symlink(dir_, dir_.string() + "-link");
  setenv("ZUNT_RUNTIME_DIR", (dir_.string() + "-link").c_str(), 1);
  EXPECT_EQ(runtime_dir(), nullptr);
  EXPECT_NE(std::string(runtime_dir_problem(&why)).find("symbolic link"), std::string::npos);
  EXPECT_EQ(why, ELOOP);
  setenv("ZUNT_RUNTIME_DIR", (dir_ / "missing").c_str(), 1);
  EXPECT_EQ(runtime_dir(), nullptr);  // an explicit directory is never created
  fs::remove(dir_.string() + "-link");
  // This points ZUNT_RUNTIME_DIR back at the test's own directory.
  setenv("ZUNT_RUNTIME_DIR", dir_.c_str(), 1);
}

TEST_F(Platform, SharedMemoryAcrossProcesses) {
  const std::string name = "TEST:" + std::to_string(process_id());
  uint32_t h = 0;
  void* v = nullptr;
  ASSERT_EQ(shm_create(name.c_str(), 4096, &h, &v), 0);
  struct stat st {};
  // A segment named N lives at /dev/shm/zunt.<euid>.N and must have mode 0600.
  const std::string dev = "/dev/shm/zunt." + std::to_string(geteuid()) + "." + name;
  ASSERT_EQ(stat(dev.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(static_cast<const uint32_t*>(v)[100], 0u);  // zero-filled
  uint32_t h2 = 0;
  void* v2 = nullptr;
  EXPECT_EQ(shm_create(name.c_str(), 4096, &h2, &v2), EEXIST);
  // Opening asks for at least the given size, so 8192 is refused for a 4096-byte segment. Names
  // containing '/' are refused too.
  EXPECT_EQ(shm_open_existing(name.c_str(), 8192, &h2, &v2), EINVAL);  // smaller than asked
  EXPECT_EQ(shm_open_existing("no/slash", 8, &h2, &v2), EINVAL);
  EXPECT_TRUE(shm_accessible(h, 4096));
  EXPECT_FALSE(shm_accessible(h, 8192));
  // Each peer run adds 1 through its own mapping, so after two runs this process reads 2.
  EXPECT_EQ(run_peer("bump-shm " + name), 0);
  EXPECT_EQ(run_peer("bump-shm " + name), 0);
  EXPECT_EQ(*static_cast<volatile uint32_t*>(v), 2u);
  EXPECT_EQ(shm_remove(name.c_str()), 0);
  EXPECT_FALSE(fs::exists(dev));
  EXPECT_EQ(*static_cast<volatile uint32_t*>(v), 2u);  // the mapping outlives the name
  EXPECT_EQ(shm_close(h, v, 4096), 0);
  // After shm_remove the name is gone, so the peer can no longer open the segment and exits
  // nonzero.
  EXPECT_NE(run_peer("bump-shm " + name), 0);
}

TEST_F(Platform, SegmentOfAKilledCreatorIsSwept) {
  const std::string name = "DOOMED:" + std::to_string(process_id());
  const std::string dev = "/dev/shm/zunt." + std::to_string(geteuid()) + "." + name;
  Peer p("shm " + name);
  ASSERT_EQ(p.line(), "ready");
  EXPECT_TRUE(fs::exists(dev));
  // The creator dies without removing its segment.
  p.kill_now();
  find_window("Rec", "anything");  // any window search sweeps
  EXPECT_FALSE(fs::exists(dev));
}

TEST_F(Platform, GlobalMemoryAcrossProcesses) {
  uint32_t h = 0;
  ASSERT_EQ(global_alloc(1024, &h), 0);
  int err = 0;
  uint32_t size = 0;
  auto* p = static_cast<volatile uint32_t*>(global_lock(h, &size, &err));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(size, 1024u);
  // A second lock gives the same address and needs its own unlock. So two unlocks succeed and a
  // third returns false.
  EXPECT_EQ(global_lock(h, nullptr, &err), const_cast<uint32_t*>(p));  // same address again
  EXPECT_TRUE(global_unlock(h));
  EXPECT_TRUE(global_unlock(h));
  EXPECT_FALSE(global_unlock(h));
  EXPECT_TRUE(global_accessible(h, 1024));
  EXPECT_FALSE(global_accessible(h, 1025));
  // The peer locks the block by its handle, adds 1 to the first word, then unlocks and detaches.
  // The change shows through p here.
  EXPECT_EQ(run_peer("bump-global " + std::to_string(h)), 0);
  EXPECT_EQ(p[0], 1u);
  EXPECT_EQ(global_free(h), 0);
  // A second free gives EINVAL. After freeing, the peer can no longer lock the handle.
  EXPECT_EQ(global_free(h), EINVAL);
  EXPECT_NE(run_peer("bump-global " + std::to_string(h)), 0);
  // Handle 0 and an unknown handle both give null; the unknown one sets ENOENT.
  EXPECT_EQ(global_lock(0, nullptr, &err), nullptr);
  EXPECT_EQ(global_lock(0x7FFF0001u, nullptr, &err), nullptr);
  EXPECT_EQ(err, ENOENT);
}

TEST_F(Platform, ProgramStartOnPath) {
  const std::string old = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (std::string(ZUNT_BINARY_DIR) + "/bin:" + old).c_str(), 1);
  uint32_t pid = 0;
  EXPECT_EQ(start_program("platform_peer sleep", 7, &pid), 0);
  EXPECT_GT(pid, 0u);
  EXPECT_EQ(start_program("no-such-program-zunt", 7, nullptr), ENOENT);
  // A line of only spaces gives EINVAL. A 2000-character line and a line of sixteen words both
  // give E2BIG.
  EXPECT_EQ(start_program("   ", 7, nullptr), EINVAL);
  EXPECT_EQ(start_program(std::string(2000, 'a').c_str(), 7, nullptr), E2BIG);
  EXPECT_EQ(start_program("a b c d e f g h i j k l m n o p", 7, nullptr), E2BIG);
  setenv("PATH", old.c_str(), 1);
  // The started program is detached (not our child to reap) and ends by itself.
  EXPECT_EQ(waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG), -1);
  // waitpid fails with ECHILD because the started program is not a child of this process.
  EXPECT_EQ(errno, ECHILD);
}

// A program named without a directory is taken from the running program's directory before
// PATH: this test program sits beside platform_peer in bin/, which is not on PATH here.
TEST_F(Platform, ProgramStartBesideTheRunningProgram) {
  const std::string old = getenv("PATH") ? getenv("PATH") : "";
  // PATH names only a directory that does not exist, so platform_peer can be found only beside the
  // running program.
  setenv("PATH", "/nonexistent/zunt", 1);
  uint32_t pid = 0;
  EXPECT_EQ(start_program("platform_peer sleep", 7, &pid), 0);
  EXPECT_GT(pid, 0u);
  EXPECT_EQ(start_program("no-such-program-zunt", 7, nullptr), ENOENT);
  setenv("PATH", old.c_str(), 1);
}

TEST_F(Platform, OtherUsersSeeNothing) {
  // The forked child drops to uid and gid 65534 and runs the probe. Its exit status sets one bit
  // for each thing it reached, so 0 is expected. 100 and 101 mark a failed setuid or exec, outside
  // the probe's bits 1 to 16.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  uint32_t w = create_window("Rec", "private", 0, nullptr);
  const std::string name = "PRIV:" + std::to_string(process_id());
  uint32_t h = 0;
  void* v = nullptr;
  ASSERT_EQ(shm_create(name.c_str(), 64, &h, &v), 0);
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    const std::string obj = "/zunt." + std::to_string(geteuid()) + "." + name;
    execl(peer_path().c_str(), "platform_peer", "probe", std::to_string(w).c_str(), obj.c_str(),
          static_cast<char*>(nullptr));
    _exit(101);
  }
  int st = 0;
  ASSERT_EQ(waitpid(child, &st, 0), child);
  EXPECT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  shm_close(h, v, 64);
  shm_remove(name.c_str());
  destroy_window(w);
}

TEST(Registry, ValueFile) {
  char tmpl[] = "/tmp/zunt-regf-XXXXXX";
  int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  // Values are then read from this temporary file instead of the default registry.
  setenv("ZUNT_REGISTRY", tmpl, 1);
  // Lines before any [section] hold for every key, so "global" is found under software\velmor.
  // Names are matched without case and with surrounding spaces trimmed, while the value keeps its
  // spaces without the trailing \r; for example, " 1 2 " has length 5. A value that does not fit
  // cap gives -2. A missing name, a missing key and the 2000-character value give -1.
  std::ofstream(tmpl) << "global = g\n# note\n[software\\velmor]\n  Name A = 1 2 \r\nempty=\n"
                      << "long=" << std::string(2000, 'x') << "\n[Other]\nname a=other\n";
  struct Row {
    const char* key;
    const char* name;
    uint32_t cap;
    int32_t result;
    const char* value;
  } rows[] = {
      {"SOFTWARE\\VELMOR", "name a", 64, 5, " 1 2 "},
      {"software\\velmor", "global", 64, 2, " g"},
      {"other", "name a", 64, 5, "other"},
      {"software\\velmor", "empty", 64, 0, ""},
      {"software\\velmor", "name a", 3, -2, nullptr},
      {"software\\velmor", "long", 4000, -1, nullptr},
      {"software\\velmor", "missing", 64, -1, nullptr},
      {"nokey", "name a", 64, -1, nullptr},
  };
  for (const auto& r : rows) {
    char out[4000];
    int32_t n = registry_value(r.key, r.name, out, r.cap);
    EXPECT_EQ(n, r.result) << r.key << " " << r.name;
    // The text is compared only when a length came back.
    if (r.value != nullptr && n >= 0) {
      EXPECT_EQ(std::string(out, static_cast<size_t>(n)), r.value);
    }
  }
  setenv("ZUNT_REGISTRY", "/nonexistent/zunt/registry", 1);
  char out[8];
  // A registry file that does not exist gives -1.
  EXPECT_EQ(registry_value("software\\velmor", "global", out, 8), -1);
  std::remove(tmpl);
}

TEST(SystemFacts, TickCountAndVersion) {
  uint32_t t0 = tick_count();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The subtraction is unsigned, so the difference stays correct even if the tick count wraps
  // between the two reads.
  uint32_t d = tick_count() - t0;
  EXPECT_GE(d, 19u);
  EXPECT_LT(d, 5000u);
  unsetenv("ZUNT_PLATFORM");
  // version() reports NT unless ZUNT_PLATFORM is "win32s".
  EXPECT_TRUE(is_nt(version()));
  setenv("ZUNT_PLATFORM", "win32s", 1);
  EXPECT_FALSE(is_nt(version()));
  unsetenv("ZUNT_PLATFORM");
}

}  // namespace
