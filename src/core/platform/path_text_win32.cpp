// Windows paths are UTF-8 inside the program; the settings file keeps them in the ANSI code
// page.
#include "core/platform/path_text.h"

#include "core/platform/paths.h"
#include "core/platform/wide_text.h"
#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

// The short (8.3) form of an existing path; empty when Windows has none.
std::wstring ShortPath(const std::wstring& path) {
  const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring short_path(size, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), short_path.data(), size);
  if (length == 0 || length >= size) return {};
  short_path.resize(length);
  return short_path;
}

}  // namespace

std::string HoldableInPaths(std::string_view utf8) { return std::string(utf8); }

std::string PathFromUtf8(std::string_view utf8) { return std::string(utf8); }

std::string Utf8FromPath(std::string_view path) { return Utf8FromWide(WidePath(path)); }

std::optional<std::string> SettingsTextFromPath(std::string_view path) {
  const std::wstring wide = WidePath(path);
  if (std::optional<std::string> ansi = AnsiFromWide(wide)) return ansi;
  // The short name of the whole path; for a file not made yet (the output before its first
  // run), that of its folder with the file's own name.
  std::wstring short_path = ShortPath(wide);
  if (short_path.empty()) {
    const std::wstring folder = WidePath(FolderPart(path, PathStyle::kWindows));
    const std::wstring short_folder = folder.empty() ? folder : ShortPath(folder);
    if (!short_folder.empty()) short_path = short_folder + wide.substr(folder.size());
  }
  if (short_path.empty()) return std::nullopt;
  return AnsiFromWide(short_path);
}

std::string PathFromSettingsText(std::string_view text) {
  return Utf8FromWide(WideFrom(text, CP_ACP));
}

}  // namespace scrivlet
