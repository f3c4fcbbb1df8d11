// The converter steps as exported functions on cursors: n characters from the input
// cursor's position are converted into the output cursor's buffer from its position.
// Neither cursor moves; the shift modes are taken from and stored back into the cursors.
#include "nlsconv/conv_internal.h"

namespace zunt::conv {
namespace {

int32_t run(int conv, lim_cursor* out, lim_cursor* in, int32_t n, bool count_chars) noexcept {
  if (out == nullptr || in == nullptr || out->hdl == nullptr || in->hdl == nullptr || n <= 0) return 0;
  const li_csdef* in_cs = LI_HANDLE_CSDEF(in->hdl);
  const li_csdef* out_cs = LI_HANDLE_CSDEF(out->hdl);
  if (conv == 0 && (!is_single(in_cs) || !is_single(out_cs) || in_cs->cs_to_code == nullptr ||
                    out_cs->cs_from_code == nullptr))
    return 0;
  Step step{in_cs, out_cs, static_cast<uint8_t>(in->shifted ? 1 : 0),
            static_cast<uint8_t>(out->shifted ? 1 : 0)};
  const uint32_t in_off = lim_offset(in), out_off = lim_offset(out);
  const uint32_t in_left = in_off < in->len ? in->len - in_off : 0;
  const uint32_t out_left = out_off < out->len ? out->len - out_off : 0;
  const uint8_t* ip = in->cur;
  uint8_t* op = out->cur;
  uint32_t done_in = 0, written = 0;
  int32_t chars = 0;
  uint8_t buf[8];
  // One character at a time, so that a character that does not fit is not written.
  while (chars < n && done_in < in_left) {
    uint8_t m = step.in_mode;
    uint32_t len = unit_len(in_cs, ip + done_in, in_left - done_in, &m);
    if (len == 0) len = in_left - done_in;
    if (is_shift(in_cs) && len == 1 &&
        (ip[done_in] == in_cs->cs_shift_in || ip[done_in] == in_cs->cs_shift_out)) {
      step.in_mode = m;
      ++done_in;
      continue;
    }
    Step trial = step;
    const uint32_t k = kKernels[conv](trial, buf, ip + done_in, len);
    if (k > out_left - written) break;
    std::memcpy(op + written, buf, k);
    written += k;
    step = trial;
    done_in += len;
    ++chars;
  }
  in->shifted = step.in_mode;
  out->shifted = step.out_mode;
  return count_chars ? chars : static_cast<int32_t>(written);
}

}  // namespace
}  // namespace zunt::conv

using zunt::conv::run;

extern "C" {

#define ZUNT_CONVERTER(name, number, chars)                                              \
  ZUNT_API int32_t name(lim_cursor* out, lim_cursor* in, int32_t n, li_status* status) { \
    (void)status;                                                                        \
    return run(number, out, in, n, chars);                                               \
  }

ZUNT_CONVERTER(ligrs2s, 0, true)
ZUNT_CONVERTER(ligra2j, 1, true)
ZUNT_CONVERTER(ligrj2a, 7, false)
ZUNT_CONVERTER(ligrj2s, 9, false)
ZUNT_CONVERTER(ligrs2j, 11, false)
ZUNT_CONVERTER(ligrs2i, 12, false)
ZUNT_CONVERTER(ligri2s, 13, false)
ZUNT_CONVERTER(ligrk2i, 15, false)
ZUNT_CONVERTER(ligri2k, 16, false)
ZUNT_CONVERTER(ligrs2t, 19, false)
ZUNT_CONVERTER(ligrt2s, 20, false)
ZUNT_CONVERTER(ligrd2t, 21, false)
ZUNT_CONVERTER(ligrt2d, 22, false)
ZUNT_CONVERTER(ligrv2j, 25, false)
ZUNT_CONVERTER(ligrj2v, 26, false)
ZUNT_CONVERTER(ligr325, 27, false)
ZUNT_CONVERTER(ligr523, 28, false)
ZUNT_CONVERTER(ligrc2b, 29, false)
ZUNT_CONVERTER(ligrb2c, 30, false)

#undef ZUNT_CONVERTER

}  // extern "C"
