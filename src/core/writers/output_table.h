// Every kind of output a run can write, in one table: the output's name picks its row
// wherever an output is named (the command line, the settings file, the window's chooser).
// A new output is a row here and a writer in a folder of its own.
#pragma once

#include <span>
#include <string_view>

namespace scrivlet {

enum class OutputKind {
  kPage,      // the HTML page and its image files: any name the rows below don't take
  kEnex,      // the Evernote export file
  kMarkdown,  // the index note and the notes' folder
};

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
