// The program without its window: start-up, the category list and the conversion run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/settings_location.h"
#include "core/readers/memo_plus_drawing_db.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/run/conversion.h"
#include "core/run/front_end.h"
#include "core/settings/conversion_settings.h"
#include "core/settings/profile_file.h"

namespace scrivlet {

// How a conversion run ended.
enum class RunOutcome {
  kComplete,  // "Conversion Complete." was logged
  kRefused,   // a message box ended it before anything was written
  kFailed,    // an error ended it; the standard error box showed the message
};

// What start-up did, so that a front end knows what to show and whether to go on.
struct StartupResult {
  bool Failed = false;                // an error ended start-up; later steps didn't happen
  bool LayoutApplied = false;         // AdvancedLayout was set from the settings file
  bool HeaderFilled = false;          // HeaderLines were set (template file or built-in lines)
  bool FooterFilled = false;          // FooterLines were set
  std::optional<RunOutcome> AutoRun;  // set when "/AUTO" ran a conversion
};

// Holds the settings record, the reader and the change flags, and runs the program's
// sequences on them. Front ends move values between their controls and Settings before
// and after each call; this class never touches a widget.
class ScrivletApp {
 public:
  ScrivletApp(FrontEnd& front_end, std::string settings_path);
  // Settings read from `settings.Fallback` while `settings.Path` doesn't exist yet; every
  // run writes `settings.Path`.
  ScrivletApp(FrontEnd& front_end, SettingsFiles settings);

  // Start-up: restores the settings, lists the stored archive's categories, takes the
  // layout and the template lines, and in automatic mode runs one conversion.
  // `first_argument` is the first command-line argument, empty when there is none.
  StartupResult Startup(std::string_view first_argument);

  // Loads the archive named by InputPath afresh and rebuilds the tick list, each category
  // ticked as stored. Raises when the archive can't be read (the tick list stays empty).
  void LoadCategories();

  // The conversion run. Reports through the front end; never raises.
  RunOutcome RunConversion();

  // Empties the tick list (the input chooser does so for a path that names no file).
  void ClearTickList();

  // Looks for the Memo PLUS database of the archive named by InputPath (start-up does, and
  // the window whenever another archive is chosen or run): sets DrawingFile and
  // DrawingFileFound, and points the drawing reader at the database when it is there.
  void LocateDrawingFile();
  // Decides ListedTextSet again for Settings.Encoding (the window's choice changed).
  void DecideListedTextSet();

  ConversionSettings Settings;
  bool HeadChanged = false;
  bool FootChanged = false;
  TPMemoPad PMemoPad1;
  // The set the listed categories' names are read in, decided when they are listed.
  TextEncoding ListedTextSet = TextEncoding::kWindows1252;
  // The Memo PLUS backup database looked for beside the archive's folder (or, for the
  // handheld's memo database, in that database's own folder), and whether it was there when
  // last looked for (the window then shows its drawing options).
  std::string DrawingFile;
  bool DrawingFileFound = false;
  TMemoPlusDrawingDB MemoPlusDrawingDB1;

 private:
  void FillTemplates(StartupResult& result);
  // After the run reloaded the archive: one tick per listed category again, when the tick
  // list and the archive's categories have drifted apart. `stored` is the settings file
  // as it was before the run.
  void MatchTicksToCategories(const ProfileFile& stored);
  RunOutcome Convert();
  // The files a run reads besides the archive: the drawing database, the settings files,
  // the templates.
  std::vector<ReadFile> ReadFiles() const;

  FrontEnd& front_end_;
  std::string settings_path_;
  std::string settings_fallback_;
  int stored_advanced_ = 1;
};

// True when the first command-line argument asks for automatic mode ("/AUTO" in any case).
bool IsAutoSwitch(std::string_view argument);

}  // namespace scrivlet
