// The window procedure of "Vlm.Client" and "Vlm.Server". Messages of the protocol are taken
// only from the peer's window (wParam), so a stray or hostile post cannot make a connection
// read, release or overwrite anything; a hello is taken only from a server window that is a
// child of the server's main window.
#include <platform/message.h>
#include <platform/shm.h>
#include <platform/window.h>

#include <cstdio>
#include <cstring>

#include "osn_internal.h"

namespace zunt::osn {
namespace {

// True only when wParam equals a known peer window; while no peer window is set (0), every
// protocol message is refused, including one with a wParam of 0.
bool from_peer(const osn_context* c, uint32_t wparam) {
  return c->peer_window != 0 && wparam == c->peer_window;
}

// A hello counts only on a client that has no peer yet and only when the low 16 bits of lParam
// hold the signature. The high 16 bits become the peer's platform value: lParam 0x0003ABCD gives
// platform 3.
void on_hello(osn_context* c, uint32_t wparam, uint32_t lparam) {
  if (!(c->state & OSN_ST_CLIENT) || c->peer_window != 0 || (lparam & 0xFFFFu) != kHelloSignature) return;
  platform::WindowInfo info{};
  if (!platform::window_info(wparam, &info) || std::strcmp(info.cls, kServerClass) != 0) return;
  uint32_t main = platform::find_window(kMainClass, kMainTitle);
  // The sender must be a server-class window whose parent is the main window found by its class
  // and title.
  if (main == 0 || info.parent != main) return;
  c->peer_window = wparam;
  c->peer_platform = static_cast<uint16_t>(lparam >> 16);
  // For example, window 4660 gives the title "VLMSERVER:4660", truncated to the field size.
  std::snprintf(c->peer_title, sizeof c->peer_title, "%s:%u", kServerTitle, wparam);
}

// Acts only while a peer is known. It sends the disconnect notice, marks the connection broken and
// clears peer_window, so from_peer refuses anything that arrives later.
void on_destroy(osn_context* c) {
  if (c->peer_window != 0) {
    platform::post_message(c->peer_window, OSN_MSG_DISC, c->own_window, 0);
    c->state |= OSN_ST_PEER_GONE | OSN_ST_DESTROYED;
    c->error = OSN_E_BROKEN;
    c->peer_window = 0;
  }
}

}  // namespace

int32_t window_proc(uint32_t hwnd, uint32_t msg, uint32_t wparam, uint32_t lparam) noexcept {
  // The context is kept in window word 0. A window without one hands only close to the default
  // procedure and swallows every other message.
  auto* c = reinterpret_cast<osn_context*>(platform::window_word(hwnd, 0));
  if (c == nullptr) {
    if (msg == platform::kWmClose) return platform::def_window_proc(hwnd, msg, wparam, lparam);
    return 0;
  }
  switch (msg) {
    case platform::kWmCreate:
      // message_seen is set for each message acted on. A plain character or an unknown message
      // leaves it untouched.
      c->message_seen = 1;
      return 0;
    case platform::kWmDestroy:
      c->message_seen = 1;
      on_destroy(c);
      return platform::def_window_proc(hwnd, msg, wparam, lparam);
    case platform::kWmClose:
      c->message_seen = 1;
      // Close posts a destroy to its own window, so on_destroy's disconnect notice is sent when
      // that message is handled.
      platform::post_message(hwnd, platform::kWmDestroy, 0, 0);
      return platform::def_window_proc(hwnd, msg, wparam, lparam);
    case platform::kWmChar:
      // Character code 3 counts only when the state allows it. A nonzero result from osnfbr is
      // kept as the connection's error.
      if ((c->state & OSN_ST_CTRLC) != 0 && (wparam & 0xFFFFu) == 3) {
        c->message_seen = 1;
        osn_context* var = c;
        int32_t r = osnfbr(&var);
        if (r != 0) c->error = static_cast<uint32_t>(r);
        return 0;
      }
      return platform::def_window_proc(hwnd, msg, wparam, lparam);
    case platform::kWmTimer:
      c->message_seen = 1;
      // The liveness check runs only for the timer whose id equals the own window value, and only
      // while connected with the peer not already gone.
      if ((c->state & OSN_ST_CONNECTED) != 0 && wparam == c->own_window && (c->state & OSN_ST_PEER_GONE) == 0)
        check_peer(c);
      return 0;
    case OSN_MSG_DATA:
      c->message_seen = 1;
      if (from_peer(c, wparam) && c->peer_view != nullptr) c->state |= OSN_ST_RECV_READY;
      return 0;
    case OSN_MSG_CONSUMED:
      c->message_seen = 1;
      // Zeroing fill, read and length empties the own buffer again once the peer reports that the
      // pending send was consumed.
      if (from_peer(c, wparam) && (c->state & OSN_ST_SEND_PENDING) != 0 && c->own_view != nullptr) {
        hdr_set(c->own_view, kFill, 0);
        hdr_set(c->own_view, kRead, 0);
        hdr_set(c->own_view, kLength, 0);
        c->state &= ~OSN_ST_SEND_PENDING;
      }
      return 0;
    case OSN_MSG_BREAK:
      c->message_seen = 1;
      if (from_peer(c, wparam)) {
        c->state |= OSN_ST_BREAK;
        c->error = OSN_E_BREAK;
        // A break is acknowledged at once; a failed post marks the channel broken through
        // post_failed.
        if (int e = platform::post_message(c->peer_window, OSN_MSG_BREAK_ACK, c->own_window, 0); e != 0)
          post_failed(c, e);
      }
      return 0;
    case OSN_MSG_BREAK_ACK:
      c->message_seen = 1;
      if (from_peer(c, wparam)) c->state &= ~OSN_ST_BREAK_PENDING;
      return 0;
    case OSN_MSG_DISC:
      c->message_seen = 1;
      if (from_peer(c, wparam)) {
        // The result of this post is not checked; the peer is marked gone either way.
        platform::post_message(c->peer_window, OSN_MSG_DISC_ACK, c->own_window, 0);
        c->state |= OSN_ST_PEER_GONE;
      }
      return 0;
    case OSN_MSG_DISC_ACK:
      c->message_seen = 1;
      if (from_peer(c, wparam)) c->state &= ~OSN_ST_DISC_PENDING;
      return 0;
    case OSN_MSG_ATTACH:
      c->message_seen = 1;
      // The peer's buffer is attached only once; an attach that arrives while a view exists is
      // dropped.
      if (from_peer(c, wparam) && c->peer_view == nullptr) attach_peer(c, lparam);
      return 0;
    case OSN_MSG_HELLO:
      c->message_seen = 1;
      on_hello(c, wparam, lparam);
      return 0;
    default:
      return platform::def_window_proc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace zunt::osn
