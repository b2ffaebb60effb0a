// TForm1: the program's only window, the editor of the conversion settings, in Qt.
#pragma once

#include <QWidget>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/run/scrivlet_app.h"
#include "core/window/window_design.h"
#include "core/window/window_model.h"
#include "core/window/window_view.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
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

// Renders the window model with Qt's widgets, built from the design table, and forwards
// their events to it. Controls carry the design's names as object names. The dialog and the
// boxes are the caller's, so tests can answer them.
class TForm1 : public QWidget, private WindowView {
  Q_OBJECT

 public:
  // The window as created, before start-up: every control as designed, 627 pixels wide.
  TForm1(std::string settings_path, OpenDialog& file_chooser, MessageBoxes& boxes,
         QWidget* parent = nullptr);
  ~TForm1() override;

  // Start-up: restores the settings and template lines into the controls; with "/AUTO" as
  // `first_argument` it runs one conversion too. The caller ends the program after an
  // automatic run that raised no error, without showing the window.
  StartupResult Start(std::string_view first_argument);

  // What the controls do; their events come here.
  WindowModel& Model() { return model_; }
  // The core behind the window: the settings as last moved there, the change flags, the
  // readers and the drawing file.
  ScrivletApp& App() { return model_.App(); }

  // The controls, in the order of the window's design.
  QPlainTextEdit* Log;
  QFrame* TopPanel;
  QGroupBox* SpacingGroup;
  QRadioButton* SpacingNbsp;
  QRadioButton* SpacingPre;
  QRadioButton* SpacingNone;
  QGroupBox* ResetGroup;
  QLabel* InputLabel;
  QLineEdit* InputPath;
  QPushButton* ChooseInputButton;
  QLabel* OutputLabel;
  QLineEdit* OutputPath;
  QPushButton* ChooseOutputButton;
  QLabel* CategoriesLabel;
  QListWidget* Categories;
  QCheckBox* ExcludePrivate;
  QFrame* DrawingPanel;
  QLabel* TitleLabel;
  QLineEdit* PageTitle;
  QPushButton* GoButton;
  QPushButton* SwitchLayoutButton;
  QLabel* HeaderLabel;
  QPlainTextEdit* HeaderText;
  QLabel* FooterLabel;
  QPlainTextEdit* FooterText;
  QCheckBox* ConvertDrawings;
  QLabel* PrefixLabel;
  QLineEdit* DrawingPrefix;
  QPushButton* ResetHeaderButton;
  QPushButton* ResetFooterButton;
  QLabel* EncodingLabel;
  QComboBox* Encoding;
  QCheckBox* Notebooks;
  OpenDialog* FileChooser;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // WindowView: what the model asks of the controls.
  void SetText(ControlId control, const std::string& text) override;
  std::string Text(ControlId control) const override;
  void SetChecked(ControlId control, bool checked) override;
  bool Checked(ControlId control) const override;
  void SetTicks(const std::vector<CategoryTick>& ticks) override;
  std::vector<CategoryTick> Ticks() const override;
  void SetShown(ControlId control, bool shown) override;
  void SetEnabled(ControlId control, bool enabled) override;
  void SetClientWidth(int width) override;
  void ChooseFile(const ChooserSetup& setup, std::string& file_name) override;
  void ClearLog() override;
  void AppendLog(const std::string& line) override;
  void MessageBox(const std::string& text) override;
  void ErrorBox(const std::string& message) override;
  void RunStarting() override;
  void RunEnded() override;

  QWidget* CreateControl(const ControlDesign& control);
  void CreateControls();
  void SetUpControls();
  void SetTabOrder();
  void KeepTabOnTickedSpacing();
  void ConnectEvents();
  QWidget* Widget(ControlId control) const { return widgets_[static_cast<std::size_t>(control)]; }
  template <typename W>
  W* As(ControlId control) const;

  std::array<QWidget*, kControlCount> widgets_{};
  WindowModel model_;
  MessageBoxes& boxes_;
  QButtonGroup* spacing_ = nullptr;
  DesignStyle* design_style_ = nullptr;
  bool running_ = false;  // inside a conversion run
};

}  // namespace scrivlet::gui
