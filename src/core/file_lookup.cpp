// Finding a file in a folder by its name in any letter case.
#include "core/file_lookup.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace scrivlet {

std::string FindFileIgnoringCase(const std::string& folder, std::string_view name) {
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  auto same_ignoring_case = [&](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
  };
  std::string found;
  try {
    std::error_code ec;
    const std::filesystem::path where = folder.empty() ? "." : folder;
    for (const auto& entry : std::filesystem::directory_iterator(where, ec)) {
      const std::string file_name = entry.path().filename().string();
      if (!same_ignoring_case(file_name, name) || !entry.is_regular_file(ec)) continue;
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
