// Version word, tick count and process id.
#include <platform/ops.h>
#include <platform/sysinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace zunt::platform {

uint32_t version() noexcept {
  // NT-like: major 4, minor 0, build 1381. The other platform: 3.10 with the top bit set.
  constexpr uint32_t kNtLike = 0x05650004u;
  constexpr uint32_t kHosted = 0x80000A03u;
  const char* p = std::getenv("ZUNT_PLATFORM");
  if (p != nullptr && std::strcmp(p, "win32s") == 0) return kHosted;
  return kNtLike;
}

uint32_t tick_count() noexcept {
  return static_cast<uint32_t>(ops().monotonic_ms());
}

uint32_t process_id() noexcept {
  return static_cast<uint32_t>(getpid());
}

}  // namespace zunt::platform
