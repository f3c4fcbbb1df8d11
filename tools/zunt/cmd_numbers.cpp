// "zunt num": a small calculator over exact decimal numbers that shows their bytes, and the
// numbers section of "zunt showcase".
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command.h"
#include "zunt/numbers.h"
#include "zunt/numtext.h"

namespace zunt::tool {
namespace {

// b holds the number's bytes and n the count of bytes in use; every lnm call below writes both.
struct Value {
  lnm_number b[LNM_MAXBUF];
  int32_t n = 0;
};

// A numeric literal ("-12.5", "3e-7") read with lnmcpn, or "inf" / "-inf". Returns false
// unless the whole text is one.
bool parse(const char* s, Value& v) {
  // The sign is examined only to recognise "inf" and "-inf". For any other text, lnmcpn gets the
  // whole string, sign included.
  const char* t = s;
  bool neg = false;
  if (*t == '+' || *t == '-') neg = *t++ == '-';
  if (std::strcmp(t, "inf") == 0) {
    uint8_t buf[LNM_MAXBUF] = {0x41, 100};
    lnmqprs(buf, v.b, &v.n, neg);
    return true;
  }
  const auto len = static_cast<int32_t>(std::strlen(s));
  int32_t used = 0;
  lnmcpn(s, len, v.b, &v.n, 0, 0, 0, 0, &used, nullptr);
  // Success needs a non-empty text that lnmcpn consumed to its end, so "12.5x" fails even though a
  // prefix parsed.
  return len > 0 && used == len;
}

// A 32-bit integer argument.
bool parse_int(const char* s, int32_t& out) {
  char* end;
  errno = 0;
  const long v = std::strtol(s, &end, 10);
  // This rejects text with no digits, trailing characters and strtol range errors. Where long is
  // wider than 32 bits, it also rejects values outside int32_t.
  if (end == s || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Decimal text of a number: plain for moderate exponents, otherwise scientific.
std::string format(const Value& v) {
  const uint8_t* b = v.b;
  // Zero and the two infinities have fixed byte forms, and they are matched before the general
  // decoding below.
  if (v.n == 1 && b[0] == 0x80) return "0";
  if (v.n == 1 && b[0] == 0x00) return "-inf";
  if (v.n == 2 && b[0] == 0xFF && b[1] == 101) return "inf";
  // A clear top bit in the first byte means negative. The base-100 exponent of the first digit
  // pair comes from that byte: b[0] - 193, or 62 - b[0] for negatives.
  bool neg = (b[0] & 0x80) == 0;
  int e = neg ? 62 - b[0] : b[0] - 193;
  std::string digits;
  for (int32_t i = 1; i < v.n; ++i) {
    // A negative number may end in a 102 byte, which is not a digit. Every other byte holds one
    // base-100 digit d, stored as d + 1, or as 101 - d for negatives.
    if (neg && b[i] == 102) break;
    int d = neg ? 101 - b[i] : b[i] - 1;
    digits += static_cast<char>('0' + d / 10);
    digits += static_cast<char>('0' + d % 10);
  }
  // Decimal exponent of the first decimal digit and the significant digits.
  int lead = digits[0] == '0' ? 1 : 0;
  // Example: bytes 193,13,51 give e = 0 and digits "1250", so lead = 0, exp10 = 1, sig = "125" and
  // whole = 2; the last branch prints "12.5". Bytes 192,6 give e = -1 and digits "05", so lead =
  // 1, exp10 = -2, and the output is "0.05".
  int exp10 = 2 * e + 1 - lead;
  std::string sig = digits.substr(static_cast<size_t>(lead));
  while (sig.size() > 1 && sig.back() == '0') sig.pop_back();
  std::string out = neg ? "-" : "";
  const size_t whole = static_cast<size_t>(exp10 + 1);  // digits before the point
  // Values from 1e40 upward, or below 1e-20, print as one digit, an optional fraction and an
  // e-exponent; everything else is written out in full.
  if (exp10 >= 40 || exp10 < -20) {
    out.append(sig, 0, 1);
    if (sig.size() > 1) {
      out += '.';
      out.append(sig, 1, std::string::npos);
    }
    char ex[16];
    std::snprintf(ex, sizeof ex, "e%d", exp10);
    out += ex;
  } else if (exp10 < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exp10 - 1), '0');
    out += sig;
  } else if (sig.size() <= whole) {
    out += sig;
    out.append(whole - sig.size(), '0');
  } else {
    out.append(sig, 0, whole);
    out += '.';
    out.append(sig, whole, std::string::npos);
  }
  return out;
}

// Each line holds the label in 28 columns, the decimal text in 42, then the raw bytes in hex
// between brackets.
void show(const char* label, const Value& v) {
  std::printf("  %-28s %-42s [", label, format(v).c_str());
  print_hex(v.b, static_cast<unsigned>(v.n));
  std::printf("]\n");
}

// Functions of the running value alone.
bool unary(const char* op, const Value& a, Value& r) {
  static const struct {
    const char* name;
    int32_t code;
  } series[] = {{"cos", LNM_COS},   {"sin", LNM_SIN},   {"tan", LNM_TAN}, {"cosh", LNM_COSH},
                {"sinh", LNM_SINH}, {"tanh", LNM_TANH}, {"exp", LNM_EXP}};
  // The series functions share lnmqtra and differ only in the code passed. A false return tells
  // num that the step takes an argument.
  for (const auto& f : series)
    if (std::strcmp(op, f.name) == 0) {
      lnmqtra(a.b, a.n, r.b, &r.n, f.code);
      return true;
    }
  if (std::strcmp(op, "sqrt") == 0) {
    lnmsqr(a.b, a.n, r.b, &r.n);
  } else if (std::strcmp(op, "ln") == 0) {
    lnmln(a.b, a.n, r.b, &r.n);
  } else if (std::strcmp(op, "floor") == 0 || std::strcmp(op, "ceil") == 0) {
    // floor and ceil share lnmflo; the flag is true only for "ceil", which is picked out by its
    // first letter.
    lnmflo(a.b, a.n, r.b, &r.n, op[0] == 'c');
  } else if (std::strcmp(op, "abs") == 0) {
    lnmabs(a.b, a.n, r.b, &r.n);
  } else if (std::strcmp(op, "neg") == 0) {
    lnmneg(a.b, a.n, r.b, &r.n);
  } else {
    return false;
  }
  return true;
}

// Operations with a number after them.
bool binary(const char* op, const Value& a, const Value& b, Value& r) {
  if (std::strcmp(op, "+") == 0) {
    // Addition and subtraction share lnmqaos; a last argument of 1 subtracts b from a.
    lnmqaos(a.b, a.n, b.b, b.n, r.b, &r.n, 0);
  } else if (std::strcmp(op, "-") == 0) {
    lnmqaos(a.b, a.n, b.b, b.n, r.b, &r.n, 1);
  } else if (std::strcmp(op, "*") == 0 || std::strcmp(op, "x") == 0) {
    lnmmul(a.b, a.n, b.b, b.n, r.b, &r.n);
  } else if (std::strcmp(op, "/") == 0) {
    lnmdiv(a.b, a.n, b.b, b.n, r.b, &r.n);
  } else if (std::strcmp(op, "mod") == 0) {
    lnmmod(a.b, a.n, b.b, b.n, r.b, &r.n);
  } else if (std::strcmp(op, "pow") == 0 || std::strcmp(op, "^") == 0) {
    lnmbex(a.b, a.n, b.b, b.n, r.b, &r.n);
  } else if (std::strcmp(op, "log") == 0) {
    lnmlog(b.b, b.n, a.b, a.n, r.b, &r.n);  // the running value to the base given
  } else {
    return false;
  }
  return true;
}

// Operations with a 32-bit integer after them.
bool with_count(const char* op, const Value& a, int32_t k, Value& r) {
  if (std::strcmp(op, "round") == 0) {
    lnmrou(a.b, a.n, r.b, &r.n, k);
  } else if (std::strcmp(op, "trunc") == 0) {
    lnmtru(a.b, a.n, r.b, &r.n, k);
  } else if (std::strcmp(op, "digits") == 0) {
    lnmfpr(a.b, a.n, r.b, &r.n, k);
  } else if (std::strcmp(op, "ipow") == 0) {
    lnmpow(a.b, a.n, r.b, &r.n, k);
  } else {
    return false;
  }
  return true;
}

// This must name the same four steps as with_count. num relies on it to parse the argument as an
// integer, and then ignores with_count's result.
bool takes_count(const char* op) {
  return !std::strcmp(op, "round") || !std::strcmp(op, "trunc") || !std::strcmp(op, "digits") ||
         !std::strcmp(op, "ipow");
}

int num(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: zunt num NUMBER [STEP]...\n"
        "       zunt num --width N NUMBER\n"
        "       zunt num --double NUMBER\n"
        "Evaluates left to right with exact decimal arithmetic and prints each value with its\n"
        "bytes. Steps:\n"
        "  + - * x / mod pow log NUMBER    (pow: real power; log: to that base)\n"
        "  round N, trunc N                to N decimal places (negative: left of the point)\n"
        "  digits N, ipow N                to N significant digits; to the integer power N\n"
        "  floor ceil abs neg sqrt ln exp sin cos tan sinh cosh tanh\n"
        "--width N writes the number into a field of N characters (negative: scientific)\n"
        "between bars. --double converts a binary double instead.\n");
    // With no arguments the text is a usage error with status 2; an explicit --help prints it and
    // exits 0.
    return argc < 2 ? 2 : 0;
  }
  if (std::strcmp(argv[1], "--width") == 0) {
    int32_t w;
    // INT32_MIN is excluded so that -w below cannot overflow. The field is sized by the width's
    // magnitude, while lnmnuc gets the signed width.
    if (argc != 4 || !parse_int(argv[2], w) || w == INT32_MIN || w > 4096 || w < -4096)
      return usage_error("num", "--width takes a width of -4096..4096 and one number");
    Value v;
    if (!parse(argv[3], v)) return usage_error("num", "not a number (e.g. 12.5, -3e-7, inf)");
    // The field starts as |w| spaces and lnmnuc writes into it in place; the bars show any padding
    // left.
    std::string field(static_cast<size_t>(w < 0 ? -w : w), ' ');
    lnmnuc(v.b, v.n, field.data(), w, nullptr);
    std::printf("|%s|\n", field.c_str());
    return 0;
  }
  if (std::strcmp(argv[1], "--double") == 0) {
    if (argc != 3) return usage_error("num", "--double takes one number");
    char* end;
    double d = std::strtod(argv[2], &end);
    if (end == argv[2] || *end) return usage_error("num", "not a number");
    Value v;
    // 8 is the size of a double. lnmnur converts the number back, so the round trip can be
    // compared at 17 significant digits.
    lnmren(&d, 8, v.b, &v.n);
    char label[64];
    std::snprintf(label, sizeof label, "double %.17g", d);
    show(label, v);
    double back = 0;
    lnmnur(v.b, v.n, &back, 8);
    std::printf("  %-28s %.17g\n", "back to double", back);
    return 0;
  }
  Value acc;
  if (!parse(argv[1], acc)) return usage_error("num", "not a number (e.g. 12.5, -3e-7, inf)");
  show(argv[1], acc);
  // Steps apply left to right to acc. A unary name is tried first, so it never takes an argument.
  // Any other step consumes the next argument: an integer for round, trunc, digits and ipow, a
  // number otherwise. An unknown step followed by a non-number therefore reports "not a number".
  for (int i = 2; i < argc; ++i) {
    const char* op = argv[i];
    Value b, r;
    char label[64];
    if (unary(op, acc, r)) {
      std::snprintf(label, sizeof label, "%s", op);
    } else {
      if (i + 1 >= argc) return usage_error("num", "unknown step, or a step without its argument");
      const char* arg = argv[++i];
      int32_t k;
      if (takes_count(op)) {
        if (!parse_int(arg, k)) return usage_error("num", "round, trunc, digits and ipow take an integer");
        with_count(op, acc, k, r);
      } else {
        if (!parse(arg, b)) return usage_error("num", "not a number (e.g. 12.5, -3e-7, inf)");
        if (!binary(op, acc, b, r)) return usage_error("num", "unknown step (see zunt num --help)");
      }
      std::snprintf(label, sizeof label, "%s %s", op, arg);
    }
    show(label, r);
    // Each result becomes the running value; for example, "2 sqrt ipow 2" squares the square root
    // of 2.
    acc = r;
  }
  return 0;
}

void showcase() {
  std::printf(
      "Numbers are up to 20 base-100 digits behind an exponent byte; bytes compare\n"
      "in numeric order.\n");
  Value a, b, r;
  int32_t i1 = 1234567, i2 = -2147483647 - 1;
  // lnmmin gets the int32's address and its size, 4. The minimum is written as -2147483647 - 1
  // because 2147483648 does not fit in int.
  lnmmin(&i1, 4, 2, a.b, &a.n);
  show("integer 1234567", a);
  lnmmin(&i2, 4, 2, b.b, &b.n);
  show("integer -2147483648", b);
  double d1 = 0.3, d2 = -12.345;
  Value x, y;
  lnmren(&d1, 8, x.b, &x.n);
  show("double 0.3", x);
  lnmren(&d2, 8, y.b, &y.n);
  show("double -12.345", y);
  lnmqaos(a.b, a.n, y.b, y.n, r.b, &r.n, 0);
  show("1234567 + -12.345", r);
  lnmqaos(x.b, x.n, y.b, y.n, r.b, &r.n, 1);
  show("0.3 - -12.345", r);
  lnmmul(a.b, a.n, b.b, b.n, r.b, &r.n);
  show("1234567 * -2147483648", r);
  lnmdiv(nullptr, 1, nullptr, 3, r.b, &r.n);
  show("1 / 3", r);
  lnmdiv(nullptr, 2, nullptr, 3, r.b, &r.n);
  show("2 / 3", r);
  // Each constant array stores its byte count first and then the bytes, which are copied into a
  // Value so that show can print them.
  for (auto [name, c] : {std::pair{"pi", lnmpi}, {"e", lnme}, {"ln 10", lnml10}}) {
    Value k;
    k.n = c[0];
    std::memcpy(k.b, c + 1, static_cast<size_t>(k.n));
    show(name, k);
  }
  Value small, carry;
  lnmsqr(nullptr, 2, r.b, &r.n);
  show("sqrt(2)", r);
  lnmln(nullptr, 10, r.b, &r.n);
  show("ln(10) by the series", r);
  // 99.995 is chosen so that rounding up at the second place would carry through every digit.
  parse("99.995", carry);
  lnmrou(carry.b, carry.n, r.b, &r.n, 2);
  show("99.995 rounded to 2 places", r);
  lnmqtra(nullptr, -4, r.b, &r.n, LNM_SIN);
  show("sin -4", r);
  char field[12];
  parse("-0.000012345", small);
  lnmnuc(small.b, small.n, field, 9, nullptr);
  // %.9s prints only the nine characters that lnmnuc was given to fill.
  std::printf("  %-28s |%.9s|\n", "-0.000012345 in 9 characters", field);
  Value big, tiny;
  parse("9.9e125", big);
  // The labels mark this product and the quotient below as overflow and underflow; their bytes
  // show what lnmmul and lnmdiv return at those edges.
  lnmmul(big.b, big.n, nullptr, 100, r.b, &r.n);
  show("9.9e125 * 100 (overflow)", r);
  parse("1e-130", tiny);
  lnmdiv(tiny.b, tiny.n, nullptr, 1000, r.b, &r.n);
  show("1e-130 / 1000 (underflow)", r);
}

const Registrar num_cmd(Command{"num", "NUMBER [OP NUMBER]...", "exact decimal arithmetic, showing the bytes",
                                num});
const Registrar num_show(ShowcaseSection{10, "Numbers", showcase});

}  // namespace
}  // namespace zunt::tool
