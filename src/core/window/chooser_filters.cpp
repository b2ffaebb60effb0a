// What the two file choosers offer.
#include "core/window/chooser_filters.h"

namespace scrivlet {

ChooserSetup InputChooserSetup() {
  // The desktop's archived memos (.mpa) have the archive's layout.
  return {ofReadOnly | ofHideReadOnly | ofPathMustExist | ofFileMustExist, "*.dat",
          "Data files (*.DAT)|*.DAT|All files (*.*)|*.*|Memo databases (*.pdb)|*.pdb|"
          "Memo Pad archives (*.dat, *.mpa)|*.dat;*.mpa"};
}

ChooserSetup OutputChooserSetup() {
  // The output's extension picks what is written (output_kind.h): the page, an ENEX file or
  // a Markdown folder.
  return {ofOverwritePrompt | ofHideReadOnly | ofCreatePrompt, "*.htm",
          "HTML files (*.HTM)|*.HTM|All files (*.*)|*.*|"
          "Evernote export files (*.enex)|*.enex|Markdown notes (*.md)|*.md"};
}

std::string NulSeparatedFilter(const std::string& filter) {
  std::string out = filter;
  for (char& c : out) {
    if (c == '|') c = '\0';
  }
  out.append(2, '\0');
  return out;
}

std::string BareExtension(const std::string& pattern) {
  const std::size_t dot = pattern.rfind('.');
  return dot == std::string::npos ? pattern : pattern.substr(dot + 1);
}

}  // namespace scrivlet
