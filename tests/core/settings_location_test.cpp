// Tests of where the settings file lives: each platform's rule, on every platform.
#include "core/platform/settings_location.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include "core/platform/windows_api.h"
#endif

namespace scrivlet {
namespace {

struct LocationCase {
  std::string explicit_path;
  std::string per_user;  // XDG_CONFIG_HOME, or APPDATA
  std::string home;      // HOME, or the Windows directory
  std::string path;
  std::string fallback;
};

TEST(SettingsLocationTest, PosixUsesScrivletIniElseTheXdgConfigurationHome) {
  const LocationCase cases[] = {
      {"/tmp/my.ini", "/x", "/home/u", "/tmp/my.ini", ""},
      {"", "/x/config", "/home/u", "/x/config/scrivlet/SCRIVLET.INI", ""},
      {"", "/x/config/", "/home/u", "/x/config/scrivlet/SCRIVLET.INI", ""},
      // A relative XDG_CONFIG_HOME is invalid and ignored.
      {"", "config", "/home/u", "/home/u/.config/scrivlet/SCRIVLET.INI", ""},
      {"", "", "/home/u", "/home/u/.config/scrivlet/SCRIVLET.INI", ""},
      {"", "", "", "./.config/scrivlet/SCRIVLET.INI", ""},
  };
  for (const LocationCase& c : cases) {
    const SettingsFiles files = PosixSettingsFiles(c.explicit_path, c.per_user, c.home);
    EXPECT_EQ(files.Path, c.path) << c.explicit_path << "|" << c.per_user << "|" << c.home;
    EXPECT_EQ(files.Fallback, c.fallback);
  }
}

// The Windows directory held the file once; it is only read now, while the new one is missing.
TEST(SettingsLocationTest, WindowsUsesScrivletIniElseAppDataWithTheWindowsDirectoryAsFallback) {
  const LocationCase cases[] = {
      {"D:\\my.ini", "C:\\Users\\u\\AppData\\Roaming", "C:\\WINDOWS", "D:\\my.ini", ""},
      {"", "C:\\Users\\u\\AppData\\Roaming", "C:\\WINDOWS",
       "C:\\Users\\u\\AppData\\Roaming\\Scrivlet\\SCRIVLET.INI", "C:\\WINDOWS\\SCRIVLET.INI"},
      {"", "C:\\Users\\u\\AppData\\Roaming\\", "C:\\",
       "C:\\Users\\u\\AppData\\Roaming\\Scrivlet\\SCRIVLET.INI", "C:\\SCRIVLET.INI"},
      // Without an application data folder the Windows directory is the place itself.
      {"", "", "C:\\WINDOWS", "C:\\WINDOWS\\SCRIVLET.INI", ""},
      {"", "", "", "SCRIVLET.INI", ""},
  };
  for (const LocationCase& c : cases) {
    const SettingsFiles files = WindowsSettingsFiles(c.explicit_path, c.per_user, c.home);
    EXPECT_EQ(files.Path, c.path) << c.explicit_path << "|" << c.per_user << "|" << c.home;
    EXPECT_EQ(files.Fallback, c.fallback);
  }
}

#ifdef _WIN32
TEST(SettingsLocationTest, WindowsReadsTheEnvironmentAndTheWindowsDirectory) {
  char windows_folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryA(windows_folder, sizeof windows_folder);
  ASSERT_GT(length, 0u);
  SetEnvironmentVariableA("SCRIVLET_INI", nullptr);
  SetEnvironmentVariableA("APPDATA", "C:\\Profile\\Roaming");
  const SettingsFiles files = FindSettingsFiles();
  EXPECT_EQ(files.Path, "C:\\Profile\\Roaming\\Scrivlet\\SCRIVLET.INI");
  EXPECT_EQ(files.Fallback, std::string(windows_folder, length) + "\\SCRIVLET.INI");
  SetEnvironmentVariableA("SCRIVLET_INI", "C:\\x.ini");
  EXPECT_EQ(FindSettingsFiles().Path, "C:\\x.ini");
  EXPECT_EQ(FindSettingsFiles().Fallback, "");
}
#endif

}  // namespace
}  // namespace scrivlet
