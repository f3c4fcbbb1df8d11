// Registry value file reader, reading through the platform's file operations (ops.h).
#include <platform/files.h>
#include <platform/ops.h>
#include <platform/registry.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace zunt::platform {
namespace {

// Trims blanks and tabs at both ends of [b, e).
void trim(const char*& b, const char*& e) {
  while (b < e && (*b == ' ' || *b == '\t')) ++b;
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
}

bool equal_nocase(const char* b, const char* e, const char* s) {
  size_t n = static_cast<size_t>(e - b);
  return std::strlen(s) == n && strncasecmp(b, s, n) == 0;
}

// The lines of a file, each without its line end. A read may return fewer bytes than asked:
// the reader reads on until a line is complete.
class Lines {
 public:
  explicit Lines(File f) : f_(f) {}
  // The next line into line (cap bytes, NUL added): 1, 0 at the end of the file, or -1 for a
  // line that does not fit, which is skipped.
  int next(char* line, size_t cap) {
    size_t n = 0;
    bool fits = true, any = false;
    for (;;) {
      if (pos_ == have_ && !fill()) break;
      any = true;
      const char c = buf_[pos_++];
      if (c == '\n') break;
      if (n + 1 < cap)
        line[n++] = c;
      else
        fits = false;
    }
    line[n] = '\0';
    if (!any) return 0;
    return fits ? 1 : -1;
  }

 private:
  bool fill() {
    const int32_t got = file_read(f_, buf_, sizeof buf_);
    if (got <= 0) return false;
    have_ = static_cast<size_t>(got);
    pos_ = 0;
    return true;
  }
  File f_;
  char buf_[4096];
  size_t have_ = 0, pos_ = 0;
};

}  // namespace

int32_t registry_value(const char* key, const char* name, char* out, uint32_t cap) noexcept {
  if (key == nullptr || name == nullptr || out == nullptr) return -1;
  const char* path = std::getenv("ZUNT_REGISTRY");
  if (path == nullptr || *path == '\0') path = "/etc/velmor/registry";
  File f;  // a host path: opened as it stands, without the product path conversion
  if (!ops().open(path, FileMode::read_file, &f)) return -1;
  Lines lines(f);
  int32_t result = -1;
  bool in_key = true;  // lines before the first section belong to every key
  char line[1024];
  for (int got; (got = lines.next(line, sizeof line)) != 0;) {
    if (got < 0) continue;  // longer than the buffer: such a line never matches
    size_t n = std::strlen(line);
    while (n > 0 && line[n - 1] == '\r') --n;
    const char* b = line;
    const char* e = line + n;
    trim(b, e);
    if (b == e || *b == '#' || *b == ';') continue;
    if (*b == '[' && e[-1] == ']') {
      const char* kb = b + 1;
      const char* ke = e - 1;
      trim(kb, ke);
      in_key = equal_nocase(kb, ke, key);
      continue;
    }
    const char* eq = static_cast<const char*>(std::memchr(b, '=', static_cast<size_t>(e - b)));
    if (!in_key || eq == nullptr) continue;
    const char* nb = b;
    const char* ne = eq;
    trim(nb, ne);
    if (!equal_nocase(nb, ne, name)) continue;
    const char* vb = eq + 1;
    const char* ve = line + n;
    size_t len = static_cast<size_t>(ve - vb);
    if (len > cap) {
      result = -2;
    } else {
      std::memcpy(out, vb, len);
      result = static_cast<int32_t>(len);
    }
    break;
  }
  file_close(&f);
  return result;
}

}  // namespace zunt::platform
