// What the two file choosers offer.
#include "core/window/chooser_filters.h"

#include "core/writers/output_table.h"

namespace scrivlet {

ChooserSetup InputChooserSetup() {
  // The desktop's archived memos (.mpa) have the archive's layout. The exports' extensions:
  // the Windows software's .csv and .tab, the Mac's and J-Pilot's often .txt.
  return {ofReadOnly | ofHideReadOnly | ofPathMustExist | ofFileMustExist, "*.dat",
          "Data files (*.DAT)|*.DAT|All files (*.*)|*.*|Memo databases (*.pdb)|*.pdb|"
          "Memo Pad archives (*.dat, *.mpa)|*.dat;*.mpa|"
          "Memo exports (*.csv, *.tab, *.txt)|*.csv;*.tab;*.txt"};
}

ChooserSetup OutputChooserSetup() {
  // The output's name picks what is written (output_table.h): the page's pair first, then
  // "All files", then a pair per export.
  std::string filter;
  const auto add_pair = [&filter](std::string_view description, std::string_view pattern) {
    if (!filter.empty()) filter += '|';
    filter.append(description).append("|").append(pattern);
  };
  for (const OutputFormat& format : OutputFormats()) {
    add_pair(format.FilterDescription, format.FilterPattern);
    if (format.Kind == OutputKind::kPage) add_pair("All files (*.*)", "*.*");
  }
  return {ofOverwritePrompt | ofHideReadOnly | ofCreatePrompt, "*.htm", filter};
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
