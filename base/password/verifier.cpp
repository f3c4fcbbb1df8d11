// The password verifier: two texts normalised to 16-bit character codes (text 2, then text 1
// directly behind it), zero-padded to whole 8-byte blocks and run twice through DES-CBC with
// an all-zero initial value: first under a fixed key, then under the first pass's final
// chaining value. The second pass's final chaining value, in hexadecimal, is the verifier.
//
// Texts of ordinary length are normalised once into a work buffer on the stack, each by one
// call of the normaliser, and both passes read the same initially permuted blocks. Longer
// texts never go near the buffer's end: they are normalised piece by piece, whole characters
// at a time, and streamed through the CBC of each pass, so any length gives the chaining
// value over the whole normalised text.
#include <stdint.h>
#include <string.h>

#include "password/des.h"
#include "util/bytes.h"
#include "zunt/cursor.h"
#include "zunt/ldstr.h"
#include "zunt/linguistic.h"
#include "zunt/nls.h"
#include "zunt/password.h"
#include "zunt/status.h"

namespace {

namespace des = zunt::des;
namespace util = zunt::util;

// The fixed key of the first pass, and its schedule, built when this is compiled.
constexpr char kFirstKey[] = "9F3A7C51E2B8D046";

constexpr lmfe_schedule first_schedule() {
  uint32_t k[2] = {0, 0};
  for (int i = 0; i < 16; ++i)
    k[i / 8] = (k[i / 8] << 4) | static_cast<uint32_t>(des::hex_value(kFirstKey[i]));
  lmfe_schedule ks{};
  des::make_schedule(ks, k[0], k[1], false);
  return ks;
}
constexpr lmfe_schedule kFirstSchedule = first_schedule();

using Normaliser = uint32_t (*)(void*, uint32_t, const void*, uint32_t, const li_csdef*);

// Texts whose lengths add up to at most kWholeBytes are normalised whole. A normaliser writes
// at most 2 bytes per source byte; the buffer has room even for both capacities (2 bytes of
// slack each) and for the padding behind.
constexpr uint32_t kWholeBytes = 480;
constexpr uint32_t kWorkBytes = 2 * kWholeBytes + 8;
static_assert(kWorkBytes % 8 == 0);

// Longer texts go in pieces of at most kPiece source bytes (one more for a shift byte that
// restores the mode the piece starts in).
constexpr uint32_t kPiece = 240;

// The length a caller's text counts for: negative lengths and null texts count as empty,
// LIM_NULTERM stands for NUL-terminated text.
uint32_t text_length(const void* text, int32_t len) {
  if (text == nullptr || len <= 0) return 0;
  if (static_cast<uint32_t>(len) == LIM_NULTERM)
    return static_cast<uint32_t>(strlen(static_cast<const char*>(text)));
  return static_cast<uint32_t>(len);
}

// DES-CBC fed with bytes in any portions; the chaining value is kept initially permuted.
class CbcStream {
 public:
  explicit CbcStream(const lmfe_schedule* ks) : ks_(ks->ks) {}

  void feed(const uint8_t* p, uint32_t n) {
    if (pending_ > 0) {
      const uint32_t take = n < 8 - pending_ ? n : 8 - pending_;
      memcpy(block_ + pending_, p, take);
      pending_ += take;
      p += take;
      n -= take;
      if (pending_ < 8) return;
      step(block_);
      pending_ = 0;
    }
    for (; n >= 8; p += 8, n -= 8) step(p);
    memcpy(block_, p, n);
    pending_ = n;
  }

  // Pads a partial last block with zero bytes and returns the final chaining value.
  void finish(uint32_t out[2]) {
    if (pending_ > 0) {
      memset(block_ + pending_, 0, 8 - pending_);
      step(block_);
      pending_ = 0;
    }
    des::fp_out(l_, r_, out[0], out[1]);
  }

 private:
  void step(const uint8_t* p) {
    uint32_t block[2];
    des::ip_in(util::load_be(p, 4), util::load_be(p + 4, 4), block[0], block[1]);
    des::cbc_rotated(l_, r_, block, 1, ks_);
  }

  const uint32_t* ks_;
  uint32_t l_ = 0, r_ = 0;  // the all-zero initial value is all-zero when permuted
  uint8_t block_[8] = {};
  uint32_t pending_ = 0;
};

// A handle of the defaults with the character set cs, for a cursor over text in it.
li_handle handle_of(const li_csdef* cs) {
  li_handle h;
  memset(&h, 0, sizeof h);
  liplset(1, &h);
  liptset(0, &h);
  uint16_t set = LI_CS_COUNT;
  for (uint16_t i = 0; i < LI_CS_COUNT; ++i)
    if (lictbn[i] == cs) set = i;
  if (set == LI_CS_COUNT) {
    int32_t not_found = 0;
    set = lipuget(cs->cs_id, &not_found);
  }
  lipcset(set, &h);
  return h;
}

// Normalises one text in pieces and feeds the codes to the stream. Pieces end where the
// character cursor starts a character, so no character is split; in a shift-sensitive set
// a piece that starts in double-byte mode with a character is given the shift-out byte in
// front, which sets the mode and produces no code. Every piece of well-formed text then
// reads as it does inside the whole text.
void stream_text(CbcStream& cbc, Normaliser norm, const li_csdef* cs, const uint8_t* text, uint32_t len) {
  uint8_t piece[kPiece + 1];
  uint8_t codes[2 * (kPiece + 1) + 2];
  if (cs->cs_flags & LI_CSF_SINGLE) {
    for (uint32_t at = 0; at < len; at += kPiece) {
      const uint32_t n = len - at < kPiece ? len - at : kPiece;
      cbc.feed(codes, norm(codes, 2 * n + 2, text + at, n, cs));
    }
    return;
  }
  const li_handle h = handle_of(cs);
  lim_cursor c;
  limopen(text, len, &c, &h, 0);
  uint32_t start = 0;
  bool start_shifted = false;
  auto flush = [&](uint32_t end) {
    uint32_t n = 0;
    const uint8_t first = text[start];
    if (start_shifted && first != cs->cs_shift_in && first != cs->cs_shift_out) piece[n++] = cs->cs_shift_out;
    memcpy(piece + n, text + start, end - start);
    n += end - start;
    cbc.feed(codes, norm(codes, 2 * n + 2, piece, n, cs));
  };
  while (lim_offset(&c) < c.len) {
    // The step takes the character and the shift byte the cursor skips behind it.
    const auto at = static_cast<uint32_t>(c.cur - text);
    const bool shifted_at = c.shifted != 0;
    lim_cursor next = c;
    lim_next(&next);
    const uint32_t step_end = lim_offset(&next) < len ? static_cast<uint32_t>(next.cur - text) : len;
    if (step_end - start > kPiece) {
      flush(at);
      start = at;
      start_shifted = shifted_at;
    }
    c = next;
  }
  if (len > start) flush(len);
}

// internal_codes selects lirnorm (internal codes, high byte first), otherwise lihmnorm.
void verifier(char* out, const uint8_t* t1, uint32_t n1, const uint8_t* t2, uint32_t n2, const li_csdef* cs,
              bool internal_codes) {
  if (cs == nullptr) cs = lictbn[0];
  const Normaliser norm = internal_codes ? lirnorm : lihmnorm;
  uint32_t chain[2] = {0, 0};
  if (n1 + n2 <= kWholeBytes) {
    // The work buffer: normalised text 2, normalised text 1, zero bytes to a whole block.
    uint8_t work[kWorkBytes];
    uint32_t n = n2 > 0 ? norm(work, 2 * n2 + 2, t2, n2, cs) : 0;
    if (n1 > 0) n += norm(work + n, 2 * n1 + 2, t1, n1, cs);
    while (n % 8 != 0) work[n++] = 0;
    uint32_t blocks[kWorkBytes / 4];
    const uint32_t nblocks = n / 8;
    for (uint32_t i = 0; i < nblocks; ++i)
      des::ip_in(util::load_be(work + 8 * i, 4), util::load_be(work + 8 * i + 4, 4), blocks[2 * i],
                 blocks[2 * i + 1]);
    uint32_t l = 0, r = 0;
    des::cbc_rotated(l, r, blocks, nblocks, kFirstSchedule.ks);
    des::fp_out(l, r, chain[0], chain[1]);
    lmfe_schedule second;
    des::make_schedule(second, chain[0], chain[1], false);
    l = r = 0;
    des::cbc_rotated(l, r, blocks, nblocks, second.ks);
    des::fp_out(l, r, chain[0], chain[1]);
  } else {
    const lmfe_schedule* ks = &kFirstSchedule;
    lmfe_schedule second;
    for (int pass = 0; pass < 2; ++pass) {
      CbcStream cbc(ks);
      stream_text(cbc, norm, cs, t2, n2);
      stream_text(cbc, norm, cs, t1, n1);
      cbc.finish(chain);
      des::make_schedule(second, chain[0], chain[1], false);
      ks = &second;
    }
  }
  lmfelth(out, chain);
}

}  // namespace

extern "C" {

int32_t lmfepw(char* out, void* unused, const void* text1, int32_t len1, const void* text2, int32_t len2,
               const li_csdef* cs, int32_t selector) {
  (void)unused;
  verifier(out, static_cast<const uint8_t*>(text1), text_length(text1, len1),
           static_cast<const uint8_t*>(text2), text_length(text2, len2), cs, selector == 1);
  return 16;
}

int32_t lmfepwe(char* out, void* unused, const void* text1, int32_t len1, const void* text2, int32_t len2,
                const li_csdef* cs) {
  return lmfepw(out, unused, text1, len1, text2, len2, cs, 1);
}

}  // extern "C"
