// Text between the core's byte strings and Qt's strings: Windows-1252 text and file names.
#include "gui/text_conversion.h"

#include <QByteArray>
#include <QFile>

#include "core/windows_1252.h"

namespace scrivlet::gui {

QString FromWindows1252(const std::string& bytes) {
  return QString::fromStdString(DecodeWindows1252(bytes));
}

std::string ToWindows1252(const QString& text) { return EncodeWindows1252(text.toStdString()); }

QString FromFileName(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToFileName(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace scrivlet::gui
