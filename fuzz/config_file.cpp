// links: zunt32s_core
// The configuration-file reader on arbitrary bytes: the input is written as the file named
// by VLM_CONFIG and several names are looked up, plain and chained. The lookups must stay
// within their buffers and give one of the defined results. The file is an anonymous
// memory file (named through /proc/self/fd), so nothing is created at a name another user
// could plant a link at.
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "util/cfgname.h"
#include "util/sltb.h"
#include "zunt/config.h"

namespace {

// The memory file's descriptor, named by VLM_CONFIG; -1 when none could be made.
int config_file() {
  static int fd = -2;
  if (fd == -2) {
    fd = memfd_create("zunt-fuzz-config", MFD_CLOEXEC);
    if (fd >= 0) {
      char path[64];
      std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
      setenv("VLM_CONFIG", path, 1);
    }
    // No name below may come from the environment.
    for (const char* n : {"NLS_LANG", "A", "B", "KEY", "X"}) unsetenv(n);
  }
  return fd;
}

void check(int32_t rc, const sl_oserr& rec, uint32_t outsize) {
  if (rc < -2 || rc > static_cast<int32_t>(outsize)) __builtin_trap();
  if (rc == -2 && rec.code != SLTB_FAILED && rec.code != SLTB_TOOLONG) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = config_file();
  if (fd < 0 || ftruncate(fd, 0) != 0) return 0;
  for (size_t done = 0; done < size;) {
    const ssize_t w = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (w <= 0) return 0;
    done += static_cast<size_t>(w);
  }
  zunt::cfg::sltb_cache_clear();
  static const char* const names[] = {"NLS_LANG", "A", "B", " key ", "X Y", "=", ""};
  for (uint32_t flags : {0u, SLTB_CHAIN}) {
    for (const char* n : names) {
      for (uint32_t outsize : {4u, 255u}) {
        char out[255];
        sl_oserr rec{};
        auto len = static_cast<uint32_t>(std::strlen(n));
        int32_t rc = sltbev(&rec, n, len, out, outsize, flags);
        check(rc, rec, outsize);
      }
    }
  }
  // The name rules on the raw bytes, bounded by n and by a NUL.
  uint32_t n = size > 300 ? 300u : static_cast<uint32_t>(size);
  char out[301];
  if (zunt::cfg::squeeze(reinterpret_cast<const char*>(data), n, out) > n) __builtin_trap();
  if (zunt::cfg::clean(reinterpret_cast<const char*>(data), n, out) > n) __builtin_trap();
  return 0;
}
