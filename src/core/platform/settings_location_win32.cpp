// Where the settings file lives on Windows: the environment and the Windows directory.
#include "core/platform/settings_location.h"

#include <shlobj.h>

#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

// The variable's value in the ANSI code page; empty when it is unset.
std::string Environment(const char* name) {
  char small[MAX_PATH];
  DWORD length = GetEnvironmentVariableA(name, small, sizeof small);
  if (length == 0) return {};
  if (length < sizeof small) return std::string(small, length);
  std::string value(length, '\0');
  length = GetEnvironmentVariableA(name, value.data(), length);
  value.resize(length);
  return value;
}

std::string AppDataFolder() {
  if (std::string folder = Environment("APPDATA"); !folder.empty()) return folder;
  char folder[MAX_PATH];
  if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) == S_OK) {
    return folder;
  }
  return {};
}

std::string WindowsFolder() {
  char folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
  return length > 0 && length < sizeof folder ? std::string(folder, length) : std::string();
}

}  // namespace

SettingsFiles FindSettingsFiles() {
  return WindowsSettingsFiles(Environment("SCRIVLET_INI"), AppDataFolder(), WindowsFolder());
}

}  // namespace scrivlet
