// The window's modal boxes, shown with QMessageBox.
#include "gui/message_boxes.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace scrivlet::gui {
namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
  // Texts are the program's own or file names: never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void QtMessageBoxes::Message(QWidget* parent, const QString& text) {
  ShowBox(parent, QMessageBox::NoIcon, QStringLiteral("Error"), text);
}

void QtMessageBoxes::Error(QWidget* parent, const QString& message) {
  ShowBox(parent, QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message);
}

}  // namespace scrivlet::gui
