// zunt: the command-line face of the runtime. "zunt showcase" tours every subsystem;
// the other subcommands expose one capability each.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command.h"

namespace zunt::tool {
namespace {

// Function-local statics are built on first use, so Registrar objects in other files can add
// entries during static initialisation whatever order those files are initialised in.
std::vector<Command>& commands() {
  static std::vector<Command> v;
  return v;
}
std::vector<ShowcaseSection>& sections() {
  static std::vector<ShowcaseSection> v;
  return v;
}

// section_failed increments this; showcase compares it before and after each section to see which
// ones failed.
unsigned failed_steps = 0;

int showcase(int, char**) {
  // A copy is sorted, leaving the registry alone; stable_sort keeps sections with equal order in
  // registration order.
  auto s = sections();
  std::stable_sort(s.begin(), s.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
  std::printf("zunt showcase: a tour of the runtime\n");
  std::vector<const char*> failed;
  for (const auto& sec : s) {
    std::printf("\n== %s ==\n", sec.title);
    const unsigned before = failed_steps;
    sec.run();
    if (failed_steps != before) failed.push_back(sec.title);
  }
  // stdout is flushed first so the failure lines on stderr come after the whole tour.
  std::fflush(stdout);
  for (const char* title : failed) std::fprintf(stderr, "zunt showcase: the section \"%s\" failed\n", title);
  return failed.empty() ? 0 : 1;
}

int help() {
  std::printf("usage: zunt COMMAND [ARGS...]\n\ncommands:\n");
  auto c = commands();
  std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
  for (const auto& cmd : c) {
    char head[96];
    // snprintf cuts a name and synopsis longer than 95 characters.
    std::snprintf(head, sizeof head, "%s %s", cmd.name, cmd.args);
    std::printf("  %-36s %s\n", head, cmd.summary);
  }
  std::printf("  %-36s %s\n", "--help", "this list");
  return 0;
}

const Registrar showcase_cmd(Command{"showcase", "", "a short tour of every subsystem", showcase});

}  // namespace

void add_command(const Command& c) {
  commands().push_back(c);
}
void add_showcase(const ShowcaseSection& s) {
  sections().push_back(s);
}
void section_failed() {
  ++failed_steps;
}

int usage_error(const char* name, const char* message) {
  std::fprintf(stderr, "zunt %s: %s\n", name, message);
  return 2;
}

void print_hex(const unsigned char* p, unsigned n) {
  // No newline is printed; {0x0A, 0xFF} prints "0A FF".
  for (unsigned i = 0; i < n; ++i) std::printf("%s%02X", i ? " " : "", p[i]);
}

}  // namespace zunt::tool

int main(int argc, char** argv) {
  using namespace zunt::tool;
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
      std::strcmp(argv[1], "help") == 0) {
    // With no command the help is printed but the exit status is 2; an explicit help request exits
    // with 0.
    return argc < 2 ? (help(), 2) : help();
  }
  for (const auto& c : commands())
    if (std::strcmp(c.name, argv[1]) == 0) return c.run(argc - 1, argv + 1);
  std::fprintf(stderr, "zunt: unknown command '%s' (zunt --help lists them)\n", argv[1]);
  return 2;
}
