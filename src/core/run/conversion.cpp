// The conversion run's steps that need no settings file.
#include "core/run/conversion.h"

#include <ctime>
#include <optional>
#include <string_view>

#include "core/platform/file_system.h"
#include "core/platform/paths.h"
#include "core/platform/standard_output.h"
#include "core/platform/temporary_files.h"
#include "core/readers/export_kinds.h"
#include "core/readers/palm_memo_db.h"
#include "core/run/text_set.h"
#include "core/writers/output_table.h"
#include "core/writers/page/page_writer.h"

namespace scrivlet {
namespace {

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

void LoadDrawings(TMemoPlusDrawingDB& drawing_db, const std::string& drawing_file,
                  FrontEnd& front_end) {
  front_end.AppendLog("Loading Memo PLUS Drawings...");
  // A database that appeared after start-up is read from where start-up looked for it,
  // rather than failing on the reader's empty path.
  if (drawing_db.InputFile().empty()) drawing_db.SetInputFile(drawing_file);
  drawing_db.Clear();
  drawing_db.Load();
}

}  // namespace

RunCheck CheckRunPaths(const ConversionSettings& settings,
                       const std::vector<ReadFile>& read_files) {
  if (settings.InputPath.empty() || settings.OutputPath.empty()) {
    return {RunRefusal::kNoFileSelected, {}};
  }
  if (!FileExists(settings.InputPath)) return {RunRefusal::kInputNotFound, settings.InputPath};
  if (IsSameFile(settings.InputPath, settings.OutputPath)) {
    return {RunRefusal::kOutputIsInput, settings.InputPath};
  }
  for (const ReadFile& file : read_files) {
    if (IsSameFile(file.Path, settings.OutputPath)) return {file.IfOutput, file.Path};
  }
  return {};
}

std::vector<RunInputFile> RunInputFiles(const ConversionSettings& settings,
                                        const std::vector<ReadFile>& read_files) {
  std::vector<RunInputFile> inputs = {
      {settings.InputPath, RunRefusalText(RunRefusal::kOutputIsInput)}};
  for (const ReadFile& file : read_files) {
    if (!file.Path.empty()) inputs.push_back({file.Path, RunRefusalText(file.IfOutput)});
  }
  return inputs;
}

void ShowRefusal(FrontEnd& front_end, const RunCheck& check) {
  if (check.File.empty()) {
    front_end.MessageBox(RunRefusalText(check.Refusal));
  } else {
    front_end.FileMessageBox(RunRefusalText(check.Refusal), NamedFile(check.File));
  }
}

std::string NamedFile(const std::string& path) {
  const std::string kind = WhatIsNotAFile(path);
  return kind.empty() ? path : path + " is " + kind + ", not a file";
}

const char* RunRefusalText(RunRefusal refusal) {
  switch (refusal) {
    case RunRefusal::kNoFileSelected:
      return "No File(s) Selected";
    case RunRefusal::kInputNotFound:
      return "Input File Not Found";
    case RunRefusal::kOutputIsInput:
      return "Output File Is The Input File";
    case RunRefusal::kOutputIsDrawingFile:
      return "Output File Is The Memo PLUS Drawings File";
    case RunRefusal::kOutputIsSettingsFile:
      return "Output File Is The Settings File";
    case RunRefusal::kOutputIsHeaderTemplate:
      return "Output File Is The Header Template";
    case RunRefusal::kOutputIsFooterTemplate:
      return "Output File Is The Footer Template";
    case RunRefusal::kNone:
      break;
  }
  return "";
}

std::string FindDrawingFile(const std::string& input_path) {
  // An export holds no drawings, and its record ids are only its rows' numbers.
  if (IsMemoExportFile(input_path)) return {};
  return IsMemoDatabaseFile(input_path) ? DrawingFileBesideDatabase(input_path)
                                        : DrawingFileFor(input_path);
}

bool DropMissingDrawings(ConversionSettings& settings, const std::string& drawing_file,
                         FrontEnd& front_end) {
  if (!settings.DoDrawings || drawing_file.empty() || FileExists(drawing_file)) return false;
  settings.DoDrawings = false;
  front_end.DrawingOptionChanged();
  front_end.FileMessageBox("Memo PLUS Drawings File Not Found", NamedFile(drawing_file));
  return true;
}

void ConvertInput(const ConversionSettings& settings, TPMemoPad& memos,
                  TMemoPlusDrawingDB& drawing_db, const std::string& drawing_file,
                  FrontEnd& front_end, const AfterArchiveLoad& after_load, PageTarget target,
                  const std::vector<RunInputFile>& inputs) {
  const GuardedInputs guarded(inputs);
  front_end.ClearLog();
  front_end.AppendLog("Loading MemoPad File...");
  memos.SetInputFile(settings.InputPath);
  memos.Clear();
  memos.Load();
  if (after_load) after_load(memos);
  // The text's set, decided once for the input; every output but the handheld's own file
  // then takes the text decoded once, in UTF-8. Windows-1252 is the handheld's own set, which
  // the writers' tables read from the bytes as they are.
  const InputTextSet text_set = DecideTextSet(memos, settings.Encoding);
  if (!text_set.LogLine.empty()) front_end.AppendLog(text_set.LogLine);
  ConversionSettings job_settings = settings;
  job_settings.Encoding = HandheldSetFor(text_set.Encoding, settings.Encoding);
  std::optional<TPMemoPad> decoded;
  if (text_set.Encoding != TextEncoding::kWindows1252 && text_set.Encoding != TextEncoding::kUtf8) {
    std::size_t not_valid = 0;
    decoded = DecodedMemos(memos, text_set.Encoding, not_valid);
    if (not_valid > 0) front_end.AppendLog(NotValidLine(not_valid, text_set.Encoding));
  }
  const TPMemoPad& shown = decoded ? *decoded : memos;
  if (target == PageTarget::kStandardOutput) {
    front_end.AppendLog("Starting Conversion...");
    StandardOutputWriter page;
    WritePage(page, shown, job_settings);
    page.Flush();
    front_end.AppendLog("Conversion Complete.");
    return;
  }
  // No drawings for an export, though the option stays ticked for the next archive: whatever
  // database was found or named, an export's record ids are only its memos' numbers.
  const bool do_drawings = settings.DoDrawings && !drawing_file.empty() && !memos.IsExport();
  if (do_drawings) LoadDrawings(drawing_db, drawing_file, front_end);
  // What earlier runs that were killed left beside the output (the page, its images, the
  // ENEX file, the index note); the Markdown writer looks in its own folders.
  RemoveLeftTemporaryFiles(FolderPart(settings.OutputPath));

  front_end.AppendLog("Starting Conversion...");
  // Whether drawings are written is decided here, once: the writers get a lookup only then.
  DrawingLookup drawings;
  if (do_drawings) {
    drawings = [&drawing_db](std::int32_t record_id) { return drawing_db.DrawingFor(record_id); };
  }
  // The handheld's memo database keeps the bytes as read, in their own set: nothing of them
  // is lost, not even a sequence the set doesn't hold.
  const OutputFormat& format = OutputFormatOf(settings.OutputPath);
  const TPMemoPad& written = format.Kind == OutputKind::kMemoDatabase ? memos : shown;
  const ExportCounts counts =
      format.Write({settings.OutputPath, written, job_settings, drawings, std::time(nullptr)});
  if (counts.Replaced > 0) {
    front_end.AppendLog(
        std::to_string(counts.Replaced) +
        " control characters in the memos were written as U+FFFD, the replacement character.");
  }
  for (const std::string& notice : counts.Notices) front_end.AppendLog(notice);
  front_end.AppendLog("Conversion Complete.");
  front_end.AppendLog((counts.Created.empty() ? settings.OutputPath : counts.Created) +
                      " has been created.");
}

}  // namespace scrivlet
