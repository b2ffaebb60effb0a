// Text between the core's byte strings and Qt's strings: Windows-1252 text and file names.
#include "gui/text_conversion.h"

#include <QByteArray>
#include <QFile>

#include "core/text/windows_1252.h"

#ifdef _WIN32
#include "core/platform/wide_text.h"
#endif

namespace scrivlet::gui {

QString FromWindows1252(const std::string& bytes) {
  return QString::fromStdString(DecodeWindows1252(bytes));
}

std::string ToWindows1252(const QString& text) { return EncodeWindows1252(text.toStdString()); }

#ifdef _WIN32
// The core's paths are UTF-8 on Windows, widened for the "W" functions (wide_text.h).
QString FromFileName(const std::string& path) { return QString::fromStdWString(WidePath(path)); }

std::string ToFileName(const QString& path) { return Utf8FromWide(path.toStdWString()); }
#else
QString FromFileName(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToFileName(const QString& path) { return QFile::encodeName(path).toStdString(); }
#endif

}  // namespace scrivlet::gui
