// Names made from text (UTF-8) as the platform's file functions take them, and back; paths
// as the settings file keeps them. Paths are UTF-8 inside the program on both platforms
// (POSIX: the bytes as they are; Windows: widened for the "W" functions, wide_text.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scrivlet {

// The text with each character the platform's paths can't hold made "_". Both platforms
// hold every character today; the seam stays for a file system that doesn't.
std::string HoldableInPaths(std::string_view utf8);

// UTF-8 text as path bytes; the text holds only what HoldableInPaths leaves.
std::string PathFromUtf8(std::string_view utf8);

// Path bytes as UTF-8 text (a link to a file beside the output names its folder).
std::string Utf8FromPath(std::string_view path);

// A path as the settings file keeps it. POSIX: the bytes. Windows: the ANSI code page,
// which the file's older readers read; a path the code page can't hold is given by its
// short (8.3) name when the volume has one the code page can hold, and is nullopt when
// not, so that no stored path reads back as another.
std::optional<std::string> SettingsTextFromPath(std::string_view path);

// A path read from the settings file, as the program's paths are.
std::string PathFromSettingsText(std::string_view text);

}  // namespace scrivlet
