// The program's arguments and standard lines on Windows: the wide command line made UTF-8,
// and lines that a console shows whatever its code page.
#include "core/platform/console.h"

#include <iostream>

// shellapi.h needs windows.h's types before it.
// clang-format off
#include "core/platform/windows_api.h"
#include <shellapi.h>
// clang-format on
#include "core/platform/wide_text.h"

namespace scrivlet {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Without the wide line (never seen), the C runtime's ANSI arguments.
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::string ArgumentText(std::string_view argument) {
  return CodePageFromWide(WidePath(argument), CP_ACP);
}

// The program's lines hold paths as UTF-8 beside text from the handheld as Windows-1252
// bytes: a line that is UTF-8 is read as such, any other as the ANSI code page.
bool WriteStandardLine(StandardStream stream, std::string_view line) {
  std::ostream& out = stream == StandardStream::kOutput ? std::cout : std::cerr;
  const HANDLE handle =
      GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    // What went out through the C runtime before comes first.
    out.flush();
    const std::wstring wide = WidePath(line) + L"\r\n";
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
           0;
  }
  // Redirected to a file or a pipe: bytes in the ANSI code page, what the program always
  // wrote there and what Windows' own tools read; the text-mode stream ends the line with
  // CR LF.
  out << CodePageFromWide(WidePath(line), CP_ACP) << std::endl;
  return static_cast<bool>(out);
}

}  // namespace scrivlet
