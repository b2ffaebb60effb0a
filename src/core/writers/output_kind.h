// What a run writes, picked by the output's extension wherever an output is named.
#pragma once

#include <string_view>

namespace scrivlet {

enum class OutputKind {
  kPage,      // the HTML page and its image files: any extension but the two below
  kEnex,      // *.enex, any letter case: the Evernote export file
  kMarkdown,  // *.md, any letter case: the index note and the notes' folder
};

OutputKind OutputKindOf(std::string_view output_path);

}  // namespace scrivlet
