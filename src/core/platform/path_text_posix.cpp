// POSIX paths are bytes, UTF-8 by convention: nothing to convert.
#include "core/platform/path_text.h"

namespace scrivlet {

std::string HoldableInPaths(std::string_view utf8) { return std::string(utf8); }

std::string PathFromUtf8(std::string_view utf8) { return std::string(utf8); }

std::string Utf8FromPath(std::string_view path) { return std::string(path); }

std::optional<std::string> SettingsTextFromPath(std::string_view path) { return std::string(path); }

std::string PathFromSettingsText(std::string_view text) { return std::string(text); }

}  // namespace scrivlet
