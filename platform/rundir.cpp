// Per-user runtime directory: located once per process, created 0700, verified on each call.
#include <platform/rundir.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zunt::platform {
namespace {

thread_local char t_problem[400];
thread_local int t_problem_errno = 0;

bool refuse(const char* path, int err, const char* reason) {
  std::snprintf(t_problem, sizeof t_problem, "runtime directory %s %s", path, reason);
  t_problem_errno = err;
  return false;
}

bool private_dir(const char* path, bool create) noexcept {
  struct stat st {};
  if (lstat(path, &st) != 0) {
    if (errno != ENOENT) return refuse(path, errno, std::strerror(errno));
    if (!create) return refuse(path, ENOENT, "does not exist");
    if (mkdir(path, 0700) != 0 && errno != EEXIST) return refuse(path, errno, std::strerror(errno));
    if (lstat(path, &st) != 0) return refuse(path, errno, std::strerror(errno));
  }
  if (S_ISLNK(st.st_mode)) return refuse(path, ELOOP, "is a symbolic link");
  if (!S_ISDIR(st.st_mode)) return refuse(path, ENOTDIR, "is not a directory");
  if (st.st_uid != geteuid()) {
    char why[80];
    std::snprintf(why, sizeof why, "belongs to uid %u, not to uid %u", static_cast<unsigned>(st.st_uid),
                  static_cast<unsigned>(geteuid()));
    return refuse(path, EPERM, why);
  }
  if ((st.st_mode & 077) != 0) {
    char why[80];
    std::snprintf(why, sizeof why, "has mode %04o; it must be private (0700)",
                  static_cast<unsigned>(st.st_mode & 07777));
    return refuse(path, EACCES, why);
  }
  return true;
}

// Tells the user once per process why the directory was refused, as nothing else would.
void report_once() {
  static std::atomic<bool> told{false};
  if (told.exchange(true)) return;
  std::fprintf(stderr, "zunt: %s; set ZUNT_RUNTIME_DIR to a private directory of yours\n", t_problem);
}

}  // namespace

const char* runtime_dir() noexcept {
  // The path is chosen from the environment at each call, so a test process may switch it;
  // the buffer is per thread so callers on different threads do not race.
  thread_local char path[256];
  const char* env = std::getenv("ZUNT_RUNTIME_DIR");
  int n;
  bool create = true;
  if (env != nullptr && *env != '\0') {
    n = std::snprintf(path, sizeof path, "%s", env);
    create = false;  // a directory named explicitly must exist already
  } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && *xdg == '/') {
    n = std::snprintf(path, sizeof path, "%s/zunt", xdg);
  } else {
    n = std::snprintf(path, sizeof path, "/tmp/zunt-%u", static_cast<unsigned>(geteuid()));
  }
  if (n <= 0 || static_cast<size_t>(n) >= sizeof path) {
    refuse("(from the environment)", ENAMETOOLONG, "has too long a path");
    report_once();
    return nullptr;
  }
  if (private_dir(path, create)) {
    t_problem[0] = '\0';
    t_problem_errno = 0;
    return path;
  }
  report_once();
  return nullptr;
}

const char* runtime_dir_problem(int* err) noexcept {
  if (err != nullptr) *err = t_problem_errno;
  return t_problem;
}

bool runtime_path(const char* leaf, char* out, uint32_t cap) noexcept {
  const char* dir = runtime_dir();
  if (dir == nullptr) return false;
  int n = std::snprintf(out, cap, "%s/%s", dir, leaf);
  return n > 0 && static_cast<uint32_t>(n) < cap;
}

}  // namespace zunt::platform
