// Where the settings file lives on this platform.
#pragma once

#include <string>
#include <string_view>

namespace scrivlet {

// The settings file, and where its settings come from while it doesn't exist yet.
struct SettingsFiles {
  std::string Path;      // read, and written by every run
  std::string Fallback;  // read instead while `Path` doesn't exist; empty when there is none
};

// This platform's settings files, from the environment:
// POSIX: $SCRIVLET_INI when set; otherwise SCRIVLET.INI in the "scrivlet" folder of the XDG
//   configuration home ($XDG_CONFIG_HOME, or ~/.config). No fallback.
// Windows: %SCRIVLET_INI% when set; otherwise %APPDATA%\Scrivlet\SCRIVLET.INI, falling back
//   to SCRIVLET.INI in the Windows directory, where the program kept it before a normal user
//   could no longer write there. The first run then writes the settings to the new place.
// The folder is made when the file is first written.
SettingsFiles FindSettingsFiles();

// FindSettingsFiles().Path.
std::string SettingsFilePath();

// The rules themselves, from the values the environment gave (empty when unset), so every
// platform can test them.
SettingsFiles PosixSettingsFiles(std::string_view explicit_path, std::string_view xdg_config_home,
                                 std::string_view home);
SettingsFiles WindowsSettingsFiles(std::string_view explicit_path, std::string_view app_data,
                                   std::string_view windows_folder);

}  // namespace scrivlet
