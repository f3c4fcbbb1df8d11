// "zunt sort": standard input's lines sorted by a linguistic sort, or each line's sort key
// in hex; "zunt case": standard input's text upper-cased, lower-cased, capitalised or
// reduced to base letters under a sort; and the linguistic showcase section (one word list
// under several sorts, and the special case mappings). Lines are the terminal's text,
// converted into the named character set (default WE8ISO8859P1) and back; with --raw they
// are bytes of the set.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "textio.h"
#include "zunt/cursor.h"
#include "zunt/ldstr.h"
#include "zunt/linguistic.h"
#include "zunt/nls.h"

namespace zunt::tool {
namespace {

struct Options {
  const char* sort = "BINARY";
  const char* charset = "WE8ISO8859P1";
  bool key = false;
  bool raw = false;
};

// A handle for the set and sort; false (with a message) when either name is unknown.
bool make_handle(const char* cmd, const Options& o, li_handle* h) {
  int32_t nf = 1;
  const uint16_t cs = lipcget(o.charset, static_cast<int32_t>(std::strlen(o.charset)), 1, &nf);
  if (nf) {
    std::fprintf(stderr, "zunt %s: no character set '%s' (zunt charsets lists them)\n", cmd, o.charset);
    return false;
  }
  const uint16_t sort = lipsget(o.sort, static_cast<int32_t>(std::strlen(o.sort)), 1, &nf);
  if (nf) {
    std::fprintf(stderr, "zunt %s: no sort '%s' (zunt sorts lists them)\n", cmd, o.sort);
    return false;
  }
  std::memset(h, 0, sizeof *h);
  liplset(1, h);
  liptset(0, h);
  lipcset(cs, h);
  lipsset(sort, h);
  return true;
}

// Parses --sort NAME, --charset NAME, --raw and (when allowed) --key; returns the index of the
// first other argument, or -1 after a usage error.
int parse(int argc, char** argv, int first, bool allow_key, Options* o) {
  int i = first;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sort") == 0 && i + 1 < argc) {
      o->sort = argv[++i];
    } else if (std::strcmp(argv[i], "--charset") == 0 && i + 1 < argc) {
      o->charset = argv[++i];
    } else if (std::strcmp(argv[i], "--raw") == 0) {
      o->raw = true;
    } else if (allow_key && std::strcmp(argv[i], "--key") == 0) {
      o->key = true;
    } else {
      break;
    }
  }
  return i;
}

std::vector<std::string> read_raw_lines() {
  std::vector<std::string> lines;
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) text.append(buf, n);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Standard input's lines in the handle's set: the terminal's text converted line by line
// (so that a set whose newline differs still splits where the terminal did), or with --raw
// the bytes themselves. False (with a message) when the set cannot be reached.
bool read_lines(const char* cmd, const Options& o, const li_handle& h, std::vector<std::string>* lines) {
  *lines = read_raw_lines();
  if (o.raw) return true;
  for (std::string& l : *lines)
    if (!from_terminal(cmd, std::string(l), charset_numbered(h.charset), &l)) {
      std::fprintf(stderr, "zunt %s: no conversion from the terminal's text into %s (give --raw)\n", cmd,
                   o.charset);
      return false;
    }
  return true;
}

// One line of the set onto standard output, for the terminal unless --raw.
void write_line(const char* cmd, const Options& o, const li_handle& h, const std::string& line) {
  const std::string out = o.raw ? line : to_terminal(cmd, line, charset_numbered(h.charset));
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
}

uint32_t len(const std::string& s) {
  return static_cast<uint32_t>(s.size());
}

std::string sort_key(const std::string& s, const li_handle& h) {
  std::string k(4 * s.size() + 2, '\0');
  li_status st{};
  k.resize(lirmcl(k.data(), len(k), s.data(), len(s), &h, &st));
  return k;
}

void sorted(std::vector<std::string>& lines, const li_handle& h) {
  std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
    li_status st{};
    return lircmp(a.data(), len(a), b.data(), len(b), &h, &st) < 0;
  });
}

int run_sort(int argc, char** argv) {
  Options o;
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "usage: zunt sort [--sort NAME] [--charset NAME] [--key] [--raw]\n"
        "Sorts standard input's lines by the linguistic sort (default BINARY), or with --key\n"
        "prints each line's sort key in hex. Lines are the terminal's text, converted into the\n"
        "character set (default WE8ISO8859P1) and back; characters the set lacks become its\n"
        "replacement. With --raw, lines are bytes of the set, read and written unchanged.\n");
    return 0;
  }
  if (parse(argc, argv, 1, true, &o) != argc)
    return usage_error(argv[0], "usage: zunt sort [--sort NAME] [--charset NAME] [--key] [--raw]");
  li_handle h;
  if (!make_handle("sort", o, &h)) return 1;
  std::vector<std::string> lines;
  if (!read_lines("sort", o, h, &lines)) return 1;
  if (o.key) {
    for (const auto& l : lines) {
      const std::string k = sort_key(l, h);
      print_hex(reinterpret_cast<const unsigned char*>(k.data()), len(k));
      std::printf("\n");
    }
    return 0;
  }
  sorted(lines, h);
  for (const auto& l : lines) write_line("sort", o, h, l);
  return 0;
}

enum class Mode { kUpper, kLower, kInitcap, kBase };

std::string map_case(const std::string& in, Mode m, const li_handle& h) {
  std::string out(2 * in.size() + 2, '\0');
  li_status st{};
  uint32_t n = 0;
  switch (m) {
    case Mode::kUpper:
      n = lircpu(out.data(), len(out), in.data(), len(in), &h, &st);
      break;
    case Mode::kLower:
      n = lircpl(out.data(), len(out), in.data(), len(in), &h, &st);
      break;
    case Mode::kInitcap:
      n = lirmcp(out.data(), len(out), in.data(), len(in), &h, &st);
      break;
    case Mode::kBase: {
      lim_cursor d, s;
      limopen(out.data(), len(out), &d, &h, 1);
      limopen(in.data(), len(in), &s, &h, 0);
      n = liibas(&d, len(out), &s, len(in), &st);
      break;
    }
  }
  out.resize(n);
  return out;
}

int run_case(int argc, char** argv) {
  const char* usage = "usage: zunt case upper|lower|initcap|base [--sort NAME] [--charset NAME] [--raw]";
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::printf(
        "%s\nMaps standard input's text under the sort's special case mappings and base letters\n"
        "(default sort BINARY). Lines are the terminal's text, converted into the character set\n"
        "(default WE8ISO8859P1) and back; with --raw, bytes of the set.\n",
        usage);
    return 0;
  }
  if (argc < 2) return usage_error(argv[0], usage);
  Mode m;
  if (std::strcmp(argv[1], "upper") == 0) {
    m = Mode::kUpper;
  } else if (std::strcmp(argv[1], "lower") == 0) {
    m = Mode::kLower;
  } else if (std::strcmp(argv[1], "initcap") == 0) {
    m = Mode::kInitcap;
  } else if (std::strcmp(argv[1], "base") == 0) {
    m = Mode::kBase;
  } else {
    return usage_error(argv[0], usage);
  }
  Options o;
  if (parse(argc, argv, 2, false, &o) != argc) return usage_error(argv[0], usage);
  li_handle h;
  if (!make_handle("case", o, &h)) return 1;
  std::vector<std::string> lines;
  if (!read_lines("case", o, h, &lines)) return 1;
  for (const auto& l : lines) write_line("case", o, h, map_case(l, m, h));
  return 0;
}

// Latin-1 text for the terminal.
std::string utf8(const std::string& latin1) {
  return to_terminal("showcase", latin1, find_charset("WE8ISO8859P1"));
}

// Printed width of Latin-1 text (one column per byte).
void pad_print(const std::string& latin1, size_t width) {
  std::printf("%s%*s", utf8(latin1).c_str(), static_cast<int>(width - latin1.size()), "");
}

void showcase() {
  // The words in Latin-1.
  const std::vector<std::string> words = {"cuna",    "chico", "Zebra", "\xC4pfel", "apfel", "Stra\337e",
                                          "Strasse", "llama", "luz",   "\xC6ro",   "Aero",  "co-op"};
  const char* sorts[] = {"BINARY", "GERMAN", "XGERMAN", "XSPANISH", "XTURKISH"};
  std::vector<std::vector<std::string>> columns;
  for (const char* s : sorts) {
    Options o;
    o.sort = s;
    li_handle h;
    if (!make_handle("showcase", o, &h)) return;
    std::vector<std::string> w = words;
    sorted(w, h);
    columns.push_back(w);
  }
  std::printf("One word list (WE8ISO8859P1) sorted under five sorts:\n  ");
  for (const char* s : sorts) std::printf("%-11s", s);
  std::printf("\n");
  for (size_t i = 0; i < words.size(); ++i) {
    std::printf("  ");
    for (const auto& c : columns) pad_print(c[i], 11);
    std::printf("\n");
  }
  std::printf(
      "  (GERMAN puts lower case first; XGERMAN weighs \xC3\x9F as ss; XSPANISH weighs ch and ll\n"
      "   as letters of their own; XTURKISH weighs \xC3\x86 as A then E; the hyphen weighs nothing.)\n\n");
  struct {
    Mode m;
    const char* mode;
    const char* sort;
    std::string text;
  } const cases[] = {
      {Mode::kUpper, "upper", "GERMAN", "stra\337e"},
      {Mode::kUpper, "upper", "XGERMAN", "stra\337e"},
      {Mode::kUpper, "upper", "XSWISS", "stra\337e"},
      {Mode::kInitcap, "initcap", "XDUTCH", "ijssel"},
      {Mode::kInitcap, "initcap", "XGERMAN", "\337a o'neil 2nd-rate"},
      {Mode::kBase, "base", "GERMAN", "\xC4pfel M\xFCller Stra\337e"},
      {Mode::kBase, "base", "XGERMAN_DIN", "\xC4pfel M\xFCller Stra\337e"},
  };
  std::printf("Case mapping with the special lists:\n");
  for (const auto& c : cases) {
    Options o;
    o.sort = c.sort;
    li_handle h;
    if (!make_handle("showcase", o, &h)) return;
    std::printf("  %-8s %-12s ", c.mode, c.sort);
    pad_print(c.text, 24);
    std::printf("-> %s\n", utf8(map_case(c.text, c.m, h)).c_str());
  }
}

const Registrar sort_cmd(Command{"sort", "[--sort NAME] [--charset NAME] [--key] [--raw]",
                                 "sort standard input's lines by a linguistic sort (or print their keys)",
                                 run_sort});
const Registrar case_cmd(Command{"case", "upper|lower|initcap|base [--sort N] [--charset N] [--raw]",
                                 "map standard input's text to upper, lower, initial or base letters",
                                 run_case});
const Registrar show(ShowcaseSection{35, "Linguistic sorts and case mapping", showcase});

}  // namespace
}  // namespace zunt::tool
