// The Latin-script languages each Latin set was made for, by the letters beyond ASCII they
// write: a reading of a text in the wrong set gives letters no one or two of them write
// together (Czech read as Western gives Danish ø beside Italian ì).
#pragma once

#include <string_view>

#include "core/text/text_encoding.h"

namespace scrivlet {

// The small letter of a Latin capital (Latin-1 and Latin Extended-A); others as they are.
char32_t LatinSmall(char32_t c);

// True when one or two of the set's languages write every one of `letters` (small letters
// beyond ASCII, each once); always for a set that isn't Latin.
bool LettersOfTheSetsLanguages(TextEncoding e, std::u32string_view letters);

}  // namespace scrivlet
