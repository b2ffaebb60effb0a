// The command-line form that needs no settings file: the options become the settings record
// that a stored run would read, and the run's own conversion takes it from there.
#include "cli/direct_run.h"

#ifndef _WIN32
#include <csignal>
#endif

#include <algorithm>
#include <iostream>
#include <optional>

#include "cli/console_front_end.h"
#include "core/platform/console.h"
#include "core/platform/file_reader.h"
#include "core/platform/file_system.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/run/conversion.h"
#include "core/run/text_set.h"
#include "core/settings/conversion_settings.h"
#include "core/settings/profile_file.h"
#include "core/text/text_lines.h"

namespace scrivlet {
namespace {

// The category names as the user reads them: decoded in the input's set.
std::vector<std::string> ShownNames(const TPMemoPad& memos, TextEncoding choice) {
  return ShownCategoryNames(memos, DecideTextSet(memos, choice).Encoding);
}

// One line per listed category: its name (UTF-8, which a Windows console shows as
// Unicode), a tab, and how many memos it holds (private ones included; deleted and archived
// ones, which no page shows, not).
void PrintCategories(const TPMemoPad& memos, TextEncoding choice) {
  const std::vector<std::string> names = ShownNames(memos, choice);
  std::vector<std::int32_t> counts(memos.CategoryList().size(), 0);
  for (const MemoListItem& item : memos.MemoList()) {
    const auto position = static_cast<std::size_t>(item.Memo.Category);
    if (!item.Memo.Omitted && position < counts.size()) ++counts[position];
  }
  for (std::size_t p = 0; p < counts.size(); ++p) {
    WriteStandardLine(StandardStream::kOutput, names[p] + '\t' + std::to_string(counts[p]));
  }
}

// Whether a typed name names the category at `p`: as it would match the category's key in
// the settings file, or as its decoded name reads.
bool Names(const std::string& name, const TPMemoPad& memos, const std::vector<std::string>& shown,
           std::size_t p) {
  return SameProfileName(name, memos.CategoryList()[p]) || SameProfileName(name, shown[p]);
}

// A tick per listed category: all of them without --category, else those that a name
// names.
std::vector<CategoryTick> ChosenCategories(const TPMemoPad& memos,
                                           const std::vector<std::string>& names,
                                           TextEncoding choice) {
  const std::vector<std::string> shown =
      names.empty() ? memos.CategoryList() : ShownNames(memos, choice);
  std::vector<CategoryTick> ticks;
  for (std::size_t p = 0; p < memos.CategoryList().size(); ++p) {
    bool ticked = names.empty();
    for (const std::string& name : names) ticked = ticked || Names(name, memos, shown, p);
    ticks.push_back({memos.CategoryList()[p], ticked});
  }
  return ticks;
}

// The first name that names none of the input's categories.
std::optional<std::string> UnknownCategory(const TPMemoPad& memos,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& shown) {
  for (const std::string& name : names) {
    bool found = false;
    for (std::size_t p = 0; p < shown.size() && !found; ++p) found = Names(name, memos, shown, p);
    if (!found) return name;
  }
  return std::nullopt;
}

std::string CategoryNames(const std::vector<std::string>& shown) {
  std::string text;
  for (const std::string& name : shown) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// Template lines from a file, read as the template files are, or the built-in ones.
LineList TemplateLines(const std::optional<std::string>& file, LineList built_in) {
  return file ? SplitLines(ReadTemplateFile(*file).View()) : built_in;
}

// The layout and page choices, as a stored run restores them. Raises when a template file
// can't be read.
void TakeChoices(const DirectOptions& options, ConversionSettings& settings) {
  if (options.Title) settings.PageTitle = *options.Title;
  settings.AdvancedLayout = options.AdvancedLayout();
  if (options.SpaceMode) settings.SpaceMode = *options.SpaceMode;
  settings.ExcludePrivate = !options.KeepPrivate;
  if (options.Prefix) settings.DrawingPrefix = *options.Prefix;
  settings.Notebooks = options.Notebooks;
  settings.HeaderLines = TemplateLines(options.HeaderFile, BuiltInHeaderLines());
  settings.FooterLines = TemplateLines(options.FooterFile, BuiltInFooterLines());
}

int ListCategories(const DirectOptions& options, FrontEnd& front_end) {
  if (!FileExists(options.InputPath)) {
    ShowRefusal(front_end, {RunRefusal::kInputNotFound, options.InputPath});
    return 1;
  }
  TPMemoPad memos;
  memos.SetInputFile(options.InputPath);
  if (!RunGuarded(front_end, [&] { memos.Load(); })) return 2;
  PrintCategories(memos, options.Encoding);
  return 0;
}

}  // namespace

int RunDirect(const DirectOptions& options) {
  ConsoleFrontEnd front_end(!options.Quiet && !options.ToStandardOutput());
  if (options.List) return ListCategories(options, front_end);

  ConversionSettings settings;
  settings.InputPath = options.InputPath;
  settings.OutputPath = options.OutputPath;
  settings.Encoding = options.Encoding;
  // The checks of a stored run, in its order; "-" is no file to compare with the inputs.
  // Looking beside an input that is no file would read it (a named pipe waits).
  const std::string drawing_file = options.DrawingsFile ? *options.DrawingsFile
                                   : FileExists(options.InputPath)
                                       ? FindDrawingFile(options.InputPath)
                                       : std::string();
  const std::vector<ReadFile> read_files = {
      {RunRefusal::kOutputIsDrawingFile, drawing_file},
      {RunRefusal::kOutputIsHeaderTemplate, options.HeaderFile.value_or("")},
      {RunRefusal::kOutputIsFooterTemplate, options.FooterFile.value_or("")}};
  RunCheck check = CheckRunPaths(settings, read_files);
  if (options.ToStandardOutput() && check.Refusal != RunRefusal::kNoFileSelected &&
      check.Refusal != RunRefusal::kInputNotFound) {
    check = {};
  }
  if (check.Refusal != RunRefusal::kNone) {
    ShowRefusal(front_end, check);
    return 1;
  }

  TPMemoPad memos;
  const bool ready = RunGuarded(front_end, [&] {
    memos.SetInputFile(options.InputPath);
    memos.Load();
    TakeChoices(options, settings);
  });
  if (!ready) return 2;
  if (!options.Categories.empty()) {
    const std::vector<std::string> shown = ShownNames(memos, options.Encoding);
    if (const auto unknown = UnknownCategory(memos, options.Categories, shown)) {
      PrintUsageError(options.InputPath + " has no category \"" + *unknown +
                      "\" (its categories: " + CategoryNames(shown) + ")");
      return 2;
    }
  }

  // Drawings go with the page when the database is where a run looks for it, or where
  // --drawings says; a database named but not there ends the run as a missing input does.
  if (options.DrawingsFile && !FileExists(drawing_file)) {
    front_end.FileMessageBox("Memo PLUS Drawings File Not Found", NamedFile(drawing_file));
    return 1;
  }
  settings.DoDrawings = !options.NoDrawings && FileExists(drawing_file);
  PageTarget target = PageTarget::kFile;
  if (options.ToStandardOutput()) {
    target = PageTarget::kStandardOutput;
    if (settings.DoDrawings) {
      settings.DoDrawings = false;
      std::cerr << "scrivlet-cli: no drawings are written when the page goes to standard "
                   "output\n";
    }
#ifndef _WIN32
    // A reader that leaves early gets the file writer's "Broken pipe" message and status 2,
    // as a named pipe does, rather than the signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
  }
  TMemoPlusDrawingDB drawing_db;
  const bool converted = RunGuarded(front_end, [&] {
    // The run loads the input afresh; the ticks follow its categories as loaded then.
    ConvertInput(
        settings, memos, drawing_db, drawing_file, front_end,
        [&](const TPMemoPad& loaded) {
          settings.CategoryTicks = ChosenCategories(loaded, options.Categories, options.Encoding);
        },
        target, RunInputFiles(settings, read_files));
  });
  return converted ? 0 : 2;
}

}  // namespace scrivlet
