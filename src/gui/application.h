// What the window program settles before and around its QApplication.
#pragma once

namespace scrivlet::gui {

// True when Qt can reach a display: an X or Wayland display is named, or a Qt platform
// plugin is chosen outright. Without one a Qt program aborts on start.
bool DisplayAvailable();

// The application's names, as the task bar, the desktop entry and the error box show them:
// the display name is "Pilot Scrivlet".
void ConfigureApplication();

}  // namespace scrivlet::gui
