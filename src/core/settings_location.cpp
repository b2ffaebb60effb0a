// Where the settings file lives on this platform.
#include "core/settings_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace scrivlet {
namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return ".";
}

}  // namespace

std::string SettingsFilePath() {
  if (const char* explicit_path = std::getenv("SCRIVLET_INI");
      explicit_path != nullptr && *explicit_path != '\0') {
    return explicit_path;
  }
  std::string config_home;
  // The XDG rule: a relative XDG_CONFIG_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    config_home = xdg;
  } else {
    config_home = HomeFolder() + "/.config";
  }
  return config_home + "/scrivlet/SCRIVLET.INI";
}

}  // namespace scrivlet
