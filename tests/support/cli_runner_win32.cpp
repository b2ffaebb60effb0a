// Runs the built scrivlet-cli in a folder of the test's: the Windows implementation.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "support/cli_runner.h"

namespace scrivlet::testing {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The console's CR LF line ends as "\n"; the text as written when any line ends otherwise.
std::string LinesOf(const std::string& raw) {
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) return raw;
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text += raw[i];
  }
  return text;
}

// One argument as the C runtime's command-line parser reads it back.
std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

// Sets a variable of this process (which the child inherits) until destroyed.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    char old[32768];
    const DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
    if (length > 0 && length < sizeof old) old_ = std::string(old, length);
    SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
  }
  ~ScopedVariable() { SetEnvironmentVariableA(name_, old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& arguments, const std::string& working_folder,
                 const std::string& settings_path) {
  const std::string out_path = working_folder + "/.cli-stdout";
  const std::string err_path = working_folder + "/.cli-stderr";
  const ScopedVariable ini("SCRIVLET_INI", settings_path);
  const ScopedVariable home("HOME", working_folder);
  const ScopedVariable app_data("APPDATA", working_folder + "\\AppData");

  HANDLE out = InheritableFile(out_path, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = InheritableFile(err_path, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE in = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;

  const std::string program = SCRIVLET_CLI_PATH;
  std::string command_line = Quoted(program);
  for (const std::string& a : arguments) command_line += " " + Quoted(a);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, working_folder.c_str(), &startup, &process);
  CloseHandle(out);
  CloseHandle(err);
  CloseHandle(in);
  if (!started) throw std::runtime_error("could not start " + program);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  CliResult result;
  result.exit_status = static_cast<int>(exit_code);
  result.raw_out = Slurp(out_path);
  result.raw_err = Slurp(err_path);
  result.out = LinesOf(result.raw_out);
  result.err = LinesOf(result.raw_err);
  DeleteFileA(out_path.c_str());
  DeleteFileA(err_path.c_str());
  return result;
}

}  // namespace scrivlet::testing
