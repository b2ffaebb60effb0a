// scrivlet-cli: converts a Memo Pad archive to the HTML page without a window, with the
// choices given on the command line or those stored in the settings file (/AUTO).
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/console_front_end.h"
#include "cli/direct_run.h"
#include "core/platform/console.h"
#include "core/platform/temporary_files.h"
#include "core/version.h"

namespace {

// The options that are text rather than paths, as the program holds such text
// (ArgumentText). Category names stay UTF-8: they are matched against the names as they
// read, decoded in the input's set, which the ANSI code page may not spell.
void TakeAsText(scrivlet::DirectOptions& options) {
  if (options.Title) options.Title = scrivlet::ArgumentText(*options.Title);
  if (options.Prefix) options.Prefix = scrivlet::ArgumentText(*options.Prefix);
}

}  // namespace

// Arguments are UTF-8 on Windows too, read from the wide command line, so that a path only
// Unicode can name arrives whole. Standard output and error stay in text mode there, so
// each line ends with CR LF as Windows programs' output does (a log redirected to a file
// reads right in Notepad); a page sent to standard output goes out as its bytes. SIGINT,
// SIGTERM and SIGHUP end it with 130, 143 and 129 once its temporary files are removed.
int main(int argc, char** argv) try {
  // A run stopped by Ctrl+C, a logout or a stopped job leaves no temporary file.
  scrivlet::RemoveTemporaryFilesOnInterrupt();
  std::vector<std::string> arguments = scrivlet::ProgramArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  scrivlet::CommandLine command =
      scrivlet::ParseCommandLine(static_cast<int>(arguments.size()), pointers.data());
  TakeAsText(command.Options);
  switch (command.Form) {
    case scrivlet::CommandLine::Forms::kAuto:
      return scrivlet::RunWithoutWindow(arguments[1]);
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
  scrivlet::PrintUsageError(command.Problem);
  return 2;
} catch (...) {
  // Every way out says why: nothing escapes silently into std::terminate.
  std::cerr << "Pilot Scrivlet: an unexpected error ended the program" << std::endl;
  return 2;
}
