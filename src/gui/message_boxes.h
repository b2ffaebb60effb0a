// The window's modal boxes, behind an interface so that tests record them instead of waiting.
#pragma once

#include <QString>

class QWidget;

namespace scrivlet::gui {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // What the user must act on: captioned "Error", the text, one OK button, no icon.
  virtual void Message(QWidget* parent, const QString& text) = 0;
  // An error that ended start-up or a run: captioned with the application's display name,
  // an error icon, one OK button.
  virtual void Error(QWidget* parent, const QString& message) = 0;
};

// The real boxes: modal, they return once the user has pressed OK.
class QtMessageBoxes : public MessageBoxes {
 public:
  void Message(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& message) override;
};

}  // namespace scrivlet::gui
