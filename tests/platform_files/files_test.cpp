// The platform file layer: path conversion, open/read/write/seek/close and the search of
// the standard places, all inside a temporary directory.
#include <gtest/gtest.h>
#include <platform/files.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace zunt::platform;

// host_path drops a leading letter-and-colon drive and turns backslashes into slashes. It refuses
// an empty path and a bare drive, and a digit before the colon is kept as text.
TEST(HostPath, DriveAndSeparators) {
  struct {
    const char* in;
    const char* want;  // null: refused
  } rows[] = {{"C:\\VELMOR\\DBS\\VELMOR.INI", "/VELMOR/DBS/VELMOR.INI"},
              {"c:relative\\x", "relative/x"},
              {"dir\\sub/file.msb", "dir/sub/file.msb"},
              {"/already/unix", "/already/unix"},
              {"1:x", "1:x"},  // only a letter makes a drive
              {"", nullptr},
              {"C:", nullptr}};
  for (auto& r : rows) {
    char out[64];
    bool ok = host_path(r.in, out, sizeof out);
    EXPECT_EQ(ok, r.want != nullptr) << r.in;
    if (ok && r.want) {
      EXPECT_STREQ(out, r.want);
    }
  }
  // Five bytes hold "abcd" plus its terminator, so a five-character path is refused with
  // ENAMETOOLONG while four characters fit.
  char small[5];
  errno = 0;
  EXPECT_FALSE(host_path("abcde", small, sizeof small));
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_TRUE(host_path("abcd", small, sizeof small));
}

// Each test works in its own fresh directory from mkdtemp, and TearDown removes it recursively,
// ignoring any error.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "zunt-files-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside tmpl's own buffer, so dir_ gets the generated name.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(Files, CreateWriteSeekReadClose) {
  // The absolute path is given backslashes and a "D:" prefix, so file_open must convert it back to
  // the host form.
  std::string dos = (dir_ / "data.bin").string();
  for (auto& c : dos)
    if (c == '/') c = '\\';
  File f;
  ASSERT_TRUE(file_open(("D:" + dos).c_str(), FileMode::create, &f));
  EXPECT_EQ(file_write(f, "hello world", 11), 11);
  // Seeks return the new offset. After 11 bytes are written, offset 6 leaves "world" (5 bytes) for
  // a 16-byte read; end -5 is 11-5 = 6, and current -1 then gives 5.
  EXPECT_EQ(file_seek(f, 6, Seek::set), 6);
  char buf[16] = {};
  EXPECT_EQ(file_read(f, buf, 16), 5);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(file_seek(f, -5, Seek::end), 6);
  EXPECT_EQ(file_seek(f, -1, Seek::current), 5);
  EXPECT_EQ(file_read(f, buf, 0), 0);
  EXPECT_EQ(file_close(&f), 0);
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(file_close(&f), -1);  // closing twice is an error, not a crash

  // Reopened read only: reads work, writes fail; create truncates.
  ASSERT_TRUE(file_open((dir_ / "data.bin").c_str(), FileMode::read, &f));
  EXPECT_EQ(file_read(f, buf, 5), 5);
  EXPECT_EQ(file_write(f, "x", 1), -1);
  // last_error reports the errno of the refused write on a read-only file.
  EXPECT_EQ(last_error(), uint32_t(EBADF));
  file_close(&f);
  // Opening an existing file with create truncates it, so the read gets 0 bytes and the size is 0.
  ASSERT_TRUE(file_open((dir_ / "data.bin").c_str(), FileMode::create, &f));
  EXPECT_EQ(file_read(f, buf, 5), 0);
  file_close(&f);
  EXPECT_EQ(fs::file_size(dir_ / "data.bin"), 0u);
}

TEST_F(Files, OpenFailures) {
  File f;
  EXPECT_FALSE(file_open((dir_ / "missing").c_str(), FileMode::read, &f));
  EXPECT_EQ(last_error(), uint32_t(ENOENT));
  EXPECT_FALSE(file_open((dir_ / "missing").c_str(), FileMode::read_write, &f));
  // A failed open leaves the File closed.
  EXPECT_FALSE(f.is_open());
  EXPECT_FALSE(file_open(dir_.c_str(), FileMode::read, &f));
  EXPECT_EQ(last_error(), uint32_t(EISDIR));
  std::string huge(kMaxPath + 10, 'a');
  EXPECT_FALSE(file_open(huge.c_str(), FileMode::read, &f));
  EXPECT_EQ(last_error(), uint32_t(ENAMETOOLONG));
  // too_many_open is true for EMFILE and false for ENOENT.
  EXPECT_TRUE(too_many_open(EMFILE));
  EXPECT_FALSE(too_many_open(ENOENT));
}

// find_standard looks in the current directory before the ZUNT_SYSCONFDIR directory. A file found
// in the current directory comes back as the bare name; one found in the other directory comes
// back as the full path.
TEST_F(Files, StandardPlacesInOrder) {
  fs::path old = fs::current_path();
  fs::create_directories(dir_ / "cwd");
  fs::create_directories(dir_ / "etc");
  fs::current_path(dir_ / "cwd");
  setenv("ZUNT_SYSCONFDIR", (dir_ / "etc").c_str(), 1);
  char out[kMaxPath];
  EXPECT_FALSE(find_standard("ZUNTTEST.INI", out, sizeof out));
  std::ofstream(dir_ / "etc" / "ZUNTTEST.INI") << "x";
  ASSERT_TRUE(find_standard("ZUNTTEST.INI", out, sizeof out));
  EXPECT_EQ(fs::path(out), dir_ / "etc" / "ZUNTTEST.INI");
  std::ofstream(dir_ / "cwd" / "ZUNTTEST.INI") << "x";
  ASSERT_TRUE(find_standard("ZUNTTEST.INI", out, sizeof out));
  EXPECT_STREQ(out, "ZUNTTEST.INI");
  char tiny[4];
  // A four-byte buffer cannot hold the name, so the lookup fails even though the file exists.
  EXPECT_FALSE(find_standard("ZUNTTEST.INI", tiny, sizeof tiny));  // does not fit
  fs::create_directory(dir_ / "cwd" / "DIR.INI");
  EXPECT_FALSE(find_standard("DIR.INI", out, sizeof out));  // a directory is no file
  fs::current_path(old);
  unsetenv("ZUNT_SYSCONFDIR");
}

}  // namespace
