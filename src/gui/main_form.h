// TForm1: the program's only window, the editor of the conversion settings.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "core/run/front_end.h"
#include "core/run/scrivlet_app.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace scrivlet::gui {

class DesignStyle;
class MessageBoxes;
class OpenDialog;

// The window moves values between its controls and the core's settings record around each
// call into the core (ScrivletApp), and shows what the core reports. Controls carry their
// names as object names. The dialog and the boxes are the caller's, so tests can answer them.
class TForm1 : public QWidget, private FrontEnd {
  Q_OBJECT

 public:
  // The window as created, before start-up: every control as designed, 627 pixels wide.
  TForm1(std::string settings_path, OpenDialog& open_dialog, MessageBoxes& boxes,
         QWidget* parent = nullptr);
  ~TForm1() override;

  // Start-up: restores the settings and template lines into the controls; with "/AUTO" as
  // `first_argument` it runs one conversion too. The caller ends the program after an
  // automatic run that raised no error, without showing the window.
  StartupResult FormCreate(std::string_view first_argument);

  // The handlers.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void ButtonAdvClick();
  void HeadTextChange();
  void FootTextChange();
  void Button4Click();
  void Button5Click();

  // The core behind the window: the settings as last moved there, the change flags, the
  // readers and the drawing file.
  ScrivletApp& App() { return app_; }

  // The controls, in the order of the window's design.
  QPlainTextEdit* Memo1;
  QFrame* Panel1;
  QPushButton* Button1;
  OpenDialog* OpenDialog1;
  QLineEdit* Edit1;
  QPushButton* Button2;
  QLineEdit* Edit2;
  QPushButton* Button3;
  QLabel* Label1;
  QLabel* Label2;
  QCheckBox* CheckBox1;
  QLineEdit* Edit3;
  QLabel* Label3;
  QListWidget* PickCat;
  QLabel* Label4;
  QPushButton* ButtonAdv;
  QPlainTextEdit* HeadText;
  QPlainTextEdit* FootText;
  QLabel* Label5;
  QLabel* Label6;
  QGroupBox* RadioGroup1;
  QRadioButton* RadioButtonNbsp;
  QRadioButton* RadioButtonPRE;
  QRadioButton* RadioButtonNone;
  QGroupBox* GroupBox1;
  QPushButton* Button4;
  QPushButton* Button5;
  QFrame* pDrawing;
  QCheckBox* cbDrawings;
  QLineEdit* ePrefix;
  QLabel* Label7;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // FrontEnd: what the core reports.
  void MessageBox(const std::string& text) override;
  void ErrorBox(const std::string& message) override;
  void ClearLog() override;
  void AppendLog(const std::string& line) override;
  void TickListChanged() override;
  void DrawingOptionChanged() override;

  void CreateControls();
  void SetTabOrder();
  void KeepTabOnTickedSpacing();
  void ConnectHandlers();
  void ShowLayout(bool advanced);
  void SettingsToControls(const StartupResult& startup);
  void ControlsToSettings();
  void FillPickCat();

  ScrivletApp app_;
  MessageBoxes& boxes_;
  QButtonGroup* spacing_;
  DesignStyle* design_style_;
  bool running_ = false;  // inside a conversion run
};

}  // namespace scrivlet::gui
