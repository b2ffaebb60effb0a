// The temporary files' names and a later run's removal of those left behind.
#include "core/platform/temporary_files.h"

#include "core/platform/file_system.h"

namespace scrivlet {
namespace {

constexpr std::string_view kDigits36 = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kRandomPart = 6;

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string TemporaryNameStart(std::string_view name) {
  std::string process;
  for (unsigned long id = ThisProcess(); process.empty() || id > 0; id /= 36) {
    process.insert(process.begin(), kDigits36[id % 36]);
  }
  return "." + std::string(name) + ".~" + process + ".";
}

bool IsTemporaryName(std::string_view file_name, unsigned long& process) {
  // ".", a name, ".~", the process id, ".", six letters or digits.
  if (file_name.size() < 1 + 1 + 2 + 1 + 1 + kRandomPart || file_name.front() != '.') {
    return false;
  }
  const std::string_view random = file_name.substr(file_name.size() - kRandomPart);
  for (const char c : random) {
    if (!IsLetterOrDigit(c)) return false;
  }
  std::string_view rest = file_name.substr(0, file_name.size() - kRandomPart);
  if (rest.back() != '.') return false;
  rest.remove_suffix(1);
  const std::size_t marker = rest.rfind(".~");
  if (marker == std::string_view::npos || marker < 2) return false;
  const std::string_view id = rest.substr(marker + 2);
  if (id.empty() || id.size() > 12) return false;
  unsigned long value = 0;
  for (const char c : id) {
    const std::size_t digit = kDigits36.find(c);
    if (digit == std::string_view::npos) return false;
    value = value * 36 + digit;
  }
  process = value;
  return true;
}

void RemoveLeftTemporaryFiles(const std::string& folder) {
  const unsigned long self = ThisProcess();
  for (const std::string& name : FileNamesIn(folder)) {
    unsigned long process = 0;
    if (!IsTemporaryName(name, process) || process == self || ProcessIsRunning(process)) continue;
    RemoveRegularFile(folder + name);
  }
}

}  // namespace scrivlet
