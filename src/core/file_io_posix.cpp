// Whole-file reads, file tests, and atomic replacement of files: the POSIX implementation.
#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/errors.h"

namespace scrivlet {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 20;
// A block at least this large, handed over with nothing buffered, is written as it is.
constexpr std::size_t kDirectWriteSize = 1 << 16;

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The symbolic link's final target, so that replacing a linked page keeps the link.
std::string ResolveLinks(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(path, ec)) return path;
  std::filesystem::path resolved = std::filesystem::canonical(path, ec);
  return ec ? path : resolved.string();
}

// Puts the new file in place of a regular file by exchanging the two names atomically, then
// removes the old file from the temporary name; false, with nothing changed, where that
// can't be done (no old file, not a regular file, no support for the exchange). Used for
// output that isn't synced: a rename over an existing file makes ext4 write the new file's
// data out there and then, which for a large page costs more than writing it did.
bool ExchangeWithRegularFile(const std::string& temp_path, const std::string& target_path) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  struct stat old {};
  if (lstat(target_path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
  if (renameat2(AT_FDCWD, temp_path.c_str(), AT_FDCWD, target_path.c_str(), RENAME_EXCHANGE) != 0) {
    return false;
  }
  if (unlink(temp_path.c_str()) == 0) return true;
  // Something other than a file took the old name meanwhile: swap back, and let the plain
  // rename report it. Should that fail too, the new file is in place all the same.
  const int swapped_back =
      renameat2(AT_FDCWD, temp_path.c_str(), AT_FDCWD, target_path.c_str(), RENAME_EXCHANGE);
  return swapped_back != 0;
#else
  (void)temp_path;
  (void)target_path;
  return false;
#endif
}

// True when `path` is a regular file that holds exactly `bytes`. Rewriting such a file would
// change nothing, yet waiting for the disk to take it can cost a run more than its whole
// conversion (the settings file is stored on every run).
bool HoldsExactly(const std::string& path, std::string_view bytes) {
  // Only a regular file is opened: opening a named pipe to read would wait for a writer.
  struct stat named {};
  if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::uint64_t>(info.st_size) == bytes.size();
  if (same) {
    // One byte more than expected, to see the file end where it should.
    std::string held(bytes.size() + 1, '\0');
    std::size_t filled = 0;
    while (filled < held.size()) {
      const ssize_t n = read(fd, held.data() + filled, held.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      filled += static_cast<std::size_t>(n);
    }
    same = filled == bytes.size() && std::string_view(held).substr(0, filled) == bytes;
  }
  close(fd);
  return same;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  if (path.empty()) throw CannotOpenFile(path);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw CannotOpenFile(path);
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    throw CannotOpenFile(path);
  }
  // One read per chunk into a buffer sized by the file; a file that grows or shrinks
  // meanwhile is read to its actual end.
  std::string bytes(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);
    const ssize_t n = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      throw CannotOpenFile(path);
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  close(fd);
  bytes.resize(filled);
  return bytes;
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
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

std::string IoFailureMessage(int error_number, const std::string& path) {
  const char* reason = nullptr;
  switch (error_number) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      reason = "File access denied";
      break;
    case ENOENT:
    case ENOTDIR:
      reason = "Path not found";
      break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      reason = "Disk full";
      break;
    case EMFILE:
    case ENFILE:
      reason = "Too many open files";
      break;
    case ENAMETOOLONG:
    case EINVAL:
      reason = "Invalid filename";
      break;
    default:
      reason = std::strerror(error_number);
  }
  return std::string(reason) + ": " + path;
}

AtomicFileWriter::AtomicFileWriter(std::string path, CreateFailure create_failure)
    : path_(std::move(path)), target_path_(ResolveLinks(path_)) {
  std::string folder = FolderOf(target_path_);
  std::string name = target_path_.substr(folder.size());
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  fd_ = name.empty() ? -1 : mkstemp(temp.data());
  if (fd_ < 0) {
    int error_number = name.empty() ? EISDIR : errno;
    if (create_failure == CreateFailure::kCannotCreateFile) throw CannotCreateFile(path_);
    throw ScrivletError(IoFailureMessage(error_number, path_));
  }
  temp_path_ = temp.data();
  // mkstemp makes the file private; give it the old file's mode, or the usual one.
  struct stat old {};
  mode_t mode = stat(target_path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  fchmod(fd_, mode);
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) close(fd_);
  if (!temp_path_.empty()) unlink(temp_path_.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (buffer_.empty() && bytes.size() >= kDirectWriteSize) return WriteOut(bytes);
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushThreshold) Flush();
}

void AtomicFileWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void AtomicFileWriter::Flush() {
  WriteOut(buffer_);
  buffer_.clear();
}

void AtomicFileWriter::WriteOut(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

void AtomicFileWriter::Commit() {
  Flush();
  if (sync_on_commit_ && fsync(fd_) != 0) Fail(errno);
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) Fail(errno);
  const bool exchanged = !sync_on_commit_ && ExchangeWithRegularFile(temp_path_, target_path_);
  if (!exchanged && rename(temp_path_.c_str(), target_path_.c_str()) != 0) {
    Fail(errno);
  }
  temp_path_.clear();
}

void AtomicFileWriter::Fail(int error_number) {
  throw ScrivletError(IoFailureMessage(error_number, path_));
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (HoldsExactly(path, bytes)) return;
  AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace scrivlet
