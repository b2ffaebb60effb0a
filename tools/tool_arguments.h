// The argument check every tool makes before it writes anything: "--help" prints the usage
// on standard output; a wrong argument count or an unknown option prints it on standard error.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

namespace scrivlet::tools {

// The exit status to end with now (0 after "--help", 2 for a usage error), or nullopt when
// the arguments fit `usage` (which follows the program's name, e.g. "OUTPUT.dat").
inline std::optional<int> CheckArguments(int argc, char** argv, int min_operands, int max_operands,
                                         const char* usage) {
  const char* name = argc > 0 ? argv[0] : "tool";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::printf("usage: %s %s\n", name, usage);
      return 0;
    }
    // A file name never starts with "-" here, so nothing is written under an option's name.
    if (argument.starts_with("-")) {
      std::fprintf(stderr, "%s: unknown option %s\nusage: %s %s\n", name, argv[i], name, usage);
      return 2;
    }
  }
  const int operands = argc - 1;
  if (operands < min_operands || operands > max_operands) {
    std::fprintf(stderr, "usage: %s %s\n", name, usage);
    return 2;
  }
  return std::nullopt;
}

}  // namespace scrivlet::tools
