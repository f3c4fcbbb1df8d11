// A private runtime directory for a test, benchmark or fuzz target: a fresh directory made
// by mkdtemp (mode 0700, at a name no other user can foresee), named by ZUNT_RUNTIME_DIR for
// this process and the programs it starts, and removed with its contents at the end, so a
// run never meets a user's own session or another run's windows and segments. No test
// framework here, so benchmarks and fuzz targets use it too.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace zunt_support {

class PrivateRuntimeDir {
 public:
  // Makes <tag>-XXXXXX in the temporary directory ($TMPDIR, else /tmp); with a sub name the
  // runtime directory is that subdirectory (mode 0700), and the parent holds whatever else
  // the test keeps beside it.
  explicit PrivateRuntimeDir(const char* tag = "zunt", const char* sub = nullptr) {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / (std::string(tag) + "-XXXXXX")).string();
    if (ec || mkdtemp(tmpl.data()) == nullptr) return;
    base_ = tmpl;
    std::filesystem::path run = base_;
    if (sub != nullptr) {
      run /= sub;
      if (!std::filesystem::create_directory(run, ec)) return;
      std::filesystem::permissions(run, std::filesystem::perms::owner_all, ec);
      if (ec) return;
    }
    run_ = run.string();
    setenv("ZUNT_RUNTIME_DIR", run_.c_str(), 1);
  }
  ~PrivateRuntimeDir() {
    if (base_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  PrivateRuntimeDir(const PrivateRuntimeDir&) = delete;
  PrivateRuntimeDir& operator=(const PrivateRuntimeDir&) = delete;

  // True when the directory exists and ZUNT_RUNTIME_DIR names it.
  bool ok() const { return !run_.empty(); }
  // The directory mkdtemp made, and the runtime directory (the same unless sub was given).
  const std::filesystem::path& base() const { return base_; }
  const std::string& path() const { return run_; }

 private:
  std::filesystem::path base_;
  std::string run_;
};

}  // namespace zunt_support
