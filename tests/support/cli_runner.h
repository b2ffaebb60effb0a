// Runs the built scrivlet-cli in a folder of the test's, as a user would from a shell.
#pragma once

#include <string>
#include <vector>

namespace scrivlet::testing {

struct CliResult {
  int exit_status = -1;
  std::string out;  // standard output, each line ended by "\n"
  std::string err;  // standard error, each line ended by "\n"
  // The bytes as written: lines end with "\n" on POSIX and "\r\n" on Windows. Where a line
  // end differs from that, out and err keep the bytes as written.
  std::string raw_out;
  std::string raw_err;
};

// Runs scrivlet-cli with the arguments, in `working_folder`, with SCRIVLET_INI set to
// `settings_path` (unset when empty) and the per-user folders (HOME; on Windows APPDATA,
// as working_folder/AppData) pointed into the working folder.
CliResult RunCli(const std::vector<std::string>& arguments, const std::string& working_folder,
                 const std::string& settings_path);

}  // namespace scrivlet::testing
