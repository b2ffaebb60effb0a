// Text between the core's byte strings and Qt's strings: Windows-1252 text and file names.
#pragma once

#include <QString>
#include <string>

namespace scrivlet::gui {

// Template lines and typed values are Windows-1252 bytes.
QString FromWindows1252(const std::string& bytes);
// A character Windows-1252 can't hold goes out as a numeric character reference.
std::string ToWindows1252(const QString& text);

// Paths are file-system names: on Windows UTF-8, as the core holds them; elsewhere decoded
// and encoded as Qt does for files.
QString FromFileName(const std::string& path);
std::string ToFileName(const QString& path);

}  // namespace scrivlet::gui
