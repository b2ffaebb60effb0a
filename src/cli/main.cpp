// scrivlet-cli: converts the stored Memo Pad archive to the HTML page without a window.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "core/settings_location.h"
#include "core/front_end.h"
#include "core/scrivlet_app.h"

namespace {

constexpr const char* kUsage =
    "Usage: scrivlet-cli /AUTO\n"
    "       scrivlet-cli --help | --version\n"
    "\n"
    "Converts the Memo Pad archive named in the settings file to the HTML page named\n"
    "there, with the stored choices, and exits.\n"
    "\n"
    "Settings file: $SCRIVLET_INI, or else $XDG_CONFIG_HOME/scrivlet/SCRIVLET.INI\n"
    "(~/.config/scrivlet/SCRIVLET.INI). Header and footer templates: SVLHead.txt and\n"
    "SVLFoot.txt in the current directory.\n"
    "\n"
    "Exit status: 0 the page was written; 1 a message ended the run (no file selected,\n"
    "input file not found); 2 an error ended it, or a usage error.\n";

// Log lines go to standard output as they come; boxes go to standard error and wait for
// nobody.
class ConsoleFrontEnd : public scrivlet::FrontEnd {
 public:
  void MessageBox(const std::string& text) override { std::cerr << "Error: " << text << '\n'; }
  void ErrorBox(const std::string& message) override {
    std::cerr << "Pilot Scrivlet: " << message << '\n';
  }
  void ClearLog() override {}
  void AppendLog(const std::string& line) override { std::cout << line << std::endl; }
};

int ExitStatus(const scrivlet::StartupResult& result) {
  if (result.Failed || !result.AutoRun) return 2;
  switch (*result.AutoRun) {
    case scrivlet::RunOutcome::kComplete:
      return 0;
    case scrivlet::RunOutcome::kRefused:
      return 1;
    case scrivlet::RunOutcome::kFailed:
      return 2;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (first == "--version") {
    std::cout << "scrivlet-cli (Pilot Scrivlet) ver 1.1f\n";
    return 0;
  }
  if (!scrivlet::IsAutoSwitch(first)) {
    std::cerr << kUsage;
    return 2;
  }
  ConsoleFrontEnd front_end;
  scrivlet::TScrivletApp app(front_end, scrivlet::SettingsFilePath());
  return ExitStatus(app.FormCreate(first));
}
