// The program without a window: log lines on standard output, boxes on standard error.
#include "cli/console_front_end.h"

#include <iostream>

#include "core/platform/console.h"
#include "core/platform/settings_location.h"

namespace scrivlet {

namespace {

// A box's text on standard error; where standard error takes nothing (closed, or a handle
// that fails) and standard output carries the log, there, so a run that ends on a message
// says why. A page on standard output is never mixed with it.
void SayWhy(const std::string& line, bool log_shown) {
  if (WriteStandardLine(StandardStream::kError, line) || !log_shown) return;
  std::cerr.clear();
  WriteStandardLine(StandardStream::kOutput, line);
}

}  // namespace

void ConsoleFrontEnd::MessageBox(const std::string& text) { SayWhy("Error: " + text, show_log_); }

void ConsoleFrontEnd::FileMessageBox(const std::string& text, const std::string& file) {
  SayWhy("Error: " + text + ": " + file, show_log_);
}

void ConsoleFrontEnd::ErrorBox(const std::string& message) {
  SayWhy("Pilot Scrivlet: " + message, show_log_);
}

void ConsoleFrontEnd::AppendLog(const std::string& line) {
  if (show_log_) WriteStandardLine(StandardStream::kOutput, line);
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
  // Start-up guards the run; what escapes it (the settings' place, memory) still says why.
  int status = 2;
  RunGuarded(front_end, [&] {
    ScrivletApp app(front_end, FindSettingsFiles());
    status = AutoRunExitStatus(app.Startup(first_argument));
  });
  return status;
}

}  // namespace scrivlet
