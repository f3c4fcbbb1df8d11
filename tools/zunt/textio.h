// Text between the terminal and the character sets: the terminal's UTF-8 converted into a
// built-in set and back, for commands that take or print text. Sets with a public code page
// go through iconv with that page; the others through the public page of a set they can be
// converted from with ligcnv (their base set, else US7ASCII). A character that the set does
// not have becomes its replacement.
#pragma once

#include <string>

#include "zunt/nls.h"
#include "zunt/nlscs.h"

namespace zunt::tool {

// The definition of a set named (in any letter case) or numbered by id; null when none.
const li_csdef* find_charset(const char* name_or_id);

// A handle (language 1, territory 0) on the set named; false when there is no such set.
bool charset_handle(const char* name, li_handle* h);

// The definition of the set numbered n (a handle's `charset`); null when none.
const li_csdef* charset_numbered(uint16_t n);

// UTF-8 text into the set; false when the set has no route from any public page. Characters
// replaced (missing in the set, or input that is not UTF-8) are added to *replaced.
bool utf8_to_set(const std::string& utf8, const li_csdef* cs, std::string* out, size_t* replaced = nullptr);

// Text of the set into UTF-8; characters without a public page's partner become U+FFFD.
bool set_to_utf8(const std::string& text, const li_csdef* cs, std::string* out, size_t* replaced = nullptr);

// The terminal's character set: the set of the locale's codeset (LC_CTYPE, from LANG or
// LC_ALL), or null when the terminal speaks UTF-8 (also for ASCII, and for a codeset that
// no built-in set stands for, which is then taken as UTF-8).
const li_csdef* terminal_charset();

// The terminal's text into the set cs, for the command cmd. Characters that cs lacks become
// its replacement; the first time in a run, "zunt CMD: ..." says so on stderr. False when
// the set cannot be reached from any public page.
bool from_terminal(const char* cmd, const std::string& text, const li_csdef* cs, std::string* out);

// Text of the set cs for the terminal (the bytes unchanged when no conversion exists).
std::string to_terminal(const char* cmd, const std::string& text, const li_csdef* cs);

}  // namespace zunt::tool
