// scrivlet.exe: the window program on Windows; "/AUTO" converts with the stored choices and
// exits without showing the window, unless an error ended the run.
// clang-format off
#include "core/platform/windows_api.h"
#include <commctrl.h>
// clang-format on
#include <stdlib.h>

#include <string>
#include <vector>

#include "cli/console_front_end.h"
#include "core/platform/console.h"
#include "core/platform/settings_location.h"
#include "core/run/scrivlet_app.h"
#include "core/window/window_design.h"
#include "win32/main_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);

  // The wide command line, so that every argument arrives as UTF-8 (only "/AUTO" is read).
  const std::vector<std::string> arguments = scrivlet::ProgramArguments(__argc, __argv);
  const std::string first = arguments.size() > 1 ? arguments[1] : std::string();
  scrivlet::win32::TForm1 form(instance, scrivlet::FindSettingsFiles());
  if (!form.Create()) {
    MessageBoxA(nullptr, "The window could not be created.", scrivlet::kApplicationTitle,
                MB_OK | MB_ICONERROR);  // ASCII text: the A function shows it as it is
    return 2;
  }
  const scrivlet::StartupResult startup = form.Start(first);
  // An automatic run ends the program unless an error ended it; the window then opens.
  if (startup.AutoRun && *startup.AutoRun != scrivlet::RunOutcome::kFailed) {
    return scrivlet::AutoRunExitStatus(startup);
  }
  form.Show();
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // The dialog manager gives the keyboard: Tab and Shift+Tab, Enter, the arrow keys.
    if (form.Handle() != nullptr && IsDialogMessageA(form.Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
