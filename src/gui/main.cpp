// scrivlet: the window program; "/AUTO" converts with the stored choices and exits.
#include <QApplication>
#include <iostream>
#include <string_view>

#include "cli/console_front_end.h"
#include "core/platform/settings_location.h"
#include "core/platform/temporary_files.h"
#include "core/run/scrivlet_app.h"
#include "gui/application.h"
#include "gui/main_form.h"
#include "gui/message_boxes.h"
#include "gui/open_dialog.h"

int main(int argc, char** argv) {
  // A run stopped by a signal (a logout, a stopped scheduled job) leaves no temporary file.
  scrivlet::RemoveTemporaryFilesOnInterrupt();
  // Only the first argument counts, as given, before Qt takes its own options out.
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (!scrivlet::gui::DisplayAvailable()) {
    // Scheduled runs on a machine without a desktop convert just as scrivlet-cli does.
    if (scrivlet::IsAutoSwitch(first)) return scrivlet::RunWithoutWindow(first);
    std::cerr << "scrivlet: the window needs a display (set DISPLAY or WAYLAND_DISPLAY); "
                 "without one, run \"scrivlet /AUTO\" or \"scrivlet-cli /AUTO\" to convert "
                 "with the stored settings\n";
    return 2;
  }

  QApplication application(argc, argv);
  scrivlet::gui::ConfigureApplication();
  scrivlet::gui::QtOpenDialog open_dialog;
  scrivlet::gui::QtMessageBoxes boxes;
  scrivlet::gui::TForm1 form(scrivlet::SettingsFilePath(), open_dialog, boxes);
  const scrivlet::StartupResult startup = form.Start(first);
  // An automatic run ends the program unless an error ended it; the window then opens.
  if (startup.AutoRun && *startup.AutoRun != scrivlet::RunOutcome::kFailed) {
    return scrivlet::AutoRunExitStatus(startup);
  }
  form.show();
  return application.exec();
}
