// The file-open dialog that both file choosers share: the system's GetOpenFileName.
#pragma once

#include <string>

#include "core/platform/windows_api.h"
#include "core/window/chooser_filters.h"

namespace scrivlet::win32 {

// Keeps the filter pair in force from one successful choice to the next, so one chooser
// opens on the pair the other left.
class OpenDialog {
 public:
  // Shows the dialog set up as asked, starting from `file_name`, and waits. True when a
  // file was chosen: `file_name` is then its full path. The dialog leaves the process's
  // current directory at the folder last browsed.
  bool Execute(HWND owner, const ChooserSetup& setup, std::string& file_name);

  unsigned FilterIndex = 1;  // 1-based position of the pair in force

  // The dialog's flags for the set-up's options.
  static DWORD Flags(unsigned options);
};

}  // namespace scrivlet::win32
