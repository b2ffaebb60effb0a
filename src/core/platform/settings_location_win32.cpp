// Where the settings file lives on Windows: the environment and the Windows directory, read
// through the "W" functions and kept as UTF-8 like every other path.
#include "core/platform/settings_location.h"

#include <shlobj.h>

#include "core/platform/wide_text.h"
#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

// The variable's value; empty when it is unset.
std::string Environment(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return {};
  value.resize(length);
  return Utf8FromWide(value);
}

std::string AppDataFolder() {
  if (std::string folder = Environment(L"APPDATA"); !folder.empty()) return folder;
  wchar_t folder[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK) {
    return Utf8FromWide(folder);
  }
  return {};
}

std::string WindowsFolder() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  return length > 0 && length < MAX_PATH ? Utf8FromWide(std::wstring_view(folder, length))
                                         : std::string();
}

}  // namespace

SettingsFiles FindSettingsFiles() {
  return WindowsSettingsFiles(Environment(L"SCRIVLET_INI"), AppDataFolder(), WindowsFolder());
}

}  // namespace scrivlet
