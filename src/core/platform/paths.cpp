// Folder parts of paths, and where the Memo PLUS backup database lies beside an archive.
#include "core/platform/paths.h"

namespace scrivlet {
namespace {

// Windows' own rule is "\\" or ":"; "/" counts too, since Windows itself takes it for "\\"
// and users type it.
bool IsSeparator(char c, PathStyle style) {
  return style == PathStyle::kPosix ? c == '/' : (c == '\\' || c == ':' || c == '/');
}

// 1-based position of the last separator, 0 when there is none.
std::size_t LastSeparator(std::string_view path, PathStyle style) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1], style)) return i;
  }
  return 0;
}

}  // namespace

std::string FolderPart(std::string_view path, PathStyle style) {
  return std::string(path.substr(0, LastSeparator(path, style)));
}

std::string DrawingFileFor(std::string_view input_path, PathStyle style) {
  const std::string folder = FolderPart(input_path, style);
  // Drop the folder's own closing separator, then cut after the separator before it:
  // that is the parent folder (or nothing, leaving a path relative to the current one).
  const std::string_view without_last =
      std::string_view(folder).substr(0, folder.empty() ? 0 : folder.size() - 1);
  const std::size_t parent_length = LastSeparator(without_last, style);
  const char* name =
      style == PathStyle::kPosix ? "Backup/MemoPlusDrawingDB.PDB" : "Backup\\MemoPlusDrawingDB.PDB";
  return folder.substr(0, parent_length) + name;
}

std::string TrimControls(std::string_view text) {
  auto is_control = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && is_control(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_control(text.back())) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace scrivlet
