// Questions about files and folders: the Windows implementation. Paths are UTF-8, widened
// for the Win32 "W" functions (wide_text.h).
#include "core/platform/file_system.h"

#include <algorithm>
#include <cstdint>

#include "core/platform/paths.h"
#include "core/platform/wide_text.h"
#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD Attributes(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(FileApiPath(path).c_str());
}

}  // namespace

// Missing only when Windows says so: a file it fails to look at for another reason (access,
// a busy share) is taken as there, and opening it then says what is wrong with it.
bool FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (path.empty()) return false;
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_PARAMETER:
      return false;
    default:
      return true;
  }
}

std::string WhatIsNotAFile(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "a folder";
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return "a device";
  return {};
}

bool PathExists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

void MakeFolders(const std::string& folder) {
  // Each folder on the way, from the first; those that exist (and "C:", "\\server") fail
  // harmlessly.
  for (std::size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '\\' || folder[i] == '/') {
      CreateDirectoryW(FileApiPath(folder.substr(0, i)).c_str(), nullptr);
    }
  }
}

// stat() reports inode 0 for every file on Windows; the volume serial number and the file
// index identify a file.
bool IsSameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    const ScopedHandle file(CreateFileW(FileApiPath(path).c_str(), 0, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return file.Valid() && GetFileInformationByHandle(file.Get(), &info);
  };
  BY_HANDLE_FILE_INFORMATION ia{};
  BY_HANDLE_FILE_INFORMATION ib{};
  if (!identify(a, ia) || !identify(b, ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(FileApiPath(folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0) {
      names.push_back(Utf8FromWide(found.cFileName));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

void RemoveFileAndEmptyFolder(const std::string& path) {
  const std::wstring file = FileApiPath(path);
  const DWORD attributes = GetFileAttributesW(file.c_str());
  constexpr DWORD kNotAFile =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kNotAFile) != 0) return;
  DeleteFileW(file.c_str());
  const std::string folder = FolderPart(path, PathStyle::kWindows);
  // RemoveDirectory removes only an empty folder, and would remove a junction itself.
  if (folder.size() > 1) {
    const std::wstring parent = FileApiPath(folder.substr(0, folder.size() - 1));
    const DWORD parent_attributes = GetFileAttributesW(parent.c_str());
    if (parent_attributes != INVALID_FILE_ATTRIBUTES &&
        (parent_attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      RemoveDirectoryW(parent.c_str());
    }
  }
}

namespace {

// A reparse point that leads elsewhere: a symbolic link, a junction, or one of a kind not
// known (wine 8 shows a unix link to a folder as a reparse point of no tag). The kinds that
// are the file itself kept in another form (a cloud file not yet downloaded, a deduplicated
// or compressed file, one moved to slower storage) count as the file or folder they are.
bool IsLink(const std::string& path, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(FileApiPath(path).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  FindClose(search);
  const DWORD tag = found.dwReserved0;
  constexpr DWORD kCloudFiles = 0x9000001A;  // IO_REPARSE_TAG_CLOUD and CLOUD_1 to CLOUD_F
  constexpr DWORD kFileItself[] = {0x80000013 /* DEDUP */, 0x80000017 /* WOF */,
                                   0xC0000004 /* HSM */, 0x80000006 /* HSM2 */,
                                   0x80000007 /* SIS */};
  if ((tag & 0xFFFF0FFF) == kCloudFiles) return false;
  for (const DWORD itself : kFileItself) {
    if (tag == itself) return false;
  }
  return true;
}

}  // namespace

// GetFileAttributes looks at a reparse point itself, not at what it points to.
PathKind KindOfPath(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return path.empty() || !FileExists(path) ? PathKind::kMissing : PathKind::kOther;
  }
  if (IsLink(path, attributes)) return PathKind::kLink;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::kOther;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::kFolder;
  return PathKind::kFile;
}

std::optional<std::string> ReadFileNotFollowed(const std::string& path, std::size_t most) {
  if (KindOfPath(path) != PathKind::kFile) return std::nullopt;
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link made meanwhile itself, which its attributes
  // then show; a file of another reparse point is opened as its contents.
  const DWORD attributes = Attributes(path);
  const DWORD flags =
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? 0 : FILE_FLAG_OPEN_REPARSE_POINT;
  const ScopedHandle file(CreateFileW(FileApiPath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                      OPEN_EXISTING, flags, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &info) ||
      GetFileType(file.Get()) != FILE_TYPE_DISK) {
    return std::nullopt;
  }
  constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  if ((info.dwFileAttributes & kNotAFile) != 0 ||
      (flags != 0 && IsLink(path, info.dwFileAttributes)) || size > most) {
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD count = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
    if (!ReadFile(file.Get(), bytes.data() + filled, wanted, &count, nullptr) || count == 0) break;
    filled += count;
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace scrivlet
