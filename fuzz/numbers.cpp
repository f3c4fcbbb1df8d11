// links: zunt32s_core
// Every number operation on arbitrary bytes and lengths, rounding and the mathematical functions
// included. Operands are copied into buffers of
// exactly the size their length claims (bare length, or length byte plus the bytes it
// counts), and results go into exactly 22 bytes, so the sanitizers catch any read or write
// beyond them. Results of the arithmetic must be canonical and equal to those of the
// digit-by-digit definitions.
#include "zunt/numbers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "canonical_number.h"
#include "numbers/number_internal.h"

namespace {

// Reads the fuzz input front to back; once it is used up every read yields 0, so a short input
// still reaches every case, with zero bytes standing in for the rest.
struct Input {
  const uint8_t* p;
  size_t n;
  uint8_t byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
};

// An operand: a heap buffer holding exactly what the (pointer, length) pair claims.
struct Operand {
  // Owns the operand bytes; it stays empty for the machine-integer form, where p is left null.
  std::unique_ptr<uint8_t[]> buf;
  const lnm_number* p = nullptr;
  // For the bare form this is the byte count passed alongside p. For the length-prefixed form it
  // is 0 and the count sits in buf[0]. For the machine-integer form it holds the four-byte value
  // itself.
  int32_t len = 0;
};

Operand operand(Input& in) {
  Operand o;
  uint8_t mode = in.byte();
  // The count byte is read in every mode, even where it goes unused, so all modes consume the
  // input alike up to this point.
  uint8_t count = static_cast<uint8_t>(in.byte() % 24);
  if (mode % 8 == 0) {  // machine integer
    int32_t v = 0;
    // Big-endian: the bytes 00 00 01 2C give 300.
    for (int i = 0; i < 4; ++i) v = static_cast<int32_t>(static_cast<uint32_t>(v) << 8 | in.byte());
    o.len = v;
    return o;
  }
  size_t size;
  if (mode % 8 == 1) {  // length-prefixed: one length byte, then what it counts (up to 22)
    uint8_t prefix = in.byte();
    // A prefix of 0 gives a one-byte buffer holding just the length byte; a prefix of 5 gives six
    // bytes.
    size = 1 + (prefix == 0 ? 0 : (prefix > 21 ? 21 : prefix));
    o.buf.reset(new uint8_t[size]);
    o.buf[0] = prefix;
    for (size_t i = 1; i < size; ++i) o.buf[i] = in.byte();
    o.len = 0;
  } else {
    // Bare: 1..21 bytes; a length above 21 (read as 21) or a negative one (read as zero).
    size = count == 0 ? 1 : (count > 21 ? 21 : count);
    o.buf.reset(new uint8_t[size]);
    for (size_t i = 0; i < size; ++i) o.buf[i] = in.byte();
    // Mode 2 claims a negative length from -1 to -256. Mode 3 with a full 21-byte buffer claims 21
    // to 276. Every other bare mode claims exactly the bytes held.
    if (mode % 8 == 2)
      o.len = -1 - static_cast<int32_t>(in.byte());
    else if (mode % 8 == 3 && size == 21)
      o.len = 21 + static_cast<int32_t>(in.byte());
    else
      o.len = static_cast<int32_t>(size);
  }
  // p is set only here, so the machine-integer path above returns with p still null.
  o.p = o.buf.get();
  return o;
}

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

// op's low five bits pick the operation and bit 0x80 the result form. Both operands are always
// built, a before b, even for cases that use one or none, so the bytes each case reads afterwards
// follow both operands.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  uint8_t op = in.byte();
  Operand a = operand(in), b = operand(in);
  std::unique_ptr<uint8_t[]> out(new uint8_t[22]);
  int32_t n = 0;
  bool prefixed = op & 0x80;
  // With a null length pointer the result is written length-prefixed, its length in out[0];
  // otherwise the length goes to n.
  int32_t* np = prefixed ? nullptr : &n;
  auto result_ok = [&] {
    const uint8_t* v = prefixed ? out.get() + 1 : out.get();
    int32_t len = prefixed ? out[0] : n;
    return canonical_number(v, len);
  };
  // The arithmetic gives the bytes of its digit-by-digit definitions, whichever path it takes.
  std::unique_ptr<uint8_t[]> ref(new uint8_t[22]);
  int32_t rn = 0;
  auto same_as_ref = [&] {
    const int32_t len = prefixed ? out[0] : n;
    // The lengths must agree before the bytes are compared; in prefixed form the length byte is
    // compared too, hence the extra byte.
    if (len != (prefixed ? ref[0] : rn)) return false;
    return std::memcmp(out.get(), ref.get(), static_cast<size_t>(len) + (prefixed ? 1 : 0)) == 0;
  };
  uint8_t sa[LNM_MAXLEN], sb[LNM_MAXLEN];
  auto word = [&in] {
    uint32_t v = 0;
    // Big-endian, as for the integer operand: the bytes 80 00 00 00 give the most negative
    // int32_t.
    for (int i = 0; i < 4; ++i) v = v << 8 | in.byte();
    return static_cast<int32_t>(v);
  };
  switch (op % 32) {
    case 0:
    case 1:
      // In these two cases op%16 is only 0 or 1. For example, op 0x81 gives case 1, flag 1 and
      // prefixed output, and the reference gets the same choice as a bool.
      lnmqaos(a.p, a.len, b.p, b.len, out.get(), np, op % 16);
      require(result_ok());
      zunt::num::add_sub_generic(zunt::num::operand(a.p, a.len, sa), zunt::num::operand(b.p, b.len, sb),
                                 op % 16 != 0, ref.get(), prefixed ? nullptr : &rn);
      require(same_as_ref());
      break;
    case 2:
      lnmmul(a.p, a.len, b.p, b.len, out.get(), np);
      require(result_ok());
      zunt::num::multiply_generic(a.p, a.len, b.p, b.len, ref.get(), prefixed ? nullptr : &rn);
      require(same_as_ref());
      break;
    case 3:
      lnmdiv(a.p, a.len, b.p, b.len, out.get(), np);
      require(result_ok());
      zunt::num::divide_generic(a.p, a.len, b.p, b.len, ref.get(), prefixed ? nullptr : &rn);
      require(same_as_ref());
      break;
    case 4:
      lnmabs(a.p, a.len, out.get(), np);
      // Both calls write the same buffer and nothing is checked; the case only runs the code under
      // the sanitizers.
      lnmneg(a.p, a.len, out.get(), np);
      break;
    case 5:
      (void)lnmsgn(a.p, a.len);
      (void)lnmint(a.p, a.len);
      break;
    case 6: {
      int32_t ival = 0;
      (void)lnmsni(a.p, a.len, &ival, 1 << (in.byte() % 3), in.byte() | (in.byte() << 8));
      double d;
      lnmnur(a.p, a.len, &d, 8);
      float f;
      lnmnur(a.p, a.len, &f, 4);
      break;
    }
    case 7: {
      double d;
      uint64_t bits = 0;
      // The eight bytes are taken as raw bits, so NaNs, infinities and subnormals reach lnmren;
      // the float reuses the low 32 bits.
      for (int i = 0; i < 8; ++i) bits = bits << 8 | in.byte();
      std::memcpy(&d, &bits, 8);
      lnmren(&d, 8, out.get(), np);
      require(result_ok());
      float f;
      uint32_t low = static_cast<uint32_t>(bits);
      std::memcpy(&f, &low, 4);
      lnmren(&f, 4, out.get(), np);
      require(result_ok());
      break;
    }
    case 8: {
      // lnminc on a 22-byte buffer whose length is arbitrary.
      std::unique_ptr<uint8_t[]> buf(new uint8_t[22]);
      for (size_t i = 0; i < 22; ++i) buf[i] = in.byte();
      // The length ranges over 0..23 across a 22-byte buffer; in prefixed form a null pointer is
      // passed, as for the results.
      int32_t len = static_cast<int32_t>(in.byte() % 24);
      lnminc(buf.get(), prefixed ? nullptr : &len);
      break;
    }
    case 9: {
      std::unique_ptr<uint8_t[]> buf(new uint8_t[22]);
      for (size_t i = 0; i < 22; ++i) buf[i] = in.byte();
      lnmqprs(buf.get(), out.get(), np, in.byte() & 1);
      break;
    }
    case 10: {
      int32_t count = 1 + in.byte() % 40;
      std::unique_ptr<uint8_t[]> buf(new uint8_t[static_cast<size_t>(count)]);
      for (size_t i = 0; i < static_cast<size_t>(count); ++i) buf[i] = in.byte();
      // Whatever the bytes, the normalized length must land between 1 and 21.
      int32_t r = lnmqnrm(buf.get(), count);
      require(r >= 1 && r <= 21);
      break;
    }
    case 11: {
      std::unique_ptr<int32_t[]> w(new int32_t[22]);
      int32_t e;
      int32_t *first, *end;
      int32_t sign = lnmqosb(a.p, a.len, w.get(), &e, &first, &end);
      // The returned pointers must bracket a run inside the 22 words, and that same run is then
      // reassembled.
      require(first >= w.get() && end <= w.get() + 22 && first <= end);
      lnmqsbo(out.get(), np, sign, e, first, end);
      require(result_ok());
      break;
    }
    case 12: {
      int32_t count = in.byte() % 30;
      // One spare entry, so a count of 0 still gives a real pointer, with first equal to end.
      std::unique_ptr<int32_t[]> w(new int32_t[static_cast<size_t>(count) + 1]);
      // The words are signed bytes from -128 to 127, not held to any digit range.
      for (size_t i = 0; i < static_cast<size_t>(count); ++i) w[i] = static_cast<int8_t>(in.byte());
      lnmqsbo(out.get(), np, in.byte() & 1, static_cast<int8_t>(in.byte()), w.get(), w.get() + count);
      require(result_ok());
      break;
    }
    case 16:
      // The positions are arbitrary 32-bit values, including negative and very large ones.
      lnmrou(a.p, a.len, out.get(), np, word());
      require(result_ok());
      lnmtru(a.p, a.len, out.get(), np, word());
      require(result_ok());
      break;
    case 17:
      lnmflo(a.p, a.len, out.get(), np, in.byte() & 1);
      require(result_ok());
      lnmfpr(a.p, a.len, out.get(), np, word());
      require(result_ok());
      break;
    case 18: {
      // It starts at -1, so the check proves lnmsca stored a 0 or a 1.
      int32_t flag = -1;
      lnmsca(a.p, a.len, out.get(), np, word(), word(), &flag);
      require(result_ok() && (flag == 0 || flag == 1));
      break;
    }
    case 19:
      lnmmod(a.p, a.len, b.p, b.len, out.get(), np);
      require(result_ok());
      break;
    case 20:
      lnmqtra(a.p, a.len, out.get(), np, in.byte() % 8);
      require(result_ok());
      break;
    case 21:
      lnmln(a.p, a.len, out.get(), np);
      require(result_ok());
      lnmsqr(a.p, a.len, out.get(), np);
      require(result_ok());
      break;
    case 22:
      lnmlog(a.p, a.len, b.p, b.len, out.get(), np);
      require(result_ok());
      break;
    case 23:
      lnmpow(a.p, a.len, out.get(), np, word());
      require(result_ok());
      break;
    case 24:
      lnmbex(a.p, a.len, b.p, b.len, out.get(), np);
      require(result_ok());
      break;
    // Cases 13 to 15 and 25 to 31 land here. The size is 1 << (op % 3): op 13 gives 13 % 3 = 1, a
    // size of 2.
    default: {
      int32_t ival = static_cast<int32_t>(in.byte()) << 24 | in.byte() << 8 | in.byte();
      (void)lnmmin(&ival, 1 << (op % 3), in.byte() % 4, out.get(), np);
      break;
    }
  }
  return 0;
}
