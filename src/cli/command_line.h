// scrivlet-cli's arguments: which form was asked for, and the direct form's choices.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/settings/conversion_settings.h"

namespace scrivlet {

// The choices of `scrivlet-cli [OPTIONS] INPUT -o OUTPUT`, as typed; nothing is checked
// against the files yet.
struct DirectOptions {
  std::string InputPath;
  std::string OutputPath;               // "-" is standard output
  std::vector<std::string> Categories;  // empty: every category
  bool KeepPrivate = false;
  std::optional<std::string> Title;
  std::optional<std::string> HeaderFile;
  std::optional<std::string> FooterFile;
  std::optional<SpaceModes> SpaceMode;
  bool NoDrawings = false;
  std::optional<std::string> DrawingsFile;
  std::optional<std::string> Prefix;
  bool Notebooks = false;
  bool Quiet = false;
  bool List = false;
  TextEncoding Encoding = TextEncoding::kAuto;

  // --header, --footer or --spacing: the page takes the Advanced layout.
  bool AdvancedLayout() const { return HeaderFile || FooterFile || SpaceMode; }
  bool ToStandardOutput() const { return OutputPath == "-"; }
};

struct CommandLine {
  enum class Forms { kAuto, kHelp, kVersion, kDirect, kUsageError };
  Forms Form = Forms::kUsageError;
  DirectOptions Options;  // for kDirect
  std::string Problem;    // for kUsageError: one line naming what is wrong; empty when
                          // there were no arguments at all
};

// Reads the arguments (argv[0] is the program). "/AUTO" as the first argument, in any
// letter case, is the settings-file form, whatever follows it.
CommandLine ParseCommandLine(int argc, char** argv);

// The synopsis lines, each ended by "\n".
const char* UsageSynopsis();
// The whole help text: both forms, their options, an example of each.
std::string HelpText();

// Standard error's lines for a usage error: the problem, the synopsis and where to find
// more.
std::string UsageErrorText(const std::string& problem);

// UsageErrorText on standard error, its lines written as the platform writes paths there.
void PrintUsageError(const std::string& problem);

}  // namespace scrivlet
