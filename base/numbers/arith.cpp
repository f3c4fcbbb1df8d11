// The exported arithmetic (lnmqaos, lnmmul, lnmdiv) and word form (lnmqosb, lnmqsbo), and the
// choice of the kernels they run: once per process, when the library is loaded, the 512-bit
// kernels (arith_avx512.cpp) where the processor has their instructions; then the portable
// kernels (arith_portable.cpp); the definitions (arith_ref.cpp) for whatever neither takes.
// All of them give the same bytes.
#include "numbers/arith_kernels.h"
#include "numbers/number_internal.h"

namespace zunt::num {
namespace {

// The processor's kernels. Dynamically initialised: code that ran before it (another static
// constructor) sees false and takes the portable kernels, which give the same results.
struct Choice {
  bool avx512;       // divide_avx512
  bool avx512_vbmi;  // add_sub_avx512, multiply_avx512
};
const Choice kChoice = {avx512_usable(), avx512_vbmi_usable()};

}  // namespace

bool divide_wide(Bytes a, Bytes b, lnm_number* dst, int32_t* dstlen) {
  return kChoice.avx512 && divide_avx512(a, b, dst, dstlen);
}

bool multiply_wide(Bytes a, Bytes b, lnm_number* dst, int32_t* dstlen) {
  return kChoice.avx512_vbmi && multiply_avx512(a, b, dst, dstlen);
}

bool add_sub_wide(Bytes a, Bytes b, bool subtract, lnm_number* dst, int32_t* dstlen) {
  return kChoice.avx512_vbmi && add_sub_avx512(a, b, subtract, dst, dstlen);
}

namespace {

// Bare operands of 2..21 bytes: the form the vector kernels read directly.
// Unsigned arithmetic: len - 2 would overflow for the most negative lengths.
inline bool plain(const lnm_number* p, int32_t len) {
  return p != nullptr && static_cast<uint32_t>(len) - 2u <= 19u;
}

// The paths for operands the vector kernels do not take (machine integers, length-prefixed
// values, zero, infinities, non-canonical bytes, processors without the instructions), kept
// out of line so that the common call needs no stack frame of its own.
__attribute__((noinline)) void add_sub_other(const lnm_number* a, int32_t alen, const lnm_number* b,
                                             int32_t blen, lnm_number* dst, int32_t* dstlen, bool subtract) {
  uint8_t sa[LNM_MAXLEN], sb[LNM_MAXLEN];
  Bytes x = operand(a, alen, sa), y = operand(b, blen, sb);
  // Bare operands have already been offered to the vector kernel by lnmqaos.
  const bool tried = plain(a, alen) && plain(b, blen);
  if ((!tried && add_sub_wide(x, y, subtract, dst, dstlen)) || add_sub_fast(x, y, subtract, dst, dstlen))
    return;
  add_sub_generic(x, y, subtract, dst, dstlen);
}

__attribute__((noinline)) void divide_other(const lnm_number* a, int32_t alen, const lnm_number* b,
                                            int32_t blen, lnm_number* dst, int32_t* dstlen) {
  // Bare operands have already been offered to the vector kernel by lnmdiv.
  if (a != nullptr && b != nullptr && !(plain(a, alen) && plain(b, blen))) {
    uint8_t sa[LNM_MAXLEN], sb[LNM_MAXLEN];
    if (divide_wide(operand(a, alen, sa), operand(b, blen, sb), dst, dstlen)) return;
  }
  divide_portable(a, alen, b, blen, dst, dstlen);
}

}  // namespace

}  // namespace zunt::num

using namespace zunt::num;

extern "C" {

ZUNT_API void lnmqaos(const lnm_number* a, int32_t alen, const lnm_number* b, int32_t blen, lnm_number* dst,
                      int32_t* dstlen, int32_t op) {
  if (plain(a, alen) && plain(b, blen) && add_sub_wide({a, alen}, {b, blen}, op != 0, dst, dstlen)) return;
  add_sub_other(a, alen, b, blen, dst, dstlen, op != 0);
}

ZUNT_API void lnmmul(const lnm_number* a, int32_t alen, const lnm_number* b, int32_t blen, lnm_number* dst,
                     int32_t* dstlen) {
  if (a != nullptr && b != nullptr) {
    uint8_t sa[LNM_MAXLEN], sb[LNM_MAXLEN];
    const Bytes x = operand(a, alen, sa), y = operand(b, blen, sb);
    if (multiply_wide(x, y, dst, dstlen) || multiply_fast(x, y, dst, dstlen)) return;
  }
  multiply_generic(a, alen, b, blen, dst, dstlen);
}

ZUNT_API void lnmdiv(const lnm_number* a, int32_t alen, const lnm_number* b, int32_t blen, lnm_number* dst,
                     int32_t* dstlen) {
  if (plain(a, alen) && plain(b, blen) && divide_wide({a, alen}, {b, blen}, dst, dstlen)) return;
  divide_other(a, alen, b, blen, dst, dstlen);
}

ZUNT_API int32_t lnmqosb(const lnm_number* n, int32_t len, int32_t* words, int32_t* exp, int32_t** first,
                         int32_t** end) {
  int e, lo, hi, sign;
  if (n == nullptr) {
    sign = unpack_int(len, words, &e, &lo, &hi);
  } else {
    uint8_t scratch[LNM_MAXLEN];
    sign = unpack_words(operand(n, len, scratch), words, &e, &lo, &hi);
  }
  if (exp) *exp = e;
  if (first) *first = words + lo;
  if (end) *end = words + hi;
  return sign;
}

ZUNT_API void lnmqsbo(lnm_number* dst, int32_t* dstlen, int32_t sign, int32_t exp, const int32_t* first,
                      const int32_t* end) {
  int n = (first != nullptr && end != nullptr && end > first) ? static_cast<int>(end - first) : 0;
  if (exp > kMaxExp + 40) exp = kMaxExp + 40;  // keeps the exponent arithmetic in range
  if (exp < kMinExp - 40) exp = kMinExp - 40;
  pack_words(sign == 0, exp, first, n, dst, dstlen);
}

}  // extern "C"
