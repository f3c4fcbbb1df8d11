// The dynamic-loading and universal-thunk layers: built-in module names, driver libraries
// found by name, registration, dispatch and callbacks through the registered entries.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <platform/dynload.h>
#include <platform/uthunk.h>
#include <stdlib.h>

#include <cstring>
#include <string>

#include "thunk16.h"

namespace zp = zunt::platform;

namespace {

// Directory the drivers are built into; tests also look drivers up here with RTLD_NOLOAD to see
// whether a registration left them in the process.
const std::string kLibDir = std::string(ZUNT_BINARY_DIR) + "/lib";

// Points the driver search at the build's lib/ (after a directory that does not exist, so
// the list is walked) and clears the driver's environment configuration.
class Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ZUNT_DLL_PATH", ("/nonexistent/zunt:" + kLibDir).c_str(), 1);
    // TearDown does not clear ZUNT_THUNK16, so this is what keeps a "refuse_init" set by one test
    // from reaching the next.
    unsetenv("ZUNT_THUNK16");
  }
  void TearDown() override { unsetenv("ZUNT_DLL_PATH"); }
};

// The test entries of a driver that is already loaded.
struct Driver {
  void* h = nullptr;
  // RTLD_NOLOAD yields a handle only if the driver is already loaded, so h stays null unless a
  // registration loaded it; a non-null handle holds an extra reference that the destructor drops.
  explicit Driver(const char* so) { h = dlopen((kLibDir + "/" + so).c_str(), RTLD_NOW | RTLD_NOLOAD); }
  ~Driver() {
    if (h != nullptr) dlclose(h);
  }
  template <typename F>
  F get(const char* name) const {
    // Null when the symbol is missing; callers invoke the result unchecked, so the name must exist
    // in the driver.
    return reinterpret_cast<F>(dlsym(h, name));
  }
};

// Lets a test check that the driver's callback handed over the very block it was given.
void* last_callback_block = nullptr;
uint32_t callback_calls = 0;
// Registered as the 32-bit callback in every ut_register call; returning 55 lets a test tell a
// callback that arrived from one dropped after unregistering, where 0 comes back.
int32_t test_callback(void* block, uint32_t) {
  last_callback_block = block;
  ++callback_calls;
  return 55;
}

// Only their addresses are used, as two distinct module identities; the values are never read.
int module_a = 0;
int module_b = 0;

}  // namespace

TEST_F(Platform, BuiltinModuleAnswersToItsNamesOnly) {
  // The built-in module matches its name in any case, without the extension, or behind a path with
  // either slash; near misses and null give null.
  zp::Module k = zp::load_library("Kernel32.Dll");
  ASSERT_NE(k, nullptr);
  for (const char* alias :
       {"KERNEL32.DLL", "kernel32", "C:\\WINDOWS\\SYSTEM\\kernel32.dll", "/x/Kernel32.Dll"})
    EXPECT_EQ(zp::load_library(alias), k) << alias;
  for (const char* other : {"", "Kernel32.Dl", "Kernel32.Dll.x", "NOSUCH16.DLL", "Kernel"})
    EXPECT_EQ(zp::load_library(other), nullptr) << other;
  EXPECT_EQ(zp::load_library(nullptr), nullptr);

  // Export names are matched exactly and case-sensitively, and resolve to the platform functions
  // themselves.
  EXPECT_EQ(zp::get_proc_address(k, "UTRegister"), reinterpret_cast<void*>(&zp::ut_register));
  EXPECT_EQ(zp::get_proc_address(k, "UTUnRegister"), reinterpret_cast<void*>(&zp::ut_unregister));
  for (const char* missing : {"utregister", "UTRegisterX", "GetProcAddress", ""})
    EXPECT_EQ(zp::get_proc_address(k, missing), nullptr) << missing;
  EXPECT_EQ(zp::get_proc_address(k, nullptr), nullptr);
  EXPECT_EQ(zp::get_proc_address(nullptr, "UTRegister"), nullptr);
  EXPECT_TRUE(zp::free_library(k));
  EXPECT_FALSE(zp::free_library(nullptr));
}

TEST(Dynload, SharedObjectNames) {
  struct Case {
    const char* name;
    std::size_t size;
    const char* expect;  // null: refused
  };
  // Drive and directories are cut at the last colon, slash or backslash, the name is lowercased, a
  // trailing ".dll" is dropped and "lib" and ".so" are added: "C:\WINDOWS\SYSTEM\ThunkB16.Dll"
  // gives "libthunkb16.so". Other extensions stay ("NET.DRV" gives "libnet.drv.so"); a name that
  // is empty after cutting is refused.
  const Case cases[] = {
      {"THUNKA16.DLL", 64, "libthunka16.so"},
      {"C:\\WINDOWS\\SYSTEM\\ThunkB16.Dll", 64, "libthunkb16.so"},
      {"c:thunka16.dll", 64, "libthunka16.so"},
      {"dir/sub\\NET.DRV", 64, "libnet.drv.so"},
      {"NODOT", 64, "libnodot.so"},
      {"A.DLL", 64, "liba.so"},
      {".DLL", 64, "lib.dll.so"},
      {"THUNKA16.DLL", 15, "libthunka16.so"},  // exactly fits with its terminator
      {"THUNKA16.DLL", 14, nullptr},
      {"THUNKA16.DLL", 0, nullptr},
      {"", 64, nullptr},
      {"C:", 64, nullptr},
      {"dir\\", 64, nullptr},
  };
  for (const Case& c : cases) {
    char out[64];
    // The 'x' fill shows both writes past the given size and whether a failure still terminated
    // out[0].
    std::memset(out, 'x', sizeof out);
    const bool ok = zp::shared_object_name(c.name, out, c.size);
    EXPECT_EQ(ok, c.expect != nullptr) << c.name << " " << c.size;
    if (ok) {
      EXPECT_STREQ(out, c.expect) << c.name;
    } else if (c.size > 0) {
      EXPECT_EQ(out[0], '\0') << c.name;
    }
    // Checkable only when the size is below the buffer; "libthunka16.so" is 14 characters, so size
    // 15 fits and byte 15 must stay 'x'.
    if (c.size < sizeof out) {
      EXPECT_EQ(out[c.size], 'x') << "wrote past the buffer: " << c.name;
    }
  }
  char out[8];
  EXPECT_FALSE(zp::shared_object_name(nullptr, out, sizeof out));
  EXPECT_FALSE(zp::shared_object_name("A.DLL", nullptr, 8));
}

TEST_F(Platform, DriverLibraryNamesMapToSharedObjects) {
  struct Case {
    const char* name;
    const char* driver;
  };
  // Any case, path or missing extension reaches the same driver; thunk16_name reports which driver
  // was loaded.
  const Case cases[] = {
      {"THUNKA16.DLL", "THUNKA16.DLL"},
      {"thunkb16.dll", "THUNKB16.DLL"},
      {"C:\\WIN\\SYSTEM\\ThunkA16.Dll", "THUNKA16.DLL"},
      {"THUNKB16", "THUNKB16.DLL"},
  };
  for (const Case& c : cases) {
    zp::Module m = zp::load_library(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_NE(zp::get_proc_address(m, "thunka16init"), nullptr);
    EXPECT_NE(zp::get_proc_address(m, "osndispatch16"), nullptr);
    // Driver exports, like the built-in ones, are looked up case-sensitively.
    EXPECT_EQ(zp::get_proc_address(m, "OSNDISPATCH16"), nullptr);
    auto name = reinterpret_cast<const char* (*)()>(zp::get_proc_address(m, "thunk16_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name(), c.driver) << c.name;
    EXPECT_TRUE(zp::free_library(m));
  }
  // Beside this program (bin/) and on the system search there is no such driver.
  setenv("ZUNT_DLL_PATH", "/nonexistent/zunt", 1);
  // With only a missing directory on the path, both names fail to load.
  EXPECT_EQ(zp::load_library("THUNKA16.DLL"), nullptr);
  EXPECT_EQ(zp::load_library(".DLL"), nullptr);
}

TEST_F(Platform, RegistrationDispatchesAndCallsBackPerModule) {
  zp::UtDispatch32 da = nullptr;
  zp::UtDispatch32 db = nullptr;
  // Success returns 1 and stores a dispatch entry; two modules get distinct entries even with the
  // same init and dispatch names.
  ASSERT_EQ(zp::ut_register(&module_a, "THUNKA16.DLL", "thunka16init", "osndispatch16", &da, test_callback,
                            nullptr),
            1);
  ASSERT_EQ(zp::ut_register(&module_b, "THUNKB16.DLL", "thunka16init", "osndispatch16", &db, test_callback,
                            nullptr),
            1);
  ASSERT_NE(da, nullptr);
  ASSERT_NE(db, nullptr);
  EXPECT_NE(da, db);
  EXPECT_TRUE(zp::ut_registered(&module_a));
  // One registration per module.
  zp::UtDispatch32 again = nullptr;
  // A module already registered is refused with 0, and the out-parameter is left untouched.
  EXPECT_EQ(zp::ut_register(&module_a, "THUNKB16.DLL", "thunka16init", "osndispatch16", &again, test_callback,
                            nullptr),
            0);
  EXPECT_EQ(again, nullptr);

  // Opened after registering, so RTLD_NOLOAD finds the drivers the registrations loaded.
  Driver a("libthunka16.so");
  Driver b("libthunkb16.so");
  ASSERT_NE(a.h, nullptr);
  ASSERT_NE(b.h, nullptr);
  auto count_a = a.get<uint32_t (*)()>("thunk16_record_count");
  auto count_b = b.get<uint32_t (*)()>("thunk16_record_count");
  auto get_a = a.get<int32_t (*)(uint32_t, thunk16_record*)>("thunk16_record_get");

  // The list reaches the driver as given: translation is the identity.
  uintptr_t block[7] = {0, 1, 2, 3, 4, 5, 6};
  void* list[] = {&block[0], &block[2], &block[4], nullptr};
  // Only driver A records the call: its count becomes 1 while B's stays 0.
  EXPECT_EQ(da(block, 8, list), 3113);  // no connection of that driver
  ASSERT_EQ(count_a(), 1u);
  EXPECT_EQ(count_b(), 0u);
  thunk16_record r{};
  ASSERT_EQ(get_a(0, &r), 1);
  EXPECT_EQ(r.code, 8u);
  // The translated entries are word indexes into block: &block[0], &block[2] and &block[4] give 0,
  // 2 and 4, and the null entry ends the list.
  ASSERT_EQ(r.ntranslated, 3u);
  EXPECT_EQ(r.translated[0], 0);
  EXPECT_EQ(r.translated[1], 2);
  EXPECT_EQ(r.translated[2], 4);
  // The block itself is not rewritten by the translation.
  EXPECT_EQ(block[2], 2u);
  EXPECT_EQ(db(block, 8, list), 3113);
  EXPECT_EQ(count_b(), 1u);

  // The driver's callback reaches the registered 32-bit callback with the block.
  auto call_back_a = a.get<int32_t (*)(uintptr_t*)>("thunk16_call_back");
  uintptr_t cb[9] = {9, 7};
  callback_calls = 0;
  // The driver's callback returns whatever the registered 32-bit callback returned.
  EXPECT_EQ(call_back_a(cb), 55);
  EXPECT_EQ(last_callback_block, cb);
  EXPECT_EQ(callback_calls, 1u);

  // After unregistering, the handed-out entries no longer reach the driver or the module.
  zp::ut_unregister(&module_a);
  EXPECT_FALSE(zp::ut_registered(&module_a));
  // The old entry now returns -1 without reaching the driver, whose count stays at 1.
  EXPECT_EQ(da(block, 8, list), -1);
  EXPECT_EQ(count_a(), 1u);
  EXPECT_EQ(call_back_a(cb), 0);
  EXPECT_EQ(callback_calls, 1u);
  zp::ut_unregister(&module_a);  // no longer registered: nothing happens
  zp::ut_unregister(nullptr);
  zp::ut_unregister(&module_b);
  EXPECT_FALSE(zp::ut_registered(&module_b));
}

TEST_F(Platform, RegistrationFailuresStoreNothing) {
  struct Case {
    const void* module;
    const char* library;
    const char* init;
    const char* dispatch;
    bool out;
  };
  const Case cases[] = {
      {&module_a, "NOSUCH16.DLL", "thunka16init", "osndispatch16", true},
      {&module_a, "THUNKA16.DLL", "noinit", "osndispatch16", true},
      {&module_a, "THUNKA16.DLL", "thunka16init", "nodispatch", true},
      {nullptr, "THUNKA16.DLL", "thunka16init", "osndispatch16", true},
      {&module_a, nullptr, "thunka16init", "osndispatch16", true},
      {&module_a, "THUNKA16.DLL", nullptr, "osndispatch16", true},
      {&module_a, "THUNKA16.DLL", "thunka16init", nullptr, true},
      {&module_a, "THUNKA16.DLL", "thunka16init", "osndispatch16", false},
  };
  // Each case has one bad input; the call must return 0, leave d null and register nothing, so no
  // partial state remains.
  for (const Case& c : cases) {
    zp::UtDispatch32 d = nullptr;
    EXPECT_EQ(zp::ut_register(c.module, c.library, c.init, c.dispatch, c.out ? &d : nullptr, test_callback,
                              nullptr),
              0)
        << (c.library ? c.library : "(null)") << " " << (c.init ? c.init : "(null)");
    EXPECT_EQ(d, nullptr);
    EXPECT_FALSE(zp::ut_registered(&module_a));
  }
  // A driver whose init refuses: the registration fails and the driver is released again.
  setenv("ZUNT_THUNK16", "refuse_init", 1);
  zp::UtDispatch32 d = nullptr;
  EXPECT_EQ(
      zp::ut_register(&module_a, "THUNKA16.DLL", "thunka16init", "osndispatch16", &d, test_callback, nullptr),
      0);
  EXPECT_EQ(d, nullptr);
  EXPECT_FALSE(zp::ut_registered(&module_a));
  // NOLOAD finding nothing shows the refusing driver was unloaded again.
  EXPECT_EQ(dlopen((kLibDir + "/libthunka16.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(Platform, RegistrationsAreBounded) {
  // One module more than the limit, for the overflow attempt.
  int modules[zp::kUtMaxRegistrations + 1];
  zp::UtDispatch32 d = nullptr;
  for (int i = 0; i < zp::kUtMaxRegistrations; ++i)
    ASSERT_EQ(zp::ut_register(&modules[i], "THUNKA16.DLL", "thunka16init", "osndispatch16", &d, test_callback,
                              nullptr),
              1)
        << i;
  // Reset so the next check proves the refused call wrote nothing.
  d = nullptr;
  EXPECT_EQ(zp::ut_register(&modules[zp::kUtMaxRegistrations], "THUNKA16.DLL", "thunka16init",
                            "osndispatch16", &d, test_callback, nullptr),
            0);
  EXPECT_EQ(d, nullptr);
  // Freeing any one entry, here index 3, makes room for the waiting module.
  zp::ut_unregister(&modules[3]);
  EXPECT_EQ(zp::ut_register(&modules[zp::kUtMaxRegistrations], "THUNKA16.DLL", "thunka16init",
                            "osndispatch16", &d, test_callback, nullptr),
            1);
  // Module 3 is already unregistered here; unregistering it again does nothing.
  for (int i = 0; i <= zp::kUtMaxRegistrations; ++i) zp::ut_unregister(&modules[i]);
  // Once every registration is gone, the driver they all loaded has left the process.
  EXPECT_EQ(dlopen((kLibDir + "/libthunka16.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}
