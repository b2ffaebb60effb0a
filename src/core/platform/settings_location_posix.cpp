// Where the settings file lives on POSIX systems: the environment and the password database.
#include "core/platform/settings_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace scrivlet {
namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string HomeFolder() {
  if (std::string_view home = Environment("HOME"); !home.empty()) return std::string(home);
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return ".";
}

}  // namespace

SettingsFiles FindSettingsFiles() {
  return PosixSettingsFiles(Environment("SCRIVLET_INI"), Environment("XDG_CONFIG_HOME"),
                            HomeFolder());
}

}  // namespace scrivlet
