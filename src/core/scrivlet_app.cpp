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
  FillTemplate(kHeaderTemplateFile, InitialHeaderText(), BuiltInHeaderLines(),
               Settings.HeaderLines, HeadChanged);
  result.HeaderFilled = true;
  FillTemplate(kFooterTemplateFile, InitialFooterText(), BuiltInFooterLines(),
               Settings.FooterLines, FootChanged);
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
  StoreSettings();
  if (HeadChanged) SaveLinesToFile(kHeaderTemplateFile, Settings.HeaderLines);
  if (FootChanged) SaveLinesToFile(kFooterTemplateFile, Settings.FooterLines);

  front_end_.ClearLog();
  front_end_.AppendLog("Loading MemoPad File...");
  // The tick list is not rebuilt: the page pairs the ticks with the reloaded categories
  // by position.
  PMemoPad1.SetInputFile(Settings.InputPath);
  PMemoPad1.Clear();
  PMemoPad1.Load();
  if (Settings.DoDrawings) LoadDrawings();

  front_end_.AppendLog("Starting Conversion...");
  WritePage(Settings.OutputPath, PMemoPad1, Settings, Settings.ExcludePrivate,
            [this](LineWriter& page, TPMemoPad& memos) { WriteMemoDrawing(page, memos); });
  front_end_.AppendLog("Conversion Complete.");
  front_end_.AppendLog(Settings.OutputPath + " has been created.");
  return RunOutcome::kComplete;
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

void TScrivletApp::StoreSettings() {
  ProfileFile ini(settings_path_, settings_fallback_);
  ini.WriteString(keys::kFileLocations, keys::kInput, Settings.InputPath);
  ini.WriteString(keys::kFileLocations, keys::kOutput, Settings.OutputPath);
  ini.WriteString(keys::kPageSettings, keys::kTitle, Settings.PageTitle);
  ini.WriteInteger(keys::kPageSettings, keys::kSpaceMode, Settings.SpaceMode);
  ini.WriteInteger(keys::kPageSettings, keys::kAdvanced, Settings.AdvancedLayout ? 0 : 1);
  ini.WriteInteger(keys::kPageSettings, keys::kExcludePrivate, Settings.ExcludePrivate ? 1 : 0);
  ini.EraseSection(keys::kCategories);
  // Each tick is stored under the name at its position of the reader's list as last
  // loaded; a tick without a name there (the lists drifted apart) has no key to go under.
  for (std::size_t p = 0; p < Settings.CategoryTicks.size(); ++p) {
    if (p >= static_cast<std::size_t>(PMemoPad1.CategoryCount())) break;
    ini.WriteBool(keys::kCategories, PMemoPad1.CategoryName(static_cast<std::int32_t>(p)), Settings.CategoryTicks[p].Ticked);
  }
  ini.WriteBool(keys::kMemoPlus, keys::kDoDrawings, Settings.DoDrawings);
  ini.WriteString(keys::kMemoPlus, keys::kPrefix, Settings.DrawingPrefix);
  ini.Save();
}

}  // namespace scrivlet
