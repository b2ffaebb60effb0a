// Every kind of output a run can write, in one table: the output's name picks its row
// wherever an output is named (the command line, the settings file, the window's chooser).
// A new output is a row here and a writer in a folder of its own.
#pragma once

#include <cstddef>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/common/drawing_export.h"

namespace scrivlet {

enum class OutputKind {
  kPage,          // the HTML page and its image files: any name the rows below don't take
  kEnex,          // the Evernote export file
  kMarkdown,      // the index note and the notes' folder
  kMemoDatabase,  // the handheld's memo database
};

// What a writer wrote, for the run's log.
struct ExportCounts {
  std::size_t Notes = 0;
  std::size_t Drawings = 0;
  // Characters that can't go into the file (control characters XML 1.0 has no place for),
  // each written as U+FFFD.
  std::size_t Replaced = 0;
  // What else the log says of the output, a line each (what a memo database had to change).
  std::vector<std::string> Notices;
  // What the log names as created when it is not the output's own path (the notebooks'
  // folder of an ENEX output).
  std::string Created;
};

// What a writer is given: where the output goes, the loaded memos, the run's choices, the
// drawings (an empty lookup when none are written: the one sign of it every writer reads)
// and the run's time.
struct OutputJob {
  const std::string& Path;
  const TPMemoPad& Memos;
  const ConversionSettings& Settings;
  const DrawingLookup& Drawings;
  std::time_t Now;
};

// Writes the whole output, replacing an earlier one only when complete; raises the first
// failure.
using OutputWriter = ExportCounts (*)(const OutputJob& job);

struct OutputFormat {
  OutputKind Kind;
  // The name's ending, in any letter case; the page's row has none and takes the rest.
  std::string_view Extension;
  // The output chooser's filter pair: its description and its pattern.
  std::string_view FilterDescription;
  std::string_view FilterPattern;
  // For --help: an output name and what it writes (lines after the first indented).
  std::string_view Example;
  std::string_view Writes;
  OutputWriter Write;
};

// The rows, the page first.
std::span<const OutputFormat> OutputFormats();

// The row of an output's name: the first whose extension ends the name, else the page's.
const OutputFormat& OutputFormatOf(std::string_view output_path);
inline OutputKind OutputKindOf(std::string_view output_path) {
  return OutputFormatOf(output_path).Kind;
}
// The row of a kind.
const OutputFormat& OutputFormatFor(OutputKind kind);

}  // namespace scrivlet
