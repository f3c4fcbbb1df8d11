// Internals of the transport in one process: the connect-text tokens and numbers, the
// setting lookup, and the window procedure's handling of stray or forged messages.
#include <gtest/gtest.h>
#include <platform/message.h>
#include <platform/shm.h>
#include <platform/window.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "runtime_dir.h"
#include "twotask/osn_internal.h"

namespace {

using namespace zunt;

// Each row lists the tokens the splitter must produce from one text. Runs of blanks and tabs act
// as one separator, and two commas with only blanks between them give an empty token. A trailing
// empty token is not counted, a token keeps at most 31 characters, and counting stops at 10 tokens
// even when more follow.
TEST(Tokens, SplitAndNumbers) {
  struct Row {
    const char* text;
    uint32_t count;
    const char* tokens[4];
  } rows[] = {
      {"4096,1,123", 3, {"4096", "1", "123"}},
      {"  a  b\tc", 3, {"a", "b", "c"}},
      {"a , b", 3, {"a", "", "b"}},
      {"a,,b", 3, {"a", "", "b"}},
      {"a,", 1, {"a"}},
      {"", 0, {}},
      {"   \t ", 0, {}},
      {"x:512,2,77", 3, {"x:512", "2", "77"}},
      {"0123456789012345678901234567890123456789,z", 2, {"0123456789012345678901234567890", "z"}},
      {"1 2 3 4 5 6 7 8 9 10 11 12", 10, {"1", "2", "3", "4"}},
  };
  for (const auto& row : rows) {
    osn::Tokens t{};
    osn::split_tokens(row.text, static_cast<uint32_t>(std::strlen(row.text)), &t);
    ASSERT_EQ(t.count, row.count) << row.text;
    // Only the first four tokens are compared because a row holds four, but the count check on the
    // 12-number row still shows the stop at 10.
    for (uint32_t i = 0; i < row.count && i < 4; ++i) EXPECT_STREQ(t.tok[i], row.tokens[i]) << row.text;
  }
  // The text is clipped at 255 bytes and at a NUL.
  std::string longtext(300, 'a');
  longtext += ",tail";
  osn::Tokens t{};
  // The 300 'a' bytes are clipped to 255, so ",tail" is never read and a single token results.
  osn::split_tokens(longtext.c_str(), 305, &t);
  EXPECT_EQ(t.count, 1u);
  // The length 4 covers ",b", but the NUL ends the text first, so "b" is never reached.
  osn::split_tokens("a\0,b", 4, &t);
  EXPECT_EQ(t.count, 1u);

  struct Num {
    const char* text;
    int32_t value;
  } nums[] = {{"42", 42},
              {"  -17x", -17},
              {"+8", 8},
              {"abc", 0},
              {"", 0},
              {"99999999999", 2147483647},
              {"-99999999999", -2147483647 - 1},
              {"\t 7", 7}};
  // read_number skips leading blanks and tabs, takes one sign and stops at the first non-digit. It
  // gives 0 when no digit comes and holds overflow at the int32 limits, so "-99999999999" yields
  // INT32_MIN rather than a wrapped value.
  for (const auto& n : nums) EXPECT_EQ(osn::read_number(n.text), n.value) << n.text;
}

// Each row maps the first three tokens to buffer size, platform and window. The size token is read
// after its last colon: "x:512" gives 512 and "::4096" gives 4096, while "9:x4096" leaves "x4096",
// which reads as 0. Sizes such as 100 or 70000 come back as 0.
TEST(Tokens, ServerConnectValues) {
  struct Row {
    const char* text;
    uint32_t size;
    uint16_t platform;
    uint32_t window;
  } rows[] = {
      {"4096,1,123", 4096, 1, 123},
      {"x:512,2,77", 512, 2, 77},
      {"100,1,5", 0, 1, 5},
      {"70000,1,5", 0, 1, 5},
      {"", 0, 0, 0},
      {"8192", 8192, 0, 0},
      {"::4096,1,2", 4096, 1, 2},
      {"9:x4096,1,2", 0, 1, 2},
  };
  for (const auto& row : rows) {
    osn::Tokens t{};
    osn::split_tokens(row.text, static_cast<uint32_t>(std::strlen(row.text)), &t);
    // The outputs start at 1, so each row proves all three are written, including the zeros for
    // missing tokens in "" and "8192".
    uint32_t size = 1, window = 1;
    uint16_t platform = 1;
    osn::server_connect_values(t, &size, &platform, &window);
    EXPECT_EQ(size, row.size) << row.text;
    EXPECT_EQ(platform, row.platform) << row.text;
    EXPECT_EQ(window, row.window) << row.text;
  }
}

TEST(Setting, QuantumText) {
  struct Row {
    const char* text;
    uint32_t quantum;
  } rows[] = {{"500", 500},     {"200", 200},    {"199", 10000},    {"90000", 90000},
              {"90001", 10000}, {"150", 10000},  {"100000", 10000}, {"", 10000},
              {"5a", 10000},    {"-300", 10000}, {"0000250", 250}};
  // Accepted quantums lie from 200 to 90000, and the whole text must be digits, so "0000250" is
  // 250. Anything else, such as "199", "90001", "5a", "-300" or "", falls back to 10000.
  for (const auto& row : rows) EXPECT_EQ(osn::quantum_from_text(row.text), row.quantum) << row.text;
}

// Points ZUNT_REGISTRY at a fresh empty file for each test and clears the environment override, so
// every lookup starts from the file alone.
class SettingLookup : public ::testing::Test {
 protected:
  std::filesystem::path file_;
  void SetUp() override {
    char tmpl[] = "/tmp/zunt-reg-XXXXXX";
    // mkstemp replaces the six Xs with a unique name and creates the file. Only the name is
    // needed, so the descriptor is closed at once.
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    file_ = tmpl;
    setenv("ZUNT_REGISTRY", tmpl, 1);
    unsetenv("_two_task_quantum");
  }
  void TearDown() override { std::filesystem::remove(file_); }
};

TEST_F(SettingLookup, EnvironmentBeforeRegistryAndCleaning) {
  // The value sits under the section header with blanks and a tab around it, and the lookup
  // returns it trimmed, with its length 4.
  std::ofstream(file_) << "# comment\n[Software\\Velmor]\n  _two_task_quantum =  1200\t\n";
  char v[256];
  EXPECT_EQ(osn::config_value("_two_task_quantum", v, sizeof v), 4);
  EXPECT_STREQ(v, "1200");
  EXPECT_EQ(osn::read_quantum(), 1200u);
  // Leading blanks of an environment value are trimmed (length 3), and the environment wins over
  // the file's 1200.
  setenv("_two_task_quantum", "\t 300", 1);
  EXPECT_EQ(osn::config_value("  _two_task_quantum ", v, sizeof v), 3);  // the name is squeezed
  EXPECT_EQ(osn::read_quantum(), 300u);
  // An environment value of 256 characters or more counts as absent.
  setenv("_two_task_quantum", std::string(256, '7').c_str(), 1);
  // The oversized environment value is ignored, so the file's 1200 is read again.
  EXPECT_EQ(osn::read_quantum(), 1200u);
  // A 32-character name found in neither place reports -1.
  EXPECT_EQ(osn::config_value(std::string(32, 'n').c_str(), v, sizeof v), -1);
  unsetenv("_two_task_quantum");
  // The same key under another section is not found, so read_quantum falls back to 10000.
  std::ofstream(file_) << "[other]\n_two_task_quantum=1200\n";
  EXPECT_EQ(osn::read_quantum(), 10000u);
  std::ofstream(file_) << "_two_task_quantum=" << std::string(300, '1') << "\n";
  // A 300-character value in the file is refused with -1.
  EXPECT_EQ(osn::config_value("_two_task_quantum", v, sizeof v), -1);
  setenv("ZUNT_REGISTRY", "/nonexistent/zunt/registry", 1);
  // A registry file that does not exist also yields the default 10000.
  EXPECT_EQ(osn::read_quantum(), 10000u);
}

// A context wired to a real window of this process, so messages can be dispatched to it.
class WindowProc : public ::testing::Test {
 protected:
  std::unique_ptr<zunt_support::PrivateRuntimeDir> run_;
  // Zero-initialised, so every field a test does not set starts at 0; the message_seen and error
  // checks rely on this.
  osn_context ctx_{};
  // Memory used as this side's buffer view; its 256 bytes become buffer_size, which the attach
  // test compares a 64-byte mapping against.
  alignas(4) unsigned char own_buf_[256]{};
  // Given as peer_view by the tests that need a peer buffer.
  alignas(4) unsigned char peer_buf_[256]{};
  uint32_t peer_ = 0;

  void SetUp() override {
    run_ = std::make_unique<zunt_support::PrivateRuntimeDir>("zunt-wp");
    ASSERT_TRUE(run_->ok());
    ASSERT_TRUE(osn::library_attach());
    ctx_.state = OSN_ST_CLIENT | OSN_ST_CONNECTED | OSN_ST_OPEN;
    ctx_.platform = 1;
    ctx_.buffer_size = sizeof own_buf_;
    ctx_.own_view = own_buf_;
    ctx_.os_error_ref = &ctx_.os_error;
    ctx_.own_window = platform::create_window("Vlm.Client", "VLMCLIENT", 0, nullptr);
    ASSERT_NE(ctx_.own_window, 0u);
    // Window word 0 carries the context pointer, so window_proc can reach ctx_ from the window
    // handle alone.
    platform::set_window_word(ctx_.own_window, 0, reinterpret_cast<uintptr_t>(&ctx_));
    // Created on this thread, so anything posted to it queues where the test can read it back.
    peer_ = platform::create_window("Vlm.Server", "VLMSERVER", 0, nullptr);
    ctx_.peer_window = peer_;
  }
  void TearDown() override {
    // Cleared before the own window is destroyed, because destroying it posts a disconnect to
    // whatever peer_window names and marks the context gone (see DestroyNotifiesPeerAndMarksGone).
    ctx_.peer_window = 0;
    platform::destroy_window(ctx_.own_window);
    platform::destroy_window(peer_);
    run_.reset();
  }
  // Calls window_proc directly instead of posting, so each effect is visible on return. w carries
  // the sender's window handle, which the procedure checks against peer_window.
  void deliver(uint32_t msg, uint32_t w, uint32_t l) { osn::window_proc(ctx_.own_window, msg, w, l); }
};

TEST_F(WindowProc, ProtocolMessagesOnlyFromThePeer) {
  ctx_.peer_view = peer_buf_;
  const uint32_t stranger = peer_ + 1;
  // A data notice from a window other than the peer is counted in message_seen but does not mark
  // the receive side ready.
  deliver(OSN_MSG_DATA, stranger, 0);
  EXPECT_EQ(ctx_.state & OSN_ST_RECV_READY, 0u);
  EXPECT_EQ(ctx_.message_seen, 1u);
  deliver(OSN_MSG_DATA, peer_, 0);
  EXPECT_NE(ctx_.state & OSN_ST_RECV_READY, 0u);

  // Buffer consumed empties this side's buffer only while it is handed over.
  osn::hdr_set(own_buf_, osn::kFill, 40);
  osn::hdr_set(own_buf_, osn::kLength, 40);
  deliver(OSN_MSG_CONSUMED, peer_, 0);
  EXPECT_EQ(osn::hdr_get(own_buf_, osn::kFill), 40u);
  // With a send pending, only the peer's notice empties the buffer and ends the pending state; the
  // stranger's notice changes nothing.
  ctx_.state |= OSN_ST_SEND_PENDING;
  deliver(OSN_MSG_CONSUMED, stranger, 0);
  EXPECT_EQ(osn::hdr_get(own_buf_, osn::kFill), 40u);
  deliver(OSN_MSG_CONSUMED, peer_, 0);
  EXPECT_EQ(osn::hdr_get(own_buf_, osn::kFill), 0u);
  EXPECT_EQ(ctx_.state & OSN_ST_SEND_PENDING, 0u);

  // Break, disconnect and disconnect acknowledgements from a stranger set neither the break flag
  // nor the peer-gone flag.
  deliver(OSN_MSG_BREAK, stranger, 0);
  deliver(OSN_MSG_DISC, stranger, 0);
  deliver(OSN_MSG_DISC_ACK, stranger, 0);
  EXPECT_EQ(ctx_.state & (OSN_ST_BREAK | OSN_ST_PEER_GONE), 0u);
  // A break acknowledgement clears BREAK_PENDING only when it comes from the peer.
  ctx_.state |= OSN_ST_BREAK_PENDING;
  deliver(OSN_MSG_BREAK_ACK, stranger, 0);
  EXPECT_NE(ctx_.state & OSN_ST_BREAK_PENDING, 0u);
  deliver(OSN_MSG_BREAK_ACK, peer_, 0);
  EXPECT_EQ(ctx_.state & OSN_ST_BREAK_PENDING, 0u);
  // The peer's break raises the break flag and error 3111 but keeps the connection, so peer_window
  // is unchanged.
  deliver(OSN_MSG_BREAK, peer_, 0);
  EXPECT_NE(ctx_.state & OSN_ST_BREAK, 0u);
  EXPECT_EQ(ctx_.error, 3111u);
  EXPECT_EQ(ctx_.peer_window, peer_);
}

TEST_F(WindowProc, HelloAcceptedOnceWithSignatureFromServerChild) {
  // With no peer yet, a hello may still be accepted. The low 16 bits of lparam carry the signature
  // and the high 16 bits carry the platform.
  ctx_.peer_window = 0;
  // A hello counts only from a child of a window of this class, so one is made to be the parent of
  // child.
  platform::register_class("VELMOR7", platform::def_window_proc, 0);
  uint32_t main = platform::create_window("VELMOR7", "VELMOR7", 0, nullptr);
  uint32_t child = platform::create_window("Vlm.Server", "VLMSERVER", main, nullptr);
  deliver(OSN_MSG_HELLO, child, (1u << 16) | 0x1234u);  // wrong signature
  EXPECT_EQ(ctx_.peer_window, 0u);
  deliver(OSN_MSG_HELLO, peer_, (1u << 16) | 0xABCDu);  // not a child of the main window
  EXPECT_EQ(ctx_.peer_window, 0u);
  deliver(OSN_MSG_HELLO, 0x7FFF0001u, (1u << 16) | 0xABCDu);  // not a window
  EXPECT_EQ(ctx_.peer_window, 0u);
  // With a valid sender and signature, the peer's window, platform 2 and title are all taken. The
  // title is the window text, a colon and the decimal handle.
  deliver(OSN_MSG_HELLO, child, (2u << 16) | 0xABCDu);
  EXPECT_EQ(ctx_.peer_window, child);
  EXPECT_EQ(ctx_.peer_platform, 2);
  EXPECT_EQ(std::string(ctx_.peer_title), "VLMSERVER:" + std::to_string(child));
  uint32_t other = platform::create_window("Vlm.Server", "VLMSERVER", main, nullptr);
  deliver(OSN_MSG_HELLO, other, (1u << 16) | 0xABCDu);  // a second hello
  // Once a peer is set, a second hello leaves the window and platform as they were.
  EXPECT_EQ(ctx_.peer_window, child);
  EXPECT_EQ(ctx_.peer_platform, 2);
  platform::destroy_window(main);  // its children go with it
  EXPECT_FALSE(platform::is_window(child));
  EXPECT_FALSE(platform::is_window(other));
  ctx_.peer_window = peer_;
}

TEST_F(WindowProc, AttachOfAMissingOrShortBufferFails) {
  // With only OSN_ST_OPEN set, the context acts as the server side receiving the client's attach
  // request.
  ctx_.state = OSN_ST_OPEN;  // server side
  // No mapping named after the sender exists yet, so the attach fails with 9366 and leaves
  // peer_view null.
  deliver(OSN_MSG_ATTACH, peer_, 0);
  EXPECT_EQ(ctx_.error, 9366u);
  EXPECT_EQ(ctx_.peer_view, nullptr);
  // A mapping smaller than the buffer size is refused as well.
  char name[32];
  // The mapping name looked up on attach is "CSEND:" followed by the sender's decimal window
  // handle.
  std::snprintf(name, sizeof name, "CSEND:%u", peer_);
  uint32_t h = 0;
  void* view = nullptr;
  ASSERT_EQ(platform::shm_create(name, 64, &h, &view), 0);
  // Reset so that the second 9366 can only come from this attach.
  ctx_.error = 0;
  deliver(OSN_MSG_ATTACH, peer_, 0);
  EXPECT_EQ(ctx_.error, 9366u);
  EXPECT_EQ(ctx_.peer_view, nullptr);
  // The mapping is closed and its name removed, so no shared memory outlives the test.
  platform::shm_close(h, view, 64);
  platform::shm_remove(name);
}

TEST_F(WindowProc, DestroyNotifiesPeerAndMarksGone) {
  // The peer window belongs to this thread, so the disconnect message lands in our queue.
  platform::destroy_window(ctx_.own_window);
  // Destroying the own window runs the procedure's destroy handling. It marks the peer gone and
  // the context destroyed, sets error 3113 and forgets the peer window.
  EXPECT_NE(ctx_.state & OSN_ST_PEER_GONE, 0u);
  EXPECT_NE(ctx_.state & OSN_ST_DESTROYED, 0u);
  EXPECT_EQ(ctx_.error, 3113u);
  EXPECT_EQ(ctx_.peer_window, 0u);
  platform::Message m{};
  bool got = false;
  // Drains the queue until 100 ms pass with nothing, looking for the disconnect posted to peer_;
  // other messages are only printed.
  while (platform::get_message_timeout(&m, 100))
    if (m.message == OSN_MSG_DISC && m.hwnd == peer_)
      got = true;
    else
      printf("msg %u %u\n", m.hwnd, m.message);
  EXPECT_TRUE(got);
}

// Messages dispatched to the App window, recorded by other_proc in order of arrival.
std::vector<uint32_t> g_other_seen;
int32_t other_proc(uint32_t, uint32_t msg, uint32_t, uint32_t) {
  g_other_seen.push_back(msg);
  return 0;
}

TEST_F(WindowProc, WaitingClientDropsClicksButRepaints) {
  platform::register_class("App", other_proc, 0);
  uint32_t app = platform::create_window("App", "application", 0, nullptr);
  g_other_seen.clear();
  ASSERT_EQ(platform::post_message(app, 0x0201, 0, 0), 0);                            // mouse click: dropped
  ASSERT_EQ(platform::post_message(app, 0x000F, 0, 0), 0);                            // paint: dispatched
  ASSERT_EQ(platform::post_message(app, 0x0100, 27, 0), 0);                           // key: dropped
  ASSERT_EQ(platform::post_message(ctx_.own_window, OSN_MSG_DATA, peer_ + 1, 0), 0);  // ends the step
  // wait_step pumps this thread's queue through the filter and returns after the message for the
  // own window. The stranger's data notice is counted but not accepted, so message_seen is 1 and
  // only the paint reached other_proc.
  osn::wait_step(&ctx_);
  EXPECT_EQ(ctx_.message_seen, 1u);
  EXPECT_EQ(g_other_seen, std::vector<uint32_t>{0x000F});
  platform::destroy_window(app);
}

TEST(Filter, DispatchesOnlyWhatAWaitingClientMayHandle) {
  osn_context c{};
  // The rows give filter_message's verdicts. Any message for own_window passes. For other windows
  // only paint, set cursor, system command, mouse move and the listed key codes pass.
  c.own_window = 0x10001;
  struct Row {
    uint32_t hwnd, msg, wparam;
    bool pass;
  } rows[] = {
      {0x10001, 0x0201, 0, true},   // anything for this side's window
      {0x20002, 0x000F, 0, true},   // paint
      {0x20002, 0x0020, 0, true},   // set cursor
      {0x20002, 0x0112, 0, true},   // system command
      {0x20002, 0x0200, 0, true},   // mouse move
      {0x20002, 0x0104, 27, true},  // system key Escape
      {0x20002, 0x0106, 0x1001B, true}, {0x20002, 0x0104, 13, false},
      {0x20002, 0x0201, 0, false},   // a click on another window
      {0x20002, 0x0100, 27, false},  // a plain key
  };
  for (const auto& r : rows)
    EXPECT_EQ(osn::filter_message(&c, r.hwnd, r.msg, r.wparam), r.pass) << r.msg << " " << r.wparam;
}

}  // namespace
