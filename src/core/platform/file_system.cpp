// Finding a file in a folder by its name in any letter case, on every platform.
#include "core/platform/file_system.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "core/text/ascii_case.h"

namespace scrivlet {

std::string FindFileIgnoringCase(const std::string& folder, std::string_view name) {
  std::string found;
  try {
    std::error_code ec;
    const std::filesystem::path where = folder.empty() ? "." : folder;
    for (const auto& entry : std::filesystem::directory_iterator(where, ec)) {
      const std::string file_name = entry.path().filename().string();
      if (!EqualsIgnoringAsciiCase(file_name, name) || !entry.is_regular_file(ec)) continue;
      // Of several spellings, one that doesn't depend on the folder's listing order.
      if (found.empty() || file_name < found) found = file_name;
    }
  } catch (const std::exception&) {
    // A folder that can't be listed (or a name the platform can't spell) holds no match.
    return {};
  }
  return found.empty() ? found : folder + found;
}

}  // namespace scrivlet
