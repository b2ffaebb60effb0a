// Start-up, the category list and the conversion run.
#include "core/scrivlet_app.h"

#include <new>

#include "core/drawing_export.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/page_writer.h"
#include "core/path_parts.h"
#include "core/profile_file.h"
#include "core/text_lines.h"

namespace scrivlet {
namespace {

// Runs one step sequence; an error ends it with the standard error box.
template <typename Steps>
bool RunGuarded(FrontEnd& front_end, Steps&& steps) {
  try {
    steps();
    return true;
  } catch (const std::bad_alloc&) {
    front_end.ErrorBox("Out of memory");
  } catch (const std::exception& error) {
    front_end.ErrorBox(error.what());
  }
  return false;
}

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

// The tick for a category name: the item at the name's own position when it bears that
// name, else the first item of that name; null when the list holds none.
const CategoryTick* FindTick(const std::vector<CategoryTick>& ticks, const std::string& name,
                             std::int32_t position) {
  const auto p = static_cast<std::size_t>(position);
  if (p < ticks.size() && ticks[p].Name == name) return &ticks[p];
  for (const CategoryTick& tick : ticks) {
    if (tick.Name == name) return &tick;
  }
  return nullptr;
}

}  // namespace

bool IsAutoSwitch(std::string_view argument) {
  constexpr std::string_view kAuto = "/AUTO";
  if (argument.size() != kAuto.size()) return false;
  for (std::size_t i = 0; i < kAuto.size(); ++i) {
    char c = argument[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != kAuto[i]) return false;
  }
  return true;
}

TScrivletApp::TScrivletApp(FrontEnd& front_end, std::string settings_path)
    : front_end_(front_end), settings_path_(std::move(settings_path)) {}

TScrivletApp::TScrivletApp(FrontEnd& front_end, SettingsFiles settings)
    : front_end_(front_end),
      settings_path_(std::move(settings.path)),
      settings_fallback_(std::move(settings.fallback)) {}

StartupResult TScrivletApp::FormCreate(std::string_view first_argument) {
  StartupResult result;
  HeadChanged = false;
  FootChanged = false;
  bool completed = RunGuarded(front_end_, [&] {
    RestoreSettings();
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
  if (IsAutoSwitch(first_argument)) result.AutoRun = Button1Click();
  return result;
}

void TScrivletApp::RestoreSettings() {
  const ProfileFile ini(settings_path_, settings_fallback_);
  Settings.InputPath = ini.ReadString(keys::kFileLocations, keys::kInput, "");
  Settings.OutputPath = ini.ReadString(keys::kFileLocations, keys::kOutput, "");
  Settings.PageTitle = ini.ReadString(keys::kPageSettings, keys::kTitle, "Pilot Memo Pad");
  const std::int32_t space_mode = ini.ReadInteger(keys::kPageSettings, keys::kSpaceMode, 1);
  stored_advanced_ = ini.ReadInteger(keys::kPageSettings, keys::kAdvanced, 1);
  Settings.ExcludePrivate = ini.ReadInteger(keys::kPageSettings, keys::kExcludePrivate, 1) == 1;
  Settings.DrawingPrefix = ini.ReadString(keys::kMemoPlus, keys::kPrefix, "MPD");
  Settings.DoDrawings = ini.ReadBool(keys::kMemoPlus, keys::kDoDrawings, false);
  // Any other stored mode leaves the spacing as it stands ("&nbsp;" at start).
  if (space_mode >= kSpaceNbsp && space_mode <= kSpaceNone) Settings.SpaceMode = space_mode;
}

void TScrivletApp::FillTemplates(StartupResult& result) {
  FillTemplate(kHeaderTemplateFile, InitialHeaderText(), BuiltInHeaderLines(), Settings.HeaderLines,
               HeadChanged);
  result.HeaderFilled = true;
  FillTemplate(kFooterTemplateFile, InitialFooterText(), BuiltInFooterLines(), Settings.FooterLines,
               FootChanged);
  result.FooterFilled = true;
}

void TScrivletApp::LoadCategories() {
  const ProfileFile ini(settings_path_, settings_fallback_);
  ClearTickList();
  PMemoPad1.SetInputFile(Settings.InputPath);
  PMemoPad1.Clear();
  PMemoPad1.Load();
  for (std::int32_t p = 0; p < PMemoPad1.CategoryCount(); ++p) {
    const std::string& name = PMemoPad1.CategoryName(p);
    Settings.CategoryTicks.push_back({name, ini.ReadBool(keys::kCategories, name, false)});
  }
  front_end_.TickListChanged();
}

void TScrivletApp::ClearTickList() {
  Settings.CategoryTicks.clear();
  front_end_.TickListChanged();
}

RunOutcome TScrivletApp::Button1Click() {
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

RunOutcome TScrivletApp::Convert() {
  const ProfileFile stored = StoreSettings();
  if (HeadChanged) SaveLinesToFile(kHeaderTemplateFile, Settings.HeaderLines);
  if (FootChanged) SaveLinesToFile(kFooterTemplateFile, Settings.FooterLines);

  front_end_.ClearLog();
  front_end_.AppendLog("Loading MemoPad File...");
  // The page pairs the ticks with the reloaded categories by position.
  PMemoPad1.SetInputFile(Settings.InputPath);
  PMemoPad1.Clear();
  PMemoPad1.Load();
  MatchTicksToCategories(stored);
  if (Settings.DoDrawings) LoadDrawings();

  front_end_.AppendLog("Starting Conversion...");
  WritePage(Settings.OutputPath, PMemoPad1, Settings, Settings.ExcludePrivate,
            [this](LineWriter& page, TPMemoPad& memos) { WriteMemoDrawing(page, memos); });
  front_end_.AppendLog("Conversion Complete.");
  front_end_.AppendLog(Settings.OutputPath + " has been created.");
  return RunOutcome::kComplete;
}

void TScrivletApp::MatchTicksToCategories(const ProfileFile& stored) {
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
    if (const CategoryTick* tick = FindTick(Settings.CategoryTicks, name, p)) {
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

void TScrivletApp::LocateDrawingFile() {
  DrawingFile = DrawingFileFor(Settings.InputPath);
  DrawingFileFound = FileExists(DrawingFile);
  if (DrawingFileFound) MemoPlusDrawingDB1.SetInputFile(DrawingFile);
}

void TScrivletApp::CheckDrawingFile() {
  if (!Settings.DoDrawings || FileExists(DrawingFile)) return;
  Settings.DoDrawings = false;
  front_end_.DrawingOptionChanged();
  front_end_.MessageBox("Memo PLUS Drawings File Not Found");
}

void TScrivletApp::LoadDrawings() {
  front_end_.AppendLog("Loading Memo PLUS Drawings...");
  // A database that appeared after start-up is read from where start-up looked for it,
  // rather than failing on the reader's empty path.
  if (MemoPlusDrawingDB1.InputFile().empty()) MemoPlusDrawingDB1.SetInputFile(DrawingFile);
  MemoPlusDrawingDB1.Clear();
  MemoPlusDrawingDB1.Load();
}

void TScrivletApp::WriteMemoDrawing(LineWriter& page, TPMemoPad& memos) {
  const std::int32_t record_id = memos.MemoRecordId();
  if (!MemoPlusDrawingDB1.FindRecord(record_id) || !MemoPlusDrawingDB1.HasDrawing()) return;
  const std::string name =
      TrimControls(Settings.DrawingPrefix) + std::to_string(record_id) + ".jpg";
  page.WriteLine("<P><img src=\"" + name + "\">");
  ExportDrawing(MemoPlusDrawingDB1.Drawing(), FolderPart(Settings.OutputPath) + name);
}

ProfileFile TScrivletApp::StoreSettings() {
  ProfileFile ini(settings_path_, settings_fallback_);
  ProfileFile stored = ini;
  ini.WriteString(keys::kFileLocations, keys::kInput, Settings.InputPath);
  ini.WriteString(keys::kFileLocations, keys::kOutput, Settings.OutputPath);
  ini.WriteString(keys::kPageSettings, keys::kTitle, Settings.PageTitle);
  ini.WriteInteger(keys::kPageSettings, keys::kSpaceMode, Settings.SpaceMode);
  ini.WriteInteger(keys::kPageSettings, keys::kAdvanced, Settings.AdvancedLayout ? 0 : 1);
  ini.WriteInteger(keys::kPageSettings, keys::kExcludePrivate, Settings.ExcludePrivate ? 1 : 0);
  // Each tick goes under its own category's name. A category the reader lists that the
  // tick list holds no tick for (the lists drifted apart, or a missing input emptied the
  // list) keeps the value stored for it: no run loses a stored choice.
  std::vector<std::pair<std::string, std::string>> kept;
  for (std::int32_t p = 0; p < PMemoPad1.CategoryCount(); ++p) {
    const std::string& name = PMemoPad1.CategoryName(p);
    if (FindTick(Settings.CategoryTicks, name, p) == nullptr &&
        stored.HasKey(keys::kCategories, name)) {
      kept.emplace_back(name, stored.ReadString(keys::kCategories, name, ""));
    }
  }
  ini.EraseSection(keys::kCategories);
  for (const CategoryTick& tick : Settings.CategoryTicks) {
    ini.WriteBool(keys::kCategories, tick.Name, tick.Ticked);
  }
  for (const auto& [name, value] : kept) ini.WriteString(keys::kCategories, name, value);
  ini.WriteBool(keys::kMemoPlus, keys::kDoDrawings, Settings.DoDrawings);
  ini.WriteString(keys::kMemoPlus, keys::kPrefix, Settings.DrawingPrefix);
  ini.Save();
  return stored;
}

}  // namespace scrivlet
