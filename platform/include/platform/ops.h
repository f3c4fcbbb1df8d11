// The operations on files and the clock that the libraries reach through the platform layer,
// gathered in one table that a test may replace, as a database engine's virtual file system
// does. With a replaced table a test injects what a real disk or clock will not produce on
// demand: a read that fails, a short read, too many open files, a clock fixed at a chosen
// instant. The wrappers of files.h (file_open ... last_error) and sysinfo.h (tick_count)
// call through the table, and so does every new user: the dates read their clock (fixed
// or real) through wall_clock, the message files open and read through open and read.
#pragma once

#include <platform/files.h>

#include <cstdint>

namespace zunt::platform {

// An instant of the wall clock: seconds and nanoseconds since 1970-01-01 00:00:00 UTC.
struct WallTime {
  int64_t seconds;
  int32_t nanoseconds;  // 0 to 999999999
};

struct Ops {
  // Opens the host path (already converted by host_path) in the mode; false on failure with
  // the failure's errno value left for last_error. The descriptor is close-on-exec.
  bool (*open)(const char* host_path, FileMode mode, File* out) noexcept;
  // Reads or writes up to n bytes at the current position: the byte count (a read may
  // return fewer bytes than asked before the end), 0 at the end, or -1.
  int32_t (*read)(File f, void* buf, uint32_t n) noexcept;
  int32_t (*write)(File f, const void* buf, uint32_t n) noexcept;
  // The new position from the start, or -1.
  int64_t (*seek)(File f, int64_t offset, Seek whence) noexcept;
  // Closes the file and marks it closed: 0, or -1.
  int32_t (*close)(File* f) noexcept;
  // The errno value of the calling thread's last failed operation.
  uint32_t (*last_error)() noexcept;
  // The current time of the wall clock (UTC).
  WallTime (*wall_clock)() noexcept;
  // Milliseconds of a monotonic clock since an arbitrary start.
  uint64_t (*monotonic_ms)() noexcept;
};

// The table in use.
const Ops& ops() noexcept;
// The operations of the host system, the table in use until another is installed.
const Ops& system_ops() noexcept;
// Installs table (which must stay valid while installed; nullptr installs system_ops())
// and returns the table it replaces. Meant for tests: install before the operations under
// test start and restore afterwards, since calls in flight keep the table they began with.
const Ops* set_ops(const Ops* table) noexcept;

}  // namespace zunt::platform
