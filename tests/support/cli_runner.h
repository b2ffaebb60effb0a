// Runs the built scrivlet-cli in a folder of the test's, as a user would from a shell.
#pragma once

#include <string>
#include <vector>

namespace scrivlet::testing {

struct CliResult {
  int exit_status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs scrivlet-cli with the arguments, in `working_folder`, with SCRIVLET_INI set to
// `settings_path` (unset when empty) and HOME pointed into the working folder.
CliResult RunCli(const std::vector<std::string>& arguments, const std::string& working_folder,
                 const std::string& settings_path);

}  // namespace scrivlet::testing
