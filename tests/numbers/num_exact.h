// Test helpers on exact rationals (GMP): the exact value of a number, random canonical
// operands, and their decimal text.
#pragma once

#include <gmp.h>

#include <string>

#include "num_test_util.h"

namespace numtest {

struct Rng {
  uint64_t s;
  uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

// Exact rational with RAII.
struct Q {
  mpq_t v;
  Q() { mpq_init(v); }
  ~Q() { mpq_clear(v); }
  Q(const Q&) = delete;
  Q& operator=(const Q&) = delete;
};

// 100^k for any k.
inline void pow100(mpq_t out, int k) {
  mpz_t p;
  mpz_init(p);
  mpz_ui_pow_ui(p, 100, static_cast<unsigned long>(k < 0 ? -k : k));
  mpq_set_z(out, p);
  if (k < 0) mpq_inv(out, out);
  mpz_clear(p);
}

struct Parts {
  bool neg;
  int e;
  std::vector<int> d;
};

inline Parts parts(const Num& v) {
  Parts p;
  p.neg = (v.b[0] & 0x80) == 0;
  p.e = p.neg ? 62 - v.b[0] : v.b[0] - 193;
  for (size_t i = 1; i < v.b.size(); ++i) {
    if (p.neg && v.b[i] == 102) break;
    p.d.push_back(p.neg ? 101 - v.b[i] : v.b[i] - 1);
  }
  return p;
}

// The exact value of a finite number.
inline void value(mpq_t out, const Num& v) {
  if (v.b.size() == 1 && v.b[0] == 0x80) {
    mpq_set_ui(out, 0, 1);
    return;
  }
  Parts p = parts(v);
  mpz_t n;
  mpz_init_set_ui(n, 0);
  for (int x : p.d) {
    mpz_mul_ui(n, n, 100);
    mpz_add_ui(n, n, static_cast<unsigned long>(x));
  }
  if (p.neg) mpz_neg(n, n);
  Q scale;
  pow100(scale.v, p.e - static_cast<int>(p.d.size()) + 1);
  mpq_set_z(out, n);
  mpq_mul(out, out, scale.v);
  mpz_clear(n);
}

inline bool is_inf(const Num& v) {
  return v.b == std::vector<uint8_t>{0xFF, 0x65} || v.b == std::vector<uint8_t>{0x00};
}
inline bool is_zero(const Num& v) {
  return v.b == std::vector<uint8_t>{0x80};
}

// A random canonical operand: any length (often 20 digits), either sign, exponents with
// weight on the extremes.
inline Num random_num(Rng& r, int e_hint = 1000) {
  int n = r.below(3) == 0 ? 20 : 1 + r.below(20);
  std::vector<int> d(static_cast<size_t>(n));
  for (auto& x : d) x = r.below(100);
  if (r.below(4) == 0)
    for (auto& x : d) x = r.below(2) ? 99 : x;  // runs of 99 provoke carries
  d.front() = 1 + r.below(99);
  d.back() = 1 + r.below(99);
  int e;
  if (e_hint != 1000) {
    e = e_hint;
  } else {
    switch (r.below(4)) {
      case 0: {
        static const int extremes[] = {-65, -64, -63, -33, -32, 0, 30, 31, 32, 60, 61, 62};
        e = extremes[r.below(12)];
        break;
      }
      case 1:
        e = r.below(11) - 5;
        break;
      default:
        e = r.below(128) - 65;
    }
  }
  return digits(d, e, r.below(2) == 0);
}

// Exact decimal text of a finite number ("-0.1234e5" style), readable by GMP and MPFR.
inline std::string text(const Num& v) {
  if (v.b.size() == 1 && v.b[0] == 0x80) return "0";
  Parts p = parts(v);
  std::string s = p.neg ? "-0." : "0.";
  for (int x : p.d) {
    s += static_cast<char>('0' + x / 10);
    s += static_cast<char>('0' + x % 10);
  }
  return s + "e" + std::to_string(2 * (p.e + 1));
}

}  // namespace numtest
