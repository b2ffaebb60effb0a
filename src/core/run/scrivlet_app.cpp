// Start-up, the category list and the conversion run.
#include "core/run/scrivlet_app.h"

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/platform/file_system.h"
#include "core/platform/file_writer.h"
#include "core/platform/paths.h"
#include "core/platform/temporary_files.h"
#include "core/readers/export_kinds.h"
#include "core/run/conversion.h"
#include "core/run/text_set.h"
#include "core/settings/profile_file.h"
#include "core/settings/settings_file.h"
#include "core/text/ascii_case.h"
#include "core/text/text_lines.h"

namespace scrivlet {
namespace {

// Fills a template's lines from its file (ReadTemplateFile: a regular file of at most 1 MB),
// or with the built-in lines when there is none.
// Putting in the built-in lines always counts as a change; loading the file counts unless
// its text equals the editor's initial text. A flag once set stays set.
void FillTemplate(const char* file, const std::string& initial_text, LineList built_in,
                  LineList& lines, bool& changed) {
  // A name taken by a folder, a pipe or a device is no missing template: reading it says so.
  if (!PathExists(file)) {
    lines = std::move(built_in);
    changed = true;
    return;
  }
  const ByteBuffer text = ReadTemplateFile(file);
  lines = SplitLines(text.View());
  if (NormalizeLineBreaks(text.View()) != initial_text) changed = true;
}

}  // namespace

bool IsAutoSwitch(std::string_view argument) { return EqualsIgnoringAsciiCase(argument, "/AUTO"); }

ScrivletApp::ScrivletApp(FrontEnd& front_end, std::string settings_path)
    : front_end_(front_end), settings_path_(std::move(settings_path)) {}

ScrivletApp::ScrivletApp(FrontEnd& front_end, SettingsFiles settings)
    : front_end_(front_end),
      settings_path_(std::move(settings.Path)),
      settings_fallback_(std::move(settings.Fallback)) {}

StartupResult ScrivletApp::Startup(std::string_view first_argument) {
  StartupResult result;
  HeadChanged = false;
  FootChanged = false;
  bool completed = RunGuarded(front_end_, [&] {
    stored_advanced_ = RestoreSettings({settings_path_, settings_fallback_}, Settings);
    if (FileExists(Settings.InputPath)) LoadCategories();
    LocateDrawingFile();
    // The stored value is inverted: 1 (or anything but 0) is the Basic layout.
    Settings.AdvancedLayout = stored_advanced_ == 0;
    result.LayoutApplied = true;
    FillTemplates(result);
  });
  if (!completed) {
    result.Failed = true;
    return result;
  }
  if (IsAutoSwitch(first_argument)) result.AutoRun = RunConversion();
  return result;
}

void ScrivletApp::FillTemplates(StartupResult& result) {
  FillTemplate(kHeaderTemplateFile, InitialHeaderText(), BuiltInHeaderLines(), Settings.HeaderLines,
               HeadChanged);
  result.HeaderFilled = true;
  FillTemplate(kFooterTemplateFile, InitialFooterText(), BuiltInFooterLines(), Settings.FooterLines,
               FootChanged);
  result.FooterFilled = true;
}

void ScrivletApp::LoadCategories() {
  const ProfileFile ini(settings_path_, settings_fallback_);
  ClearTickList();
  PMemoPad1.SetInputFile(Settings.InputPath);
  PMemoPad1.Clear();
  PMemoPad1.Load();
  DecideListedTextSet();
  for (std::int32_t p = 0; p < PMemoPad1.CategoryCount(); ++p) {
    const std::string& name = PMemoPad1.CategoryName(p);
    Settings.CategoryTicks.push_back({name, StoredCategoryTick(ini, name)});
  }
  front_end_.TickListChanged();
}

void ScrivletApp::DecideListedTextSet() {
  ListedTextSet = DecideTextSet(PMemoPad1, Settings.Encoding).Encoding;
}

void ScrivletApp::ClearTickList() {
  Settings.CategoryTicks.clear();
  front_end_.TickListChanged();
}

std::vector<ReadFile> ScrivletApp::ReadFiles() const {
  return {{RunRefusal::kOutputIsDrawingFile, DrawingFile},
          {RunRefusal::kOutputIsSettingsFile, settings_path_},
          {RunRefusal::kOutputIsSettingsFile, settings_fallback_},
          {RunRefusal::kOutputIsHeaderTemplate, kHeaderTemplateFile},
          {RunRefusal::kOutputIsFooterTemplate, kFooterTemplateFile}};
}

RunOutcome ScrivletApp::RunConversion() {
  const RunCheck check = CheckRunPaths(Settings, ReadFiles());
  if (check.Refusal != RunRefusal::kNone) {
    if (check.Refusal == RunRefusal::kInputNotFound) ClearTickList();
    ShowRefusal(front_end_, check);
    return RunOutcome::kRefused;
  }
  // Start-up looked for the drawings beside the input it was given; an export chosen since
  // has none, and no missing database to tell of.
  DropMissingDrawings(Settings, IsMemoExportFile(Settings.InputPath) ? std::string() : DrawingFile,
                      front_end_);
  RunOutcome outcome = RunOutcome::kFailed;
  RunGuarded(front_end_, [&] { outcome = Convert(); });
  return outcome;
}

RunOutcome ScrivletApp::Convert() {
  // Left by earlier runs that were killed: beside the settings file and the templates.
  RemoveLeftTemporaryFiles(FolderPart(settings_path_));
  RemoveLeftTemporaryFiles(FolderPart(kHeaderTemplateFile));
  std::vector<std::string> unstored;
  const ProfileFile stored = StoreSettings({settings_path_, settings_fallback_}, Settings,
                                           PMemoPad1.CategoryList(), &unstored);
  if (HeadChanged) WriteFileAtomically(kHeaderTemplateFile, JoinLinesCrLf(Settings.HeaderLines));
  if (FootChanged) WriteFileAtomically(kFooterTemplateFile, JoinLinesCrLf(Settings.FooterLines));
  // The tick list is not rebuilt: the page pairs the ticks with the reloaded categories
  // by position.
  ConvertInput(
      Settings, PMemoPad1, MemoPlusDrawingDB1, DrawingFile, front_end_,
      [&](const TPMemoPad&) { MatchTicksToCategories(stored); }, PageTarget::kFile,
      RunInputFiles(Settings, ReadFiles()));
  // After the run's own lines: the run starts by clearing the window's log.
  for (const std::string& line : unstored) front_end_.AppendLog(line);
  return RunOutcome::kComplete;
}

void ScrivletApp::MatchTicksToCategories(const ProfileFile& stored) {
  const std::int32_t count = PMemoPad1.CategoryCount();
  bool in_step = Settings.CategoryTicks.size() == static_cast<std::size_t>(count);
  for (std::int32_t p = 0; in_step && p < count; ++p) {
    in_step = Settings.CategoryTicks[static_cast<std::size_t>(p)].Name == PMemoPad1.CategoryName(p);
  }
  if (in_step) return;
  // Each category takes its own tick wherever the list holds it, else the value stored for
  // its name before the run. A stored value that the run dropped, its category not listed
  // then, goes back into the settings file. The window then shows the list the page uses.
  ProfileFile ini(settings_path_, settings_fallback_);
  bool restored = false;
  std::vector<CategoryTick> matched;
  for (std::int32_t p = 0; p < count; ++p) {
    const std::string& name = PMemoPad1.CategoryName(p);
    if (const CategoryTick* tick =
            FindTick(Settings.CategoryTicks, name, static_cast<std::size_t>(p))) {
      matched.push_back({name, tick->Ticked});
      continue;
    }
    matched.push_back({name, stored.ReadBool(keys::kCategories, name, false)});
    if (stored.HasKey(keys::kCategories, name) && !ini.HasKey(keys::kCategories, name)) {
      ini.WriteString(keys::kCategories, name, stored.ReadString(keys::kCategories, name, ""));
      restored = true;
    }
  }
  if (restored) ini.Save();
  Settings.CategoryTicks = std::move(matched);
  front_end_.TickListChanged();
}

void ScrivletApp::LocateDrawingFile() {
  DrawingFile = FindDrawingFile(Settings.InputPath);
  DrawingFileFound = FileExists(DrawingFile);
  if (DrawingFileFound) MemoPlusDrawingDB1.SetInputFile(DrawingFile);
}

}  // namespace scrivlet
