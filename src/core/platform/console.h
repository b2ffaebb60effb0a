// What a program gets from and gives to the system as text: its arguments and its lines on
// standard output and standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// The program's arguments, argv[0] first, as the program's paths are (path_text.h). POSIX:
// argv's bytes. Windows: the wide command line (GetCommandLineW), each argument UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// An argument that is text rather than a path (a title, a category name, an image prefix)
// as the program holds such text: POSIX the bytes; Windows the ANSI code page, as the
// program has always taken them there.
std::string ArgumentText(std::string_view argument);

enum class StandardStream { kOutput, kError };

// Writes the line and a line end to the stream, flushed; false when the stream takes
// nothing (closed, or failing). Windows: a console gets the text through WriteConsoleW,
// whatever its code page; redirected output gets bytes in the ANSI code page, as it always
// has (a character the code page lacks shows as "?"); see console_win32.cpp.
bool WriteStandardLine(StandardStream stream, std::string_view line);

}  // namespace scrivlet
