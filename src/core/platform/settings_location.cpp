// Where the settings file lives: the rules of each platform, apart from its environment.
#include "core/platform/settings_location.h"

namespace scrivlet {
namespace {

// folder + separator + name, without doubling a separator the folder already ends with.
std::string Join(std::string_view folder, char separator, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != separator && path.back() != '/') path += separator;
  return path.append(name);
}

}  // namespace

SettingsFiles PosixSettingsFiles(std::string_view explicit_path, std::string_view xdg_config_home,
                                 std::string_view home) {
  if (!explicit_path.empty()) return {std::string(explicit_path), {}};
  // The XDG rule: a relative XDG_CONFIG_HOME is invalid and ignored.
  const std::string config_home = !xdg_config_home.empty() && xdg_config_home.front() == '/'
                                      ? std::string(xdg_config_home)
                                      : Join(home.empty() ? "." : home, '/', ".config");
  return {Join(config_home, '/', "scrivlet/SCRIVLET.INI"), {}};
}

SettingsFiles WindowsSettingsFiles(std::string_view explicit_path, std::string_view app_data,
                                   std::string_view windows_folder) {
  if (!explicit_path.empty()) return {std::string(explicit_path), {}};
  const std::string in_windows_folder =
      windows_folder.empty() ? std::string() : Join(windows_folder, '\\', "SCRIVLET.INI");
  // Without an application data folder the Windows directory is all there is.
  if (app_data.empty()) {
    return {in_windows_folder.empty() ? std::string("SCRIVLET.INI") : in_windows_folder, {}};
  }
  return {Join(app_data, '\\', "Scrivlet\\SCRIVLET.INI"), in_windows_folder};
}

std::string SettingsFilePath() { return FindSettingsFiles().Path; }

}  // namespace scrivlet
