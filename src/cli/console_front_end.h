// The program without a window: log lines on standard output, boxes on standard error.
#pragma once

#include <string>
#include <string_view>

#include "core/run/front_end.h"
#include "core/run/scrivlet_app.h"

namespace scrivlet {

// Log lines go to standard output as they come (unless told to keep quiet); boxes go to
// standard error and wait for nobody.
class ConsoleFrontEnd : public FrontEnd {
 public:
  explicit ConsoleFrontEnd(bool show_log = true) : show_log_(show_log) {}

  void MessageBox(const std::string& text) override;
  // "Error: <text>: <file>".
  void FileMessageBox(const std::string& text, const std::string& file) override;
  void ErrorBox(const std::string& message) override;
  void ClearLog() override {}
  void AppendLog(const std::string& line) override;

 private:
  bool show_log_;
};

// The exit status of a start-up in automatic mode: 0 the page was written, 1 a message box
// ended the run, 2 an error ended start-up or the run (or the run didn't happen).
int AutoRunExitStatus(const StartupResult& result);

// Runs start-up with the stored settings and `first_argument` ("/AUTO") through a console
// front end, and returns the exit status.
int RunWithoutWindow(std::string_view first_argument);

}  // namespace scrivlet
