// A memo's text as the handheld's memo application can hold it: in parts of at most 4,096
// bytes, as the desktop software split a longer memo when it synced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/text_encoding.h"

namespace scrivlet {

// What the memo application holds of one memo, its closing NUL included.
inline constexpr std::size_t kHandheldMemoLimit = 4096;

// The texts (line ends LF, no NUL) that a memo's text is written as: the text itself when it
// fits, else parts of at most kHandheldMemoLimit - 1 bytes. Each part ends at the last line
// break before the limit, the break itself dropped; without one, after the last blank; else
// at the last whole character of `e` before the limit. Each later part starts with the
// memo's heading, " (2)", " (3)" ... and a line break: the heading is its first line, or its
// first 50 bytes when that line is longer (the page's title rule), cut at a whole character.
// No set's trail byte is a line break or a blank, so those cuts never split a character.
std::vector<std::string> MemoParts(std::string_view text,
                                   TextEncoding e = TextEncoding::kWindows1252);

}  // namespace scrivlet
