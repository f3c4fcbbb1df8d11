// The connection: osn2tt and its context, the handshake of osnfop, the shared buffers of
// both platforms, the liveness test, break, reset, test and disconnect.
#include <platform/message.h>
#include <platform/process.h>
#include <platform/shm.h>
#include <platform/sysinfo.h>
#include <platform/window.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "osn_internal.h"

// On 32-bit builds the context must be exactly 208 bytes; on other pointer widths the size is not
// checked.
static_assert(sizeof(void*) != 4 || sizeof(osn_context) == 208, "connection context layout");
// The table is seven pairs of a function pointer and a zero word, the layout fill_ops writes.
static_assert(sizeof(osn_ops) == 14 * sizeof(void*), "operation table: 7 entries of two words");

namespace zunt::osn {
namespace {

// osn2tt points its error reference here when the caller passes none, so the ENOMEM store on a
// failed allocation always has a target.
uint32_t g_os_error_word = 0;  // the platform-error word when the caller gives none

// Platform 1 takes the named shared-memory paths below; platform 2 takes the global-handle paths.
bool is_nt(const osn_context* c) {
  return c->platform == 1;
}
bool client(const osn_context* c) {
  return (c->state & OSN_ST_CLIENT) != 0;
}

// Both sides derive the same name for the same buffer: on the server, own=false gives
// client_buffer true and the peer window, so it opens "CSEND:<client window>", the name the client
// created with own=true.
void buffer_name(const osn_context* c, bool own, char* out, size_t cap) {
  // The client's buffer is "CSEND:<client window>", the server's "SSEND:<server window>".
  bool client_buffer = own == client(c);
  uint32_t owner = own ? c->own_window : c->peer_window;
  std::snprintf(out, cap, "%s:%u", client_buffer ? "CSEND" : "SSEND", owner);
}

// Waits with the wait step until done() holds, an error is recorded, or timeout_ms pass
// (0: no limit). While the handshake runs, a peer whose window vanished ends the wait early.
template <class Done>
bool wait_for(osn_context* c, Done done, uint32_t timeout_ms, bool watch_peer) {
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps.
  const uint32_t start = platform::tick_count();
  for (;;) {
    // done() is tested before the error, so a condition met in the same step counts as success
    // even if an error was recorded.
    if (done()) return true;
    if (c->error != 0) return false;
    if (timeout_ms != 0 && platform::tick_count() - start >= timeout_ms) return false;
    if (watch_peer) {
      // Before the peer's window is known, only the client can notice a loss: the server's main
      // window has disappeared.
      bool gone = c->peer_window != 0 ? !platform::is_window(c->peer_window)
                                      : client(c) && platform::find_window(kMainClass, kMainTitle) == 0;
      if (gone) {
        set_error(c, OSN_E_BROKEN, 0);
        c->state |= OSN_ST_PEER_GONE;
        return false;
      }
    }
    // The state this loop watches changes only while wait_step pumps messages or runs the
    // scheduler.
    wait_step(c);
  }
}

// Creates this side's window, its buffer and the liveness timer.
int32_t create_window(osn_context* c) {
  const bool cl = client(c);
  // The client's window has no parent; the server's window is made a child of the main window,
  // which check_peer on the client relies on.
  uint32_t parent = cl ? 0 : platform::find_window(kMainClass, kMainTitle);
  int err = 0;
  uint32_t w = platform::create_window(cl ? kClientClass : kServerClass, cl ? kClientTitle : kServerTitle,
                                       parent, &err);
  if (w == 0) {
    set_error(c, OSN_E_WINDOW, static_cast<uint32_t>(err));
    return OSN_E_WINDOW;
  }
  c->own_window = w;
  // The title is "<title>:<handle>"; the peer rebuilds the same text to find this window by class
  // and title.
  std::snprintf(c->own_title, sizeof c->own_title, "%s:%u", cl ? kClientTitle : kServerTitle, w);
  if ((err = platform::set_window_title(w, c->own_title)) != 0) {
    set_error(c, OSN_E_WINDOW, static_cast<uint32_t>(err));
    return OSN_E_WINDOW;
  }
  // Window word 0 holds the context, so code that has only the window handle can reach the
  // connection.
  platform::set_window_word(w, 0, reinterpret_cast<uintptr_t>(c));
  osnash(c);  // a failure leaves error 9366 set, which ends the waits that follow
  // The timer id is the window handle itself; osnfds kills the timer with the same pair.
  if ((err = platform::set_timer(w, w, c->quantum)) != 0) {
    set_error(c, OSN_E_BROKEN, static_cast<uint32_t>(err));
    return OSN_E_BROKEN;
  }
  return 0;
}

// Posts a handshake message from this side's window; 0, or 3113 with the channel broken.
int32_t post(osn_context* c, uint32_t to, uint32_t msg, uint32_t lparam) {
  // Following the transport's message convention, wParam carries this side's window.
  if (int e = platform::post_message(to, msg, c->own_window, lparam); e != 0) {
    post_failed(c, e);
    return OSN_E_BROKEN;
  }
  return 0;
}

// The last step of either side: wait until the peer's buffer is attached.
int32_t wait_attached(osn_context* c) {
  if (!wait_for(
          c, [&] { return c->peer_view != nullptr; }, kHandshakeMs, true))
    return c->error != 0 ? static_cast<int32_t>(c->error) : OSN_E_HANDSHAKE;
  c->state |= OSN_ST_CONNECTED;
  return 0;
}

// The client finds or starts the server, posts CONNECT to its main window, waits until the peer
// window is known, posts ATTACH with its own buffer handle and then waits for the peer's buffer.
int32_t client_open(osn_context* c) {
  uint32_t main = platform::find_window(kMainClass, kMainTitle);
  if (main == 0) {
    uint32_t pid = 0;
    int e = platform::start_program(kServerCommand, 7, &pid);
    if (e != 0) {
      set_error(c, OSN_E_SERVER, static_cast<uint32_t>(e));
      return OSN_E_SERVER;
    }
    // A short extra timer keeps the search responsive however long the quantum is; a program
    // that ended without showing a window will not show one later.
    platform::set_timer(c->own_window, kSearchTimer, kSearchIntervalMs);
    // The result of this wait is ignored; whether the search succeeded is judged by main alone.
    wait_for(
        c,
        [&] {
          if ((main = platform::find_window(kMainClass, kMainTitle)) != 0) return true;
          // While the started program runs, keep waiting; once it has ended, take one last look
          // and stop.
          if (platform::program_running(pid)) return false;
          main = platform::find_window(kMainClass, kMainTitle);  // it may have just appeared
          return true;
        },
        kHandshakeMs, false);
    bool found = main != 0;
    platform::kill_timer(c->own_window, kSearchTimer);
    if (!found) {
      if (c->error != 0) return static_cast<int32_t>(c->error);
      set_error(c, OSN_E_SERVER, 0);
      return OSN_E_SERVER;
    }
  }
  // An error recorded earlier, for example by the buffer creation in create_window, ends the open
  // here.
  if (c->error != 0) return static_cast<int32_t>(c->error);
  // Example: platform 1 with a 4096-byte buffer gives 65536 + 4096 = 69632.
  uint32_t lparam = (static_cast<uint32_t>(c->platform) << 16) + c->buffer_size;
  if (int32_t r = post(c, main, OSN_MSG_CONNECT, lparam)) return r;
  if (!wait_for(
          c, [&] { return c->peer_window != 0; }, kHandshakeMs, true))
    return c->error != 0 ? static_cast<int32_t>(c->error) : OSN_E_HANDSHAKE;
  // On the NT-like platform the receiver opens the buffer by name; the handle matters only to the
  // global-handle path.
  if (int32_t r = post(c, c->peer_window, OSN_MSG_ATTACH, c->own_buffer)) return r;
  return wait_attached(c);
}

// The server learns the client's window from the connect text, so it only has to announce itself
// and wait for the buffer.
int32_t server_open(osn_context* c) {
  if (c->error != 0) return static_cast<int32_t>(c->error);
  if (c->peer_window == 0) {
    set_error(c, OSN_E_MISSING, 0);
    return OSN_E_MISSING;
  }
  // Example: platform 2 gives (2 << 16) | the signature, so the platform sits in the high half.
  uint32_t hello = (static_cast<uint32_t>(c->platform) << 16) | kHelloSignature;
  if (int32_t r = post(c, c->peer_window, OSN_MSG_HELLO, hello)) return r;
  return wait_attached(c);
}

bool broken_or_break(const osn_context* c) {
  return (c->state & (OSN_ST_PEER_GONE | OSN_ST_BREAK)) != 0;
}

}  // namespace

// The reference is written only when it is not the context's own os_error, which the line above
// already set.
void set_error(osn_context* c, uint32_t code, uint32_t os_error) noexcept {
  c->error = code;
  c->os_error = os_error;
  if (c->os_error_ref != nullptr && c->os_error_ref != &c->os_error) *c->os_error_ref = os_error;
}

// A post that fails means the peer's window cannot be reached, so the connection is marked as gone
// as well as broken.
void post_failed(osn_context* c, int os_error) noexcept {
  set_error(c, OSN_E_BROKEN, static_cast<uint32_t>(os_error));
  c->state |= OSN_ST_PEER_GONE;
}

// A mapped view is not enough: the platform must also confirm that buffer_size bytes behind the
// handle are accessible.
bool own_buffer_ok(const osn_context* c) noexcept {
  if (c->own_view == nullptr) return false;
  return is_nt(c) ? platform::shm_accessible(c->own_buffer, c->buffer_size)
                  : platform::global_accessible(c->own_buffer, c->buffer_size);
}

bool peer_buffer_ok(const osn_context* c) noexcept {
  if (c->peer_view == nullptr) return false;
  return is_nt(c) ? platform::shm_accessible(c->peer_buffer, c->buffer_size)
                  : platform::global_accessible(c->peer_buffer, c->buffer_size);
}

void release_peer_buffer(osn_context* c) noexcept {
  // Either field being set triggers the release; both are zeroed afterwards, so a second call does
  // nothing.
  if (c->peer_view != nullptr || c->peer_buffer != 0) {
    if (is_nt(c))
      platform::shm_close(c->peer_buffer, c->peer_view, c->buffer_size);
    else
      platform::global_detach(c->peer_buffer);
  }
  c->peer_buffer = 0;
  c->peer_view = nullptr;
}

int32_t attach_peer(osn_context* c, uint32_t lparam) noexcept {
  // An already attached peer returns 0 at once, so a repeated ATTACH neither remaps nor makes the
  // server answer twice.
  if (c->peer_view != nullptr) return 0;
  if (is_nt(c)) {
    char name[32];
    buffer_name(c, false, name, sizeof name);
    uint32_t h = 0;
    void* view = nullptr;
    int e = platform::shm_open_existing(name, c->buffer_size, &h, &view);
    if (e != 0) {
      set_error(c, OSN_E_BUFFER, static_cast<uint32_t>(e));
      return OSN_E_BUFFER;
    }
    // Only the two sides ever open a buffer, so its name can go now: the memory lives on
    // while mapped and vanishes with the last mapping, even if its owner is killed.
    platform::shm_remove_name(name);
    c->peer_buffer = h;
    c->peer_view = view;
  } else {
    uint32_t size = 0;
    int e = 0;
    void* view = platform::global_lock(lparam, &size, &e);
    // A block smaller than buffer_size is refused, because reads and writes assume the full
    // buffer_size bytes; a successful lock is undone first.
    if (view == nullptr || size < c->buffer_size) {
      if (view != nullptr) platform::global_detach(lparam);
      // A block that locked but is too small is reported with EINVAL.
      set_error(c, OSN_E_BUFFER, static_cast<uint32_t>(view == nullptr ? e : EINVAL));
      return OSN_E_BUFFER;
    }
    platform::global_unlock(lparam);
    c->peer_buffer = lparam;
    c->peer_view = view;
  }
  // Only the server replies; the client already posted its own ATTACH in client_open.
  if (!client(c)) {
    // The server answers with its own attach; its handle is all the client may need.
    if (int e = platform::post_message(c->peer_window, OSN_MSG_ATTACH, c->own_window, c->own_buffer);
        e != 0) {
      post_failed(c, e);
      return OSN_E_BROKEN;
    }
  }
  return 0;
}

int32_t check_peer(osn_context* c) noexcept {
  // The server accepts the peer only if the client-class window with the stored title is that same
  // window; the client requires it to be a child of the server's main window.
  bool ok = platform::is_window(c->peer_window);
  if (ok && !client(c)) {
    ok = platform::find_window(kClientClass, c->peer_title) == c->peer_window;
  } else if (ok) {
    uint32_t main = platform::find_window(kMainClass, kMainTitle);
    // The seen flag is recomputed on every call, so a peer that left the main window fails this
    // test.
    c->state &= ~OSN_ST_PEER_SEEN;
    if (main != 0) {
      uint32_t kids[64];
      uint32_t n = platform::enum_child_windows(main, kids, 64);
      // Only the first 64 children fit the array, so the index is also capped when the count is
      // larger.
      for (uint32_t i = 0; i < n && i < 64; ++i)
        if (kids[i] == c->peer_window) c->state |= OSN_ST_PEER_SEEN;
      // With more than 64 children and no match, the peer's parent is asked for directly.
      if (n > 64 && (c->state & OSN_ST_PEER_SEEN) == 0) {
        platform::WindowInfo info{};
        if (platform::window_info(c->peer_window, &info) && info.parent == main) c->state |= OSN_ST_PEER_SEEN;
      }
    }
    ok = (c->state & OSN_ST_PEER_SEEN) != 0;
  }
  // A live window is not enough: the peer's buffer must also still be accessible.
  if (ok) ok = peer_buffer_ok(c);
  if (ok) return 0;
  set_error(c, OSN_E_BROKEN, 0);
  c->state |= OSN_ST_PEER_GONE;
  return OSN_E_BROKEN;
}

void fill_ops(osn_context* c) noexcept {
  // Each function is followed by its zero word; the wait slot holds wait_op.
  c->ops = osn_ops{osnfsn,  nullptr, osnfrc,  nullptr, wait_op, nullptr, osnfbr,
                   nullptr, osnfts,  nullptr, osnfrs,  nullptr, osnfds,  nullptr};
}

}  // namespace zunt::osn

using namespace zunt;
using namespace zunt::osn;

extern "C" ZUNT_API int32_t osn2tt(const char* text, uint32_t len, uint32_t, uint32_t flags,
                                   osn_ops** ops_out, osn_context** ctx_out, uint32_t* max_out,
                                   uint32_t* os_error_ref, uint32_t user1, uint32_t user2) {
  if (flags & OSN_FLAG_VERSION) {
    // A version query returns before any output is checked, and *ctx_out receives the address of
    // the version text rather than a context.
    if (ctx_out != nullptr) *ctx_out = reinterpret_cast<osn_context*>(const_cast<char*>(kVersionText));
    return OSN_VERSION_ANSWER;
  }
  if (ctx_out == nullptr || ops_out == nullptr) return OSN_E_MISSING;
  *ctx_out = nullptr;
  // Up to kMaxConnectText bytes are copied, stopping at len or a NUL; the copy is always
  // terminated.
  char copy[kMaxConnectText + 1];
  uint32_t n = 0;
  if (text != nullptr)
    while (n < len && n < kMaxConnectText && text[n] != '\0') {
      copy[n] = text[n];
      ++n;
    }
  copy[n] = '\0';
  if (max_out != nullptr) *max_out = OSN_MAX_TRANSFER;
  uint32_t* ref = os_error_ref != nullptr ? os_error_ref : &g_os_error_word;

  // calloc zeroes every field, and the release code treats zero handles, null views and clear
  // flags as nothing to release.
  auto* c = static_cast<osn_context*>(std::calloc(1, sizeof(osn_context)));
  if (c == nullptr) {
    *ref = ENOMEM;
    return OSN_E_ALLOC;
  }
  // fail frees only the context; it is used only before any window or buffer exists.
  auto fail = [&](int32_t code) {
    std::free(c);
    return code;
  };
  c->instance = instance();
  if (c->instance == 0) return fail(OSN_E_NOINIT);
  // The caller's os_error_ref is not kept here; only wait_op installs a caller reference later.
  c->os_error_ref = &c->os_error;
  Tokens tokens{};
  split_tokens(copy, n, &tokens);
  c->quantum = read_quantum();
  const uint32_t version = platform::version();
  c->platform = platform::is_nt(version) ? 1 : 2;

  if (flags & OSN_FLAG_CLIENT) {
    c->buffer_size = client_buffer_size(tokens);
    c->state |= OSN_ST_CLIENT;
    c->own_pid = platform::process_id();
    uint32_t main = platform::find_window(kMainClass, kMainTitle);
    platform::WindowInfo info{};
    // A main window owned by this same process means the server runs locally, so this client's
    // waits also go through the scheduler.
    if (main != 0 && platform::window_info(main, &info) && info.pid == c->own_pid) {
      c->state |= OSN_ST_LOCAL_SERVER;
      c->scheduler = scheduler();
      if (c->scheduler == nullptr) return fail(OSN_E_CONFIG);
    }
  } else {
    server_connect_values(tokens, &c->buffer_size, &c->peer_platform, &c->peer_window);
    std::snprintf(c->peer_title, sizeof c->peer_title, "%s:%u", kClientTitle, c->peer_window);
    c->scheduler = scheduler();
    if (c->scheduler == nullptr) return fail(OSN_E_CONFIG);
    // A peer platform with bit 0x4 set is refused with 3121 when this side is on the NT-like
    // platform.
    if ((c->peer_platform & 0x4) != 0 && c->platform == 1) return fail(OSN_E_CONFIG);
    if (c->buffer_size == 0) return fail(OSN_E_MISSING);
  }
  fill_ops(c);
  osn_context* var = c;
  int32_t r = osnfop(&var, copy, n);
  // osnfop has already released the context on failure, so it must not be freed here; the caller's
  // *ctx_out stays null.
  if (r != 0) return r;
  c->state &= ~OSN_ST_BREAK;
  c->user1 = user1;
  c->user2 = user2;
  if (flags & OSN_FLAG_CTRLC) c->state |= OSN_ST_CTRLC;
  c->state |= OSN_ST_OPEN;
  *ops_out = &c->ops;
  *ctx_out = c;
  return 0;
}

// Creates the window and buffer, runs the side's handshake, and on any failure records the code
// and tears everything down through osnfds, which frees the context and nulls *ctxp.
extern "C" ZUNT_API int32_t osnfop(osn_context** ctxp, const char*, uint32_t) {
  if (ctxp == nullptr || *ctxp == nullptr) return OSN_E_MISSING;
  osn_context* c = *ctxp;
  int32_t r = create_window(c);
  if (r == 0) r = client(c) ? client_open(c) : server_open(c);
  if (r == 0) return 0;
  c->error = static_cast<uint32_t>(r);
  osnfds(ctxp, 0);
  return r;
}

extern "C" ZUNT_API int32_t osnfts(osn_context** ctxp, uint32_t) {
  if (ctxp == nullptr || *ctxp == nullptr) return OSN_E_MISSING;
  osn_context* c = *ctxp;
  // The flags are tested before and after check_peer, so a known loss or break is reported without
  // touching the platform.
  if (c->state & OSN_ST_PEER_GONE) return OSN_E_BROKEN;
  if (c->state & OSN_ST_BREAK) return OSN_E_BREAK;
  check_peer(c);
  if (c->state & OSN_ST_PEER_GONE) return OSN_E_BROKEN;
  if (c->state & OSN_ST_BREAK) return OSN_E_BREAK;
  // With neither flag set, the recorded error is returned, which may be 0.
  return static_cast<int32_t>(c->error);
}

extern "C" ZUNT_API int32_t osnfbr(osn_context** ctxp) {
  if (ctxp == nullptr || *ctxp == nullptr) return OSN_E_MISSING;
  osn_context* c = *ctxp;
  // Breaking a connection that is not open, or is already in a break, is a no-op that returns 0.
  if ((c->state & OSN_ST_OPEN) == 0 || (c->state & OSN_ST_BREAK) != 0) return 0;
  if (c->state & OSN_ST_PEER_GONE) return OSN_E_BROKEN;
  c->state |= OSN_ST_BREAK_PENDING;
  if (int e = platform::post_message(c->peer_window, OSN_MSG_BREAK, c->own_window, 0); e != 0) {
    c->state &= ~OSN_ST_BREAK_PENDING;
    post_failed(c, e);
    return OSN_E_BROKEN;
  }
  // There is no timeout: the wait ends when BREAK_PENDING is cleared, the peer is gone, a break is
  // set or an error is recorded.
  wait_for(
      c, [&] { return (c->state & OSN_ST_BREAK_PENDING) == 0 || broken_or_break(c); }, 0, false);
  c->state &= ~OSN_ST_BREAK_PENDING;
  // If the window was destroyed meanwhile, this side's buffer is released at once.
  if (c->state & OSN_ST_DESTROYED) {
    osndsh(c);
    return OSN_E_BROKEN;
  }
  if (c->state & OSN_ST_PEER_GONE) return OSN_E_BROKEN;
  if (c->error != 0) return static_cast<int32_t>(c->error);
  // From now on send and receive return 3111 until osnfrs clears the break.
  c->error = OSN_E_BREAK;
  c->state |= OSN_ST_BREAK;
  return 0;
}

extern "C" ZUNT_API int32_t osnfrs(osn_context** ctxp) {
  if (ctxp == nullptr || *ctxp == nullptr) return OSN_E_MISSING;
  osn_context* c = *ctxp;
  // Without a break in force, reset behaves like a test.
  if ((c->state & OSN_ST_BREAK) == 0) return osnfts(ctxp, 0);
  if (c->state & OSN_ST_PEER_GONE) return OSN_E_BROKEN;
  if (c->own_view != nullptr) {
    hdr_set(c->own_view, kFill, 0);
    hdr_set(c->own_view, kRead, 0);
    hdr_set(c->own_view, kLength, 0);
  }
  // Both directions start again empty: what this side had handed over is withdrawn, and what
  // the peer had announced is dropped (the peer empties its buffer on its own reset).
  c->state &= ~(OSN_ST_BREAK | OSN_ST_SEND_PENDING | OSN_ST_RECV_READY);
  c->error = 0;
  // A reset turns Ctrl-C breaks on whatever flag osn2tt was given.
  c->state |= OSN_ST_CTRLC;
  return 0;
}

extern "C" ZUNT_API int32_t osnfds(osn_context** ctxp, uint32_t) {
  if (ctxp == nullptr || *ctxp == nullptr) return OSN_E_MISSING;
  osn_context* c = *ctxp;
  if ((c->state & OSN_ST_CONNECTED) != 0 && (c->state & OSN_ST_PEER_GONE) == 0 && c->peer_window != 0) {
    if ((c->state & OSN_ST_BREAK) == 0 && c->own_view != nullptr && hdr_get(c->own_view, kFill) != 0) {
      // Unsent data is handed to the peer first; if that fails, osnfds returns at once and the
      // context stays allocated.
      int32_t r = flush(c);
      if (r != 0) return r;
    }
    if (platform::post_message(c->peer_window, OSN_MSG_DISC, c->own_window, 0) == 0) {
      c->state |= OSN_ST_DISC_PENDING;
      // The wait ends when DISC_PENDING is cleared or PEER_GONE is set, or after kDisconnectMs.
      wait_for(
          c, [&] { return (c->state & (OSN_ST_DISC_PENDING | OSN_ST_PEER_GONE)) != OSN_ST_DISC_PENDING; },
          kDisconnectMs, false);
    }
  }
  int32_t result = 0;
  if (c->own_window != 0) platform::kill_timer(c->own_window, c->own_window);
  osndsh(c);
  c->peer_window = 0;
  // A window already destroyed is not destroyed again.
  if (c->own_window != 0 && (c->state & OSN_ST_DESTROYED) == 0) {
    if (!platform::destroy_window(c->own_window)) result = OSN_E_DESTROY;
  }
  release_peer_buffer(c);
  std::free(c);
  *ctxp = nullptr;
  return result;
}

extern "C" ZUNT_API int32_t osnash(osn_context* c) {
  // A zero buffer size returns 9363 without recording an error.
  if (c == nullptr || c->buffer_size == 0) return OSN_E_MISSING;
  int e = 0;
  if (is_nt(c)) {
    char name[32];
    buffer_name(c, true, name, sizeof name);
    e = platform::shm_create(name, c->buffer_size, &c->own_buffer, &c->own_view);
  } else {
    e = platform::global_alloc(c->buffer_size, &c->own_buffer);
    if (e == 0) {
      // On the global path the block stays locked for the life of the buffer; osndsh unlocks it
      // before freeing.
      c->own_view = platform::global_lock(c->own_buffer, nullptr, &e);
      if (c->own_view == nullptr) {
        platform::global_free(c->own_buffer);
        c->own_buffer = 0;
      }
    }
  }
  // Any failure leaves both own fields zero, so osndsh will later see nothing to release.
  if (e != 0) {
    c->own_buffer = 0;
    c->own_view = nullptr;
    set_error(c, OSN_E_BUFFER, static_cast<uint32_t>(e));
    return OSN_E_BUFFER;
  }
  // A new buffer starts empty: fill, read position and length are all zero.
  hdr_set(c->own_view, kFill, 0);
  hdr_set(c->own_view, kRead, 0);
  hdr_set(c->own_view, kLength, 0);
  return 0;
}

extern "C" ZUNT_API int32_t osndsh(osn_context* c) {
  if (c == nullptr) return OSN_E_MISSING;
  // With nothing owned, this returns 0, so osnfds and the wait paths may call it repeatedly.
  if (c->own_view == nullptr && c->own_buffer == 0) return 0;
  int32_t result = 0;
  if (is_nt(c)) {
    char name[32];
    buffer_name(c, true, name, sizeof name);
    if (platform::shm_close(c->own_buffer, c->own_view, c->buffer_size) != 0) result = OSN_E_UNMAP;
    // Removing the name as well means a later connection can create a buffer with the same name.
    platform::shm_remove(name);
  } else {
    platform::global_unlock(c->own_buffer);
    if (platform::global_free(c->own_buffer) != 0) result = OSN_E_UNMAP;
  }
  c->own_buffer = 0;
  c->own_view = nullptr;
  return result;
}
