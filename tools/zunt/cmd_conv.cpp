// "zunt conv": converts files or standard input between two built-in character sets, the
// way iconv does, streaming through ligstm in constant memory; "zunt conv --route FROM TO"
// prints the route of converters between two sets and its cost.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "textio.h"
#include "zunt/nlsconv.h"

namespace zunt::tool {
namespace {

// Indexed by a route step's converter number. print_route reduces that number modulo
// LIG_CONVERTERS, so an out-of-range number still picks an entry.
const char* const kConverterNames[LIG_CONVERTERS] = {
    "ligrs2s", "ligra2j", "ligra2j", "ligra2j", "ligra2j", "ligra2j", "ligra2j", "ligrj2a",
    "ligrj2a", "ligrj2s", "ligrj2a", "ligrs2j", "ligrs2i", "ligri2s", "ligrj2a", "ligrk2i",
    "ligri2k", "ligrj2a", "ligrj2a", "ligrs2t", "ligrt2s", "ligrd2t", "ligrt2d", "ligrj2a",
    "ligra2j", "ligrv2j", "ligrj2v", "ligr325", "ligr523", "ligrc2b", "ligrb2c"};

// Scans lictbn linearly up to its null terminator. It answers "?" when no set carries the id.
const char* name_of(uint16_t id) {
  for (unsigned i = 0; lictbn[i] != nullptr; ++i)
    if (lictbn[i]->cs_id == id) return lictbn[i]->cs_name;
  return "?";
}

// Prints the route between two sets; false when there is none.
bool print_route(const li_csdef* from, const li_csdef* to) {
  if (from->cs_id == to->cs_id) {
    std::printf("%s and %s share id %u: the text is copied\n", from->cs_name, to->cs_name, from->cs_id);
    return true;
  }
  // Ids below 800 are treated here as single-byte sets. Such a pair is reported without asking
  // lighcm for a route.
  if (from->cs_id < 800 && to->cs_id < 800) {
    std::printf("%s -> %s: single-byte table through the internal code, cost 0\n", from->cs_name,
                to->cs_name);
    return true;
  }
  li_status st{};
  // lighcm takes the target id first and the source second. A null slot means there is no route,
  // with the reason in st.code, and run then exits with 1.
  const li_route_slot* slot = lighcm(to->cs_id, from->cs_id, &st);
  if (slot == nullptr) {
    std::printf("no route from %s to %s (status %d): the bytes would be copied unchanged\n", from->cs_name,
                to->cs_name, st.code);
    return false;
  }
  unsigned cost = 0;
  // Steps end at the first one whose from_id is 0, or after LIG_MAX_STEPS. Only the low byte of
  // each cost counts: costs 0x103 and 2 total 3 + 2 = 5.
  for (int i = 0; i < LIG_MAX_STEPS && slot->steps[i].from_id != 0; ++i) {
    const li_route_step& s = slot->steps[i];
    std::printf("  %-16s -> %-16s %-8s (converter %2u) cost %u\n", name_of(s.from_id), name_of(s.to_id),
                kConverterNames[s.converter % LIG_CONVERTERS], s.converter, s.cost & 0xFFu);
    cost += s.cost & 0xFFu;
  }
  std::printf("total cost %u\n", cost);
  return true;
}

// The stream's buffers: the callbacks read and write memory only; the command refills and
// drains them between calls.
struct Stream {
  // The buffers are 64 KiB each. convert keeps its Stream static, which keeps these 128 KiB off
  // the stack.
  unsigned char in[1 << 16];
  size_t in_pos = 0, in_len = 0;
  unsigned char out[1 << 16];
  size_t out_len = 0;
};

// Returning 0 once in_pos reaches in_len tells ligstm that this call's input is used up. The
// command refills the buffer before the next call.
int32_t get_byte(void* arg, uint8_t* b) {
  Stream* s = static_cast<Stream*>(arg);
  if (s->in_pos == s->in_len) return 0;
  *b = s->in[s->in_pos++];
  return 1;
}

// Returns the room left after storing the byte, so the 65536th byte returns 0. The byte is stored
// without checking the count.
int32_t put_byte(void* arg, uint8_t* b) {
  Stream* s = static_cast<Stream*>(arg);
  s->out[s->out_len++] = *b;
  return static_cast<int32_t>(sizeof s->out - s->out_len);
}

// With no files, standard input is read. Each pass refills the input, calls ligstm with MORE until
// every file is read and then with LAST, and writes and empties the output after every call.
int convert(const li_csdef* from, const li_csdef* to, std::vector<const char*> files) {
  if (files.empty()) files.push_back("-");
  static Stream s;
  li_status st{};
  size_t next = 0;
  FILE* f = nullptr;
  bool all_read = false;
  for (;;) {
    // Refill the source from the current file, opening the next when one ends.
    while (!all_read && s.in_pos == s.in_len) {
      if (f == nullptr) {
        if (next == files.size()) {
          all_read = true;
          break;
        }
        const char* name = files[next++];
        f = std::strcmp(name, "-") == 0 ? stdin : std::fopen(name, "rb");
        if (f == nullptr) {
          std::fprintf(stderr, "zunt conv: cannot open input file `%s': %s\n", name, std::strerror(errno));
          return 1;
        }
      }
      s.in_pos = 0;
      s.in_len = std::fread(s.in, 1, sizeof s.in, f);
      if (s.in_len == 0) {
        if (f != stdin) std::fclose(f);
        f = nullptr;
      }
    }
    // The loop ends only when a LAST call reports LI_STATUS_OK. Any other status not handled below
    // repeats the LAST call, and the output is drained each time.
    const int32_t mode = all_read ? LIG_STREAM_LAST : LIG_STREAM_MORE;
    ligstm(put_byte, to->cs_id, get_byte, from->cs_id, &st, &s, mode);
    if (s.out_len != 0 && std::fwrite(s.out, 1, s.out_len, stdout) != s.out_len) {
      std::fprintf(stderr, "zunt conv: cannot write output: %s\n", std::strerror(errno));
      return 1;
    }
    // Resetting out_len lets put_byte start at the front of the buffer again on the next call.
    s.out_len = 0;
    if (st.code == LI_STATUS_NO_CONVERSION || st.code == LI_STATUS_UNKNOWN_ID) {
      std::fprintf(stderr, "zunt conv: conversion from `%s' to `%s' is not supported\n", from->cs_name,
                   to->cs_name);
      return 1;
    }
    if (st.code == LI_STATUS_PARTIAL) {
      std::fprintf(stderr, "zunt conv: incomplete character or shift sequence at end of input\n");
      return 1;
    }
    if (mode == LIG_STREAM_LAST && st.code == LI_STATUS_OK) break;
  }
  // Flushing catches write errors that the buffered fwrite calls may have deferred.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// -f and -t without a following argument fall through to the later checks. After --route, the
// first two plain arguments become FROM and TO; plain arguments given before --route become files,
// and route mode ignores files.
int run(int argc, char** argv) {
  const char* from = nullptr;
  const char* to = nullptr;
  std::vector<const char*> files;
  bool route = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf(
          "usage: zunt conv -f FROM -t TO [FILE...]   convert files (or standard input) to standard output\n"
          "       zunt conv --route FROM TO           print the route of converters and its cost\n"
          "Sets are named as in \"zunt charsets\" (any letter case) or given by id.\n");
      return 0;
    }
    // The prefix lengths match the option texts: "--from-code=" is 12 characters and "--to-code="
    // is 10.
    if (a == "--route")
      route = true;
    else if ((a == "-f" || a == "-t") && i + 1 < argc)
      (a == "-f" ? from : to) = argv[++i];
    else if (a.rfind("--from-code=", 0) == 0)
      from = argv[i] + 12;
    else if (a.rfind("--to-code=", 0) == 0)
      to = argv[i] + 10;
    else if (route && from == nullptr)
      from = argv[i];
    else if (route && to == nullptr)
      to = argv[i];
    else if (a.size() > 1 && a[0] == '-')
      return usage_error(argv[0], ("unknown option " + a).c_str());
    else
      files.push_back(argv[i]);
  }
  if (from == nullptr || to == nullptr)
    return usage_error(argv[0], "usage: zunt conv -f FROM -t TO [FILE...] | zunt conv --route FROM TO");
  const li_csdef* f = find_charset(from);
  const li_csdef* t = find_charset(to);
  // When both names are unknown, only FROM is reported.
  if (f == nullptr || t == nullptr) {
    std::fprintf(stderr, "zunt conv: conversion %s `%s' is not supported\n", f == nullptr ? "from" : "to",
                 f == nullptr ? from : to);
    return 1;
  }
  // A missing route gives exit status 1, the same as a failed conversion.
  if (route) return print_route(f, t) ? 0 : 1;
  return convert(f, t, files);
}

void show_bytes(const char* set, const std::string& text) {
  std::printf("  %-14s", set);
  print_hex(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
  std::printf("\n");
}

// The output is sized at three bytes per input byte plus 8, then trimmed to the byte count ligcnv
// returns. Both set names are looked up again on every call.
std::string through(const std::string& text, const char* from, const char* to) {
  std::string out(text.size() * 3 + 8, '\0');
  li_status st{};
  const int32_t n = ligcnv(out.data(), find_charset(to), static_cast<int32_t>(out.size()), text.data(),
                           find_charset(from), static_cast<int32_t>(text.size()), &st);
  out.resize(static_cast<size_t>(n));
  return out;
}

// Converts "Köln" from UTF-8 into Latin-1 and passes it through EBCDIC and PC850. It then takes a
// Japanese sentence through Shift-JIS, EUC, the shift-sensitive host set and EBCDIC 930, and
// converts it back to UTF-8 to show the round trip.
void showcase() {
  std::string latin, sjis, back;
  utf8_to_set("K\xC3\xB6ln", find_charset("WE8ISO8859P1"), &latin);
  std::printf("\"K\xC3\xB6ln\" through single-byte sets:\n");
  show_bytes("WE8ISO8859P1", latin);
  show_bytes("WE8EBCDIC500", through(latin, "WE8ISO8859P1", "WE8EBCDIC500"));
  show_bytes("WE8PC850", through(through(latin, "WE8ISO8859P1", "WE8EBCDIC500"), "WE8EBCDIC500", "WE8PC850"));
  const char* kSentence =
      "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAF\xE6\x99\xB4\xE3\x82\x8C 25C";  // 東京は晴れ 25C
  utf8_to_set(kSentence, find_charset("JA16SJIS"), &sjis);
  std::printf("\"%s\" through the Japanese sets:\n", kSentence);
  show_bytes("JA16SJIS", sjis);
  const std::string euc = through(sjis, "JA16SJIS", "JA16EUC");
  show_bytes("JA16EUC", euc);
  const std::string host = through(euc, "JA16EUC", "JA16DBCS");
  show_bytes("JA16DBCS", host);
  std::printf("  (0E and 0F shift into and out of double-byte mode)\n");
  show_bytes("JA16EBCDIC930", through(host, "JA16DBCS", "JA16EBCDIC930"));
  // Converting the Japanese text into a single-byte set shows what that set makes of characters it
  // lacks.
  show_bytes("WE8ISO8859P1", through(sjis, "JA16SJIS", "WE8ISO8859P1"));
  set_to_utf8(through(host, "JA16DBCS", "JA16SJIS"), find_charset("JA16SJIS"), &back);
  std::printf("  back from JA16DBCS: \"%s\"\n", back.c_str());
  std::printf("route from JA16EBCDIC930 to KO16DBCS:\n");
  print_route(find_charset("JA16EBCDIC930"), find_charset("KO16DBCS"));
}

const Registrar cmd(Command{"conv", "-f FROM -t TO [FILE...] | --route FROM TO",
                            "convert text between character sets, or print a route", run});
const Registrar show(ShowcaseSection{45, "Character-set conversion", showcase});

}  // namespace
}  // namespace zunt::tool
