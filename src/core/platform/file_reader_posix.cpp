// Whole-file reads into one uninitialised buffer: the POSIX implementation.
#include "core/platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/errors.h"

namespace scrivlet {

// Opens the file once and takes both its identity and its bytes from that one descriptor, so they
// belong to the same file even when the path is replaced meanwhile. Failures leave as
// CannotOpenFile.
std::size_t ReadUpTo(int fd, char* data, std::size_t capacity, const std::string& path) {
  std::size_t filled = 0;
  while (filled < capacity) {
    const ssize_t n = read(fd, data + filled, capacity - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw CannotOpenFile(path);
    // A read may give less than asked, so only 0 means the end: of 100 bytes wanted, 60 and then
    // 40 fill the buffer.
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  return filled;
}

FileToRead::FileToRead(const std::string& path) : path_(path) {
  if (path.empty()) throw CannotOpenFile(path);
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw CannotOpenFile(path);
  struct stat info {};
  // A folder opens read-only without error, so it is refused here. The destructor doesn't run when
  // the constructor throws, hence the close by hand.
  if (fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd_);
    throw CannotOpenFile(path);
  }
  auto nanoseconds = [](const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
  };
  identity_ = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
               info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0,
               nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

FileToRead::~FileToRead() { close(fd_); }

}  // namespace scrivlet
