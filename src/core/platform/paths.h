// Folder parts of paths, and where the Memo PLUS backup database lies beside an archive.
#pragma once

#include <string>
#include <string_view>

namespace scrivlet {

// Which characters end a path's folder part: "/" on POSIX; "\", ":" or "/" on Windows.
enum class PathStyle { kPosix, kWindows };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif

// Everything up to and including the last separator; empty when there is none.
std::string FolderPart(std::string_view path, PathStyle style = kNativePathStyle);

// The backup database of an archive: the "Backup" folder in the parent of the archive's
// folder. C:\Pilot\User\Memopad\Memopad.dat gives C:\Pilot\User\Backup\MemoPlusDrawingDB.PDB;
// an archive with no folder part gives Backup\MemoPlusDrawingDB.PDB, relative.
std::string DrawingFileFor(std::string_view input_path, PathStyle style = kNativePathStyle);

// The text without leading and trailing characters of codes 0 to 32.
std::string TrimControls(std::string_view text);

}  // namespace scrivlet
