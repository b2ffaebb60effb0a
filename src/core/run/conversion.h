// The conversion run's steps that need no settings file: the checks before anything is
// written, where the drawings are looked for, and the conversion itself. The run with the
// stored settings (scrivlet_app.h) and the command line's direct form share them, so the
// two give the same page and JPEG files for the same choices.
#pragma once

#include <functional>
#include <string>

#include "core/readers/memo_plus_drawing_db.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/run/front_end.h"
#include "core/settings/conversion_settings.h"

namespace scrivlet {

// What keeps a run from starting, each shown in a message box before anything is written.
enum class RunRefusal {
  kNone,
  kNoFileSelected,  // "No File(s) Selected": no input or no output named
  kInputNotFound,   // "Input File Not Found"
  kOutputIsInput,   // "Output File Is The Input File": the page would destroy the archive
};

RunRefusal CheckRunPaths(const ConversionSettings& settings);
// The message box's text; empty for kNone.
const char* RunRefusalText(RunRefusal refusal);

// Where a run looks for the Memo PLUS backup database of an input: for an archive, the
// Backup folder beside the archive's folder; for the handheld's memo database, its own
// folder, in whatever letter case the tool that wrote it used.
std::string FindDrawingFile(const std::string& input_path);

// A ticked drawing option whose database is not there is unticked, with the message box
// "Memo PLUS Drawings File Not Found"; the run goes on without drawings. True when it was.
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
// when the drawing option is on ("Loading Memo PLUS Drawings..."; a reader without a path
// takes `drawing_file`), logs "Starting Conversion...", writes the page with its JPEG files
// (or the output its name picks, writers/output_table.h) and logs "Conversion
// Complete." and "<output> has been created." (for standard output only the first). Raises
// the first error, and then a page file (an ENEX file, an index note) is left as it was. A
// page sent to standard output has no drawings: no file beside it can take them.
void ConvertInput(const ConversionSettings& settings, TPMemoPad& memos,
                  TMemoPlusDrawingDB& drawing_db, const std::string& drawing_file,
                  FrontEnd& front_end, const AfterArchiveLoad& after_load = {},
                  PageTarget target = PageTarget::kFile);

}  // namespace scrivlet
