// Runs the built scrivlet-cli in a folder of the test's, as a user would from a shell.
// A test that includes this is built after scrivlet-cli and told where it is.
#pragma once

#include <string>
#include <vector>

#include "support/process_runner.h"

namespace scrivlet::testing {

using CliResult = ProgramResult;

// Runs scrivlet-cli with the arguments, in `working_folder`, with SCRIVLET_INI set to
// `settings_path` (unset when empty) and the per-user folders (HOME; APPDATA, which Windows
// uses, as working_folder/AppData) pointed into the working folder.
inline CliResult RunCli(const std::vector<std::string>& arguments,
                        const std::string& working_folder, const std::string& settings_path) {
  EnvironmentChanges environment = {{"HOME", working_folder},
                                    {"XDG_CONFIG_HOME", std::nullopt},
                                    {"APPDATA", working_folder + "/AppData"}};
  if (settings_path.empty()) {
    environment.emplace_back("SCRIVLET_INI", std::nullopt);
  } else {
    environment.emplace_back("SCRIVLET_INI", settings_path);
  }
  return RunProgram(SCRIVLET_CLI_PATH, arguments, working_folder, environment);
}

// The run's log lines without the one that says the Western archive's text was detected as
// windows-1252 (its reason is the detection's own wording, which these tests don't hold).
inline std::string WithoutWesternTextLine(std::string out) {
  const std::size_t start = out.find("Text: windows-1252 (detected");
  if (start != std::string::npos && (start == 0 || out[start - 1] == '\n')) {
    const std::size_t end = out.find('\n', start);
    out.erase(start, end == std::string::npos ? std::string::npos : end - start + 1);
  }
  return out;
}

// A Memo PLUS database's path as a run finds it beside the archive and names it: its folder
// as given, then the system's own separator before the file's name.
inline std::string AsFoundBesideTheArchive(std::string path) {
#ifdef _WIN32
  if (const std::size_t slash = path.rfind('/'); slash != std::string::npos) path[slash] = '\\';
#endif
  return path;
}

}  // namespace scrivlet::testing
