// How the arithmetic's files reach each other: the word form of the definitions
// (arith_ref.cpp), which the exports in arith.cpp also use, and the 512-bit kernels
// (arith_avx512.cpp) with the checks arith.cpp makes once before choosing them. The other
// kernels are declared in number_internal.h.
#pragma once

#include <cstdint>

#include "numbers/number_internal.h"

namespace zunt::num {

// The word form: a number's bytes as words w[1..] (w[0] = 0), its exponent and the digit
// range [first, end) as indices into w; the return value is the sign flag (1 for positive or
// zero). unpack_int does the same for a machine integer (E = digit count - 1, -65 for 0,
// trailing zero digits kept in the range).
int unpack_words(Bytes b, int32_t* w, int* exp, int* first, int* end);
int unpack_int(int32_t n, int32_t* w, int* exp, int* first, int* end);
// Packs digits d[0..n) (any ints; normally 0..99, the first possibly carrying) with exponent
// e of d[0]: leading zeros lower e, rounding up at the 21st digit when it is 51 or more.
void pack_words(bool neg, int e, const int32_t* d, int n, lnm_number* dst, int32_t* dstlen);

// Whether the processor runs the 512-bit kernels: divide_avx512 needs AVX-512 F, BW, VL, DQ
// and BMI2; add_sub_avx512 and multiply_avx512 also need VBMI. Both false where the kernels
// are not compiled in.
bool avx512_usable();
bool avx512_vbmi_usable();

// The 512-bit kernels, to be called only where the check above holds: for canonical finite
// non-zero operands they write the result and return true; for anything else (and for the
// rare products whose carries ripple far) they write nothing and return false.
bool add_sub_avx512(Bytes a, Bytes b, bool subtract, lnm_number* dst, int32_t* dstlen);
bool multiply_avx512(Bytes a, Bytes b, lnm_number* dst, int32_t* dstlen);
bool divide_avx512(Bytes a, Bytes b, lnm_number* dst, int32_t* dstlen);

}  // namespace zunt::num
