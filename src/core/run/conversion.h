// The conversion run's steps that need no settings file: the checks before anything is
// written, where the drawings are looked for, and the conversion itself. The run with the
// stored settings (scrivlet_app.h) and the command line's direct form share them, so the
// two give the same page and JPEG files for the same choices.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/readers/memo_plus_drawing_db.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/run/front_end.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/common/guarded_inputs.h"

namespace scrivlet {

// What keeps a run from starting, each shown in a message box before anything is written.
enum class RunRefusal {
  kNone,
  kNoFileSelected,  // "No File(s) Selected": no input or no output named
  kInputNotFound,   // "Input File Not Found"
  kOutputIsInput,   // "Output File Is The Input File": the page would destroy the archive
  // "Output File Is The ... File": the output is another file the run reads.
  kOutputIsDrawingFile,
  kOutputIsSettingsFile,
  kOutputIsHeaderTemplate,
  kOutputIsFooterTemplate,
};

// A refusal, and the file it is about: the input, or the file the output would replace.
struct RunCheck {
  RunRefusal Refusal = RunRefusal::kNone;
  std::string File;
};

// The files a run reads besides its input, each with the refusal of an output that names it
// (kOutputIsDrawingFile ...). Empty paths are left out.
struct ReadFile {
  RunRefusal IfOutput;
  std::string Path;
};

// The input must be there, and the output must be none of the files the run reads: the
// input, or one of `read_files`, compared as IsSameFile compares them.
RunCheck CheckRunPaths(const ConversionSettings& settings,
                       const std::vector<ReadFile>& read_files = {});
// The message box's text; empty for kNone.
const char* RunRefusalText(RunRefusal refusal);

// The files a run reads (its input first) with their refusals' texts, which the run's
// output files are then kept from replacing (guarded_inputs.h).
std::vector<RunInputFile> RunInputFiles(const ConversionSettings& settings,
                                        const std::vector<ReadFile>& read_files);

// Shows a refusal: the window's box text, which the command line follows with the file.
void ShowRefusal(FrontEnd& front_end, const RunCheck& check);

// How the command line names a file it can't read: its path, and what it is when it is
// there but no regular file ("data is a folder, not a file").
std::string NamedFile(const std::string& path);

// Where a run looks for the Memo PLUS backup database of an input: for an archive, the
// Backup folder beside the archive's folder; for the handheld's memo database, its own
// folder, in whatever letter case the tool that wrote it used; for a memo export, none (an
// empty path): an export has no drawings.
std::string FindDrawingFile(const std::string& input_path);

// A ticked drawing option whose database is not there is unticked, with the message box
// "Memo PLUS Drawings File Not Found"; the run goes on without drawings. True when it was.
// With no file to look for (an export), the option is left as it is: the run writes no
// drawings.
bool DropMissingDrawings(ConversionSettings& settings, const std::string& drawing_file,
                         FrontEnd& front_end);

// Runs once the archive is loaded afresh, before anything is written: the stored run lines
// the tick list up with the categories as loaded.
using AfterArchiveLoad = std::function<void(const TPMemoPad& memos)>;

// Where the page goes: the file settings.OutputPath names (replaced only when complete,
// with its JPEG files beside it), or standard output as it is written.
enum class PageTarget { kFile, kStandardOutput };

// The conversion itself, once the checks have passed: clears the log, logs
// "Loading MemoPad File...", loads the input afresh into `memos`, then the drawing database
// when the drawing option is on, `drawing_file` names one and the input is no memo export
// ("Loading Memo PLUS Drawings..."; a reader without a path takes `drawing_file`), logs
// "Starting Conversion...", writes the page with its JPEG files (or the output its name picks,
// writers/output_table.h) and logs "Conversion Complete." and "<output> has been created."
// (for standard output only the first). Raises the first error, and then a page file (an
// ENEX file, an index note) is left as it was. A page sent to standard output has no drawings: no
// file beside it can take them. No output file replaces one of `inputs`: the run ends with the
// input's refusal and the file's name.
void ConvertInput(const ConversionSettings& settings, TPMemoPad& memos,
                  TMemoPlusDrawingDB& drawing_db, const std::string& drawing_file,
                  FrontEnd& front_end, const AfterArchiveLoad& after_load = {},
                  PageTarget target = PageTarget::kFile,
                  const std::vector<RunInputFile>& inputs = {});

}  // namespace scrivlet
