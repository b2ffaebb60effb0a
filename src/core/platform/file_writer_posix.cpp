// Files replaced atomically, and the messages of failed writes: the POSIX implementation.
#include "core/platform/file_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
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

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The next hop of a symbolic link, relative targets taken against the link's folder.
std::filesystem::path LinkTarget(const std::filesystem::path& link, std::error_code& ec) {
  std::filesystem::path target = std::filesystem::read_symlink(link, ec);
  return target.is_relative() ? link.parent_path() / target : target;
}

// Where a write to `path` lands: the file its chain of symbolic links ends at, so that
// replacing a linked page keeps the link. A dangling link names the file to create. Only
// the last component needs following; the folders are resolved by the system calls.
// Empty for a loop of links.
std::string ResolveLinks(const std::string& path) {
  std::filesystem::path current = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(current, ec)) return current.string();
    std::filesystem::path next = LinkTarget(current, ec);
    if (ec) return current.string();
    current = next;
  }
  return std::string();
}

// The descriptor that `path` names when its chain of links passes this process's
// /proc/<pid>/fd (/dev/stdout, /dev/fd/3), whatever the link's text reads ("pipe:[1234]", or
// a file the shell opened); -1 otherwise.
int NamedDescriptor(const std::string& path) {
  const std::string own_fds = "/proc/" + std::to_string(getpid()) + "/fd";
  std::filesystem::path current = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(current, ec)) return -1;
    const std::filesystem::path folder = current.parent_path();
    if (std::filesystem::canonical(folder.empty() ? "." : folder, ec).string() == own_fds) {
      const std::string name = current.filename().string();
      if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos ||
          name.size() > 9) {
        return -1;
      }
      return std::stoi(name);
    }
    current = LinkTarget(current, ec);
    if (ec) return -1;
  }
  return -1;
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

// The usual mode of a new file under this process's umask, which the program never changes;
// read once, since reading it means setting it twice (a run may write thousands of files).
mode_t NewFileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
  }();
  return mode;
}

// write() that reports a pipe whose reader has gone as EPIPE rather than letting SIGPIPE end
// the process: the signal is blocked for this thread meanwhile and a pending one taken. The
// system raises it also for a write cut short by the reader leaving, which returns the count
// written so far; the next write then fails with EPIPE.
ssize_t WriteWithoutSigpipe(int fd, const char* data, std::size_t size) {
  sigset_t pipe_signal;
  sigset_t old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  const ssize_t n = write(fd, data, size);
  const int error_number = errno;
  // Where SIGPIPE was blocked already, a pending one may be the caller's: left alone.
  if (!sigismember(&old_mask, SIGPIPE)) {
    const timespec no_wait{};
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = error_number;
  return n;
}

}  // namespace

std::string IoFailureMessage(int error_number, const std::string& path) {
  const char* reason = nullptr;
  switch (error_number) {
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      reason = "File access denied";
      break;
    case EROFS:
      reason = "Read-only file system";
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
    : path_(std::move(path)), create_failure_(create_failure) {
  // Most names are a plain file or none yet: one lstat tells, and links are looked into only
  // when there is one.
  struct stat existing {};
  bool exists = lstat(path_.c_str(), &existing) == 0;
  if (exists && S_ISLNK(existing.st_mode)) {
    // /dev/stdout and its kind: written through a copy of the descriptor, so the page lands
    // where the descriptor's next bytes go, between the log lines when it is standard output.
    if (const int named = NamedDescriptor(path_); named >= 0) {
      fd_ = fcntl(named, F_DUPFD_CLOEXEC, 0);
      if (fd_ < 0) FailToCreate(errno);
      in_place_ = true;
      return;
    }
    target_path_ = ResolveLinks(path_);
    if (target_path_.empty()) FailToCreate(ELOOP);
    exists = stat(target_path_.c_str(), &existing) == 0;
  } else {
    target_path_ = path_;
  }
  replaces_file_ = exists;
  if (exists && !S_ISREG(existing.st_mode)) {
    OpenInPlace(target_path_);
    return;
  }
  std::string folder = FolderOf(target_path_);
  std::string name = target_path_.substr(folder.size());
  std::string pattern = folder + TemporaryNameStart(name) + "XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  fd_ = name.empty() ? -1 : mkstemp(temp.data());
  if (fd_ < 0) FailToCreate(name.empty() ? EISDIR : errno);
  temp_path_ = temp.data();
  tracked_.emplace(temp_path_);
  // mkstemp makes the file private; give it the old file's owner (where allowed) and mode,
  // or the usual mode. The owner goes first: changing it clears the set-id bits.
  if (exists) {
    [[maybe_unused]] const int owner_kept = fchown(fd_, existing.st_uid, existing.st_gid);
    fchmod(fd_, existing.st_mode & 07777);
  } else {
    fchmod(fd_, NewFileMode());
  }
}

// A device, named pipe or socket is never replaced by a regular file. Character devices and
// named pipes are written into directly (/dev/null, /dev/full, a pipe a reader waits on);
// folders, block devices and sockets are refused: a page has no place on a raw disk, and a
// socket can't be opened as a file.
void AtomicFileWriter::OpenInPlace(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) FailToCreate(errno);
  if (S_ISDIR(info.st_mode)) FailToCreate(EISDIR);
  if (S_ISBLK(info.st_mode)) throw ScrivletError("Cannot write to a block device: " + path_);
  if (S_ISSOCK(info.st_mode)) throw ScrivletError("Cannot write to a socket: " + path_);
  // Waits on a named pipe until a reader opens it, as a shell's redirection does.
  do {
    fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) FailToCreate(errno);
  in_place_ = true;
}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) close(fd_);
  if (!temp_path_.empty()) unlink(temp_path_.c_str());
  tracked_.reset();
}

void AtomicFileWriter::WriteOut(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Only a pipe or socket raises SIGPIPE; a new regular file needs no guard against it.
    ssize_t n = in_place_ ? WriteWithoutSigpipe(fd_, bytes.data() + done, bytes.size() - done)
                          : write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

void AtomicFileWriter::WriteOut(std::string_view first, std::string_view second) {
  if (in_place_) {
    WriteOut(first);
    return WriteOut(second);
  }
  // One call, so that the file sees one write from the block's start to its end.
  std::size_t done = 0;
  while (done < first.size()) {
    iovec pieces[2] = {{const_cast<char*>(first.data() + done), first.size() - done},
                       {const_cast<char*>(second.data()), second.size()}};
    const ssize_t n = writev(fd_, pieces, 2);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  WriteOut(second.substr(done - first.size()));
}

StagedFile AtomicFileWriter::Stage() {
  Flush();
  if (sync_on_commit_ && !in_place_ && fsync(fd_) != 0) Fail(errno);
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) Fail(errno);
  StagedFile staged;
  if (in_place_) return staged;
  staged.path_ = path_;
  staged.target_path_ = target_path_;
  staged.synced_ = sync_on_commit_;
  staged.replaces_file_ = replaces_file_;
  // Tracked under the staged file from now on: the slot is let go first, so that it is free.
  tracked_.reset();
  staged.tracked_ = std::make_unique<TrackedTemporaryFile>(temp_path_);
  staged.temp_path_ = std::move(temp_path_);
  temp_path_.clear();
  return staged;
}

void StagedFile::Replace() {
  if (temp_path_.empty()) return;
  const bool exchanged =
      !synced_ && replaces_file_ && ExchangeWithRegularFile(temp_path_, target_path_);
  if (!exchanged && rename(temp_path_.c_str(), target_path_.c_str()) != 0) {
    throw ScrivletError(IoFailureMessage(errno, path_));
  }
  temp_path_.clear();
  tracked_.reset();
}

void StagedFile::RemoveTemporaryFile() {
  if (!temp_path_.empty()) unlink(temp_path_.c_str());
  temp_path_.clear();
  tracked_.reset();
}

void AtomicFileWriter::FailToCreate(int error_number) {
  if (create_failure_ == CreateFailure::kCannotCreateFile) throw CannotCreateFile(path_);
  throw ScrivletError(IoFailureMessage(error_number, path_));
}

bool HoldsExactly(const std::string& path, std::string_view bytes) {
  // Only a regular file is opened: opening a named pipe to read would wait for a writer.
  struct stat named {};
  if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
      static_cast<std::uint64_t>(named.st_size) != bytes.size()) {
    return false;
  }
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

}  // namespace scrivlet
