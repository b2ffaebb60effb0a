// Start-up, the category list and the conversion run.
#include "core/run/scrivlet_app.h"

#include <ctime>

#include "core/errors.h"
#include "core/platform/file_system.h"
#include "core/platform/file_writer.h"
#include "core/platform/paths.h"
#include "core/readers/palm_memo_db.h"
#include "core/run/export_output.h"
#include "core/settings/profile_file.h"
#include "core/settings/settings_file.h"
#include "core/text/ascii_case.h"
#include "core/text/text_lines.h"
#include "core/writers/drawing_export.h"
#include "core/writers/output_kind.h"
#include "core/writers/page_writer.h"

namespace scrivlet {
namespace {

// Fills a template's lines from its file, or with the built-in lines when there is none.
// Putting in the built-in lines always counts as a change; loading the file counts unless
// its text equals the editor's initial text. A flag once set stays set.
void FillTemplate(const char* file, const std::string& initial_text, LineList built_in,
                  LineList& lines, bool& changed) {
  if (!FileExists(file)) {
    lines = std::move(built_in);
    changed = true;
    return;
  }
  const std::string text = ReadWholeFile(file);
  lines = SplitLines(text);
  if (NormalizeLineBreaks(text) != initial_text) changed = true;
}

// The handheld's memo database lies in the same folder as the Memo PLUS database wherever
// it is kept (the desktop's Backup folder, a sync tool's data or backup folder); the name's
// letter case depends on the tool that wrote it. When there is none, the name as the
// handheld gives it, so that the run's test for a missing database names a path.
std::string DrawingFileBesideDatabase(const std::string& database_path) {
  constexpr std::string_view kName = "MemoPlusDrawingDB.pdb";
  const std::string folder = FolderPart(database_path);
  std::string found = FindFileIgnoringCase(folder, kName);
  return found.empty() ? folder + std::string(kName) : found;
}

}  // namespace

bool IsAutoSwitch(std::string_view argument) { return EqualsIgnoringAsciiCase(argument, "/AUTO"); }

ScrivletApp::ScrivletApp(FrontEnd& front_end, std::string settings_path)
    : front_end_(front_end), settings_path_(std::move(settings_path)) {}

ScrivletApp::ScrivletApp(FrontEnd& front_end, SettingsFiles settings)
    : front_end_(front_end),
      settings_path_(std::move(settings.path)),
      settings_fallback_(std::move(settings.fallback)) {}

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
  for (std::int32_t p = 0; p < PMemoPad1.CategoryCount(); ++p) {
    const std::string& name = PMemoPad1.CategoryName(p);
    Settings.CategoryTicks.push_back({name, StoredCategoryTick(ini, name)});
  }
  front_end_.TickListChanged();
}

void ScrivletApp::ClearTickList() {
  Settings.CategoryTicks.clear();
  front_end_.TickListChanged();
}

RunOutcome ScrivletApp::RunConversion() {
  if (Settings.InputPath.empty() || Settings.OutputPath.empty()) {
    front_end_.MessageBox("No File(s) Selected");
    return RunOutcome::kRefused;
  }
  if (!FileExists(Settings.InputPath)) {
    ClearTickList();
    front_end_.MessageBox("Input File Not Found");
    return RunOutcome::kRefused;
  }
  // Writing the page over the archive would destroy the user's memos.
  if (IsSameFile(Settings.InputPath, Settings.OutputPath)) {
    front_end_.MessageBox("Output File Is The Input File");
    return RunOutcome::kRefused;
  }
  CheckDrawingFile();
  RunOutcome outcome = RunOutcome::kFailed;
  RunGuarded(front_end_, [&] { outcome = Convert(); });
  return outcome;
}

RunOutcome ScrivletApp::Convert() {
  const ProfileFile stored =
      StoreSettings({settings_path_, settings_fallback_}, Settings, PMemoPad1.CategoryList());
  if (HeadChanged) SaveLinesToFile(kHeaderTemplateFile, Settings.HeaderLines);
  if (FootChanged) SaveLinesToFile(kFooterTemplateFile, Settings.FooterLines);

  front_end_.ClearLog();
  front_end_.AppendLog("Loading MemoPad File...");
  // The tick list is not rebuilt: the page pairs the ticks with the reloaded categories
  // by position.
  PMemoPad1.SetInputFile(Settings.InputPath);
  PMemoPad1.Clear();
  PMemoPad1.Load();
  MatchTicksToCategories(stored);
  if (Settings.DoDrawings) LoadDrawings();

  front_end_.AppendLog("Starting Conversion...");
  if (const OutputKind kind = OutputKindOf(Settings.OutputPath); kind != OutputKind::kPage) {
    for (const std::string& line :
         WriteExportOutput(kind, Settings, PMemoPad1, MemoPlusDrawingDB1, std::time(nullptr))) {
      front_end_.AppendLog(line);
    }
    front_end_.AppendLog("Conversion Complete.");
    front_end_.AppendLog(Settings.OutputPath + " has been created.");
    return RunOutcome::kComplete;
  }
  // The images are written while the page goes on, and are all in place before the page
  // that shows them replaces the old one.
  std::optional<DrawingExporter> drawings;
  if (Settings.DoDrawings) drawings.emplace();
  WritePage(
      Settings.OutputPath, PMemoPad1, Settings, Settings.ExcludePrivate,
      [this, &drawings](LineWriter& page, TPMemoPad& memos) {
        WriteMemoDrawing(page, memos, *drawings);
      },
      [&drawings] {
        if (drawings) drawings->Finish();
      });
  front_end_.AppendLog("Conversion Complete.");
  front_end_.AppendLog(Settings.OutputPath + " has been created.");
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
  DrawingFile = IsMemoDatabaseFile(Settings.InputPath)
                    ? DrawingFileBesideDatabase(Settings.InputPath)
                    : DrawingFileFor(Settings.InputPath);
  DrawingFileFound = FileExists(DrawingFile);
  if (DrawingFileFound) MemoPlusDrawingDB1.SetInputFile(DrawingFile);
}

void ScrivletApp::CheckDrawingFile() {
  if (!Settings.DoDrawings || FileExists(DrawingFile)) return;
  Settings.DoDrawings = false;
  front_end_.DrawingOptionChanged();
  front_end_.MessageBox("Memo PLUS Drawings File Not Found");
}

void ScrivletApp::LoadDrawings() {
  front_end_.AppendLog("Loading Memo PLUS Drawings...");
  // A database that appeared after start-up is read from where start-up looked for it,
  // rather than failing on the reader's empty path.
  if (MemoPlusDrawingDB1.InputFile().empty()) MemoPlusDrawingDB1.SetInputFile(DrawingFile);
  MemoPlusDrawingDB1.Clear();
  MemoPlusDrawingDB1.Load();
}

void ScrivletApp::WriteMemoDrawing(LineWriter& page, TPMemoPad& memos, DrawingExporter& drawings) {
  const std::int32_t record_id = memos.MemoRecordId();
  if (!MemoPlusDrawingDB1.FindRecord(record_id) || !MemoPlusDrawingDB1.HasDrawing()) return;
  const std::string name =
      TrimControls(Settings.DrawingPrefix) + std::to_string(record_id) + ".jpg";
  page.WriteLine("<P><img src=\"" + name + "\">");
  drawings.Export(MemoPlusDrawingDB1.Drawing(), FolderPart(Settings.OutputPath) + name);
}

}  // namespace scrivlet
