// "zunt spell": a number spelled in English words, as an ordinal or as a year, or written
// as a Roman numeral (a Roman month numeral, I to XII, is read back); and the showcase
// section with one of each.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "command.h"
#include "zunt/cursor.h"
#include "zunt/spell.h"

namespace zunt::tool {
namespace {

// Chooses which library call convert makes; run starts from kCardinal, and the last of --ordinal,
// --year or --roman on the command line wins.
enum class Kind { kCardinal, kOrdinal, kYear, kRoman };

// The text of one conversion, or an empty string when the library refuses the number.
std::string convert(uint32_t n, Kind kind) {
  uint8_t buf[256];
  const uint8_t* end = nullptr;
  switch (kind) {
    case Kind::kCardinal:
      end = lispln(nullptr, n, buf, sizeof buf, LIS_ASCII);
      break;
    case Kind::kOrdinal:
      end = lispln(nullptr, n, buf, sizeof buf, LIS_ASCII | LIS_ORDINAL);
      break;
    case Kind::kYear:
      end = lisply(nullptr, n, buf, sizeof buf);
      break;
    case Kind::kRoman: {
      int32_t status = 0;
      // Numbers above 3999 are refused before litnum is called, which also keeps the cast to
      // int32_t in range; a length of 0 from litnum counts as a refusal.
      const uint32_t len =
          n > 3999 ? 0 : litnum(static_cast<int32_t>(n), buf, sizeof buf, LIT_ROMAN, nullptr, &status);
      end = len != 0 ? buf + len : nullptr;
      break;
    }
  }
  // An empty string is the only failure signal: run tests text.empty() to print the range message,
  // while showcase prints it as a blank.
  return end != nullptr ? std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(end - buf))
                        : std::string();
}

// The month number of a Roman month numeral that makes up the whole text, or 0.
uint32_t roman_month(const char* text) {
  const uint32_t len = static_cast<uint32_t>(std::strlen(text));
  li_handle h;
  // The handle is zeroed first, so every field the three setters below leave alone starts at zero.
  std::memset(&h, 0, sizeof h);
  liplset(1, &h);
  liptset(0, &h);
  lipcset(0, &h);  // US7ASCII
  lim_cursor c;
  limcpen(text, len, &c, &h);
  li_status st;
  const uint32_t month = litrmm(&c, len, &st);
  // A month counts only when the status code is 0 and count equals the text's length, so a numeral
  // followed by other characters gives 0.
  return st.code == 0 && st.count == len ? month : 0;
}

int run(int argc, char** argv) {
  const char* usage = "usage: zunt spell NUMBER [--ordinal|--year|--roman]  (--roman also reads I to XII)";
  Kind kind = Kind::kCardinal;
  const char* number = nullptr;
  // A second non-option argument, or any unknown word starting with '-', is a usage error.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ordinal") == 0)
      kind = Kind::kOrdinal;
    else if (std::strcmp(argv[i], "--year") == 0)
      kind = Kind::kYear;
    else if (std::strcmp(argv[i], "--roman") == 0)
      kind = Kind::kRoman;
    else if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("%s\n", usage);
      return 0;
    } else if (number == nullptr && argv[i][0] != '-')
      number = argv[i];
    else
      return usage_error(argv[0], usage);
  }
  if (number == nullptr) return usage_error(argv[0], usage);
  // Text not starting with a digit is accepted only with --roman, where it is read as a month
  // numeral and its number printed instead: "zunt spell XII --roman" prints 12.
  if (!std::isdigit(static_cast<unsigned char>(number[0]))) {
    const uint32_t month = kind == Kind::kRoman ? roman_month(number) : 0;
    if (month == 0)
      return usage_error(argv[0], kind == Kind::kRoman
                                      ? "NUMBER must be digits or a Roman month numeral, I to XII"
                                      : "NUMBER must be digits");
    std::printf("%u\n", month);
    return 0;
  }
  // strtoull sets errno only on overflow, so it is cleared first; *end rejects trailing
  // characters, and the 0xFFFFFFFF limit makes the cast to uint32_t exact.
  errno = 0;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(number, &end, 10);
  if (*end != '\0' || errno != 0 || n > 0xFFFFFFFFull)
    return usage_error(argv[0], "NUMBER must be an integer from 0 to 4294967295");
  const std::string text = convert(static_cast<uint32_t>(n), kind);
  if (text.empty()) {
    std::fprintf(
        stderr, "zunt spell: %s is out of range (%s)\n", number,
        kind == Kind::kRoman ? "Roman numerals run from 1 to 3999" : "numbers are spelled up to 999999999");
    return 1;
  }
  std::printf("%s\n", text.c_str());
  return 0;
}

// The values are fixed and no failure is reported, so a refused conversion shows as an empty line.
void showcase() {
  std::printf("  2449718            %s\n", convert(2449718, Kind::kCardinal).c_str());
  std::printf("  21 as an ordinal   %s\n", convert(21, Kind::kOrdinal).c_str());
  std::printf("  the year 1994      %s\n", convert(1994, Kind::kYear).c_str());
  std::printf("  the year 1905      %s\n", convert(1905, Kind::kYear).c_str());
  std::printf("  1994 in Roman      %s\n", convert(1994, Kind::kRoman).c_str());
  std::printf("  month XII read     %u\n", roman_month("XII"));
}

// Registrar objects register during static initialisation; 36 places this section among the others
// by ascending order.
const Registrar cmd(Command{"spell", "NUMBER [--ordinal|--year|--roman]",
                            "spell a number in English words, or write it as a Roman numeral", run});
const Registrar show(ShowcaseSection{36, "Spelled numbers and Roman numerals", showcase});

}  // namespace
}  // namespace zunt::tool
