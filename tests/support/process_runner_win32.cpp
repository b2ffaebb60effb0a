// Runs a built program and captures its exit status and output streams: the Windows
// implementation (CreateProcess with the streams in files).
#define WIN32_LEAN_AND_MEAN
#include "support/process_runner.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "core/platform/wide_text.h"
#include "support/temp_dir.h"

namespace scrivlet::testing {
namespace {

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

// Sets or removes a variable of this process, which the child inherits, until destroyed.
class ScopedVariable {
 public:
  ScopedVariable(const std::string& name, const std::optional<std::string>& value) : name_(name) {
    std::string old(32767, '\0');
    const DWORD length = GetEnvironmentVariableA(name.c_str(), old.data(), 32767);
    if (length > 0 && length < 32767) old_ = old.substr(0, length);
    SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
  }
  ~ScopedVariable() { SetEnvironmentVariableA(name_.c_str(), old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Starts the program as a shell would, with its Unicode command line: each text that is
// UTF-8 goes as its characters (a Windows user types any script), other bytes as the ANSI
// code page reads them.
BOOL StartProcess(const std::string& program, const std::string& command_line,
                  const std::string& working_folder, HANDLE in, HANDLE out, HANDLE err,
                  PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  std::wstring line = WidePath(command_line);
  return CreateProcessW(WidePath(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        WidePath(working_folder).c_str(), &startup, &process);
}

HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

void PrintTo(const ProgramResult& result, std::ostream* out) {
  *out << "exit " << result.exit_status << ", stdout \"" << result.out << "\", stderr \""
       << result.err << '"';
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_folder, const EnvironmentChanges& environment) {
  // The streams go to files outside the working folder, so they never show among the
  // files the program wrote.
  const TempDir streams;
  const std::string out_path = streams.File("stdout");
  const std::string err_path = streams.File("stderr");
  std::vector<std::unique_ptr<ScopedVariable>> variables;
  for (const auto& [name, value] : environment) {
    variables.push_back(std::make_unique<ScopedVariable>(name, value));
  }

  HANDLE out = InheritableFile(out_path, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = InheritableFile(err_path, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE in = InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING);
  std::string command_line = Quoted(program);
  for (const std::string& a : arguments) command_line += " " + Quoted(a);
  PROCESS_INFORMATION process{};
  const BOOL started = StartProcess(program, command_line, working_folder, in, out, err, process);
  CloseHandle(out);
  CloseHandle(err);
  CloseHandle(in);
  if (!started) throw std::runtime_error("could not start " + program);
  if (WaitForSingleObject(process.hProcess, 60000) == WAIT_TIMEOUT) {
    TerminateProcess(process.hProcess, 128 + 9);
    WaitForSingleObject(process.hProcess, INFINITE);
    ADD_FAILURE() << program << " did not end";
  }
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  ProgramResult result;
  result.exit_status = static_cast<int>(exit_code);
  result.raw_out = ReadTestFile(out_path);
  result.raw_err = ReadTestFile(err_path);
  result.out = LinesOf(result.raw_out);
  result.err = LinesOf(result.raw_err);
  return result;
}

}  // namespace scrivlet::testing
