// What the two file choosers offer: their filters, default extensions and dialog options.
// Both windows (Qt and Win32) set their open dialogs up from here.
#pragma once

#include <string>

namespace scrivlet {

// Dialog options, as the file-open dialog of the window's design names them.
enum ChooserOption : unsigned {
  ofReadOnly = 1u << 0,         // the read-only box starts ticked
  ofOverwritePrompt = 1u << 1,  // ask before naming a file that exists
  ofHideReadOnly = 1u << 2,     // no read-only box
  ofPathMustExist = 1u << 3,    // only names in an existing folder
  ofFileMustExist = 1u << 4,    // only names of existing files
  ofCreatePrompt = 1u << 5,     // ask before naming a file that doesn't exist
};

// One chooser's set-up. A filter is pairs of a description and its patterns, all separated
// by "|"; a pair's patterns are separated by ";".
struct ChooserSetup {
  unsigned Options;
  std::string DefaultExt;  // as "*.dat"
  std::string Filter;
};

// The input chooser: the Memo Pad archive, the handheld's memo database, or a memo export.
ChooserSetup InputChooserSetup();
// The output chooser: the page, or an export.
ChooserSetup OutputChooserSetup();

// A filter as the Windows open dialog takes it: each "|" a NUL, and two NULs at the end.
std::string NulSeparatedFilter(const std::string& filter);

// The extension of a default-extension pattern, as the Windows open dialog takes it:
// "dat" for "*.dat".
std::string BareExtension(const std::string& pattern);

// The name the output chooser starts from when no page is named yet.
inline constexpr const char* kDefaultOutputName = "MemoPad.htm";

}  // namespace scrivlet
