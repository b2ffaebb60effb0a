// scrivlet-cli: converts a Memo Pad archive to the HTML page without a window, with the
// choices given on the command line or those stored in the settings file (/AUTO).
#include <iostream>

#include "cli/command_line.h"
#include "cli/console_front_end.h"
#include "cli/direct_run.h"
#include "core/version.h"

// Arguments arrive in the ANSI code page on Windows, like every other string here. Standard
// output and error stay in text mode there, so each line ends with CR LF as Windows
// programs' output does (a log redirected to a file reads right in Notepad); a page sent to
// standard output goes out as its bytes.
int main(int argc, char** argv) try {
  const scrivlet::CommandLine command = scrivlet::ParseCommandLine(argc, argv);
  switch (command.Form) {
    case scrivlet::CommandLine::Forms::kAuto:
      return scrivlet::RunWithoutWindow(argv[1]);
    case scrivlet::CommandLine::Forms::kHelp:
      std::cout << scrivlet::HelpText();
      return 0;
    case scrivlet::CommandLine::Forms::kVersion:
      std::cout << "scrivlet-cli (Pilot Scrivlet) ver " << scrivlet::kShownVersion << '\n';
      return 0;
    case scrivlet::CommandLine::Forms::kDirect:
      return scrivlet::RunDirect(command.Options);
    case scrivlet::CommandLine::Forms::kUsageError:
      break;
  }
  std::cerr << scrivlet::UsageErrorText(command.Problem);
  return 2;
} catch (...) {
  // Every way out says why: nothing escapes silently into std::terminate.
  std::cerr << "Pilot Scrivlet: an unexpected error ended the program" << std::endl;
  return 2;
}
