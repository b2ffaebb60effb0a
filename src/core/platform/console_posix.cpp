// The program's arguments and standard lines on POSIX: bytes as they are.
#include "core/platform/console.h"

#include <iostream>

namespace scrivlet {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::string ArgumentText(std::string_view argument) { return std::string(argument); }

bool WriteStandardLine(StandardStream stream, std::string_view line) {
  std::ostream& out = stream == StandardStream::kOutput ? std::cout : std::cerr;
  out << line << std::endl;
  return static_cast<bool>(out);
}

}  // namespace scrivlet
