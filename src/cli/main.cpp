// scrivlet-cli: converts the stored Memo Pad archive to the HTML page without a window.
#include <iostream>
#include <string_view>

#include "cli/console_front_end.h"
#include "core/run/scrivlet_app.h"
#include "core/version.h"

namespace {

constexpr const char* kUsage =
    "Usage: scrivlet-cli /AUTO\n"
    "       scrivlet-cli --help | --version\n"
    "\n"
    "Converts the Memo Pad archive named in the settings file to the HTML page named\n"
    "there, with the stored choices, and exits.\n"
    "\n"
#ifdef _WIN32
    "Settings file: %SCRIVLET_INI%, or else %APPDATA%\\Scrivlet\\SCRIVLET.INI (read from\n"
    "SCRIVLET.INI in the Windows directory until the first run writes it). Header and\n"
    "footer templates: SVLHead.txt and SVLFoot.txt in the current directory.\n"
#else
    "Settings file: $SCRIVLET_INI, or else $XDG_CONFIG_HOME/scrivlet/SCRIVLET.INI\n"
    "(~/.config/scrivlet/SCRIVLET.INI). Header and footer templates: SVLHead.txt and\n"
    "SVLFoot.txt in the current directory.\n"
#endif
    "\n"
    "Exit status: 0 the page was written; 1 a message ended the run before anything was\n"
    "written (no file selected, input file not found, output file is the input file);\n"
    "2 an error ended it, or a usage error.\n";

}  // namespace

// Arguments arrive in the ANSI code page on Windows, like every other string here. Standard
// output and error stay in text mode there, so each line ends with CR LF as Windows
// programs' output does (a log redirected to a file reads right in Notepad).
int main(int argc, char** argv) try {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (first == "--version") {
    std::cout << "scrivlet-cli (Pilot Scrivlet) ver " << scrivlet::kShownVersion << '\n';
    return 0;
  }
  if (!scrivlet::IsAutoSwitch(first)) {
    std::cerr << kUsage;
    return 2;
  }
  return scrivlet::RunWithoutWindow(first);
} catch (...) {
  // Every way out says why: nothing escapes silently into std::terminate.
  std::cerr << "Pilot Scrivlet: an unexpected error ended the program" << std::endl;
  return 2;
}
