// Failures that a real disk or clock will not produce on demand, injected through the
// platform's table of operations: a read that fails, short reads, too many open files, and
// a fixed clock. The configuration lookup is the file user under test.
#include <gtest/gtest.h>
#include <platform/files.h>
#include <platform/ops.h>
#include <platform/registry.h>
#include <platform/sysinfo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "fixture.h"
#include "util/sltb.h"
#include "zunt/config.h"

namespace {

namespace platform = zunt::platform;

// What the injected operations do; reset for each test.
struct Faults {
  int opens = 0, closes = 0;
  bool open_fails_emfile = false;
  bool read_fails = false;
  uint32_t read_at_most = 0;  // 0: as asked
  uint32_t error = 0;         // last_error of an injected failure
} faults;

bool inject_open(const char* host, platform::FileMode mode, platform::File* out) noexcept {
  if (faults.open_fails_emfile) {
    faults.error = EMFILE;
    return false;
  }
  const bool ok = platform::system_ops().open(host, mode, out);
  faults.error = ok ? 0 : platform::system_ops().last_error();
  faults.opens += ok;
  return ok;
}
int32_t inject_read(platform::File f, void* buf, uint32_t n) noexcept {
  if (faults.read_fails) {
    faults.error = EIO;
    return -1;
  }
  if (faults.read_at_most != 0 && n > faults.read_at_most) n = faults.read_at_most;
  return platform::system_ops().read(f, buf, n);
}
int32_t inject_close(platform::File* f) noexcept {
  ++faults.closes;
  return platform::system_ops().close(f);
}
uint32_t inject_last_error() noexcept {
  return faults.error;
}
platform::WallTime fixed_wall_clock() noexcept {
  return {951782400, 250000000};
}  // 2000-02-29
uint64_t fixed_monotonic_ms() noexcept {
  return 0x100000000ull + 5;
}

class PlatformOps : public zunt::test::ConfigSandbox {
 protected:
  void SetUp() override {
    ConfigSandbox::SetUp();
    faults = Faults{};
    table_ = platform::system_ops();
    table_.open = inject_open;
    table_.read = inject_read;
    table_.close = inject_close;
    table_.last_error = inject_last_error;
    table_.wall_clock = fixed_wall_clock;
    table_.monotonic_ms = fixed_monotonic_ms;
    previous_ = platform::set_ops(&table_);
  }
  void TearDown() override {
    platform::set_ops(previous_);
    ConfigSandbox::TearDown();
  }
  // sltbev of name: the value, or "<rc code>" when there is none.
  static std::string lookup(const char* name) {
    zunt::cfg::sltb_cache_clear();
    char out[SLTB_MAXVALUE];
    sl_oserr rec{};
    const int32_t rc = sltbev(&rec, name, static_cast<uint32_t>(std::strlen(name)), out, sizeof out, 0);
    if (rc >= 0) return std::string(out, static_cast<size_t>(rc));
    char failed[32];
    std::snprintf(failed, sizeof failed, "<%d %u>", rc, rec.code);
    return failed;
  }
  static std::string not_found() {
    char s[32];
    std::snprintf(s, sizeof s, "<-1 %u>", static_cast<unsigned>(SLTB_NOTFOUND));
    return s;
  }
  platform::Ops table_{};
  const platform::Ops* previous_ = nullptr;
};

TEST_F(PlatformOps, ShortReadsLoseNoSetting) {
  // A line longer than the line buffer is skipped as a whole; every other line is found
  // however few bytes each read returns.
  const std::string file =
      "ZT_A = one\r\nZT_LONG=" + std::string(300, 'x') + "ZT_FAKE=no\nZT_B=two three\n" + "ZT_C=last";
  setenv("VLM_CONFIG", write("short.ini", file).c_str(), 1);
  const char* names[] = {"ZT_A", "ZT_B", "ZT_C", "ZT_FAKE"};
  std::string whole[4];
  for (int i = 0; i < 4; ++i) whole[i] = lookup(names[i]);
  EXPECT_EQ(whole[0], "one");
  EXPECT_EQ(whole[1], "two three");
  EXPECT_EQ(whole[2], "last");
  EXPECT_EQ(whole[3], not_found());
  for (uint32_t most : {1u, 3u, 7u, 100u}) {
    faults.read_at_most = most;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lookup(names[i]), whole[i]) << names[i] << " reads of " << most;
  }
  EXPECT_EQ(faults.opens, faults.closes);
}

// The registry stand-in reads its file through the same table.
TEST_F(PlatformOps, RegistryFileThroughShortReads) {
  setenv("ZUNT_REGISTRY", write("registry", "[Software\\Velmor]\r\n  quantum = 1200 \nother=x\n").c_str(), 1);
  char out[32];
  for (uint32_t most : {0u, 1u, 5u}) {
    faults.read_at_most = most;
    ASSERT_EQ(platform::registry_value("software\\velmor", "QUANTUM", out, sizeof out), 6) << most;
    EXPECT_EQ(std::string(out, 6), " 1200 ");  // the value as it stands after "="
  }
  faults.read_fails = true;
  EXPECT_EQ(platform::registry_value("software\\velmor", "quantum", out, sizeof out), -1);
  EXPECT_EQ(faults.opens, faults.closes);
  unsetenv("ZUNT_REGISTRY");
}

TEST_F(PlatformOps, FailingReadAndTooManyOpenFiles) {
  setenv("VLM_CONFIG", write("fail.ini", "ZT_A=one\n").c_str(), 1);
  ASSERT_EQ(lookup("ZT_A"), "one");
  faults.read_fails = true;
  EXPECT_EQ(lookup("ZT_A"), not_found());
  EXPECT_EQ(faults.opens, faults.closes);  // the file is closed after the failed read
  faults.read_fails = false;
  faults.open_fails_emfile = true;
  EXPECT_EQ(lookup("ZT_A"), not_found());
  platform::File f;
  EXPECT_FALSE(platform::file_open((dir_ / "fail.ini").c_str(), platform::FileMode::read, &f));
  EXPECT_TRUE(platform::too_many_open(platform::last_error()));
  faults.open_fails_emfile = false;
  EXPECT_EQ(lookup("ZT_A"), "one");
}

TEST_F(PlatformOps, ClockIsTheTables) {
  const platform::WallTime t = platform::ops().wall_clock();
  EXPECT_EQ(t.seconds, 951782400);
  EXPECT_EQ(t.nanoseconds, 250000000);
  EXPECT_EQ(platform::tick_count(), 5u);  // the tick count wraps at 2^32
  platform::set_ops(nullptr);
  EXPECT_GT(platform::ops().wall_clock().seconds, 951782400);
  EXPECT_NE(platform::tick_count(), 5u);
}

}  // namespace
