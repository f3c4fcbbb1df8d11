// Text between the terminal and the character sets: the terminal's UTF-8 converted into a
// built-in set and back, for commands that take or print text. Sets with a public code page
// go through iconv with that page; the others through the public page of a set they can be
// converted from with ligcnv (their base set, else US7ASCII). A character that the set does
// not have becomes its replacement.
#pragma once

#include <string>

#include "zunt/nlscs.h"

namespace zunt::tool {

// The definition of a set named (in any letter case) or numbered by id; null when none.
const li_csdef* find_charset(const char* name_or_id);

// UTF-8 text into the set; false when the set has no route from any public page.
bool utf8_to_set(const std::string& utf8, const li_csdef* cs, std::string* out);

// Text of the set into UTF-8; characters without a public page's partner become U+FFFD.
bool set_to_utf8(const std::string& text, const li_csdef* cs, std::string* out);

}  // namespace zunt::tool
