// A memo's text as the handheld's memo application can hold it: in parts of at most 4,096
// bytes, as the desktop software split a longer memo when it synced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// What the memo application holds of one memo, its closing NUL included.
inline constexpr std::size_t kHandheldMemoLimit = 4096;

// The texts (line ends LF, no NUL) that a memo's text is written as: the text itself when it
// fits, else parts of at most kHandheldMemoLimit - 1 bytes. Each part ends at the last line
// break before the limit, the break itself dropped; without one, after the last blank; else
// at the limit (the text is single-byte: every byte is a whole character). Each later part
// starts with the memo's heading, " (2)", " (3)" ... and a line break: the heading is its
// first line, or its first 50 bytes when that line is longer (the page's title rule).
std::vector<std::string> MemoParts(std::string_view text);

}  // namespace scrivlet
