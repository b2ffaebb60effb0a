// Mac Roman, the text of the Mac desktop software's exports.
#pragma once

namespace scrivlet {

// The character of a Mac Roman byte: ASCII below 0x80, above it as the C library's
// MACINTOSH charmap gives it (0xDB the euro sign, 0xF0 the Apple logo in a private-use
// code point).
char32_t MacRomanCharacter(unsigned char byte);

}  // namespace scrivlet
