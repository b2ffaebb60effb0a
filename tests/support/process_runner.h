// Runs a built program in a folder of the test's, as a user would from a shell, and captures
// its exit status and both output streams.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace scrivlet::testing {

struct ProgramResult {
  int exit_status = -1;  // 128 + the signal's number when a signal ended the program
  std::string out;       // standard output, each line ended by "\n"
  std::string err;       // standard error, each line ended by "\n"
  // The bytes as written: lines end with "\n" on POSIX and "\r\n" on Windows, whose
  // out and err have "\n" instead (or the bytes as written when any line ends otherwise).
  std::string raw_out;
  std::string raw_err;
  friend bool operator==(const ProgramResult&, const ProgramResult&) = default;
};

void PrintTo(const ProgramResult& result, std::ostream* out);

// Variables to set in the program's environment (a value), or to remove from it (nullopt);
// the rest of the test's environment is passed on.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs `program` with the arguments in `working_folder`, standard input from /dev/null.
// A program still running after 60 seconds (a window waiting for a user) is killed and
// fails the test.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_folder,
                         const EnvironmentChanges& environment = {});

}  // namespace scrivlet::testing
