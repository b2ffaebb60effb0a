// Tests of the window TForm1: its controls as designed, its handlers, start-up and "Go!".
#include "gui/main_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "core/platform/settings_location.h"
#include "core/settings/conversion_settings.h"
#include "core/text/text_lines.h"
#include "core/version.h"
#include "core/window/window_design.h"
#include "gui_doubles.h"
#include "support/language_samples.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using gui::OpenDialog;
using gui::TForm1;
using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::RecordingMessageBoxes;
using testing::ScriptedOpenDialog;
using testing::TempDir;
using testing::WriteTestFile;
using Kind = RecordingMessageBoxes::Kind;

namespace fs = std::filesystem;

// Categories Business (index 1) and "Café" in Windows-1252 (index 2); sorted: Unfiled,
// Business, Café.
std::string TwoCategoryArchive() {
  return MemoPadBuilder()
      .Category(1, "Business")
      .Category(2, "Caf\xE9")
      .Memo({.record_id = 1, .text = "Budget\r\nfor   May", .category_index = 1})
      .Memo({.record_id = 2, .text = "Cr\xE8me br\xFBl\xE9\x65", .category_index = 2})
      .Memo({.record_id = 3, .text = "Loose note"})
      .Build();
}

// A text's lines as the core counts them: the break after the last line ends it.
LineList Lines(const QPlainTextEdit* editor) {
  return SplitLines(editor->toPlainText().toStdString());
}

// Whether a log line is the one that says the Western archive's text was detected as
// windows-1252 (its reason is the detection's own wording, which these tests don't hold).
bool IsWesternTextLine(const std::string& line) {
  return line.starts_with("Text: windows-1252 (detected");
}

// The log's lines without that one.
LineList RunLines(const QPlainTextEdit* log) {
  LineList lines = Lines(log);
  std::erase_if(lines, IsWesternTextLine);
  return lines;
}

// What the editors hold after a fill: every line followed by a line break.
QString EditorText(const LineList& lines) {
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + '\n';
  return text;
}

struct Tick {
  QString text;
  bool ticked;
  friend bool operator==(const Tick&, const Tick&) = default;
};

void PrintTo(const Tick& tick, std::ostream* out) {
  *out << tick.text.toStdString() << (tick.ticked ? " [x]" : " [ ]");
}

std::vector<Tick> Ticks(const QListWidget* list) {
  std::vector<Tick> ticks;
  for (int row = 0; row < list->count(); ++row) {
    ticks.push_back({list->item(row)->text(), list->item(row)->checkState() == Qt::Checked});
  }
  return ticks;
}

// Each test runs in its own folder, with the settings file there; template files resolve
// against the current directory, which the file choosers move.
class TForm1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    old_folder_ = fs::current_path();
    fs::current_path(dir_.Path());
    if (const char* ini = std::getenv("SCRIVLET_INI")) old_ini_ = ini;
    setenv("SCRIVLET_INI", Ini().c_str(), 1);
  }
  void TearDown() override {
    form_.reset();
    fs::current_path(old_folder_);
    if (old_ini_) {
      setenv("SCRIVLET_INI", old_ini_->c_str(), 1);
    } else {
      unsetenv("SCRIVLET_INI");
    }
  }

  std::string Ini() const { return dir_.File("SCRIVLET.INI"); }
  std::string Archive() const { return dir_.File("pilot/Memopad.dat"); }
  QString Q(const std::string& path) const { return QString::fromStdString(path); }

  void WriteArchive() { WriteTestFile(Archive(), TwoCategoryArchive()); }
  void WriteIni(const std::string& text) { WriteTestFile(Ini(), text); }

  // The window as created, shown; start-up has not run.
  TForm1& Form() {
    form_ = std::make_unique<TForm1>(SettingsFilePath(), dialog_, boxes_);
    form_->show();
    return *form_;
  }
  TForm1& StartedForm(std::string_view first_argument = "") {
    TForm1& form = Form();
    startup_ = form.Start(first_argument);
    return form;
  }

  TempDir dir_;
  ScriptedOpenDialog dialog_;
  RecordingMessageBoxes boxes_;
  std::unique_ptr<TForm1> form_;
  StartupResult startup_;

 private:
  fs::path old_folder_;
  std::optional<std::string> old_ini_;
};

QString Caption(const QWidget* widget) {
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  if (auto* list = qobject_cast<const QComboBox*>(widget)) return list->currentText();
  return QString();
}

// The Qt class that renders each kind of control.
const char* QtClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::kMemo:
      return "QPlainTextEdit";
    case ControlKind::kPanel:
      return "QFrame";
    case ControlKind::kLabel:
      return "QLabel";
    case ControlKind::kEdit:
      return "QLineEdit";
    case ControlKind::kButton:
      return "QPushButton";
    case ControlKind::kCheckList:
      return "QListWidget";
    case ControlKind::kCheckBox:
      return "QCheckBox";
    case ControlKind::kRadioButton:
      return "QRadioButton";
    case ControlKind::kGroupBox:
      return "QGroupBox";
    case ControlKind::kDropDown:
      return "QComboBox";
  }
  return "";
}

TEST_F(TForm1Test, EveryControlStandsAsDesigned) {
  TForm1& form = Form();
  EXPECT_EQ(form.objectName(), "Form1");
  for (const ControlDesign& control : MainWindowControls()) {
    SCOPED_TRACE(control.Name);
    auto* widget = form.findChild<QWidget*>(control.Name);
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), QtClass(control.Kind));
    EXPECT_EQ(widget->parentWidget()->objectName(), control.Parent);
    EXPECT_EQ(widget->geometry(), QRect(control.Left, control.Top, control.Width, control.Height));
    EXPECT_EQ(Caption(widget), control.Caption);
    EXPECT_EQ(widget->toolTip(), control.Hint);
  }
}

TEST_F(TForm1Test, TheWindowAsCreatedHasTheDesignedFrameFontsHintsAndContents) {
  TForm1& form = Form();
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Pilot Scrivlet");
  EXPECT_EQ(form.windowTitle(), QString("Pilot Scrivlet   ver ") + kShownVersion);
  EXPECT_EQ(form.size(), QSize(627, 389));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.pos(), QPoint(181, 227));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

  EXPECT_EQ(form.font().pixelSize(), 11);
  EXPECT_EQ(form.InputPath->font().pixelSize(), 11);
  for (const QPushButton* chooser : {form.ChooseInputButton, form.ChooseOutputButton}) {
    EXPECT_EQ(chooser->font().pixelSize(), 21);
    EXPECT_TRUE(chooser->font().bold());
  }

  EXPECT_TRUE(form.Log->isReadOnly());
  EXPECT_EQ(form.Log->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(Lines(form.Log), InstructionLines());
  for (const QPlainTextEdit* editor : {form.HeaderText, form.FooterText}) {
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(editor->tabChangesFocus());
    EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
  EXPECT_EQ(form.HeaderText->toPlainText(), EditorText(BuiltInHeaderLines()) + '\n');
  EXPECT_EQ(form.FooterText->toPlainText(), EditorText(BuiltInFooterLines()));

  EXPECT_TRUE(form.InputPath->isReadOnly());
  EXPECT_TRUE(form.OutputPath->isReadOnly());
  EXPECT_FALSE(form.PageTitle->isReadOnly());
  EXPECT_TRUE(form.SpacingNbsp->isChecked());
  EXPECT_TRUE(form.ExcludePrivate->isChecked());
  EXPECT_FALSE(form.ConvertDrawings->isChecked());
  EXPECT_TRUE(form.DrawingPanel->isHidden());
  EXPECT_EQ(form.DrawingPanel->frameShadow(), QFrame::Raised);
  EXPECT_EQ(form.Categories->count(), 0);
}

TEST_F(TForm1Test, EveryCaptionFitsItsDesignedPlace) {
  TForm1& form = Form();
  int checked = 0;
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    QRect room;
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
      room = label->contentsRect();
      text = label->text();
    } else if (auto* button = qobject_cast<const QAbstractButton*>(widget);
               qobject_cast<const QCheckBox*>(widget) ||
               qobject_cast<const QRadioButton*>(widget)) {
      // Where the style draws the caption, beside the check mark.
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      room = button->style()->subElementRect(qobject_cast<const QCheckBox*>(widget)
                                                 ? QStyle::SE_CheckBoxContents
                                                 : QStyle::SE_RadioButtonContents,
                                             &option, button);
      text = button->text();
    } else {
      continue;
    }
    ++checked;
    const int needed = widget->fontMetrics().horizontalAdvance(text.replace("&&", "&"));
    EXPECT_LE(needed, room.width()) << widget->objectName().toStdString();
  }
  EXPECT_EQ(checked, 8 + 3 + 3);  // labels, check boxes, radio buttons
}

TEST_F(TForm1Test, TabGoesThroughTheControlsInTheDesignedOrder) {
  TForm1& form = Form();
  QStringList order;
  QWidget* widget = form.Log;
  do {
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->window() == &form) {
      order << widget->objectName();
    }
    widget = widget->nextInFocusChain();
  } while (widget != form.Log);
  // The design's order, where the spacing group takes Tab on its ticked button only.
  QStringList designed;
  for (const ControlDesign* control : TabOrder()) {
    const ControlId id = control->Id;
    if (id != ControlId::kSpacingPre && id != ControlId::kSpacingNone) designed << control->Name;
  }
  EXPECT_EQ(order, designed);
}

TEST_F(TForm1Test, TabEntersTheSpacingGroupOnItsTickedButton) {
  TForm1& form = Form();
  form.DrawingPrefix->parentWidget()->show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  for (QRadioButton* ticked : {form.SpacingPre, form.SpacingNone, form.SpacingNbsp}) {
    SCOPED_TRACE(ticked->objectName().toStdString());
    ticked->setChecked(true);
    form.Notebooks->setFocus();
    QTest::keyClick(form.Notebooks, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ticked);
    form.ResetHeaderButton->setFocus();
    QTest::keyClick(form.ResetHeaderButton, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), ticked);
  }
  // The arrow keys move within the group and tick the button they reach.
  form.SpacingNbsp->setFocus();
  QTest::keyClick(form.SpacingNbsp, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), form.SpacingPre);
  EXPECT_TRUE(form.SpacingPre->isChecked());
}

TEST_F(TForm1Test, EnterOnAFocusedButtonPressesIt) {
  TForm1& form = StartedForm();
  form.Model().SwitchLayout();  // the Advanced layout: the reset buttons can take the focus
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    form.App().HeadChanged = false;
    form.HeaderText->setPlainText(QStringLiteral("x"));
    form.App().HeadChanged = false;
    form.ResetHeaderButton->setFocus();
    QTest::keyClick(form.ResetHeaderButton, key);
    EXPECT_TRUE(form.App().HeadChanged);
    EXPECT_EQ(Lines(form.HeaderText), BuiltInHeaderLines());
  }
  form.SwitchLayoutButton->setFocus();
  QTest::keyClick(form.SwitchLayoutButton, Qt::Key_Return);
  EXPECT_EQ(form.SwitchLayoutButton->text(), "Advanced >>");
}

TEST_F(TForm1Test, GroupBoxCaptionsSitOnTheirFrameLine) {
  TForm1& form = Form();
  for (QGroupBox* group : {form.SpacingGroup, form.ResetGroup}) {
    SCOPED_TRACE(group->objectName().toStdString());
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxFrame, group);
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // The frame's top line runs through the caption, and clear of the first control inside.
    EXPECT_GT(frame.top(), label.top());
    EXPECT_LT(frame.top(), label.bottom());
    EXPECT_EQ(label.left(), 8);
    EXPECT_LT(frame.top() + 2, 19);
  }
  EXPECT_GT(form.SpacingNbsp->y(), form.SpacingGroup->y() + 6 + 2);
}

// The run holds the window: the wait cursor shows, and each log line is on the screen as
// soon as it is added.
TEST_F(TForm1Test, ARunShowsTheWaitCursorAndPaintsEachLogLineAsAdded) {
  WriteArchive();
  WriteIni("[File Locations]\r\nInput=" + Archive() + "\r\nOutput=" + dir_.File("p.htm") + "\r\n");
  TForm1& form = StartedForm();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  struct PaintWatch : QObject {
    QPlainTextEdit* log;
    std::vector<std::pair<QString, bool>> painted;  // last line, wait cursor
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        const QStringList lines = log->toPlainText().split('\n');
        painted.emplace_back(lines.last(), cursor != nullptr && cursor->shape() == Qt::WaitCursor);
      }
      return false;
    }
  } watch;
  watch.log = form.Log;
  form.Log->viewport()->installEventFilter(&watch);
  form.Model().Go();
  form.Log->viewport()->removeEventFilter(&watch);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  std::vector<QString> lines;
  for (const auto& [line, waiting] : watch.painted) {
    EXPECT_TRUE(waiting) << line.toStdString();
    if (IsWesternTextLine(line.toStdString())) continue;
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<QString>{"", "Loading MemoPad File...", "Starting Conversion...",
                                         "Conversion Complete.",
                                         Q(dir_.File("p.htm")) + " has been created."}));
}

TEST_F(TForm1Test, TheLayoutButtonSwitchesBetweenBasicAndAdvancedAndBack) {
  TForm1& form = StartedForm();
  const auto expect_layout = [&](bool advanced) {
    SCOPED_TRACE(advanced ? "Advanced" : "Basic");
    EXPECT_EQ(form.size(), QSize(advanced ? 627 : 313, 389));
    EXPECT_EQ(form.TopPanel->width(), form.width());
    EXPECT_EQ(form.SwitchLayoutButton->text(), advanced ? "<< Basic" : "Advanced >>");
    EXPECT_EQ(form.PageTitle->isVisible(), !advanced);
    EXPECT_EQ(form.TitleLabel->isVisible(), !advanced);
    EXPECT_EQ(form.App().Settings.AdvancedLayout, advanced);
    // Beyond the Basic width nothing can be reached, by mouse or keyboard.
    EXPECT_EQ(form.ResetHeaderButton->isEnabled(), advanced);
    for (const ControlDesign& control : MainWindowControls()) {
      EXPECT_EQ(form.findChild<QWidget*>(control.Name)->isEnabled(), EnabledIn(control, advanced))
          << control.Name;
    }
  };
  expect_layout(false);
  form.SwitchLayoutButton->click();
  expect_layout(true);
  form.SwitchLayoutButton->click();
  expect_layout(false);
}

TEST_F(TForm1Test, ResetsPutInTheBuiltInLinesAndSetTheFlags) {
  // Template files equal to the editors' initial text leave both flags clear.
  WriteTestFile("SVLHead.txt", InitialHeaderText());
  WriteTestFile("SVLFoot.txt", InitialFooterText());
  WriteIni("[Page Settings]\r\nAdvanced=0\r\n");
  TForm1& form = StartedForm();
  ASSERT_FALSE(form.App().HeadChanged);
  ASSERT_FALSE(form.App().FootChanged);
  EXPECT_EQ(Lines(form.HeaderText).size(), 5u);

  form.ResetHeaderButton->click();
  EXPECT_EQ(form.HeaderText->toPlainText(), EditorText(BuiltInHeaderLines()));
  EXPECT_EQ(Lines(form.HeaderText), BuiltInHeaderLines());
  EXPECT_TRUE(form.App().HeadChanged);
  EXPECT_FALSE(form.App().FootChanged);

  form.ResetFooterButton->click();
  EXPECT_EQ(form.FooterText->toPlainText(), EditorText(BuiltInFooterLines()));
  EXPECT_TRUE(form.App().FootChanged);
}

TEST_F(TForm1Test, TypingInAnEditorSetsOnlyItsFlag) {
  WriteTestFile("SVLHead.txt", InitialHeaderText());
  WriteTestFile("SVLFoot.txt", InitialFooterText());
  WriteIni("[Page Settings]\r\nAdvanced=0\r\n");
  TForm1& form = StartedForm();
  QTest::keyClicks(form.FooterText, "<!-- -->");
  EXPECT_FALSE(form.App().HeadChanged);
  EXPECT_TRUE(form.App().FootChanged);
  QTest::keyClick(form.HeaderText, Qt::Key_Tab);
  EXPECT_TRUE(form.App().HeadChanged);
  EXPECT_TRUE(form.HeaderText->toPlainText().startsWith('\t'));  // Tab types, not moves on
}

TEST_F(TForm1Test, TheSpacingButtonsAreOneGroup) {
  WriteIni("[Page Settings]\r\nAdvanced=0\r\n");
  TForm1& form = StartedForm();
  QRadioButton* const buttons[] = {form.SpacingNbsp, form.SpacingPre, form.SpacingNone};
  for (QRadioButton* clicked : buttons) {
    QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(5, 8));
    for (const QRadioButton* button : buttons) {
      EXPECT_EQ(button->isChecked(), button == clicked)
          << "after " << clicked->objectName().toStdString();
    }
  }
}

TEST_F(TForm1Test, ChoosingAnArchiveListsItsCategoriesWithTheStoredTicks) {
  WriteArchive();
  WriteIni("[Categories]\r\nbusiness=1\r\n");
  TForm1& form = StartedForm();
  dialog_.ChooseNext(Q(Archive()));
  form.ChooseInputButton->click();

  ASSERT_EQ(dialog_.uses.size(), 1u);
  const ScriptedOpenDialog::Use& use = dialog_.uses[0];
  EXPECT_EQ(use.options, OpenDialog::ofReadOnly | OpenDialog::ofHideReadOnly |
                             OpenDialog::ofPathMustExist | OpenDialog::ofFileMustExist);
  EXPECT_EQ(use.default_ext, "*.dat");
  EXPECT_EQ(use.filter,
            "Data files (*.DAT)|*.DAT|All files (*.*)|*.*|Memo databases (*.pdb)|*.pdb|"
            "Memo Pad archives (*.dat, *.mpa)|*.dat;*.mpa|"
            "Memo exports (*.csv, *.tab, *.txt)|*.csv;*.tab;*.txt");
  EXPECT_EQ(use.file_name, "");

  EXPECT_EQ(form.InputPath->text(), Q(Archive()));
  EXPECT_EQ(Ticks(form.Categories),
            (std::vector<Tick>{{"Unfiled", false}, {"Business", true}, {"Café", false}}));
  // The dialog leaves the current directory in the folder browsed last.
  EXPECT_EQ(fs::current_path(), fs::path(dir_.File("pilot")));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(TForm1Test, TheDrawingOptionsShowAndHideWithTheChosenArchive) {
  // palm/Memopad/Memopad.dat has the Memo PLUS backup beside its folder; jpilot/MemoDB.pdb
  // none.
  const std::string archive = dir_.File("palm/Memopad/Memopad.dat");
  WriteTestFile(archive, TwoCategoryArchive());
  WriteTestFile(dir_.File("palm/Backup/MemoPlusDrawingDB.PDB"),
                testing::PalmDatabase(testing::kMemoPlusVariant1, {}));
  WriteTestFile(dir_.File("jpilot/MemoDB.pdb"),
                testing::MemoDatabase({"Unfiled"}, {{.text = "memo"}}));
  TForm1& form = StartedForm();
  ASSERT_TRUE(form.DrawingPanel->isHidden());
  dialog_.ChooseNext(Q(archive));
  form.ChooseInputButton->click();
  EXPECT_TRUE(form.ConvertDrawings->isVisible());
  EXPECT_TRUE(form.DrawingPrefix->isVisible());
  dialog_.ChooseNext(Q(dir_.File("jpilot/MemoDB.pdb")));
  form.ChooseInputButton->click();
  EXPECT_TRUE(form.DrawingPanel->isHidden());
  EXPECT_TRUE(boxes_.boxes.empty());
}

// A Japanese archive's category is told from the text and shown as written; picking another
// set shows the same bytes read in it, and the ticks and the stored names stay the bytes.
TEST_F(TForm1Test, TheTickListShowsTheNamesReadInTheInputsSet) {
  const testing::Language& japanese = *testing::FindLanguage("shift_jis");
  WriteTestFile(Archive(), testing::LanguageArchive(japanese));
  TForm1& form = StartedForm();
  dialog_.ChooseNext(Q(Archive()));
  form.ChooseInputButton->click();
  EXPECT_EQ(Ticks(form.Categories),
            (std::vector<Tick>{{"Unfiled", false},
                               {QString::fromStdString(japanese.ShownCategory), false}}));
  form.Categories->item(1)->setCheckState(Qt::Checked);
  form.Encoding->setCurrentText("windows-1252");
  // 83 72 83 57 83 6C 83 58 as Western text.
  EXPECT_EQ(Ticks(form.Categories),
            (std::vector<Tick>{{"Unfiled", false}, {QString::fromUtf8("ƒrƒWƒlƒX"), true}}));
  form.Model().Go();
  EXPECT_EQ(form.App().Settings.Encoding, TextEncoding::kWindows1252);
  EXPECT_EQ(form.App().Settings.CategoryTicks[1].Name, japanese.Category);
}

TEST_F(TForm1Test, TheTickListShowsTheHandheldsOwnCharacters) {
  // 0x8D is the handheld's diamond, which Windows-1252 leaves undefined.
  WriteTestFile(Archive(), MemoPadBuilder()
                               .Category(1, "\x8DIdeas")
                               .Memo({.record_id = 1, .text = "Kite", .category_index = 1})
                               .Build());
  TForm1& form = StartedForm();
  // A name alone is too little to tell the set by: it is chosen.
  form.Encoding->setCurrentText("windows-1252");
  dialog_.ChooseNext(Q(Archive()));
  form.ChooseInputButton->click();
  EXPECT_EQ(Ticks(form.Categories),
            (std::vector<Tick>{{"Unfiled", false}, {QString::fromUtf8("\u2666Ideas"), false}}));
}

TEST_F(TForm1Test, ChoosingAMemoDatabaseListsItsCategoriesLikeAnArchive) {
  // Index 0 named otherwise on the handheld still lists as "Unfiled".
  WriteTestFile(dir_.File("jpilot/MemoDB.pdb"),
                testing::MemoDatabase({"Misc", "Business", "Caf\xE9"}, {{.text = "memo"}}));
  WriteIni("[Categories]\r\nbusiness=1\r\n");
  TForm1& form = StartedForm();
  dialog_.ChooseNext(Q(dir_.File("jpilot/MemoDB.pdb")));
  form.ChooseInputButton->click();

  EXPECT_EQ(Ticks(form.Categories),
            (std::vector<Tick>{{"Unfiled", false}, {"Business", true}, {"Café", false}}));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(TForm1Test, CancellingTheInputChooserReloadsTheArchiveOrEmptiesTheList) {
  WriteArchive();
  WriteIni("[File Locations]\r\nInput=" + Archive() + "\r\n[Categories]\r\nBusiness=1\r\n");
  TForm1& form = StartedForm();
  ASSERT_EQ(form.Categories->count(), 3);
  // The space bar toggles the selected item's tick.
  form.Categories->setFocus();
  form.Categories->setCurrentRow(1);
  QTest::keyClick(form.Categories, Qt::Key_Space);
  ASSERT_EQ(form.Categories->item(1)->checkState(), Qt::Unchecked);

  dialog_.CancelNext();
  form.ChooseInputButton->click();
  EXPECT_EQ(dialog_.uses.back().file_name, Q(Archive()));
  EXPECT_EQ(form.InputPath->text(), Q(Archive()));
  EXPECT_EQ(Ticks(form.Categories),
            (std::vector<Tick>{{"Unfiled", false}, {"Business", true}, {"Café", false}}));
  EXPECT_EQ(fs::current_path(), fs::path(dir_.Path()));

  // With the archive gone, a cancel empties the list.
  fs::remove(Archive());
  dialog_.CancelNext();
  form.ChooseInputButton->click();
  EXPECT_EQ(form.InputPath->text(), Q(Archive()));
  EXPECT_EQ(form.Categories->count(), 0);
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(TForm1Test, AnArchiveThatCantBeReadShowsTheErrorBoxAndLeavesTheListEmpty) {
  WriteArchive();
  WriteIni("[File Locations]\r\nInput=" + Archive() + "\r\n");
  const std::string damaged = dir_.File("pilot/damaged.dat");
  WriteTestFile(damaged, std::string("\0\x01PM", 4));  // the tag, and nothing after it
  TForm1& form = StartedForm();
  ASSERT_EQ(form.Categories->count(), 3);
  dialog_.ChooseNext(Q(damaged));
  form.ChooseInputButton->click();
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].kind, Kind::kError);
  EXPECT_EQ(boxes_.boxes[0].text, Q(damaged + " is damaged: it ends early"));
  EXPECT_EQ(form.InputPath->text(), Q(damaged));
  EXPECT_EQ(form.Categories->count(), 0);
}

TEST_F(TForm1Test, TheOutputChooserFallsBackToMemoPadHtmOnCancel) {
  TForm1& form = StartedForm();
  dialog_.CancelNext();
  form.ChooseOutputButton->click();
  ASSERT_EQ(dialog_.uses.size(), 1u);
  EXPECT_EQ(dialog_.uses[0].options, OpenDialog::ofOverwritePrompt | OpenDialog::ofHideReadOnly |
                                         OpenDialog::ofCreatePrompt);
  EXPECT_EQ(dialog_.uses[0].default_ext, "*.htm");
  EXPECT_EQ(dialog_.uses[0].filter,
            "HTML files (*.HTM)|*.HTM|All files (*.*)|*.*|"
            "Evernote export files (*.enex)|*.enex|Markdown notes (*.md)|*.md|"
            "Handheld memo databases (*.pdb)|*.pdb");
  EXPECT_EQ(dialog_.uses[0].file_name, "MemoPad.htm");
  EXPECT_EQ(form.OutputPath->text(), "MemoPad.htm");

  const std::string page = dir_.File("site/memos.htm");
  fs::create_directories(dir_.File("site"));
  dialog_.ChooseNext(Q(page));
  form.ChooseOutputButton->click();
  EXPECT_EQ(form.OutputPath->text(), Q(page));
  EXPECT_EQ(fs::current_path(), fs::path(dir_.File("site")));

  dialog_.CancelNext();
  form.ChooseOutputButton->click();
  EXPECT_EQ(dialog_.uses.back().file_name, Q(page));
  EXPECT_EQ(form.OutputPath->text(), Q(page));
}

TEST_F(TForm1Test, TheFilterChosenLastOpensTheOtherChooser) {
  WriteArchive();
  TForm1& form = StartedForm();
  dialog_.ChooseNext(Q(Archive()), 2);  // "All files"
  form.ChooseInputButton->click();
  dialog_.CancelNext();
  form.ChooseOutputButton->click();
  EXPECT_EQ(dialog_.uses[0].filter_index, 1);
  EXPECT_EQ(dialog_.uses[1].filter_index, 2);
  EXPECT_EQ(form.OutputPath->text(), "MemoPad.htm");
}

TEST_F(TForm1Test, RefusedRunsShowOneMessageBoxAndWriteNothing) {
  WriteArchive();
  const struct {
    const char* label;
    std::string input;
    std::string output;
    bool remove_archive;
    const char* message;
  } kCases[] = {
      {"both paths empty", "", "", false, "No File(s) Selected"},
      {"output empty", Archive(), "", false, "No File(s) Selected"},
      {"archive gone", Archive(), "page.htm", true, "Input File Not Found"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    WriteArchive();
    const std::string ini = "[File Locations]\r\nInput=" + c.input + "\r\nOutput=" + c.output +
                            "\r\n[Categories]\r\nBusiness=1\r\n";
    WriteIni(ini);
    boxes_.boxes.clear();
    TForm1& form = StartedForm();
    const LineList instructions = Lines(form.Log);
    if (c.remove_archive) fs::remove(Archive());
    int listed_at_box = -1;
    boxes_.on_show = [&](const RecordingMessageBoxes::Box&) {
      listed_at_box = form.Categories->count();
    };

    form.GoButton->click();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].kind, Kind::kMessage);
    EXPECT_EQ(boxes_.boxes[0].text, c.message);
    // A missing archive empties the tick list before the box appears.
    EXPECT_EQ(listed_at_box, c.remove_archive ? 0 : form.Categories->count());
    EXPECT_EQ(Lines(form.Log), instructions);
    EXPECT_EQ(ReadTestFile(Ini()), ini);
    EXPECT_FALSE(fs::exists("SVLHead.txt"));
    EXPECT_FALSE(fs::exists("page.htm"));
    boxes_.on_show = nullptr;
  }
}

TEST_F(TForm1Test, GoWritesThePageAndShowsFourLogLines) {
  WriteArchive();
  TForm1& form = StartedForm();
  dialog_.ChooseNext(Q(Archive()));
  form.ChooseInputButton->click();
  const std::string page = dir_.File("site/memos.htm");
  fs::create_directories(dir_.File("site"));
  dialog_.ChooseNext(Q(page));
  form.ChooseOutputButton->click();
  form.Categories->item(1)->setCheckState(Qt::Checked);
  form.PageTitle->setText(QString::fromUtf8("Notes \xE3\x81\x82 caf\xC3\xA9"));  // "あ", "é"

  QTest::mouseClick(form.GoButton, Qt::LeftButton);
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_EQ(RunLines(form.Log), (LineList{"Loading MemoPad File...", "Starting Conversion...",
                                          "Conversion Complete.", page + " has been created."}));
  const std::string html = ReadTestFile(page);
  // The title is written in Windows-1252; what it can't hold, as a character reference.
  EXPECT_NE(html.find("<H1>Notes &#12354; caf\xE9</H1>"), std::string::npos) << html;
  EXPECT_NE(html.find("Budget"), std::string::npos);
  const std::string ini = ReadTestFile(Ini());
  EXPECT_NE(ini.find("Business=1\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Caf\xE9=0\r\n"), std::string::npos) << ini;
  // The template files go to the folder browsed last.
  EXPECT_TRUE(fs::exists(dir_.File("site/SVLHead.txt")));
  EXPECT_TRUE(fs::exists(dir_.File("site/SVLFoot.txt")));
}

TEST_F(TForm1Test, ARunInTheBasicLayoutStoresWhatTheAdvancedLayoutSet) {
  WriteArchive();
  WriteTestFile("SVLHead.txt", InitialHeaderText());
  WriteIni("[File Locations]\r\nInput=" + Archive() + "\r\nOutput=page.htm\r\n");
  TForm1& form = StartedForm();
  form.SwitchLayoutButton->click();
  form.SpacingPre->click();
  form.HeaderText->moveCursor(QTextCursor::End);
  QTest::keyClicks(form.HeaderText, "<!-- ");
  // Typed characters beyond ASCII: é, あ and a no-break space.
  form.HeaderText->insertPlainText(QString::fromUtf8("\xC3\xA9 \xE3\x81\x82\xC2\xA0-->"));
  form.SwitchLayoutButton->click();
  ASSERT_EQ(form.SwitchLayoutButton->text(), "Advanced >>");

  form.GoButton->click();
  ASSERT_TRUE(boxes_.boxes.empty());
  const std::string ini = ReadTestFile(Ini());
  EXPECT_NE(ini.find("SpaceMode=2\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Advanced=1\r\n"), std::string::npos) << ini;
  LineList header = BuiltInHeaderLines();
  header.push_back("");
  header.push_back("<!-- \xE9 &#12354;\xA0-->");
  EXPECT_EQ(ReadTestFile("SVLHead.txt"), JoinLinesCrLf(header));
}

TEST_F(TForm1Test, StartUpFillsTheWindowFromTheSettingsFile) {
  WriteArchive();
  const std::string page = dir_.File("page.htm");
  // Windows-1252 bytes: "Café" in the title and as a category key.
  WriteIni("[File Locations]\r\nInput=" + Archive() + "\r\nOutput=" + page +
           "\r\n[Page Settings]\r\nTitle=Caf\xE9 Notes\r\nSpaceMode=3\r\nAdvanced=0\r\n"
           "ExcludePrivate=0\r\n[Categories]\r\nCaf\xE9=1\r\nBusiness=0\r\n"
           "[Memo PLUS]\r\nDoDrawings=1\r\nPrefix=Pic\r\n");
  TForm1& form = StartedForm();
  EXPECT_FALSE(startup_.Failed);
  EXPECT_EQ(form.InputPath->text(), Q(Archive()));
  EXPECT_EQ(form.OutputPath->text(), Q(page));
  EXPECT_EQ(form.PageTitle->text(), "Café Notes");
  EXPECT_TRUE(form.SpacingNone->isChecked());
  EXPECT_FALSE(form.SpacingNbsp->isChecked());
  EXPECT_EQ(form.SwitchLayoutButton->text(), "<< Basic");
  EXPECT_EQ(form.width(), 627);
  EXPECT_FALSE(form.ExcludePrivate->isChecked());
  EXPECT_EQ(Ticks(form.Categories),
            (std::vector<Tick>{{"Unfiled", false}, {"Business", false}, {"Café", true}}));
  EXPECT_TRUE(form.ConvertDrawings->isChecked());
  EXPECT_TRUE(form.DrawingPanel->isHidden());  // no Memo PLUS backup beside the archive
  EXPECT_EQ(form.DrawingPrefix->text(), "Pic");
  EXPECT_EQ(Lines(form.HeaderText), BuiltInHeaderLines());
  EXPECT_TRUE(form.App().HeadChanged);
  EXPECT_TRUE(form.App().FootChanged);

  // The run drops the drawing option for want of the backup, and stores the names' bytes.
  form.GoButton->click();
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "Memo PLUS Drawings File Not Found");
  EXPECT_FALSE(form.ConvertDrawings->isChecked());
  const std::string ini = ReadTestFile(Ini());
  EXPECT_NE(ini.find("Title=Caf\xE9 Notes\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[Categories]\r\nUnfiled=0\r\nBusiness=0\r\nCaf\xE9=1\r\n"), std::string::npos)
      << ini;
  EXPECT_NE(ini.find("DoDrawings=0\r\nPrefix=Pic\r\n"), std::string::npos) << ini;
  EXPECT_TRUE(fs::exists(page));
}

TEST_F(TForm1Test, AStartUpErrorLeavesTheLaterStepsAsDesigned) {
  const std::string damaged = dir_.File("damaged.dat");
  WriteTestFile(damaged, std::string("\0\x01PM", 4));
  WriteIni("[File Locations]\r\nInput=" + damaged + "\r\n[Page Settings]\r\nAdvanced=0\r\n");
  TForm1& form = StartedForm("/AUTO");
  EXPECT_TRUE(startup_.Failed);
  EXPECT_FALSE(startup_.AutoRun.has_value());
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].kind, Kind::kError);
  EXPECT_EQ(form.InputPath->text(), Q(damaged));
  EXPECT_EQ(form.width(), 627);
  EXPECT_EQ(form.SwitchLayoutButton->text(), "Advanced >>");
  EXPECT_TRUE(form.PageTitle->isVisible());
  EXPECT_EQ(form.HeaderText->toPlainText(),
            QString::fromStdString(InitialHeaderText()).replace("\r\n", "\n"));
}

TEST_F(TForm1Test, AutomaticModeRunsDuringStartUp) {
  WriteArchive();
  const struct {
    const char* label;
    std::string output;
    RunOutcome outcome;
    std::size_t boxes;
  } kCases[] = {
      {"complete", "page.htm", RunOutcome::kComplete, 0},
      {"refused", "", RunOutcome::kRefused, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    boxes_.boxes.clear();
    WriteIni("[File Locations]\r\nInput=" + Archive() + "\r\nOutput=" + c.output + "\r\n");
    TForm1& form = StartedForm("/auto");
    ASSERT_TRUE(startup_.AutoRun.has_value());
    EXPECT_EQ(*startup_.AutoRun, c.outcome);
    EXPECT_EQ(boxes_.boxes.size(), c.boxes);
    EXPECT_EQ(RunLines(form.Log).size(), c.outcome == RunOutcome::kComplete ? 4u : 8u);
  }
  EXPECT_TRUE(fs::exists("page.htm"));
}

}  // namespace
}  // namespace scrivlet
