// Tests of the window TForm1: its controls as designed, its handlers, start-up and "Go!".
#include "gui/main_form.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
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
#include "gui_doubles.h"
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
    startup_ = form.FormCreate(first_argument);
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
  return QString();
}

TEST_F(TForm1Test, EveryControlStandsAsDesigned) {
  const struct {
    const char* name;
    const char* parent;
    const char* kind;
    QRect geometry;
    const char* caption;
  } kControls[] = {
      {"Memo1", "Form1", "QPlainTextEdit", {0, 289, 313, 100}, ""},
      {"Panel1", "Form1", "QFrame", {0, 0, 627, 289}, ""},
      {"RadioGroup1", "Form1", "QGroupBox", {326, 296, 167, 89}, " Method to Preserve Spacing: "},
      {"RadioButtonNbsp",
       "Form1",
       "QRadioButton",
       {335, 315, 150, 17},
       "&&nbsp; (good approximation)"},
      {"RadioButtonPRE", "Form1", "QRadioButton", {335, 338, 113, 17}, "<PRE> (fixed font)"},
      {"RadioButtonNone", "Form1", "QRadioButton", {335, 360, 113, 17}, "None"},
      {"GroupBox1", "Form1", "QGroupBox", {504, 296, 121, 88}, "Reset to Defaults:"},
      {"Label1", "Panel1", "QLabel", {5, 4, 43, 13}, "Input File"},
      {"Edit1", "Panel1", "QLineEdit", {5, 19, 272, 21}, ""},
      {"Button2", "Panel1", "QPushButton", {286, 19, 24, 21}, "..."},
      {"Label2", "Panel1", "QLabel", {5, 45, 51, 13}, "Output File"},
      {"Edit2", "Panel1", "QLineEdit", {5, 60, 272, 21}, ""},
      {"Button3", "Panel1", "QPushButton", {286, 60, 24, 21}, "..."},
      {"Label4", "Panel1", "QLabel", {5, 88, 50, 13}, "Categories"},
      {"PickCat", "Panel1", "QListWidget", {5, 103, 121, 108}, ""},
      {"CheckBox1", "Panel1", "QCheckBox", {154, 96, 137, 25}, "Exclude Private Memos"},
      {"pDrawing", "Panel1", "QFrame", {131, 126, 179, 85}, ""},
      {"Label3", "Panel1", "QLabel", {5, 216, 48, 13}, "Page Title"},
      {"Edit3", "Panel1", "QLineEdit", {5, 232, 304, 21}, ""},
      {"Button1", "Panel1", "QPushButton", {126, 259, 57, 25}, "Go!"},
      {"ButtonAdv", "Panel1", "QPushButton", {234, 259, 75, 25}, "Advanced >>"},
      {"Label5", "Panel1", "QLabel", {319, 2, 35, 13}, "Header"},
      {"HeadText", "Panel1", "QPlainTextEdit", {319, 18, 307, 125}, ""},
      {"Label6", "Panel1", "QLabel", {319, 147, 30, 13}, "Footer"},
      {"FootText", "Panel1", "QPlainTextEdit", {319, 162, 307, 125}, ""},
      {"cbDrawings", "pDrawing", "QCheckBox", {7, 8, 170, 17}, "Convert Memo PLUS drawings"},
      {"Label7", "pDrawing", "QLabel", {11, 32, 87, 13}, "Drawing File Prefix"},
      {"ePrefix", "pDrawing", "QLineEdit", {8, 48, 97, 21}, "MPD"},
      {"Button4", "GroupBox1", "QPushButton", {22, 19, 75, 25}, "Header"},
      {"Button5", "GroupBox1", "QPushButton", {22, 53, 75, 25}, "Footer"},
  };
  TForm1& form = Form();
  EXPECT_EQ(form.objectName(), "Form1");
  for (const auto& control : kControls) {
    SCOPED_TRACE(control.name);
    auto* widget = form.findChild<QWidget*>(control.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), control.kind);
    EXPECT_EQ(widget->parentWidget()->objectName(), control.parent);
    EXPECT_EQ(widget->geometry(), control.geometry);
    EXPECT_EQ(Caption(widget), control.caption);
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
  EXPECT_EQ(form.Edit1->font().pixelSize(), 11);
  for (const QPushButton* chooser : {form.Button2, form.Button3}) {
    EXPECT_EQ(chooser->font().pixelSize(), 21);
    EXPECT_TRUE(chooser->font().bold());
  }

  std::map<QString, QString> hints;
  for (const QWidget* widget : form.findChildren<QWidget*>()) {
    if (!widget->toolTip().isEmpty()) hints[widget->objectName()] = widget->toolTip();
  }
  const std::map<QString, QString> kHints = {{"Edit1", "Select Memo Data File"},
                                             {"Button2", "Select Memo Data File"},
                                             {"Edit2", "Select Output File"},
                                             {"Button1", "Create the HTML file"}};
  EXPECT_EQ(hints, kHints);

  EXPECT_TRUE(form.Memo1->isReadOnly());
  EXPECT_EQ(form.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(Lines(form.Memo1),
            (LineList{"Instructions:", "1. Set the path to the Memo data file.  ",
                      "    (i.e. C:\\Pilot\\UserName\\Memopad\\Memopad.dat)",
                      "2. Un-select categories you don't want to convert.",
                      "3. Fill in a name for the HTML output file.",
                      "4. Fill in a title for the page.", "5. Push the \"Go\" button.", ""}));
  for (const QPlainTextEdit* editor : {form.HeadText, form.FootText}) {
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(editor->tabChangesFocus());
    EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
  EXPECT_EQ(form.HeadText->toPlainText(), EditorText(BuiltInHeaderLines()) + '\n');
  EXPECT_EQ(form.FootText->toPlainText(), EditorText(BuiltInFooterLines()));

  EXPECT_TRUE(form.Edit1->isReadOnly());
  EXPECT_TRUE(form.Edit2->isReadOnly());
  EXPECT_FALSE(form.Edit3->isReadOnly());
  EXPECT_TRUE(form.RadioButtonNbsp->isChecked());
  EXPECT_TRUE(form.CheckBox1->isChecked());
  EXPECT_FALSE(form.cbDrawings->isChecked());
  EXPECT_TRUE(form.pDrawing->isHidden());
  EXPECT_EQ(form.pDrawing->frameShadow(), QFrame::Raised);
  EXPECT_EQ(form.PickCat->count(), 0);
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
  EXPECT_EQ(checked, 7 + 2 + 3);  // labels, check boxes, radio buttons
}

TEST_F(TForm1Test, TabGoesThroughTheControlsInTheDesignedOrder) {
  TForm1& form = Form();
  QStringList order;
  QWidget* widget = form.Memo1;
  do {
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->window() == &form) {
      order << widget->objectName();
    }
    widget = widget->nextInFocusChain();
  } while (widget != form.Memo1);
  EXPECT_EQ(order,
            QStringList({"Memo1", "Edit1", "Button2", "Edit2", "Button3", "PickCat", "CheckBox1",
                         "Edit3", "ButtonAdv", "Button1", "HeadText", "FootText", "cbDrawings",
                         "ePrefix", "RadioButtonNbsp", "Button4", "Button5"}));
}

TEST_F(TForm1Test, TabEntersTheSpacingGroupOnItsTickedButton) {
  TForm1& form = Form();
  form.ePrefix->parentWidget()->show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  for (QRadioButton* ticked : {form.RadioButtonPRE, form.RadioButtonNone, form.RadioButtonNbsp}) {
    SCOPED_TRACE(ticked->objectName().toStdString());
    ticked->setChecked(true);
    form.ePrefix->setFocus();
    QTest::keyClick(form.ePrefix, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ticked);
    form.Button4->setFocus();
    QTest::keyClick(form.Button4, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), ticked);
  }
  // The arrow keys move within the group and tick the button they reach.
  form.RadioButtonNbsp->setFocus();
  QTest::keyClick(form.RadioButtonNbsp, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), form.RadioButtonPRE);
  EXPECT_TRUE(form.RadioButtonPRE->isChecked());
}

TEST_F(TForm1Test, EnterOnAFocusedButtonPressesIt) {
  TForm1& form = StartedForm();
  form.ButtonAdvClick();  // the Advanced layout: the reset buttons can take the focus
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    form.App().HeadChanged = false;
    form.HeadText->setPlainText(QStringLiteral("x"));
    form.App().HeadChanged = false;
    form.Button4->setFocus();
    QTest::keyClick(form.Button4, key);
    EXPECT_TRUE(form.App().HeadChanged);
    EXPECT_EQ(Lines(form.HeadText), BuiltInHeaderLines());
  }
  form.ButtonAdv->setFocus();
  QTest::keyClick(form.ButtonAdv, Qt::Key_Return);
  EXPECT_EQ(form.ButtonAdv->text(), "Advanced >>");
}

TEST_F(TForm1Test, GroupBoxCaptionsSitOnTheirFrameLine) {
  TForm1& form = Form();
  for (QGroupBox* group : {form.RadioGroup1, form.GroupBox1}) {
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
  EXPECT_GT(form.RadioButtonNbsp->y(), form.RadioGroup1->y() + 6 + 2);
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
  watch.log = form.Memo1;
  form.Memo1->viewport()->installEventFilter(&watch);
  form.Button1Click();
  form.Memo1->viewport()->removeEventFilter(&watch);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  std::vector<QString> lines;
  for (const auto& [line, waiting] : watch.painted) {
    EXPECT_TRUE(waiting) << line.toStdString();
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<QString>{"", "Loading MemoPad File...", "Starting Conversion...",
                                         "Conversion Complete.",
                                         Q(dir_.File("p.htm")) + " has been created."}));
}

TEST_F(TForm1Test, TheLayoutButtonSwitchesBetweenBasicAndAdvancedAndBack) {
  TForm1& form = StartedForm();
  QWidget* const cut_off[] = {form.Label5,         form.HeadText,        form.Label6,
                              form.FootText,       form.RadioGroup1,     form.RadioButtonNbsp,
                              form.RadioButtonPRE, form.RadioButtonNone, form.GroupBox1,
                              form.Button4};
  const auto expect_layout = [&](bool advanced) {
    SCOPED_TRACE(advanced ? "Advanced" : "Basic");
    EXPECT_EQ(form.size(), QSize(advanced ? 627 : 313, 389));
    EXPECT_EQ(form.Panel1->width(), form.width());
    EXPECT_EQ(form.ButtonAdv->text(), advanced ? "<< Basic" : "Advanced >>");
    EXPECT_EQ(form.Edit3->isVisible(), !advanced);
    EXPECT_EQ(form.Label3->isVisible(), !advanced);
    EXPECT_EQ(form.App().Settings.AdvancedLayout, advanced);
    // Beyond the Basic width nothing can be reached, by mouse or keyboard.
    for (const QWidget* widget : cut_off) {
      EXPECT_EQ(widget->isEnabled(), advanced) << widget->objectName().toStdString();
    }
  };
  expect_layout(false);
  form.ButtonAdv->click();
  expect_layout(true);
  form.ButtonAdv->click();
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
  EXPECT_EQ(Lines(form.HeadText).size(), 5u);

  form.Button4->click();
  EXPECT_EQ(form.HeadText->toPlainText(), EditorText(BuiltInHeaderLines()));
  EXPECT_EQ(Lines(form.HeadText), BuiltInHeaderLines());
  EXPECT_TRUE(form.App().HeadChanged);
  EXPECT_FALSE(form.App().FootChanged);

  form.Button5->click();
  EXPECT_EQ(form.FootText->toPlainText(), EditorText(BuiltInFooterLines()));
  EXPECT_TRUE(form.App().FootChanged);
}

TEST_F(TForm1Test, TypingInAnEditorSetsOnlyItsFlag) {
  WriteTestFile("SVLHead.txt", InitialHeaderText());
  WriteTestFile("SVLFoot.txt", InitialFooterText());
  WriteIni("[Page Settings]\r\nAdvanced=0\r\n");
  TForm1& form = StartedForm();
  QTest::keyClicks(form.FootText, "<!-- -->");
  EXPECT_FALSE(form.App().HeadChanged);
  EXPECT_TRUE(form.App().FootChanged);
  QTest::keyClick(form.HeadText, Qt::Key_Tab);
  EXPECT_TRUE(form.App().HeadChanged);
  EXPECT_TRUE(form.HeadText->toPlainText().startsWith('\t'));  // Tab types, not moves on
}

TEST_F(TForm1Test, TheSpacingButtonsAreOneGroup) {
  WriteIni("[Page Settings]\r\nAdvanced=0\r\n");
  TForm1& form = StartedForm();
  QRadioButton* const buttons[] = {form.RadioButtonNbsp, form.RadioButtonPRE, form.RadioButtonNone};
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
  form.Button2->click();

  ASSERT_EQ(dialog_.uses.size(), 1u);
  const ScriptedOpenDialog::Use& use = dialog_.uses[0];
  EXPECT_EQ(use.options, OpenDialog::ofReadOnly | OpenDialog::ofHideReadOnly |
                             OpenDialog::ofPathMustExist | OpenDialog::ofFileMustExist);
  EXPECT_EQ(use.default_ext, "*.dat");
  EXPECT_EQ(use.filter,
            "Data files (*.DAT)|*.DAT|All files (*.*)|*.*|Memo databases (*.pdb)|*.pdb|"
            "Memo Pad archives (*.dat, *.mpa)|*.dat;*.mpa");
  EXPECT_EQ(use.file_name, "");

  EXPECT_EQ(form.Edit1->text(), Q(Archive()));
  EXPECT_EQ(Ticks(form.PickCat),
            (std::vector<Tick>{{"Unfiled", false}, {"Business", true}, {"Café", false}}));
  // The dialog leaves the current directory in the folder browsed last.
  EXPECT_EQ(fs::current_path(), fs::path(dir_.File("pilot")));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(TForm1Test, ChoosingAMemoDatabaseListsItsCategoriesLikeAnArchive) {
  // Index 0 named otherwise on the handheld still lists as "Unfiled".
  WriteTestFile(dir_.File("jpilot/MemoDB.pdb"),
                testing::MemoDatabase({"Misc", "Business", "Caf\xE9"}, {{.text = "memo"}}));
  WriteIni("[Categories]\r\nbusiness=1\r\n");
  TForm1& form = StartedForm();
  dialog_.ChooseNext(Q(dir_.File("jpilot/MemoDB.pdb")));
  form.Button2->click();

  EXPECT_EQ(Ticks(form.PickCat),
            (std::vector<Tick>{{"Unfiled", false}, {"Business", true}, {"Café", false}}));
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(TForm1Test, CancellingTheInputChooserReloadsTheArchiveOrEmptiesTheList) {
  WriteArchive();
  WriteIni("[File Locations]\r\nInput=" + Archive() + "\r\n[Categories]\r\nBusiness=1\r\n");
  TForm1& form = StartedForm();
  ASSERT_EQ(form.PickCat->count(), 3);
  // The space bar toggles the selected item's tick.
  form.PickCat->setFocus();
  form.PickCat->setCurrentRow(1);
  QTest::keyClick(form.PickCat, Qt::Key_Space);
  ASSERT_EQ(form.PickCat->item(1)->checkState(), Qt::Unchecked);

  dialog_.CancelNext();
  form.Button2->click();
  EXPECT_EQ(dialog_.uses.back().file_name, Q(Archive()));
  EXPECT_EQ(form.Edit1->text(), Q(Archive()));
  EXPECT_EQ(Ticks(form.PickCat),
            (std::vector<Tick>{{"Unfiled", false}, {"Business", true}, {"Café", false}}));
  EXPECT_EQ(fs::current_path(), fs::path(dir_.Path()));

  // With the archive gone, a cancel empties the list.
  fs::remove(Archive());
  dialog_.CancelNext();
  form.Button2->click();
  EXPECT_EQ(form.Edit1->text(), Q(Archive()));
  EXPECT_EQ(form.PickCat->count(), 0);
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(TForm1Test, AnArchiveThatCantBeReadShowsTheErrorBoxAndLeavesTheListEmpty) {
  WriteArchive();
  WriteIni("[File Locations]\r\nInput=" + Archive() + "\r\n");
  const std::string damaged = dir_.File("pilot/damaged.dat");
  WriteTestFile(damaged, std::string("\0\x01PM", 4));  // the tag, and nothing after it
  TForm1& form = StartedForm();
  ASSERT_EQ(form.PickCat->count(), 3);
  dialog_.ChooseNext(Q(damaged));
  form.Button2->click();
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].kind, Kind::kError);
  EXPECT_EQ(boxes_.boxes[0].text, Q(damaged + " is damaged: it ends early"));
  EXPECT_EQ(form.Edit1->text(), Q(damaged));
  EXPECT_EQ(form.PickCat->count(), 0);
}

TEST_F(TForm1Test, TheOutputChooserFallsBackToMemoPadHtmOnCancel) {
  TForm1& form = StartedForm();
  dialog_.CancelNext();
  form.Button3->click();
  ASSERT_EQ(dialog_.uses.size(), 1u);
  EXPECT_EQ(dialog_.uses[0].options, OpenDialog::ofOverwritePrompt | OpenDialog::ofHideReadOnly |
                                         OpenDialog::ofCreatePrompt);
  EXPECT_EQ(dialog_.uses[0].default_ext, "*.htm");
  EXPECT_EQ(dialog_.uses[0].filter,
            "HTML files (*.HTM)|*.HTM|All files (*.*)|*.*|"
            "Evernote export files (*.enex)|*.enex|Markdown notes (*.md)|*.md");
  EXPECT_EQ(dialog_.uses[0].file_name, "MemoPad.htm");
  EXPECT_EQ(form.Edit2->text(), "MemoPad.htm");

  const std::string page = dir_.File("site/memos.htm");
  fs::create_directories(dir_.File("site"));
  dialog_.ChooseNext(Q(page));
  form.Button3->click();
  EXPECT_EQ(form.Edit2->text(), Q(page));
  EXPECT_EQ(fs::current_path(), fs::path(dir_.File("site")));

  dialog_.CancelNext();
  form.Button3->click();
  EXPECT_EQ(dialog_.uses.back().file_name, Q(page));
  EXPECT_EQ(form.Edit2->text(), Q(page));
}

TEST_F(TForm1Test, TheFilterChosenLastOpensTheOtherChooser) {
  WriteArchive();
  TForm1& form = StartedForm();
  dialog_.ChooseNext(Q(Archive()), 2);  // "All files"
  form.Button2->click();
  dialog_.CancelNext();
  form.Button3->click();
  EXPECT_EQ(dialog_.uses[0].filter_index, 1);
  EXPECT_EQ(dialog_.uses[1].filter_index, 2);
  EXPECT_EQ(form.Edit2->text(), "MemoPad.htm");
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
    const LineList instructions = Lines(form.Memo1);
    if (c.remove_archive) fs::remove(Archive());
    int listed_at_box = -1;
    boxes_.on_show = [&](const RecordingMessageBoxes::Box&) {
      listed_at_box = form.PickCat->count();
    };

    form.Button1->click();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].kind, Kind::kMessage);
    EXPECT_EQ(boxes_.boxes[0].text, c.message);
    // A missing archive empties the tick list before the box appears.
    EXPECT_EQ(listed_at_box, c.remove_archive ? 0 : form.PickCat->count());
    EXPECT_EQ(Lines(form.Memo1), instructions);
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
  form.Button2->click();
  const std::string page = dir_.File("site/memos.htm");
  fs::create_directories(dir_.File("site"));
  dialog_.ChooseNext(Q(page));
  form.Button3->click();
  form.PickCat->item(1)->setCheckState(Qt::Checked);
  form.Edit3->setText(QString::fromUtf8("Notes \xE3\x81\x82 caf\xC3\xA9"));  // "あ", "é"

  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_EQ(Lines(form.Memo1), (LineList{"Loading MemoPad File...", "Starting Conversion...",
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
  form.ButtonAdv->click();
  form.RadioButtonPRE->click();
  form.HeadText->moveCursor(QTextCursor::End);
  QTest::keyClicks(form.HeadText, "<!-- ");
  // Typed characters beyond ASCII: é, あ and a no-break space.
  form.HeadText->insertPlainText(QString::fromUtf8("\xC3\xA9 \xE3\x81\x82\xC2\xA0-->"));
  form.ButtonAdv->click();
  ASSERT_EQ(form.ButtonAdv->text(), "Advanced >>");

  form.Button1->click();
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
  EXPECT_EQ(form.Edit1->text(), Q(Archive()));
  EXPECT_EQ(form.Edit2->text(), Q(page));
  EXPECT_EQ(form.Edit3->text(), "Café Notes");
  EXPECT_TRUE(form.RadioButtonNone->isChecked());
  EXPECT_FALSE(form.RadioButtonNbsp->isChecked());
  EXPECT_EQ(form.ButtonAdv->text(), "<< Basic");
  EXPECT_EQ(form.width(), 627);
  EXPECT_FALSE(form.CheckBox1->isChecked());
  EXPECT_EQ(Ticks(form.PickCat),
            (std::vector<Tick>{{"Unfiled", false}, {"Business", false}, {"Café", true}}));
  EXPECT_TRUE(form.cbDrawings->isChecked());
  EXPECT_TRUE(form.pDrawing->isHidden());  // no Memo PLUS backup beside the archive
  EXPECT_EQ(form.ePrefix->text(), "Pic");
  EXPECT_EQ(Lines(form.HeadText), BuiltInHeaderLines());
  EXPECT_TRUE(form.App().HeadChanged);
  EXPECT_TRUE(form.App().FootChanged);

  // The run drops the drawing option for want of the backup, and stores the names' bytes.
  form.Button1->click();
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].text, "Memo PLUS Drawings File Not Found");
  EXPECT_FALSE(form.cbDrawings->isChecked());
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
  EXPECT_EQ(form.Edit1->text(), Q(damaged));
  EXPECT_EQ(form.width(), 627);
  EXPECT_EQ(form.ButtonAdv->text(), "Advanced >>");
  EXPECT_TRUE(form.Edit3->isVisible());
  EXPECT_EQ(form.HeadText->toPlainText(),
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
    EXPECT_EQ(Lines(form.Memo1).size(), c.outcome == RunOutcome::kComplete ? 4u : 8u);
  }
  EXPECT_TRUE(fs::exists("page.htm"));
}

}  // namespace
}  // namespace scrivlet
