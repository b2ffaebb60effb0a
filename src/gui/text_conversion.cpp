// Text between the core's byte strings and Qt's strings: Windows-1252 text and file names.
#include "gui/text_conversion.h"

#include <QByteArray>
#include <QFile>

#include "core/text/windows_1252.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace scrivlet::gui {

QString FromWindows1252(const std::string& bytes) {
  return QString::fromStdString(DecodeWindows1252(bytes));
}

std::string ToWindows1252(const QString& text) { return EncodeWindows1252(text.toStdString()); }

#ifdef _WIN32
// The core opens files by their names in the ANSI code page, as the narrow Windows calls
// take them.
QString FromFileName(const std::string& path) {
  if (path.empty()) return QString();
  const int size = static_cast<int>(path.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), size, wide.data(), static_cast<int>(wide.size()));
  return QString::fromStdWString(wide);
}

std::string ToFileName(const QString& path) {
  const std::wstring wide = path.toStdWString();
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  std::string bytes(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, wide.data(), size,
                                                                 nullptr, 0, nullptr, nullptr)),
                    '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, bytes.data(), static_cast<int>(bytes.size()),
                      nullptr, nullptr);
  return bytes;
}
#else
QString FromFileName(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToFileName(const QString& path) { return QFile::encodeName(path).toStdString(); }
#endif

}  // namespace scrivlet::gui
