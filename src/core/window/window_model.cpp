// The main window's behaviour, the same for every toolkit.
#include "core/window/window_model.h"

#include <utility>

#include "core/platform/file_system.h"
#include "core/settings/conversion_settings.h"
#include "core/window/chooser_filters.h"

namespace scrivlet {
namespace {

// The spacing buttons and the mode each stands for.
constexpr std::pair<ControlId, SpaceModes> kSpacingButtons[] = {
    {ControlId::kSpacingNbsp, SpaceModes::kNbsp},
    {ControlId::kSpacingPre, SpaceModes::kPre},
    {ControlId::kSpacingNone, SpaceModes::kNone},
};

// A drawing option's visibility follows its panel's.
bool InDrawingPanel(const ControlDesign& control) {
  const ControlDesign* parent = ParentOf(control);
  return parent != nullptr && parent->Id == ControlId::kDrawingPanel;
}

}  // namespace

WindowModel::WindowModel(WindowView& view, std::string settings_path)
    : view_(view), app_(*this, std::move(settings_path)) {}

WindowModel::WindowModel(WindowView& view, SettingsFiles settings)
    : view_(view), app_(*this, std::move(settings)) {}

void WindowModel::ShowAsCreated() {
  Fill(ControlId::kLog, JoinLinesCrLf(InstructionLines()));
  Fill(ControlId::kHeaderText, InitialHeaderText());
  Fill(ControlId::kFooterText, InitialFooterText());
  view_.SetChecked(ControlId::kExcludePrivate, true);
  view_.SetChecked(ControlId::kSpacingNbsp, true);
  ShowDrawingPanel(false);
}

StartupResult WindowModel::Start(std::string_view first_argument) {
  const StartupResult result = app_.Startup(first_argument);
  SettingsToControls(result);
  return result;
}

void WindowModel::SettingsToControls(const StartupResult& startup) {
  const ConversionSettings& settings = app_.Settings;
  view_.SetText(ControlId::kInputPath, settings.InputPath);
  view_.SetText(ControlId::kOutputPath, settings.OutputPath);
  view_.SetText(ControlId::kPageTitle, settings.PageTitle);
  for (const auto& [button, mode] : kSpacingButtons) {
    view_.SetChecked(button, mode == settings.SpaceMode);
  }
  view_.SetChecked(ControlId::kExcludePrivate, settings.ExcludePrivate);
  view_.SetChecked(ControlId::kConvertDrawings, settings.DoDrawings);
  view_.SetText(ControlId::kDrawingPrefix, settings.DrawingPrefix);
  view_.SetChecked(ControlId::kNotebooks, settings.Notebooks);
  Fill(ControlId::kEncoding, std::string(EncodingName(settings.Encoding)));
  view_.SetTicks(ShownTicks());
  ShowDrawingPanel(app_.DrawingFileFound);
  // A start-up that ended early leaves the later steps' controls as designed.
  if (startup.LayoutApplied) ShowLayout(settings.AdvancedLayout);
  // The core has already judged whether the fill changes the editor's text.
  if (startup.HeaderFilled) Fill(ControlId::kHeaderText, JoinLinesCrLf(settings.HeaderLines));
  if (startup.FooterFilled) Fill(ControlId::kFooterText, JoinLinesCrLf(settings.FooterLines));
}

void WindowModel::ControlsToSettings() {
  ConversionSettings& settings = app_.Settings;
  settings.InputPath = view_.Text(ControlId::kInputPath);
  settings.OutputPath = view_.Text(ControlId::kOutputPath);
  settings.PageTitle = view_.Text(ControlId::kPageTitle);
  // The first button stands for the mode when no other one is ticked.
  settings.SpaceMode = SpaceModes::kNbsp;
  for (const auto& [button, mode] : kSpacingButtons) {
    if (mode != SpaceModes::kNbsp && view_.Checked(button)) {
      settings.SpaceMode = mode;
      break;
    }
  }
  settings.AdvancedLayout = advanced_;
  settings.ExcludePrivate = view_.Checked(ControlId::kExcludePrivate);
  settings.CategoryTicks = view_.Ticks();
  settings.DoDrawings = view_.Checked(ControlId::kConvertDrawings);
  settings.DrawingPrefix = view_.Text(ControlId::kDrawingPrefix);
  settings.Notebooks = view_.Checked(ControlId::kNotebooks);
  settings.Encoding =
      EncodingFromName(view_.Text(ControlId::kEncoding)).value_or(TextEncoding::kAuto);
  settings.HeaderLines = SplitLines(view_.Text(ControlId::kHeaderText));
  settings.FooterLines = SplitLines(view_.Text(ControlId::kFooterText));
}

void WindowModel::ShowLayout(bool advanced) {
  view_.SetText(ControlId::kSwitchLayout, advanced ? kBasicCaption : kAdvancedCaption);
  view_.SetClientWidth(ClientWidth(advanced));
  // What the Basic width cuts off can't be reached by the keyboard either.
  for (const ControlDesign& control : MainWindowControls()) {
    if (!InDrawingPanel(control)) {
      view_.SetShown(control.Id, ShownIn(control, advanced, drawings_shown_));
    }
    view_.SetEnabled(control.Id, EnabledIn(control, advanced));
  }
  advanced_ = advanced;
  app_.Settings.AdvancedLayout = advanced;
}

void WindowModel::ShowDrawingPanel(bool shown) {
  drawings_shown_ = shown;
  view_.SetShown(ControlId::kDrawingPanel, shown);
}

void WindowModel::FollowArchive() {
  app_.LocateDrawingFile();
  if (app_.DrawingFileFound != drawings_shown_) ShowDrawingPanel(app_.DrawingFileFound);
}

void WindowModel::Fill(ControlId editor, const std::string& crlf_text) {
  filling_ = true;
  view_.SetText(editor, crlf_text);
  filling_ = false;
}

void WindowModel::Go() {
  ControlsToSettings();
  // The run reads the database beside the archive it converts.
  FollowArchive();
  view_.RunStarting();
  app_.RunConversion();
  view_.RunEnded();
}

void WindowModel::ChooseInput() {
  std::string file_name = view_.Text(ControlId::kInputPath);
  // A cancel keeps the initial name, which reloads the same file.
  view_.ChooseFile(InputChooserSetup(), file_name);
  view_.SetText(ControlId::kInputPath, file_name);
  app_.Settings.InputPath = file_name;
  FollowArchive();
  if (FileExists(file_name)) {
    RunGuarded(*this, [this] { app_.LoadCategories(); });
  } else {
    app_.ClearTickList();
  }
}

void WindowModel::ChooseOutput() {
  std::string file_name = view_.Text(ControlId::kOutputPath);
  if (file_name.empty()) file_name = kDefaultOutputName;
  view_.ChooseFile(OutputChooserSetup(), file_name);
  view_.SetText(ControlId::kOutputPath, file_name);
}

void WindowModel::SwitchLayout() { ShowLayout(!advanced_); }

void WindowModel::ResetHeader() {
  Fill(ControlId::kHeaderText, JoinLinesCrLf(BuiltInHeaderLines()));
  app_.HeadChanged = true;
}

void WindowModel::ResetFooter() {
  Fill(ControlId::kFooterText, JoinLinesCrLf(BuiltInFooterLines()));
  app_.FootChanged = true;
}

void WindowModel::HeaderEdited() {
  if (!filling_) app_.HeadChanged = true;
}

void WindowModel::FooterEdited() {
  if (!filling_) app_.FootChanged = true;
}

void WindowModel::EncodingChosen() {
  if (filling_) return;
  app_.Settings.CategoryTicks = view_.Ticks();
  app_.Settings.Encoding =
      EncodingFromName(view_.Text(ControlId::kEncoding)).value_or(TextEncoding::kAuto);
  app_.DecideListedTextSet();
  view_.SetTicks(ShownTicks());
}

std::vector<CategoryTick> WindowModel::ShownTicks() const {
  std::vector<CategoryTick> ticks = app_.Settings.CategoryTicks;
  for (CategoryTick& tick : ticks) tick.Shown = DecodeText(tick.Name, app_.ListedTextSet).Utf8;
  return ticks;
}

void WindowModel::MessageBox(const std::string& text) { view_.MessageBox(text); }

void WindowModel::ErrorBox(const std::string& message) { view_.ErrorBox(message); }

void WindowModel::ClearLog() { view_.ClearLog(); }

void WindowModel::AppendLog(const std::string& line) { view_.AppendLog(line); }

void WindowModel::TickListChanged() { view_.SetTicks(ShownTicks()); }

void WindowModel::DrawingOptionChanged() {
  view_.SetChecked(ControlId::kConvertDrawings, app_.Settings.DoDrawings);
}

}  // namespace scrivlet
