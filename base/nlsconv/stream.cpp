// Byte-stream conversions through caller callbacks: ligstr converts a whole stream in one
// call; ligstm converts as far as the callbacks allow and keeps in the stream area of the
// status record what it needs to continue in a later call (bytes converted but not yet
// taken by put, the bytes of a source character not yet complete, and the shift modes along
// the route), so that no byte is lost or doubled between calls.
#include <cstring>

#include "nlsconv/conv_internal.h"

namespace zunt::conv {
namespace {

enum class Kind : uint8_t { kPass, kCodesToSingle, kSingleToCodes, kSingles, kRoute };

// The state of a resumable stream, kept in li_stream_area::conv (64 bytes).
struct StreamState {
  uint8_t active;    // 1 once the stream has started
  uint8_t pend_n;    // converted bytes held back
  uint8_t pend_off;  // the first of them not yet delivered
  uint8_t part_n;    // bytes of the source unit read so far
  uint8_t part[4];
  uint8_t pend[16];
  uint8_t src_mode;  // shift mode of the source
  uint8_t buf_mode;  // shift mode of the route's last output
  uint8_t dst_mode;  // shift mode of the delivered text
  uint8_t closing;   // the close has been converted; deliver and finish
  uint8_t in_mode[LIG_MAX_STEPS];
  uint8_t out_mode[LIG_MAX_STEPS];
  uint16_t src_id, dst_id;
  uint8_t pad[22];
};
static_assert(sizeof(StreamState) == sizeof(li_stream_area::conv), "stream state size");

struct Engine {
  Kind kind;
  const li_csdef* src;
  const li_csdef* dst;
  Route route;
};

// Sets up the conversion between two ids; false with status 7 or 8.
bool make_engine(Engine* e, uint16_t src_id, uint16_t dst_id, li_status* st) {
  e->src = src_id == LIG_ID_CODES ? nullptr : charset_by_id(src_id);
  e->dst = dst_id == LIG_ID_CODES ? nullptr : charset_by_id(dst_id);
  if (src_id == dst_id) {
    if (src_id != LIG_ID_CODES && e->src == nullptr) {
      st->code = LI_STATUS_UNKNOWN_ID;
      return false;
    }
    e->kind = Kind::kPass;
    return true;
  }
  if (src_id < 800 && dst_id < 800) {
    const bool src_ok =
        src_id == LIG_ID_CODES || (e->src != nullptr && is_single(e->src) && e->src->cs_to_code);
    const bool dst_ok =
        dst_id == LIG_ID_CODES || (e->dst != nullptr && is_single(e->dst) && e->dst->cs_from_code);
    if (!src_ok || !dst_ok) {
      st->code = LI_STATUS_NO_CONVERSION;
      return false;
    }
    e->kind = src_id == LIG_ID_CODES   ? Kind::kCodesToSingle
              : dst_id == LIG_ID_CODES ? Kind::kSingleToCodes
                                       : Kind::kSingles;
    return true;
  }
  if (src_id == LIG_ID_CODES || dst_id == LIG_ID_CODES) {
    st->code = LI_STATUS_NO_CONVERSION;
    return false;
  }
  if (!find_route(st, src_id, dst_id, &e->route)) return false;
  e->kind = Kind::kRoute;
  return true;
}

// Bytes the source unit starting with part[0] needs; 1 for a shift byte.
uint32_t unit_need(const Engine& e, const StreamState& s) {
  if (e.kind == Kind::kCodesToSingle || (e.kind == Kind::kPass && e.src == nullptr)) return 2;
  const li_csdef* cs = e.src;
  if (is_single(cs)) return 1;
  if (is_shift(cs)) {
    const uint8_t b = s.part[0];
    if (b == cs->cs_shift_in || b == cs->cs_shift_out || !s.src_mode) return 1;
    const uint32_t m = cs->cs_max_bytes;
    if (m < 1 || m > 4) return 1;
    // A shift byte inside a double-byte group stands alone.
    for (uint32_t i = 1; i < s.part_n; ++i)
      if (s.part[i] == cs->cs_shift_in || s.part[i] == cs->cs_shift_out) return s.part_n;
    return m;
  }
  const uint32_t m = lead_len(cs, s.part[0]);
  return m > 4 ? 4 : m;
}

// Converts the complete unit in s.part into out (room for 16 bytes); returns the bytes, or
// -1 when the unit ends a stream of internal codes.
int32_t convert_unit(const Engine& e, StreamState& s, uint8_t* out) {
  const uint32_t n = s.part_n;
  switch (e.kind) {
    case Kind::kPass:
      std::memcpy(out, s.part, n);
      return static_cast<int32_t>(n);
    case Kind::kCodesToSingle: {
      const uint32_t code = (uint32_t{s.part[0]} << 8) | s.part[1];
      if (code >= 999) return -1;
      out[0] = e.dst->cs_from_code[code];
      return 1;
    }
    case Kind::kSingleToCodes: {
      uint32_t code = e.src->cs_to_code[s.part[0]];
      if (code >= LI_CODE_COUNT) code = LI_CODE_NONE;
      out[0] = static_cast<uint8_t>(code >> 8);
      out[1] = static_cast<uint8_t>(code);
      return 2;
    }
    case Kind::kSingles: {
      uint32_t code = e.src->cs_to_code[s.part[0]];
      if (code >= LI_CODE_COUNT) code = LI_CODE_NONE;
      out[0] = e.dst->cs_from_code[code];
      return 1;
    }
    case Kind::kRoute:
      break;
  }
  const Route& r = e.route;
  uint8_t work[2][40];
  const uint8_t* in = s.part;
  uint32_t len = n;
  if (is_shift(e.src) && n == 1 && (s.part[0] == e.src->cs_shift_in || s.part[0] == e.src->cs_shift_out)) {
    s.src_mode = s.part[0] == e.src->cs_shift_out ? 1 : 0;
  }
  for (int k = 0; k < r.count; ++k) {
    Step step{r.sets[k], r.sets[k + 1], s.in_mode[k], s.out_mode[k]};
    len = kKernels[r.converter[k]](step, work[k & 1], in, len);
    s.in_mode[k] = step.in_mode;
    s.out_mode[k] = step.out_mode;
    in = work[k & 1];
  }
  Writer w{out, 0, 16, e.dst, is_shift(e.dst), s.dst_mode};
  write_text(w, in, len, &s.buf_mode);
  s.dst_mode = w.mode;
  return static_cast<int32_t>(w.pos);
}

// The bytes that close the delivered text (a shift-in when it is in double-byte mode).
uint32_t close_bytes(const Engine& e, StreamState& s, uint8_t* out) {
  if (e.kind == Kind::kRoute && is_shift(e.dst) && s.dst_mode) {
    out[0] = e.dst->cs_shift_in;
    s.dst_mode = 0;
    return 1;
  }
  return 0;
}

void load(const li_status* st, StreamState* s) {
  std::memcpy(s, st->stream.conv, sizeof *s);
}
void save(li_status* st, const StreamState& s) {
  std::memcpy(st->stream.conv, &s, sizeof s);
}

// A record from another stream, or one the caller did not clear, starts afresh; counts
// beyond their areas are never trusted.
void validate(StreamState* s, uint16_t src_id, uint16_t dst_id) {
  const bool sane = s->active == 1 && s->pend_n <= sizeof s->pend && s->pend_off <= s->pend_n &&
                    s->part_n < sizeof s->part && s->src_id == src_id && s->dst_id == dst_id &&
                    s->closing <= 1;
  if (!sane) {
    std::memset(s, 0, sizeof *s);
    s->active = 1;
    s->src_id = src_id;
    s->dst_id = dst_id;
  }
  for (uint8_t& m : s->in_mode) m = m ? 1 : 0;
  for (uint8_t& m : s->out_mode) m = m ? 1 : 0;
  s->src_mode = s->src_mode ? 1 : 0;
  s->buf_mode = s->buf_mode ? 1 : 0;
  s->dst_mode = s->dst_mode ? 1 : 0;
}

void finish(StreamState* s) {
  std::memset(s, 0, sizeof *s);  // the stream is over; the record may start another
}

// Checks the arguments of a stream call and sets up its conversion.
bool start(lig_put_fn put, lig_get_fn get, uint16_t src_id, uint16_t dst_id, li_status* status, Engine* e) {
  if (status == nullptr) return false;
  status->code = LI_STATUS_OK;
  if (put == nullptr || get == nullptr) {
    status->code = LI_STATUS_CALLBACK;
    return false;
  }
  return make_engine(e, src_id, dst_id, status);
}

}  // namespace
}  // namespace zunt::conv

using namespace zunt::conv;

extern "C" {

ZUNT_API int32_t ligstm(lig_put_fn put, uint16_t dst_id, lig_get_fn get, uint16_t src_id, li_status* status,
                        void* arg, int32_t mode) {
  Engine e;
  if (!start(put, get, src_id, dst_id, status, &e)) return 0;
  StreamState s;
  load(status, &s);
  validate(&s, src_id, dst_id);
  int32_t delivered = 0;
  for (;;) {
    // Deliver what is held back.
    bool full = false;
    while (s.pend_off < s.pend_n) {
      const int32_t r = put(arg, &s.pend[s.pend_off]);
      if (r < 0) {
        status->code = LI_STATUS_CALLBACK;
        save(status, s);
        return delivered;
      }
      ++s.pend_off;
      ++delivered;
      if (r == 0) {
        full = true;
        break;
      }
    }
    if (s.pend_off == s.pend_n) s.pend_n = s.pend_off = 0;
    if (s.closing && s.pend_n == 0) {
      finish(&s);
      save(status, s);
      return delivered;
    }
    if (full) {
      if (mode == LIG_STREAM_LAST) {
        // The caller will not call again: anything still to come is lost to it.
        uint8_t b = 0;
        bool more = s.pend_n != 0 || s.part_n != 0;
        if (!more) {
          const int32_t g = get(arg, &b);
          if (g > 0) {
            s.part[s.part_n++] = b;
            more = true;
          }
        }
        if (!more && s.pend_n == 0 && !s.closing) {
          // Nothing left but, perhaps, the closing shift-in: held back for a later call.
          s.pend_n = static_cast<uint8_t>(close_bytes(e, s, s.pend));
          s.pend_off = 0;
          s.closing = 1;
        }
        if (more || s.pend_n != 0) {
          status->code = LI_STATUS_NO_ROOM;
        } else {
          finish(&s);
        }
      }
      save(status, s);
      return delivered;
    }
    // Read one source unit, or close.
    uint8_t b = 0;
    const int32_t g = s.part_n != 0 && s.part_n >= unit_need(e, s) ? 1 : get(arg, &b);
    if (g < 0) {
      status->code = LI_STATUS_CALLBACK;
      save(status, s);
      return delivered;
    }
    if (g == 0) {
      if (mode == LIG_STREAM_LAST || (mode == LIG_STREAM_END && s.part_n == 0)) {
        if (s.part_n != 0) status->code = LI_STATUS_PARTIAL;
        s.part_n = 0;
        s.pend_n = static_cast<uint8_t>(close_bytes(e, s, s.pend));
        s.pend_off = 0;
        s.closing = 1;
        continue;
      }
      save(status, s);
      return delivered;
    }
    if (!(s.part_n != 0 && s.part_n >= unit_need(e, s))) s.part[s.part_n++] = b;
    if (s.part_n < unit_need(e, s)) continue;
    const int32_t k = convert_unit(e, s, s.pend);
    s.part_n = 0;
    if (k < 0) {  // the end mark of a stream of internal codes
      s.pend_n = static_cast<uint8_t>(close_bytes(e, s, s.pend));
      s.pend_off = 0;
      s.closing = 1;
      continue;
    }
    s.pend_n = static_cast<uint8_t>(k);
    s.pend_off = 0;
  }
}

ZUNT_API int32_t ligstr(lig_put_fn put, uint16_t dst_id, lig_get_fn get, uint16_t src_id, li_status* status,
                        void* arg) {
  Engine e;
  if (!start(put, get, src_id, dst_id, status, &e)) return 0;
  StreamState s;
  std::memset(&s, 0, sizeof s);
  const bool shift_dst = e.kind == Kind::kRoute && is_shift(e.dst);
  int64_t room = INT64_MAX;  // the room put last reported
  int32_t delivered = 0;
  uint8_t out[16];
  for (;;) {
    uint8_t b = 0;
    const int32_t g = get(arg, &b);
    int32_t k;
    if (g < 0) {
      status->code = LI_STATUS_CALLBACK;
      return 0;
    }
    if (g == 0) {
      if (s.part_n != 0) status->code = LI_STATUS_PARTIAL;
      k = static_cast<int32_t>(close_bytes(e, s, out));
      for (int32_t i = 0; i < k && room > 0; ++i) {
        if (put(arg, &out[i]) < 0) {
          status->code = LI_STATUS_CALLBACK;
          return 0;
        }
        ++delivered;
      }
      return delivered;
    }
    s.part[s.part_n++] = b;
    if (s.part_n < unit_need(e, s)) continue;
    const uint8_t mode_before = s.dst_mode;
    k = convert_unit(e, s, out);
    s.part_n = 0;
    if (k < 0) {
      k = static_cast<int32_t>(close_bytes(e, s, out));
      for (int32_t i = 0; i < k; ++i)
        if (put(arg, &out[i]) >= 0) ++delivered;
      return delivered;
    }
    // A character that would not leave room for the closing shift-in is not started.
    const int64_t need = k + (shift_dst && s.dst_mode ? 1 : 0);
    if (k > 0 && need > room) {
      status->code = LI_STATUS_NO_ROOM;
      s.dst_mode = mode_before;
      uint8_t si[1];
      if (close_bytes(e, s, si) && room > 0) put(arg, si);
      return 0;
    }
    for (int32_t i = 0; i < k; ++i) {
      const int32_t r = put(arg, &out[i]);
      if (r < 0) {
        status->code = LI_STATUS_CALLBACK;
        return 0;
      }
      ++delivered;
      room = r;
      if (r == 0 && i + 1 < k) {
        status->code = LI_STATUS_NO_ROOM;
        return 0;
      }
    }
    if (room == 0) {
      // Full: the conversion is complete only when the source is too.
      const int32_t more = get(arg, &b);
      if (more != 0 || (shift_dst && s.dst_mode)) {
        status->code = LI_STATUS_NO_ROOM;
        return 0;
      }
      return delivered;
    }
  }
}

}  // extern "C"
