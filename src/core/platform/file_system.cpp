// Finding a file in a folder by its name in any letter case, on every platform.
#include "core/platform/file_system.h"

#include "core/text/ascii_case.h"

namespace scrivlet {

std::string FindFileIgnoringCase(const std::string& folder, std::string_view name) {
  std::string found;
  for (const std::string& file_name : FileNamesIn(folder)) {
    if (!EqualsIgnoringAsciiCase(file_name, name)) continue;
    // Of several spellings, one that doesn't depend on the folder's listing order.
    if (found.empty() || file_name < found) found = file_name;
  }
  return found.empty() ? found : folder + found;
}

}  // namespace scrivlet
