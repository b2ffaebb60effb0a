// File names made safe on Windows and Linux: the Markdown folder's notes and images, and
// the page's images.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivlet {

// The most characters a note's, a category folder's or an image's file name has.
inline constexpr std::size_t kMostFileNameCharacters = 100;
// The most bytes such a name has in UTF-8: file systems count a name's bytes (255 on Linux),
// and the temporary file a name is first written as is a few characters longer.
inline constexpr std::size_t kMostFileNameBytes = 240;

// A name (UTF-8) made safe as a file or folder name on Windows and Linux: each of
// \ / : * ? " < > | becomes "_", control characters go, blanks and dots at either end go
// (no name can be "." or "..", or hide), a reserved device name (CON, NUL, COM1 ...) gets
// a "_" after it, at most `most` characters and kMostFileNameBytes bytes; "Untitled" when
// nothing is left. A character
// the platform's paths can't hold would become "_" too (path_text.h; none today).
std::string SafeFileName(std::string_view name, std::size_t most = kMostFileNameCharacters);

// The characters of UTF-8 text (a malformed byte stands for itself), and back.
std::u32string NameCharacters(std::string_view text);
std::string NameUtf8(std::u32string_view characters);
// The first `most` characters that take at most `most_bytes` bytes in UTF-8, without blanks
// or dots left at the end.
std::u32string CutName(std::u32string characters, std::size_t most,
                       std::size_t most_bytes = kMostFileNameBytes);

}  // namespace scrivlet
