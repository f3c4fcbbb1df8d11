// Files by the product's path form, over POSIX descriptors (see files.h), and the table of
// file and clock operations those calls go through (see ops.h).
#include <fcntl.h>
#include <platform/files.h>
#include <platform/ops.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zunt::platform {
namespace {

// Uses stat, so a symbolic link counts when its target is a regular file; a missing path simply
// gives false.
bool is_regular(const char* path) noexcept {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// dir + "/" + name into out; false when it does not fit.
bool join(const char* dir, size_t dirlen, const char* name, char* out, size_t size) noexcept {
  // Example: dir "/etc/x" (6 bytes) and name "a.ini" (5) need 6+1+5+1 = 13 bytes. The name's own
  // NUL is copied as the terminator.
  size_t nlen = std::strlen(name);
  if (dirlen + 1 + nlen + 1 > size) return false;
  std::memcpy(out, dir, dirlen);
  out[dirlen] = '/';
  std::memcpy(out + dirlen + 1, name, nlen + 1);
  return true;
}

}  // namespace

bool host_path(const char* path, char* out, size_t size) noexcept {
  if (path == nullptr || size == 0) {
    errno = EINVAL;
    return false;
  }
  const char* p = path;
  // Only a letter followed by a colon at the very start is a drive. "C:X" becomes the relative
  // "X", and "C:" alone is left empty and refused.
  if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') p += 2;
  size_t n = std::strlen(p);
  if (n == 0) {
    errno = ENOENT;
    return false;
  }
  if (n + 1 > size) {
    errno = ENAMETOOLONG;
    return false;
  }
  // The loop runs to i == n, so the terminator is copied too.
  for (size_t i = 0; i <= n; ++i) out[i] = p[i] == '\\' ? '/' : p[i];
  return true;
}

namespace {

bool sys_open(const char* host, FileMode mode, File* out) noexcept {
  // Set first so that every failure path leaves the File closed.
  out->fd = -1;
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileMode::read:
      flags |= O_RDONLY;
      break;
    case FileMode::write:
      flags |= O_WRONLY;
      break;
    case FileMode::read_write:
      flags |= O_RDWR;
      break;
    case FileMode::create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case FileMode::read_file:
      flags |= O_RDONLY | O_NONBLOCK;
      break;  // a FIFO must not block the open
  }
  int fd;
  do {
    // Mode 0666 matters only with O_CREAT and is reduced by the process umask.
    fd = ::open(host, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  // A directory opens for reading on POSIX but is no file to read lines from.
  struct stat st {};
  // This check applies to every mode; when fstat itself fails, the directory test is skipped.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return false;
  }
  if (mode == FileMode::read_file) {
    // The open was non-blocking so a FIFO cannot hang it. O_NONBLOCK is cleared only after the
    // regular-file check, so later reads block normally. A failed fstat leaves st zeroed, which
    // this check also refuses.
    if (!S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      ::close(fd);
      errno = EINVAL;
      return false;
    }
  }
  out->fd = fd;
  return true;
}

int32_t sys_read(File f, void* buf, uint32_t n) noexcept {
  // Clamped so the byte count always fits the int32_t result. A short count is returned as it is,
  // and callers must loop for the rest.
  if (n > 0x7FFFFFFFu) n = 0x7FFFFFFFu;
  ssize_t r;
  do {
    r = ::read(f.fd, buf, n);
  } while (r < 0 && errno == EINTR);
  return r < 0 ? -1 : static_cast<int32_t>(r);
}

int32_t sys_write(File f, const void* buf, uint32_t n) noexcept {
  if (n > 0x7FFFFFFFu) n = 0x7FFFFFFFu;
  ssize_t r;
  do {
    r = ::write(f.fd, buf, n);
  } while (r < 0 && errno == EINTR);
  return r < 0 ? -1 : static_cast<int32_t>(r);
}

int64_t sys_seek(File f, int64_t offset, Seek whence) noexcept {
  int w = whence == Seek::set ? SEEK_SET : whence == Seek::current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(f.fd, static_cast<off_t>(offset), w);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

int32_t sys_close(File* f) noexcept {
  if (!f->is_open()) {
    errno = EBADF;
    return -1;
  }
  int r = ::close(f->fd);
  // The file is marked closed even when close fails, so a second close reports EBADF instead of
  // closing a reused descriptor.
  f->fd = -1;
  // POSIX leaves the descriptor closed after EINTR on Linux: never retry.
  return r == 0 || errno == EINTR ? 0 : -1;
}

uint32_t sys_last_error() noexcept {
  // errno is per thread, so this must be read before any other call can change it.
  return static_cast<uint32_t>(errno);
}

WallTime sys_wall_clock() noexcept {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return WallTime{static_cast<int64_t>(ts.tv_sec), static_cast<int32_t>(ts.tv_nsec)};
}

uint64_t sys_monotonic_ms() noexcept {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Example: 3 s and 250000000 ns give 3250 ms; parts below a millisecond are dropped.
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Positional initialisation: the functions must follow the member order of Ops.
constexpr Ops kSystemOps{sys_open,  sys_read,       sys_write,      sys_seek,
                         sys_close, sys_last_error, sys_wall_clock, sys_monotonic_ms};
std::atomic<const Ops*> current_ops{&kSystemOps};

}  // namespace

const Ops& ops() noexcept {
  // The acquire load pairs with the exchange in set_ops, so a table installed on another thread is
  // seen fully built.
  return *current_ops.load(std::memory_order_acquire);
}
const Ops& system_ops() noexcept {
  return kSystemOps;
}
const Ops* set_ops(const Ops* table) noexcept {
  // Null restores the system table. The previous table is returned so a caller can put it back.
  return current_ops.exchange(table != nullptr ? table : &kSystemOps, std::memory_order_acq_rel);
}

bool file_open(const char* path, FileMode mode, File* out) noexcept {
  // Cleared before the path conversion, so a path that cannot be converted also leaves the File
  // closed.
  out->fd = -1;
  char host[kMaxPath];
  if (!host_path(path, host, sizeof host)) return false;
  return ops().open(host, mode, out);
}
int32_t file_read(File f, void* buf, uint32_t n) noexcept {
  return ops().read(f, buf, n);
}
int32_t file_write(File f, const void* buf, uint32_t n) noexcept {
  return ops().write(f, buf, n);
}
int64_t file_seek(File f, int64_t offset, Seek whence) noexcept {
  return ops().seek(f, offset, whence);
}
int32_t file_close(File* f) noexcept {
  return ops().close(f);
}
uint32_t last_error() noexcept {
  return ops().last_error();
}

bool too_many_open(uint32_t err) noexcept {
  // EMFILE is the per-process limit and ENFILE the system-wide one.
  return err == EMFILE || err == ENFILE;
}

bool find_standard(const char* name, char* out, size_t size) noexcept {
  if (name == nullptr || *name == '\0') return false;
  char host_name[kMaxPath];
  if (!host_path(name, host_name, sizeof host_name)) return false;

  // The current directory.
  if (is_regular(host_name) && std::strlen(host_name) < size) {
    // The length test above keeps room for the NUL in out.
    std::memcpy(out, host_name, std::strlen(host_name) + 1);
    return true;
  }
  // The system configuration directory.
  const char* sys = std::getenv("ZUNT_SYSCONFDIR");
  if (sys == nullptr || *sys == '\0') sys = "/etc/velmor";
  // join writes out before the existence test, so on a false return out may hold the last
  // candidate tried rather than being empty.
  if (join(sys, std::strlen(sys), host_name, out, size) && is_regular(out)) return true;
  // The running program's directory.
  char exe[kMaxPath];
  // readlink does not add a terminator, so one byte is kept free for the NUL. A failure (-1) or an
  // empty result skips this place.
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    const char* slash = std::strrchr(exe, '/');
    if (slash != nullptr && join(exe, static_cast<size_t>(slash - exe), host_name, out, size) &&
        is_regular(out))
      return true;
  }
  return false;
}

}  // namespace zunt::platform
