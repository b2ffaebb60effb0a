// TForm1: the window's controls built from the design table, and the window model's
// requests carried out on them.
#include "gui/main_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QTextDocument>
#include <utility>

#include "core/text/text_lines.h"
#include "gui/design_look.h"
#include "gui/message_boxes.h"
#include "gui/open_dialog.h"
#include "gui/text_conversion.h"

namespace scrivlet::gui {
namespace {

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
Widget* Place(QWidget* parent, const ControlDesign& control) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QLatin1String(control.Name));
  widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
  return widget;
}

// The two path boxes hold file names; every other text is Windows-1252.
bool HoldsFileName(ControlId control) {
  return control == ControlId::kInputPath || control == ControlId::kOutputPath;
}

// Text as an editor holds it: every line followed by a line break.
QString EditorText(const std::string& crlf_text) {
  return FromWindows1252(crlf_text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The editor's text as Windows-1252 bytes. The raw text keeps no-break spaces, which the
// plain text would turn into blanks.
std::string EditorBytes(const QPlainTextEdit* editor) {
  QString text = editor->document()->toRawText();
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
  }
  return ToWindows1252(text);
}

}  // namespace

template <typename W>
W* TForm1::As(ControlId control) const {
  return static_cast<W*>(Widget(control));
}

TForm1::TForm1(std::string settings_path, OpenDialog& file_chooser, MessageBoxes& boxes,
               QWidget* parent)
    : QWidget(parent),
      FileChooser(&file_chooser),
      model_(*this, std::move(settings_path)),
      boxes_(boxes) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromLatin1(WindowCaption().c_str()));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(DesignFont(kFontPixelHeight, false));
  move(kWindowLeft, kWindowTop);
  setFixedSize(kAdvancedClientWidth, kClientHeight);
  CreateControls();
  SetUpControls();
  // A widget's style doesn't pass to its children: every control takes it.
  design_style_ = new DesignStyle;
  design_style_->setParent(this);
  setStyle(design_style_);
  for (QWidget* child : findChildren<QWidget*>()) child->setStyle(design_style_);
  SetTabOrder();
  ConnectEvents();
  model_.ShowAsCreated();
}

TForm1::~TForm1() = default;

QWidget* TForm1::CreateControl(const ControlDesign& control) {
  const ControlDesign* parent_design = ParentOf(control);
  QWidget* parent = parent_design != nullptr ? Widget(parent_design->Id) : this;
  const QString caption = QString::fromLatin1(control.Caption);
  switch (control.Kind) {
    case ControlKind::kMemo:
      return Place<QPlainTextEdit>(parent, control);
    case ControlKind::kPanel:
      return Place<QFrame>(parent, control);
    case ControlKind::kLabel: {
      auto* label = Place<QLabel>(parent, control);
      label->setText(caption);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlKind::kEdit: {
      auto* edit = Place<QLineEdit>(parent, control);
      edit->setText(caption);
      return edit;
    }
    case ControlKind::kButton: {
      QPushButton* button = Place<PressableButton>(parent, control);
      button->setText(caption);
      button->setAutoDefault(false);
      return button;
    }
    case ControlKind::kCheckList:
      return Place<QListWidget>(parent, control);
    case ControlKind::kCheckBox: {
      auto* box = Place<QCheckBox>(parent, control);
      box->setText(caption);
      return box;
    }
    case ControlKind::kRadioButton: {
      auto* button = Place<QRadioButton>(parent, control);
      button->setText(caption);
      return button;
    }
    case ControlKind::kGroupBox: {
      auto* group = Place<QGroupBox>(parent, control);
      group->setTitle(caption);
      group->setFocusPolicy(Qt::NoFocus);
      return group;
    }
    case ControlKind::kDropDown: {
      auto* list = Place<QComboBox>(parent, control);
      for (const std::string& item : DropDownItems(control.Id)) {
        list->addItem(QString::fromStdString(item));
      }
      list->setCurrentText(caption);
      return list;
    }
  }
  return nullptr;
}

void TForm1::CreateControls() {
  for (const ControlDesign& control : MainWindowControls()) {
    QWidget* widget = CreateControl(control);
    if (*control.Hint != '\0') widget->setToolTip(QString::fromLatin1(control.Hint));
    widgets_[static_cast<std::size_t>(control.Id)] = widget;
  }
  Log = As<QPlainTextEdit>(ControlId::kLog);
  TopPanel = As<QFrame>(ControlId::kTopPanel);
  SpacingGroup = As<QGroupBox>(ControlId::kSpacingGroup);
  SpacingNbsp = As<QRadioButton>(ControlId::kSpacingNbsp);
  SpacingPre = As<QRadioButton>(ControlId::kSpacingPre);
  SpacingNone = As<QRadioButton>(ControlId::kSpacingNone);
  ResetGroup = As<QGroupBox>(ControlId::kResetGroup);
  InputLabel = As<QLabel>(ControlId::kInputLabel);
  InputPath = As<QLineEdit>(ControlId::kInputPath);
  ChooseInputButton = As<QPushButton>(ControlId::kChooseInput);
  OutputLabel = As<QLabel>(ControlId::kOutputLabel);
  OutputPath = As<QLineEdit>(ControlId::kOutputPath);
  ChooseOutputButton = As<QPushButton>(ControlId::kChooseOutput);
  CategoriesLabel = As<QLabel>(ControlId::kCategoriesLabel);
  Categories = As<QListWidget>(ControlId::kCategories);
  ExcludePrivate = As<QCheckBox>(ControlId::kExcludePrivate);
  DrawingPanel = As<QFrame>(ControlId::kDrawingPanel);
  TitleLabel = As<QLabel>(ControlId::kTitleLabel);
  PageTitle = As<QLineEdit>(ControlId::kPageTitle);
  GoButton = As<QPushButton>(ControlId::kGo);
  SwitchLayoutButton = As<QPushButton>(ControlId::kSwitchLayout);
  HeaderLabel = As<QLabel>(ControlId::kHeaderLabel);
  HeaderText = As<QPlainTextEdit>(ControlId::kHeaderText);
  FooterLabel = As<QLabel>(ControlId::kFooterLabel);
  FooterText = As<QPlainTextEdit>(ControlId::kFooterText);
  ConvertDrawings = As<QCheckBox>(ControlId::kConvertDrawings);
  PrefixLabel = As<QLabel>(ControlId::kPrefixLabel);
  DrawingPrefix = As<QLineEdit>(ControlId::kDrawingPrefix);
  ResetHeaderButton = As<QPushButton>(ControlId::kResetHeader);
  ResetFooterButton = As<QPushButton>(ControlId::kResetFooter);
  EncodingLabel = As<QLabel>(ControlId::kEncodingLabel);
  Encoding = As<QComboBox>(ControlId::kEncoding);
  Notebooks = As<QCheckBox>(ControlId::kNotebooks);
}

// What Qt needs beyond the design table: how each box scrolls and wraps, the panels'
// frames, the choosers' font, and the spacing buttons as one group.
void TForm1::SetUpControls() {
  Log->setReadOnly(true);
  Log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Log->setFocusPolicy(Qt::StrongFocus);
  Log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (QPlainTextEdit* editor : {HeaderText, FooterText}) {
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setTabChangesFocus(false);
  }
  TopPanel->setFrameShape(QFrame::NoFrame);
  DrawingPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  DrawingPanel->setLineWidth(1);
  InputPath->setReadOnly(true);
  OutputPath->setReadOnly(true);
  const QFont chooser_font = DesignFont(kChooserFontPixelHeight, true);
  ChooseInputButton->setFont(chooser_font);
  ChooseOutputButton->setFont(chooser_font);
  Categories->setUniformItemSizes(true);
  Categories->setSelectionMode(QAbstractItemView::SingleSelection);

  // The spacing buttons lie over the frame as the window's own children, one group.
  spacing_ = new QButtonGroup(this);
  spacing_->setExclusive(true);
  for (QRadioButton* button : {SpacingNbsp, SpacingPre, SpacingNone}) spacing_->addButton(button);
  KeepTabOnTickedSpacing();
  connect(spacing_, &QButtonGroup::buttonToggled, this, [this] { KeepTabOnTickedSpacing(); });
}

void TForm1::SetTabOrder() {
  const std::vector<const ControlDesign*> order = TabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(Widget(order[i - 1]->Id), Widget(order[i]->Id));
  }
}

void TForm1::KeepTabOnTickedSpacing() {
  // Tab enters the group on its ticked button only; the arrow keys move within the group.
  for (QAbstractButton* button : spacing_->buttons()) {
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

void TForm1::ConnectEvents() {
  WindowModel* model = &model_;
  connect(GoButton, &QPushButton::clicked, this, [model] { model->Go(); });
  connect(ChooseInputButton, &QPushButton::clicked, this, [model] { model->ChooseInput(); });
  connect(ChooseOutputButton, &QPushButton::clicked, this, [model] { model->ChooseOutput(); });
  connect(SwitchLayoutButton, &QPushButton::clicked, this, [model] { model->SwitchLayout(); });
  connect(HeaderText, &QPlainTextEdit::textChanged, this, [model] { model->HeaderEdited(); });
  connect(FooterText, &QPlainTextEdit::textChanged, this, [model] { model->FooterEdited(); });
  connect(ResetHeaderButton, &QPushButton::clicked, this, [model] { model->ResetHeader(); });
  connect(ResetFooterButton, &QPushButton::clicked, this, [model] { model->ResetFooter(); });
  connect(Encoding, &QComboBox::currentIndexChanged, this, [model] { model->EncodingChosen(); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
  // The top panel is aligned to the top edge: it spans the client width.
  TopPanel->resize(event->size().width(), Design(ControlId::kTopPanel).Height);
  QWidget::resizeEvent(event);
}

StartupResult TForm1::Start(std::string_view first_argument) {
  return model_.Start(first_argument);
}

void TForm1::SetText(ControlId control, const std::string& text) {
  QWidget* widget = Widget(control);
  if (auto* editor = qobject_cast<QPlainTextEdit*>(widget)) {
    editor->setPlainText(EditorText(text));
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(HoldsFileName(control) ? FromFileName(text) : FromWindows1252(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(FromWindows1252(text));
  } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
    list->setCurrentText(QString::fromStdString(text));
  }
}

std::string TForm1::Text(ControlId control) const {
  QWidget* widget = Widget(control);
  if (auto* editor = qobject_cast<const QPlainTextEdit*>(widget)) return EditorBytes(editor);
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
    return HoldsFileName(control) ? ToFileName(edit->text()) : ToWindows1252(edit->text());
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    return ToWindows1252(button->text());
  }
  if (auto* list = qobject_cast<const QComboBox*>(widget)) return list->currentText().toStdString();
  return {};
}

void TForm1::SetChecked(ControlId control, bool checked) {
  As<QAbstractButton>(control)->setChecked(checked);
}

bool TForm1::Checked(ControlId control) const { return As<QAbstractButton>(control)->isChecked(); }

void TForm1::SetTicks(const std::vector<CategoryTick>& ticks) {
  Categories->clear();
  for (const CategoryTick& tick : ticks) {
    auto* item = new QListWidgetItem(QString::fromStdString(tick.Shown), Categories);
    item->setData(Qt::UserRole, QByteArray::fromStdString(tick.Name));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(tick.Ticked ? Qt::Checked : Qt::Unchecked);
    item->setSizeHint(QSize(0, kCheckListItemHeight));
  }
}

std::vector<CategoryTick> TForm1::Ticks() const {
  std::vector<CategoryTick> ticks;
  for (int row = 0; row < Categories->count(); ++row) {
    const QListWidgetItem* item = Categories->item(row);
    // The name's bytes as the archive gave them, not a round trip through the shown text.
    ticks.push_back(
        {item->data(Qt::UserRole).toByteArray().toStdString(), item->checkState() == Qt::Checked});
  }
  return ticks;
}

void TForm1::SetShown(ControlId control, bool shown) { Widget(control)->setVisible(shown); }

void TForm1::SetEnabled(ControlId control, bool enabled) { Widget(control)->setEnabled(enabled); }

void TForm1::SetClientWidth(int width) { setFixedSize(width, kClientHeight); }

void TForm1::ChooseFile(const ChooserSetup& setup, std::string& file_name) {
  FileChooser->Options = setup.Options;
  FileChooser->DefaultExt = FromWindows1252(setup.DefaultExt);
  FileChooser->Filter = FromWindows1252(setup.Filter);
  FileChooser->FileName = FromFileName(file_name);
  FileChooser->Execute(this);
  file_name = ToFileName(FileChooser->FileName);
}

void TForm1::ClearLog() {
  Log->clear();
  Log->viewport()->repaint();
}

void TForm1::AppendLog(const std::string& line) {
  Log->appendPlainText(FromFileName(line));
  Log->viewport()->repaint();
}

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

// The run holds the window until it ends: the wait cursor shows meanwhile, and each log
// line is painted as it is added, without taking input.
void TForm1::RunStarting() {
  running_ = true;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TForm1::RunEnded() {
  QGuiApplication::restoreOverrideCursor();
  running_ = false;
}

}  // namespace scrivlet::gui
