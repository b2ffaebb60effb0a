// Questions about files and folders: the POSIX implementation.
#include "core/platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <system_error>

namespace scrivlet {

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string WhatIsNotAFile(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a named pipe (FIFO)";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  return "not a regular file";
}

bool PathExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

void MakeFolders(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (a.empty() || b.empty()) return false;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  try {
    std::error_code ec;
    const std::filesystem::path where = folder.empty() ? "." : folder;
    for (const auto& entry : std::filesystem::directory_iterator(where, ec)) {
      if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    }
  } catch (const std::exception&) {
    // A folder that can't be listed holds no file.
    return {};
  }
  return names;
}

void RemoveFileAndEmptyFolder(const std::string& path) {
  const std::filesystem::path file(path);
  std::error_code ec;
  if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::regular) {
    return;
  }
  std::filesystem::remove(file, ec);
  // Removing a link to a folder would remove the link, whatever it holds.
  if (std::filesystem::symlink_status(file.parent_path(), ec).type() ==
      std::filesystem::file_type::directory) {
    std::filesystem::remove(file.parent_path(), ec);
  }
}

PathKind KindOfPath(const std::string& path) {
  struct stat info {};
  if (path.empty() || lstat(path.c_str(), &info) != 0) return PathKind::kMissing;
  if (S_ISREG(info.st_mode)) return PathKind::kFile;
  if (S_ISDIR(info.st_mode)) return PathKind::kFolder;
  if (S_ISLNK(info.st_mode)) return PathKind::kLink;
  return PathKind::kOther;
}

std::optional<std::string> ReadFileNotFollowed(const std::string& path, std::size_t most) {
  // O_NONBLOCK: a named pipe put in the file's place must not make the open wait.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uint64_t>(info.st_size) <= most) {
    bytes.emplace(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    while (filled < bytes->size()) {
      const ssize_t count = read(fd, bytes->data() + filled, bytes->size() - filled);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      filled += static_cast<std::size_t>(count);
    }
    // A file that shrank meanwhile is read as it is now.
    bytes->resize(filled);
  }
  close(fd);
  return bytes;
}

}  // namespace scrivlet
