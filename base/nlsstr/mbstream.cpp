// Multibyte text streams: characters read from and written to byte streams through the
// caller's functions, the shift state of each stream kept in the caller's li_status.
#include "zunt/mbstream.h"

#include <string.h>

#include "nlsstr/cursor_inl.h"

namespace {

namespace zc = zunt::cursor;

bool shift_set(const li_handle* h) {
  return (LI_HANDLE_CSDEF(h)->cs_flags & LI_CSF_SHIFT) != 0;
}

// The caller's status record, or (when it passes none) a fresh one of the call's own: a
// stream without a record starts in single-byte mode at every call.
li_status* record(li_status* st, li_status* local) {
  if (st != nullptr) return st;
  memset(local, 0, sizeof *local);
  return local;
}

void clear(li_status* st) {
  st->code = LI_STATUS_OK;
  st->count = 0;
  st->result = 0;
}

// One byte from the reader; -1 at the end, which any value outside 0..255 also means.
int32_t next_byte(lim_reader reader, void* context) {
  const int32_t b = reader(context);
  return b >= 0 && b <= 0xFF ? b : -1;
}

// Reads one character of the handle's set. Every byte read (shift bytes included) goes to
// sink(byte, is_shift); `shifted` is the stream's mode, carried between calls. Returns the
// wide code, or 0 at the end (with *end and code 17 when the character was cut off).
template <typename Sink>
uint32_t read_char(lim_reader reader, void* context, const li_handle* h, uint8_t* shifted, li_status* st,
                   int32_t* end, Sink&& sink) {
  int32_t b = next_byte(reader, context);
  if (b < 0) {
    *end = 1;
    return 0;
  }
  const uint8_t first = static_cast<uint8_t>(b);
  if (h->flags & LI_FLAG_SINGLE_BYTE) {
    sink(first, false);
    return first;
  }
  uint32_t n, v;
  const bool shift = shift_set(h);
  if (shift && first == h->shift_out) {
    *shifted = 1;
    n = h->max_char_bytes + 1u;
    v = 0;
    sink(first, true);
  } else if (shift && first == h->shift_in) {
    *shifted = 0;
    n = 2;
    v = 0;
    sink(first, true);
  } else {
    if (shift)
      n = *shifted ? h->max_char_bytes : 1u;
    else
      n = (static_cast<const uint16_t*>(LI_HANDLE_REF(h->aux_ref))[first] & LI_MBA_TRAIL) + 1u;
    v = first;
    sink(first, false);
  }
  for (; n > 1; --n) {
    b = next_byte(reader, context);
    if (b < 0) {
      *end = 1;
      // Text that ends right after an SI has ended cleanly.
      if (!shift || *shifted) st->code = LI_STATUS_PARTIAL;
      return 0;
    }
    sink(static_cast<uint8_t>(b), false);
    v = (v << 8) | static_cast<uint32_t>(b);
  }
  return v;
}

// Passes bytes to the writer; code 21 when it took fewer, 15 when it claims more. Returns
// the writer's result.
int32_t write_bytes(lim_writer writer, void* context, const uint8_t* bytes, uint32_t n, li_status* st) {
  if (writer == nullptr) {
    st->code = LI_STATUS_CALLBACK;
    return 0;
  }
  const int32_t r = writer(context, bytes, n);
  if (r < static_cast<int32_t>(n))
    st->code = LI_STATUS_WRITER;
  else if (r > static_cast<int32_t>(n))
    st->code = LI_STATUS_CALLBACK;
  return r;
}

}  // namespace

extern "C" {

uint32_t limnsg(lim_reader reader, void* context, lim_cursor* dst, uint32_t max_bytes, li_status* status,
                int32_t* end) {
  int32_t end_local = 0;
  if (end == nullptr) end = &end_local;
  *end = 0;
  li_status local;
  status = record(status, &local);
  clear(status);
  const li_handle* h = dst->hdl;
  // Room for the longest character with its shift byte, or nothing is read.
  const uint32_t room = max_bytes < zc::left(*dst) ? max_bytes : zc::left(*dst);
  if (h == nullptr || reader == nullptr || h->max_char_bytes + (shift_set(h) ? 1u : 0u) > room) {
    status->code = LI_STATUS_NO_ROOM;
    return 0;
  }
  uint8_t* const from = dst->cur;
  const uint32_t v = read_char(reader, context, h, &status->stream.in_shifted, status, end,
                               [dst](uint8_t b, bool) { *dst->cur++ = b; });
  if (shift_set(h)) dst->shifted = status->stream.in_shifted ? 1 : 0;
  status->count = status->result = static_cast<uint32_t>(dst->cur - from);
  return status->code == LI_STATUS_OK ? v : 0;
}

uint32_t liwwsg(lim_reader reader, void* context, const li_handle* handle, li_status* status, int32_t* end) {
  int32_t end_local = 0;
  if (end == nullptr) end = &end_local;
  *end = 0;
  li_status local;
  status = record(status, &local);
  clear(status);
  if (handle == nullptr || reader == nullptr) {
    status->code = LI_STATUS_CALLBACK;
    return 0;
  }
  return read_char(reader, context, handle, &status->stream.wide_in_shifted, status, end,
                   [status](uint8_t, bool is_shift) {
                     ++status->count;
                     if (!is_shift) ++status->result;
                   });
}

int32_t limnsp(uint32_t code, lim_writer writer, void* context, const li_handle* handle, li_status* status) {
  li_status local;
  status = record(status, &local);
  clear(status);
  uint8_t buf[5];
  uint32_t k = 0;
  const uint32_t n = zc::wide_bytes(code);
  uint8_t& out_shifted = status->stream.out_shifted;
  const bool switches = handle != nullptr && shift_set(handle) && (n == 1) == (out_shifted != 0);
  if (switches) buf[k++] = n == 1 ? handle->shift_in : handle->shift_out;
  for (uint32_t i = n; i-- > 0;) buf[k++] = static_cast<uint8_t>(code >> (8 * i));
  status->count = n;
  const int32_t r = write_bytes(writer, context, buf, k, status);
  // The stream changes mode once the writer has taken the shift byte, and only then.
  if (switches && r >= 1) out_shifted = n == 1 ? 0 : 1;
  return r;
}

int32_t limnspt(lim_writer writer, void* context, const li_handle* handle, li_status* status) {
  li_status local;
  status = record(status, &local);
  clear(status);
  if (handle == nullptr || !shift_set(handle) || !status->stream.out_shifted) return 0;
  const uint8_t si = handle->shift_in;
  const int32_t r = write_bytes(writer, context, &si, 1, status);
  if (r >= 1) status->stream.out_shifted = 0;
  return r;
}

}  // extern "C"
