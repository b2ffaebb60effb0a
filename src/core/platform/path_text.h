// Names made from text (UTF-8) as the platform's file functions take them, and back.
// POSIX paths are UTF-8 bytes already; Windows paths are in the ANSI code page, as the
// user gave them (file_writer.h).
#pragma once

#include <string>
#include <string_view>

namespace scrivlet {

// The text with each character the platform's paths can't hold made "_": on Windows the
// characters outside the ANSI code page; on POSIX none.
std::string HoldableInPaths(std::string_view utf8);

// UTF-8 text as path bytes; the text holds only what HoldableInPaths leaves.
std::string PathFromUtf8(std::string_view utf8);

// Path bytes as UTF-8 text (a link to a file beside the output names its folder).
std::string Utf8FromPath(std::string_view path);

}  // namespace scrivlet
