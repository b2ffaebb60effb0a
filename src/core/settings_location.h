// Where the settings file lives on this platform.
#pragma once

#include <string>

namespace scrivlet {

// $SCRIVLET_INI when set; otherwise SCRIVLET.INI in the "scrivlet" folder of the XDG
// configuration home ($XDG_CONFIG_HOME, or ~/.config). The folder is made when the file
// is first written.
std::string SettingsFilePath();

}  // namespace scrivlet
