// The program without a window: log lines on standard output, boxes on standard error.
#include "cli/console_front_end.h"

#include <iostream>

#include "core/platform/settings_location.h"

namespace scrivlet {

void ConsoleFrontEnd::MessageBox(const std::string& text) {
  std::cerr << "Error: " << text << '\n';
}

void ConsoleFrontEnd::ErrorBox(const std::string& message) {
  std::cerr << "Pilot Scrivlet: " << message << '\n';
}

void ConsoleFrontEnd::AppendLog(const std::string& line) {
  if (show_log_) std::cout << line << std::endl;
}

int AutoRunExitStatus(const StartupResult& result) {
  if (result.Failed || !result.AutoRun) return 2;
  switch (*result.AutoRun) {
    case RunOutcome::kComplete:
      return 0;
    case RunOutcome::kRefused:
      return 1;
    case RunOutcome::kFailed:
      return 2;
  }
  return 2;
}

int RunWithoutWindow(std::string_view first_argument) {
  ConsoleFrontEnd front_end;
  ScrivletApp app(front_end, FindSettingsFiles());
  return AutoRunExitStatus(app.Startup(first_argument));
}

}  // namespace scrivlet
