// Number text: numeric literals read into numbers and measured, numbers written into fixed
// fields in fixed or scientific notation.
#include "zunt/numtext.h"

#include <cstdint>
#include <cstring>

#include "numbers/digits.h"
#include "numbers/number_internal.h"
#include "util/ascii.h"
#include "zunt/nls.h"
#include "zunt/numbers.h"

namespace zunt::num {
namespace {

constexpr int kKeptDigits = 41;

using util::is_space;

// The C locale's digits, on bytes.
inline bool is_digit(unsigned char c) {
  return static_cast<unsigned>(c - '0') < 10u;
}

struct Text {
  const unsigned char* p;
  int64_t n;
};

Text resolve(const char* text, int32_t len) {
  if (text == nullptr || len < 0) return {nullptr, 0};
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  if (len == 0) return {p + 1, p[0]};
  return {p, len};
}

// Writes the fill of number signs.
void fill(char* out, int64_t w, char c) {
  std::memset(out, c, static_cast<size_t>(w));
}

// Right-aligns s (k characters) in a field of w, or fills it with number signs when too long.
void put_special(char* out, int64_t w, const char* s, int64_t k) {
  if (k > w) return fill(out, w, '#');
  fill(out, w - k, ' ');
  std::memcpy(out + (w - k), s, static_cast<size_t>(k));
}

// Significant decimal digits of a finite value, their count, and the decimal exponent of the
// first one.
struct Decimal {
  char s[2 * LNM_DIGITS];
  int len;
  int64_t d;  // exponent of s[0]
  int64_t f;  // decimal places (may be negative for integers ending in zeros)
};

Decimal decimal(const Digits& v) {
  Decimal r;
  int k = 0;
  for (int i = 0; i < v.n; ++i) {
    r.s[k++] = static_cast<char>('0' + v.d[i] / 10);
    r.s[k++] = static_cast<char>('0' + v.d[i] % 10);
  }
  int start = v.d[0] < 10 ? 1 : 0;
  if (v.d[v.n - 1] % 10 == 0) --k;
  std::memmove(r.s, r.s + start, static_cast<size_t>(k - start));
  r.len = k - start;
  r.d = 2 * static_cast<int64_t>(v.e) + 1 - start;
  r.f = static_cast<int64_t>(r.len) - 1 - r.d;
  return r;
}

}  // namespace
}  // namespace zunt::num

using namespace zunt::num;

extern "C" {

ZUNT_API void lnmcpn(const char* text, int32_t len, lnm_number* dst, int32_t* dstlen, uint8_t has_prec,
                     int32_t prec, uint8_t has_scale, int32_t scale, int32_t* consumed, const li_handle* h) {
  const Text t = resolve(text, len);
  const unsigned char dc = h ? h->decimal_char_cs : '.';
  int64_t i = 0;
  bool neg = false;
  uint8_t kept[kKeptDigits];
  int nkept = 0;
  int64_t int_digits = 0;  // integer digits from the first significant one
  int64_t frac_zeros = 0;  // zeros after the decimal character before the first significant one
  bool any_digit = false;
  int64_t exp10 = 0;
  int64_t used = 0;
  while (i < t.n && is_space(t.p[i])) ++i;
  if (i < t.n && (t.p[i] == '-' || t.p[i] == '+')) neg = t.p[i++] == '-';
  if (i < t.n && (is_digit(t.p[i]) || t.p[i] == dc)) {
    for (; i < t.n && is_digit(t.p[i]); ++i) {
      const uint8_t d = static_cast<uint8_t>(t.p[i] - '0');
      any_digit = true;
      if (d == 0 && int_digits == 0) continue;  // leading zero
      ++int_digits;
      if (nkept < kKeptDigits) kept[nkept++] = d;
    }
    if (i < t.n && t.p[i] == dc) {
      for (++i; i < t.n && is_digit(t.p[i]); ++i) {
        const uint8_t d = static_cast<uint8_t>(t.p[i] - '0');
        any_digit = true;
        if (nkept == 0) {
          if (d == 0) {
            ++frac_zeros;
            continue;
          }
        }
        if (nkept < kKeptDigits) kept[nkept++] = d;
      }
    }
    if (any_digit && i < t.n && (t.p[i] == 'E' || t.p[i] == 'e')) {
      int64_t j = i + 1;
      bool eneg = false;
      if (j < t.n && (t.p[j] == '+' || t.p[j] == '-')) eneg = t.p[j++] == '-';
      if (j < t.n && is_digit(t.p[j])) {
        int64_t v = 0;
        for (; j < t.n && is_digit(t.p[j]); ++j)
          if (v <= 127) v = v * 10 + (t.p[j] - '0');  // later digits only pass
        exp10 = eneg ? -v : v;
        i = j;
      }
    }
    if (any_digit) {
      while (i < t.n && is_space(t.p[i])) ++i;
      used = i;
    }
  }
  // The decimal exponent of the first kept digit.
  while (nkept > 0 && kept[nkept - 1] == 0) --nkept;
  uint8_t out[LNM_MAXLEN];
  int32_t on = 0;
  int32_t over = 0;
  if (nkept == 0) {
    out[0] = kZeroByte;
    on = 1;
  } else {
    const int64_t d = (int_digits > 0 ? int_digits - 1 : -(frac_zeros + 1)) + exp10;
    if (d < -130) {
      out[0] = kZeroByte;
      on = 1;
    } else if (d > 125) {
      on = neg ? 1 : 2;
      out[0] = neg ? 0x00 : 0xFF;
      out[1] = 101;
    } else {
      // Pair the digits so that the digit at 10^d lands at its place in base 100.
      const int64_t e = d >= 0 ? d / 2 : -((1 - d) / 2);
      uint8_t pairs[kKeptDigits / 2 + 2];
      int np = 0, k = 0;
      if ((d & 1) == 0) pairs[np++] = kept[k++];
      for (; k < nkept; k += 2)
        pairs[np++] = static_cast<uint8_t>(kept[k] * 10 + (k + 1 < nkept ? kept[k + 1] : 0));
      if (has_prec || has_scale) {
        // Cut to 20 base-100 digits, then round to the scale and check the integer digits.
        if (np > LNM_DIGITS) np = LNM_DIGITS;
        pack_digits(neg, e, pairs, np, out, &on);
      } else {
        pack_digits(neg, e, pairs, np, out, &on);  // half up at the first digit that is cut
      }
    }
  }
  if (has_prec || has_scale) {
    const int32_t s = has_scale ? scale : 0;
    const int64_t limit = static_cast<int64_t>(has_prec ? prec : 40) - s;
    const int32_t lim32 =
        limit > INT32_MAX ? INT32_MAX : (limit < INT32_MIN ? INT32_MIN : static_cast<int32_t>(limit));
    lnmsca(out, on, out, &on, lim32, s, &over);
    if (!has_prec) over = 0;
  }
  if (dst) store(out, on, dst, dstlen);
  if (consumed) *consumed = over ? 0 : static_cast<int32_t>(used > INT32_MAX ? INT32_MAX : used);
}

ZUNT_API int32_t lnmscn(const char* text, int32_t len, const li_handle* h) {
  const Text t = resolve(text, len);
  const unsigned char dc = h ? h->decimal_char_cs : '.';
  int64_t i = 0;
  bool any = false;
  while (i < t.n && is_space(t.p[i])) ++i;
  if (i < t.n && (t.p[i] == '-' || t.p[i] == '+')) ++i;
  for (; i < t.n && is_digit(t.p[i]); ++i) any = true;
  if (i < t.n && t.p[i] == dc)
    for (++i; i < t.n && is_digit(t.p[i]); ++i) any = true;
  if (!any) return 0;
  if (i < t.n && (t.p[i] == 'E' || t.p[i] == 'e')) {
    ++i;
    if (i < t.n && (t.p[i] == '-' || t.p[i] == '+')) ++i;
    while (i < t.n && is_digit(t.p[i])) ++i;
  }
  while (i < t.n && is_space(t.p[i])) ++i;
  return static_cast<int32_t>(i > INT32_MAX ? INT32_MAX : i);
}

ZUNT_API void lnmnuc(const lnm_number* n, int32_t len, char* out, int32_t width, const li_handle* h) {
  if (out == nullptr || width == 0 || width == INT32_MIN) return;
  const bool sci = width < 0;
  const int64_t w = sci ? -static_cast<int64_t>(width) : width;
  const char dc = h ? static_cast<char>(h->decimal_char) : '.';
  Digits v;
  read_arg(n, len, &v);
  switch (v.kind) {
    case Kind::zero:
      return sci ? put_special(out, w, "0E+00", 5) : put_special(out, w, "0", 1);
    case Kind::pos_inf:
      return put_special(out, w, "~", 1);
    case Kind::neg_inf:
      return put_special(out, w, "-~", 2);
    case Kind::finite:
      break;
  }
  const int64_t room = w - (v.neg ? 1 : 0);
  if (room <= 0) return fill(out, w, '#');
  Decimal x = decimal(v);
  const int64_t fplaces = x.f > 0 ? x.f : 0;
  if (!(sci || room <= x.d || (x.d < -4 && fplaces + 2 > room))) {
    // Fixed notation, rounded to the places that fit.
    int64_t ints = x.d + 1 > 0 ? x.d + 1 : 0;
    if (ints + (fplaces > 0 ? 1 + fplaces : 0) > room) {
      const int64_t places = ints >= room ? 0 : room - ints - 1;
      uint8_t r[LNM_MAXLEN];
      int32_t rn = 0;
      uint8_t enc[LNM_MAXLEN];
      int32_t en = 0;
      store_digits(v, enc, &en);
      lnmrou(enc, en, r, &rn, static_cast<int32_t>(places));
      read_digits({r, rn}, &v);
      if (v.kind == Kind::zero) return put_special(out, w, "0", 1);
      if (v.kind != Kind::finite) return fill(out, w, '#');
      x = decimal(v);
      ints = x.d + 1 > 0 ? x.d + 1 : 0;
    }
    const int64_t fp = x.f > 0 ? x.f : 0;
    const int64_t need = ints + (fp > 0 ? 1 + fp : 0);
    if (need > room) return fill(out, w, '#');
    int64_t o = w - need - (v.neg ? 1 : 0);
    fill(out, o, ' ');
    if (v.neg) out[o++] = '-';
    for (int64_t pos = ints - 1; pos >= -fp; --pos) {
      if (pos == -1) out[o++] = dc;
      const int64_t k = x.d - pos;
      out[o++] = (k >= 0 && k < x.len) ? x.s[k] : '0';
    }
    return;
  }
  // Scientific notation: the mantissa rounded to the digits the field leaves.
  int64_t budget = room - (x.d > 99 || x.d < -99 ? 6 : 5);
  uint8_t enc[LNM_MAXLEN];
  int32_t en = 0;
  store_digits(v, enc, &en);
  Digits rv;
  for (int pass = 0; pass < 2; ++pass) {
    if (budget < 2) return fill(out, w, '#');
    uint8_t r[LNM_MAXLEN];
    int32_t rn = 0;
    lnmfpr(enc, en, r, &rn, budget > 64 ? 64 : static_cast<int32_t>(budget));
    read_digits({r, rn}, &rv);
    if (rv.kind != Kind::finite) return fill(out, w, '#');
    x = decimal(rv);
    if ((x.d > 99 || x.d < -99) && budget == room - 5) {
      --budget;  // the carry gave the exponent a third digit
      continue;
    }
    break;
  }
  const int64_t exp_len = (x.d > 99 || x.d < -99) ? 3 : 2;
  const int64_t need = budget + 3 + exp_len;
  int64_t o = w - need - (v.neg ? 1 : 0);
  fill(out, o, ' ');
  if (v.neg) out[o++] = '-';
  out[o++] = x.s[0];
  out[o++] = dc;
  for (int64_t k = 1; k < budget; ++k) out[o++] = k < x.len ? x.s[k] : '0';
  out[o++] = 'E';
  out[o++] = x.d < 0 ? '-' : '+';
  int64_t a = x.d < 0 ? -x.d : x.d;
  if (a >= 100) {
    out[o++] = '1';
    a -= 100;
  }
  out[o++] = static_cast<char>('0' + a / 10);
  out[o++] = static_cast<char>('0' + a % 10);
}

}  // extern "C"
