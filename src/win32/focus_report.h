// A test aid for scripts that drive the window by the keyboard: with SCRIVLET_FOCUS_FILE set,
// each control that takes the keyboard focus writes its design name to that file ("other"
// for any other window, a dialog's control say), so that a script can wait for where a key
// left the focus instead of pausing. Without the variable nothing is installed.
#pragma once

#include "core/platform/windows_api.h"

namespace scrivlet::win32 {

// The design name of the window's control `focus`, or nullptr for another window.
using ControlNamer = const char* (*)(HWND focus, void* context);

// Reports the focus changes of the calling thread from now on, when the variable is set.
void StartFocusReport(ControlNamer name_of, void* context);

}  // namespace scrivlet::win32
