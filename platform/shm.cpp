// Shared memory segments and global memory blocks.
#include <fcntl.h>
#include <platform/rundir.h>
#include <platform/shm.h>
#include <platform/sysinfo.h>
#include <platform/window.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace zunt::platform {
namespace {

// Builds the per-user name "/zunt.<euid>.<name>", for example euid 1000 and name "G65536" give
// "/zunt.1000.G65536"; false for a null or empty name, one holding '/', or a result cut short by
// cap.
bool object_name(const char* name, char* out, size_t cap) {
  if (name == nullptr || *name == '\0' || std::strchr(name, '/') != nullptr) return false;
  int n = std::snprintf(out, cap, "/zunt.%u.%s", static_cast<unsigned>(geteuid()), name);
  return n > 0 && static_cast<size_t>(n) < cap;
}

// The marker leaf "m.<pid>.<start>.<name>" inside the runtime directory, the same layout
// shm_sweep_marker parses; false when the leaf passes 159 characters or no runtime directory is
// usable.
bool marker_path(uint32_t pid, uint64_t start, const char* name, char* out, uint32_t cap) {
  char leaf[160];
  int n = std::snprintf(leaf, sizeof leaf, "m.%u.%llu.%s", pid, static_cast<unsigned long long>(start), name);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof leaf) return false;
  return runtime_path(leaf, out, cap);
}

// Leaves an empty file naming this process and its start value, so a later sweep can unlink the
// segment once this process is gone; a failure only leaves the segment without a marker.
void put_marker(const char* name) {
  char path[400];
  uint32_t pid = process_id();
  if (!marker_path(pid, detail::process_start(pid), name, path, sizeof path)) return;
  int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

void drop_marker(const char* name) {
  char path[400];
  uint32_t pid = process_id();
  if (marker_path(pid, detail::process_start(pid), name, path, sizeof path)) unlink(path);
}

// O_EXCL makes an existing name fail with EEXIST, which global_alloc relies on to try another
// handle; size zero is refused.
int create_object(const char* name, uint32_t size, int* fd_out) {
  char obj[200];
  if (!object_name(name, obj, sizeof obj) || size == 0) return EINVAL;
  int fd = ::shm_open(obj, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  // A failed resize unlinks the name so no empty segment is left behind.
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    int e = errno;
    close(fd);
    shm_unlink(obj);
    return e;
  }
  put_marker(name);
  *fd_out = fd;
  return 0;
}

int open_object(const char* name, uint32_t size, int* fd_out, uint32_t* actual) {
  char obj[200];
  if (!object_name(name, obj, sizeof obj)) return EINVAL;
  int fd = ::shm_open(obj, O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  struct stat st {};
  // The segment must belong to this effective user, grant no group or other bits, and be between
  // max(size, 1) and 0x7FFFFFFF bytes so its size fits the uint32_t reported in actual; every
  // refusal reads as EINVAL.
  if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0 || st.st_size < size ||
      st.st_size > 0x7FFFFFFF || st.st_size == 0) {
    close(fd);
    return EINVAL;
  }
  *fd_out = fd;
  if (actual != nullptr) *actual = static_cast<uint32_t>(st.st_size);
  return 0;
}

int map_fd(int fd, uint32_t size, void** view) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return errno;
  *view = p;
  return 0;
}

// Asks the object for its size at each call instead of trusting a remembered one.
bool fd_covers(int fd, uint32_t size) {
  struct stat st {};
  return fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(size);
}

// The global memory blocks this process has mapped.
struct Block {
  // Zero marks a free slot.
  uint32_t handle;
  int fd;
  void* view;
  uint32_t size;
  // Count of global_lock calls not yet matched by global_unlock; reaching zero does not unmap.
  uint32_t locks;
  // True for blocks made by global_alloc here: only these may be freed, only the others detached.
  bool owner;
};
// A fixed table; every read and write of it holds g_blocks_lock.
constexpr int kBlocks = 256;
std::mutex g_blocks_lock;
Block g_blocks[kBlocks];

// Handle 0 never matches, so free slots are not returned as blocks.
Block* find_block(uint32_t h) {
  for (auto& b : g_blocks)
    if (b.handle == h && h != 0) return &b;
  return nullptr;
}

void global_name(uint32_t h, char* out, size_t cap) {
  std::snprintf(out, cap, "G%u", h);
}

}  // namespace

int shm_create(const char* name, uint32_t size, uint32_t* handle, void** view) noexcept {
  int fd = -1;
  int e = create_object(name, size, &fd);
  if (e != 0) return e;
  e = map_fd(fd, size, view);
  if (e != 0) {
    close(fd);
    shm_remove(name);
    return e;
  }
  *handle = static_cast<uint32_t>(fd) + 1;
  return 0;
}

int shm_open_existing(const char* name, uint32_t size, uint32_t* handle, void** view) noexcept {
  int fd = -1;
  int e = open_object(name, size, &fd, nullptr);
  if (e != 0) return e;
  e = map_fd(fd, size, view);
  if (e != 0) {
    close(fd);
    return e;
  }
  *handle = static_cast<uint32_t>(fd) + 1;
  return 0;
}

int shm_close(uint32_t handle, void* view, uint32_t size) noexcept {
  int e = 0;
  if (view != nullptr && munmap(view, size) != 0) e = errno;
  if (handle != 0 && close(static_cast<int>(handle - 1)) != 0 && e == 0) e = errno;
  return e;
}

int shm_remove(const char* name) noexcept {
  char obj[200];
  if (!object_name(name, obj, sizeof obj)) return EINVAL;
  drop_marker(name);
  if (shm_unlink(obj) != 0 && errno != ENOENT) return errno;
  return 0;
}

// Unlinks only the segment, leaving any marker in place, unlike shm_remove.
int shm_remove_name(const char* name) noexcept {
  char obj[200];
  if (!object_name(name, obj, sizeof obj)) return EINVAL;
  if (shm_unlink(obj) != 0 && errno != ENOENT) return errno;
  return 0;
}

bool shm_accessible(uint32_t handle, uint32_t size) noexcept {
  return handle != 0 && fd_covers(static_cast<int>(handle - 1), size);
}

// Claims a free slot first, then tries up to 16 random handles; creation happens here, mapping
// waits for global_lock.
int global_alloc(uint32_t size, uint32_t* handle) noexcept {
  std::lock_guard<std::mutex> g(g_blocks_lock);
  Block* slot = nullptr;
  for (auto& b : g_blocks)
    if (b.handle == 0) {
      slot = &b;
      break;
    }
  if (slot == nullptr) return ENOMEM;
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint32_t h = 0;
    if (getrandom(&h, sizeof h, 0) != static_cast<ssize_t>(sizeof h))
      h = tick_count() * 2654435761u + process_id();
    // Keeps handles in [0x10000, 0x7FFEFFFF]: a draw of 0x80000000 leaves 0x20000 and gives
    // 0x30000.
    h = 0x00010000u + (h % 0x7FFE0000u);
    char name[24];
    global_name(h, name, sizeof name);
    int fd = -1;
    int e = create_object(name, size, &fd);
    if (e == EEXIST) continue;
    if (e != 0) return e;
    *slot = Block{h, fd, nullptr, size, 0, true};
    *handle = h;
    return 0;
  }
  return EEXIST;
}

void* global_lock(uint32_t handle, uint32_t* size, int* err) noexcept {
  int dummy = 0;
  if (err == nullptr) err = &dummy;
  std::lock_guard<std::mutex> g(g_blocks_lock);
  Block* b = find_block(handle);
  // A handle unknown here is taken as a block another process allocated: its segment is opened
  // with any size at least 1 and recorded as not owned.
  if (b == nullptr) {
    for (auto& s : g_blocks)
      if (s.handle == 0) {
        b = &s;
        break;
      }
    if (b == nullptr || handle == 0) {
      *err = handle == 0 ? EINVAL : ENOMEM;
      return nullptr;
    }
    char name[24];
    global_name(handle, name, sizeof name);
    int fd = -1;
    uint32_t actual = 0;
    int e = open_object(name, 1, &fd, &actual);
    if (e != 0) {
      *err = e;
      return nullptr;
    }
    *b = Block{handle, fd, nullptr, actual, 0, false};
  }
  // Mapping happens at the first lock and lasts until free or detach.
  if (b->view == nullptr) {
    int e = map_fd(b->fd, b->size, &b->view);
    if (e != 0) {
      *err = e;
      // A block not owned is dropped so a later call opens it afresh; an owner keeps its slot and
      // descriptor.
      if (!b->owner) {
        close(b->fd);
        *b = Block{};
      }
      return nullptr;
    }
  }
  ++b->locks;
  if (size != nullptr) *size = b->size;
  *err = 0;
  return b->view;
}

bool global_unlock(uint32_t handle) noexcept {
  std::lock_guard<std::mutex> g(g_blocks_lock);
  Block* b = find_block(handle);
  if (b == nullptr || b->locks == 0) return false;
  --b->locks;
  return true;
}

int global_free(uint32_t handle) noexcept {
  std::lock_guard<std::mutex> g(g_blocks_lock);
  Block* b = find_block(handle);
  if (b == nullptr || !b->owner) return EINVAL;
  if (b->view != nullptr) munmap(b->view, b->size);
  close(b->fd);
  char name[24];
  global_name(handle, name, sizeof name);
  *b = Block{};
  return shm_remove(name);
}

void global_detach(uint32_t handle) noexcept {
  std::lock_guard<std::mutex> g(g_blocks_lock);
  Block* b = find_block(handle);
  if (b == nullptr || b->owner) return;
  if (b->view != nullptr) munmap(b->view, b->size);
  close(b->fd);
  *b = Block{};
}

bool global_accessible(uint32_t handle, uint32_t size) noexcept {
  std::lock_guard<std::mutex> g(g_blocks_lock);
  Block* b = find_block(handle);
  // A block must have been locked at least once to count as accessible.
  return b != nullptr && b->view != nullptr && b->size >= size && fd_covers(b->fd, size);
}

namespace detail {

void shm_sweep_marker(const char* dir, const char* entry) noexcept {
  // "m.<pid>.<start>.<name>"
  char* end = nullptr;
  // Skips the two leading characters of the marker without checking them.
  unsigned long pid = std::strtoul(entry + 2, &end, 10);
  if (end == nullptr || *end != '.') return;
  unsigned long long start = std::strtoull(end + 1, &end, 10);
  if (end == nullptr || *end != '.' || end[1] == '\0') return;
  // The pid and start value go to process_alive together, so a pid alone does not decide; only a
  // marker judged dead loses its segment and itself.
  if (process_alive(static_cast<uint32_t>(pid), start)) return;
  char obj[200];
  if (object_name(end + 1, obj, sizeof obj)) shm_unlink(obj);
  char path[400];
  std::snprintf(path, sizeof path, "%s/%s", dir, entry);
  unlink(path);
}

}  // namespace detail

}  // namespace zunt::platform
