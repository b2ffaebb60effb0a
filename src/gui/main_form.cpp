// TForm1: the window's controls as designed, its handlers, and what the core reports.
#include "gui/main_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTextDocument>
#include <utility>

#include "core/platform/file_system.h"
#include "core/settings/conversion_settings.h"
#include "core/text/text_lines.h"
#include "core/version.h"
#include "core/window/chooser_filters.h"
#include "gui/design_look.h"
#include "gui/message_boxes.h"
#include "gui/open_dialog.h"
#include "gui/text_conversion.h"

namespace scrivlet::gui {
namespace {

constexpr int kClientHeight = 389;
constexpr int kBasicClientWidth = 313;
constexpr int kAdvancedClientWidth = 627;
constexpr int kPanelHeight = 289;
constexpr int kPickCatItemHeight = 13;

const QString kAdvancedCaption = QStringLiteral("Advanced >>");
const QString kBasicCaption = QStringLiteral("<< Basic");

// A push button that Enter presses too, as Space does: on the desktop the window was
// designed for, Enter presses the focused button.
class PressableButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

template <typename Widget>
Widget* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                   int width) {
  auto* label = Place<QLabel>(parent, name, left, top, width, 13);
  label->setText(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, const QString& caption, int left,
                         int top, int width, int height) {
  QPushButton* button = Place<PressableButton>(parent, name, left, top, width, height);
  button->setText(caption);
  button->setAutoDefault(false);
  return button;
}

QPlainTextEdit* PlaceTemplateEditor(QWidget* parent, const char* name, int top) {
  auto* editor = Place<QPlainTextEdit>(parent, name, 319, top, 307, 125);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor->setTabChangesFocus(false);
  return editor;
}

// Text as an editor holds it: every line followed by a line break.
QString EditorText(const std::string& crlf_text) {
  return FromWindows1252(crlf_text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

void FillEditor(QPlainTextEdit* editor, const LineList& lines) {
  editor->setPlainText(EditorText(JoinLinesCrLf(lines)));
}

// The editor's lines as Windows-1252 bytes. The raw text keeps no-break spaces, which the
// plain text would turn into blanks.
LineList EditorLines(const QPlainTextEdit* editor) {
  QString text = editor->document()->toRawText();
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
  }
  return SplitLines(ToWindows1252(text));
}

const char* const kInstructionLines[] = {
    "Instructions:",
    "1. Set the path to the Memo data file.  ",
    "    (i.e. C:\\Pilot\\UserName\\Memopad\\Memopad.dat)",
    "2. Un-select categories you don't want to convert.",
    "3. Fill in a name for the HTML output file.",
    "4. Fill in a title for the page.",
    "5. Push the \"Go\" button.",
    "",
};

}  // namespace

TForm1::TForm1(std::string settings_path, OpenDialog& open_dialog, MessageBoxes& boxes,
               QWidget* parent)
    : QWidget(parent),
      OpenDialog1(&open_dialog),
      app_(*this, std::move(settings_path)),
      boxes_(boxes) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Pilot Scrivlet   ver ") + QString::fromLatin1(kShownVersion));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(DesignFont(11, false));
  move(181, 227);
  setFixedSize(kAdvancedClientWidth, kClientHeight);
  CreateControls();
  // A widget's style doesn't pass to its children: every control takes it.
  design_style_ = new DesignStyle;
  design_style_->setParent(this);
  setStyle(design_style_);
  for (QWidget* child : findChildren<QWidget*>()) child->setStyle(design_style_);
  SetTabOrder();
  ConnectHandlers();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
  Memo1 = Place<QPlainTextEdit>(this, "Memo1", 0, 289, 313, 100);
  Memo1->setReadOnly(true);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo1->setFocusPolicy(Qt::StrongFocus);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  {
    QString text;
    for (const char* line : kInstructionLines) text += QLatin1String(line) + QLatin1Char('\n');
    Memo1->setPlainText(text);
  }

  Panel1 = Place<QFrame>(this, "Panel1", 0, 0, kAdvancedClientWidth, kPanelHeight);
  Panel1->setFrameShape(QFrame::NoFrame);

  RadioGroup1 = Place<QGroupBox>(this, "RadioGroup1", 326, 296, 167, 89);
  RadioGroup1->setTitle(QStringLiteral(" Method to Preserve Spacing: "));
  RadioGroup1->setFocusPolicy(Qt::NoFocus);
  // The spacing buttons lie over the frame as the window's own children, one group.
  RadioButtonNbsp = Place<QRadioButton>(this, "RadioButtonNbsp", 335, 315, 150, 17);
  RadioButtonNbsp->setText(QStringLiteral("&&nbsp; (good approximation)"));
  RadioButtonPRE = Place<QRadioButton>(this, "RadioButtonPRE", 335, 338, 113, 17);
  RadioButtonPRE->setText(QStringLiteral("<PRE> (fixed font)"));
  RadioButtonNone = Place<QRadioButton>(this, "RadioButtonNone", 335, 360, 113, 17);
  RadioButtonNone->setText(QStringLiteral("None"));
  spacing_ = new QButtonGroup(this);
  spacing_->setExclusive(true);
  spacing_->addButton(RadioButtonNbsp, static_cast<int>(SpaceModes::kNbsp));
  spacing_->addButton(RadioButtonPRE, static_cast<int>(SpaceModes::kPre));
  spacing_->addButton(RadioButtonNone, static_cast<int>(SpaceModes::kNone));
  RadioButtonNbsp->setChecked(true);
  KeepTabOnTickedSpacing();
  connect(spacing_, &QButtonGroup::idToggled, this, [this] { KeepTabOnTickedSpacing(); });

  GroupBox1 = Place<QGroupBox>(this, "GroupBox1", 504, 296, 121, 88);
  GroupBox1->setTitle(QStringLiteral("Reset to Defaults:"));
  GroupBox1->setFocusPolicy(Qt::NoFocus);
  Button4 = PlaceButton(GroupBox1, "Button4", QStringLiteral("Header"), 22, 19, 75, 25);
  Button5 = PlaceButton(GroupBox1, "Button5", QStringLiteral("Footer"), 22, 53, 75, 25);

  const QFont chooser_font = DesignFont(21, true);
  Label1 = PlaceLabel(Panel1, "Label1", QStringLiteral("Input File"), 5, 4, 43);
  Edit1 = Place<QLineEdit>(Panel1, "Edit1", 5, 19, 272, 21);
  Edit1->setReadOnly(true);
  Edit1->setToolTip(QStringLiteral("Select Memo Data File"));
  Button2 = PlaceButton(Panel1, "Button2", QStringLiteral("..."), 286, 19, 24, 21);
  Button2->setFont(chooser_font);
  Button2->setToolTip(QStringLiteral("Select Memo Data File"));
  Label2 = PlaceLabel(Panel1, "Label2", QStringLiteral("Output File"), 5, 45, 51);
  Edit2 = Place<QLineEdit>(Panel1, "Edit2", 5, 60, 272, 21);
  Edit2->setReadOnly(true);
  Edit2->setToolTip(QStringLiteral("Select Output File"));
  Button3 = PlaceButton(Panel1, "Button3", QStringLiteral("..."), 286, 60, 24, 21);
  Button3->setFont(chooser_font);
  Label4 = PlaceLabel(Panel1, "Label4", QStringLiteral("Categories"), 5, 88, 50);

  PickCat = Place<QListWidget>(Panel1, "PickCat", 5, 103, 121, 108);
  PickCat->setUniformItemSizes(true);
  PickCat->setSelectionMode(QAbstractItemView::SingleSelection);
  CheckBox1 = Place<QCheckBox>(Panel1, "CheckBox1", 154, 96, 137, 25);
  CheckBox1->setText(QStringLiteral("Exclude Private Memos"));
  CheckBox1->setChecked(true);

  pDrawing = Place<QFrame>(Panel1, "pDrawing", 131, 126, 179, 85);
  pDrawing->setFrameStyle(QFrame::Panel | QFrame::Raised);
  pDrawing->setLineWidth(1);
  pDrawing->hide();
  cbDrawings = Place<QCheckBox>(pDrawing, "cbDrawings", 7, 8, 170, 17);
  cbDrawings->setText(QStringLiteral("Convert Memo PLUS drawings"));
  Label7 = PlaceLabel(pDrawing, "Label7", QStringLiteral("Drawing File Prefix"), 11, 32, 87);
  ePrefix = Place<QLineEdit>(pDrawing, "ePrefix", 8, 48, 97, 21);
  ePrefix->setText(QStringLiteral("MPD"));

  Label3 = PlaceLabel(Panel1, "Label3", QStringLiteral("Page Title"), 5, 216, 48);
  Edit3 = Place<QLineEdit>(Panel1, "Edit3", 5, 232, 304, 21);
  Button1 = PlaceButton(Panel1, "Button1", QStringLiteral("Go!"), 126, 259, 57, 25);
  Button1->setToolTip(QStringLiteral("Create the HTML file"));
  ButtonAdv = PlaceButton(Panel1, "ButtonAdv", kAdvancedCaption, 234, 259, 75, 25);

  Label5 = PlaceLabel(Panel1, "Label5", QStringLiteral("Header"), 319, 2, 35);
  HeadText = PlaceTemplateEditor(Panel1, "HeadText", 18);
  HeadText->setPlainText(EditorText(InitialHeaderText()));
  Label6 = PlaceLabel(Panel1, "Label6", QStringLiteral("Footer"), 319, 147, 30);
  FootText = PlaceTemplateEditor(Panel1, "FootText", 162);
  FootText->setPlainText(EditorText(InitialFooterText()));
}

void TForm1::SetTabOrder() {
  // Memo1, Panel1's controls, the spacing buttons, then the reset buttons.
  QWidget* const chain[] = {Memo1,          Edit1,           Button2,    Edit2,     Button3,
                            PickCat,        CheckBox1,       Edit3,      ButtonAdv, Button1,
                            HeadText,       FootText,        cbDrawings, ePrefix,   RadioButtonNbsp,
                            RadioButtonPRE, RadioButtonNone, Button4,    Button5};
  for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::KeepTabOnTickedSpacing() {
  // Tab enters the group on its ticked button only; the arrow keys move within the group.
  for (QAbstractButton* button : spacing_->buttons()) {
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void TForm1::ConnectHandlers() {
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(ButtonAdv, &QPushButton::clicked, this, &TForm1::ButtonAdvClick);
  connect(HeadText, &QPlainTextEdit::textChanged, this, &TForm1::HeadTextChange);
  connect(FootText, &QPlainTextEdit::textChanged, this, &TForm1::FootTextChange);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
}

void TForm1::resizeEvent(QResizeEvent* event) {
  // Panel1 is aligned to the top edge: it spans the client width.
  Panel1->resize(event->size().width(), kPanelHeight);
  QWidget::resizeEvent(event);
}

StartupResult TForm1::FormCreate(std::string_view first_argument) {
  const StartupResult result = app_.Startup(first_argument);
  SettingsToControls(result);
  return result;
}

void TForm1::SettingsToControls(const StartupResult& startup) {
  const ConversionSettings& settings = app_.Settings;
  Edit1->setText(FromFileName(settings.InputPath));
  Edit2->setText(FromFileName(settings.OutputPath));
  Edit3->setText(FromWindows1252(settings.PageTitle));
  if (QAbstractButton* spacing = spacing_->button(static_cast<int>(settings.SpaceMode)))
    spacing->setChecked(true);
  CheckBox1->setChecked(settings.ExcludePrivate);
  cbDrawings->setChecked(settings.DoDrawings);
  ePrefix->setText(FromWindows1252(settings.DrawingPrefix));
  FillPickCat();
  pDrawing->setVisible(app_.DrawingFileFound);
  // A start-up that ended early leaves the later steps' controls as designed.
  if (startup.LayoutApplied) ShowLayout(settings.AdvancedLayout);
  // The core has already judged whether the fill changes the editor's text.
  if (startup.HeaderFilled) {
    const QSignalBlocker quiet(HeadText);
    FillEditor(HeadText, settings.HeaderLines);
  }
  if (startup.FooterFilled) {
    const QSignalBlocker quiet(FootText);
    FillEditor(FootText, settings.FooterLines);
  }
}

void TForm1::ControlsToSettings() {
  ConversionSettings& settings = app_.Settings;
  settings.InputPath = ToFileName(Edit1->text());
  settings.OutputPath = ToFileName(Edit2->text());
  settings.PageTitle = ToWindows1252(Edit3->text());
  settings.SpaceMode = static_cast<SpaceModes>(spacing_->checkedId());
  settings.AdvancedLayout = ButtonAdv->text() != kAdvancedCaption;
  settings.ExcludePrivate = CheckBox1->isChecked();
  settings.CategoryTicks.clear();
  for (int row = 0; row < PickCat->count(); ++row) {
    const QListWidgetItem* item = PickCat->item(row);
    // The name's bytes as the archive gave them, not a round trip through the shown text.
    settings.CategoryTicks.push_back(
        {item->data(Qt::UserRole).toByteArray().toStdString(), item->checkState() == Qt::Checked});
  }
  settings.DoDrawings = cbDrawings->isChecked();
  settings.DrawingPrefix = ToWindows1252(ePrefix->text());
  settings.HeaderLines = EditorLines(HeadText);
  settings.FooterLines = EditorLines(FootText);
}

void TForm1::FillPickCat() {
  PickCat->clear();
  for (const CategoryTick& tick : app_.Settings.CategoryTicks) {
    auto* item = new QListWidgetItem(FromWindows1252(tick.Name), PickCat);
    item->setData(Qt::UserRole, QByteArray::fromStdString(tick.Name));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(tick.Ticked ? Qt::Checked : Qt::Unchecked);
    item->setSizeHint(QSize(0, kPickCatItemHeight));
  }
}

void TForm1::ShowLayout(bool advanced) {
  ButtonAdv->setText(advanced ? kBasicCaption : kAdvancedCaption);
  setFixedSize(advanced ? kAdvancedClientWidth : kBasicClientWidth, kClientHeight);
  Edit3->setVisible(!advanced);
  Label3->setVisible(!advanced);
  // What the Basic width cuts off can't be reached by the keyboard either.
  for (QWidget* cut_off :
       {static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label6),
        static_cast<QWidget*>(HeadText), static_cast<QWidget*>(FootText),
        static_cast<QWidget*>(RadioGroup1), static_cast<QWidget*>(RadioButtonNbsp),
        static_cast<QWidget*>(RadioButtonPRE), static_cast<QWidget*>(RadioButtonNone),
        static_cast<QWidget*>(GroupBox1)}) {
    cut_off->setEnabled(advanced);
  }
  app_.Settings.AdvancedLayout = advanced;
}

void TForm1::Button1Click() {
  ControlsToSettings();
  // The run holds the window until it ends: the wait cursor shows meanwhile, and each log
  // line is painted as it is added, without taking input.
  running_ = true;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  app_.RunConversion();
  QGuiApplication::restoreOverrideCursor();
  running_ = false;
}

void TForm1::Button2Click() {
  const ChooserSetup setup = InputChooserSetup();
  OpenDialog1->Options = setup.Options;
  OpenDialog1->DefaultExt = FromWindows1252(setup.DefaultExt);
  OpenDialog1->Filter = FromWindows1252(setup.Filter);
  OpenDialog1->FileName = Edit1->text();
  OpenDialog1->Execute(this);  // a cancel keeps the initial name, which reloads the same file
  Edit1->setText(OpenDialog1->FileName);
  app_.Settings.InputPath = ToFileName(Edit1->text());
  if (FileExists(app_.Settings.InputPath)) {
    RunGuarded(*this, [this] { app_.LoadCategories(); });
  } else {
    app_.ClearTickList();
  }
}

void TForm1::Button3Click() {
  const ChooserSetup setup = OutputChooserSetup();
  OpenDialog1->Options = setup.Options;
  OpenDialog1->DefaultExt = FromWindows1252(setup.DefaultExt);
  OpenDialog1->Filter = FromWindows1252(setup.Filter);
  OpenDialog1->FileName =
      Edit2->text().isEmpty() ? QLatin1String(kDefaultOutputName) : Edit2->text();
  OpenDialog1->Execute(this);
  Edit2->setText(OpenDialog1->FileName);
}

void TForm1::ButtonAdvClick() { ShowLayout(ButtonAdv->text() == kAdvancedCaption); }

void TForm1::HeadTextChange() { app_.HeadChanged = true; }

void TForm1::FootTextChange() { app_.FootChanged = true; }

void TForm1::Button4Click() { FillEditor(HeadText, BuiltInHeaderLines()); }

void TForm1::Button5Click() { FillEditor(FootText, BuiltInFooterLines()); }

// Messages name files, so they read as file names do. A box during a run waits for the
// user, so it shows the ordinary cursor.
void TForm1::MessageBox(const std::string& text) {
  if (running_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  boxes_.Message(this, FromFileName(text));
  if (running_) QGuiApplication::restoreOverrideCursor();
}

void TForm1::ErrorBox(const std::string& message) {
  if (running_) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  boxes_.Error(this, FromFileName(message));
  if (running_) QGuiApplication::restoreOverrideCursor();
}

void TForm1::ClearLog() {
  Memo1->clear();
  Memo1->viewport()->repaint();
}

void TForm1::AppendLog(const std::string& line) {
  Memo1->appendPlainText(FromFileName(line));
  Memo1->viewport()->repaint();
}

void TForm1::TickListChanged() { FillPickCat(); }

void TForm1::DrawingOptionChanged() { cbDrawings->setChecked(app_.Settings.DoDrawings); }

}  // namespace scrivlet::gui
