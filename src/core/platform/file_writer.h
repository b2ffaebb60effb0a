// Files written whole and replaced atomically (temporary name, then rename), and the
// messages of failed writes. One interface, two implementations: file_writer_posix.cpp and
// file_writer_win32.cpp. Paths are byte strings as the user gave them (on Windows UTF-8,
// path_text.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/temporary_files.h"

namespace scrivlet {

// The message of a failed write: the system's reason as the user should read it,
// then the path ("Disk full: /home/u/page.htm"). error_number is errno on POSIX and
// GetLastError()'s code on Windows; both give the same texts.
std::string IoFailureMessage(int error_number, const std::string& path);

// Something that takes text lines; each line goes out as its bytes followed by CR LF.
// Write passes bytes on as they are (a caller that collects whole blocks of lines itself).
class LineWriter {
 public:
  virtual ~LineWriter() = default;
  virtual void WriteLine(std::string_view line) = 0;
  virtual void Write(std::string_view bytes) = 0;
};

// A new version of a file written whole under its temporary name (AtomicFileWriter::Stage),
// put in place later by Replace, so that several files can be written first and replaced
// together. Holds no open file. Destroying it without Replace removes the temporary file;
// while it exists, a signal's handler removes it too (temporary_files.h).
class StagedFile {
 public:
  // Nothing to replace (the file was written in place, or was left unchanged).
  StagedFile();
  ~StagedFile();
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;

  // Renames the temporary file over its target (AtomicFileWriter::Commit is Stage, then this).
  // Raises on failure; the target is then unchanged and the temporary file is kept until
  // destruction.
  void Replace();
  bool Empty() const { return temp_path_.empty(); }

 private:
  friend class AtomicFileWriter;
  void RemoveTemporaryFile();

  std::string path_;         // as the caller named it, for messages
  std::string target_path_;  // where the rename goes
  std::string temp_path_;
  std::unique_ptr<TrackedTemporaryFile> tracked_;
  bool synced_ = false;         // written out to the disk before staging
  bool replaces_file_ = false;  // a file of the name was there when the writer opened
};

// Writes a new version of a file under a temporary name in the same folder and renames it
// over the file only on Commit, so a reader never sees a half-written file and a failed
// write leaves the old file intact. Writes are buffered. Destroying the writer without
// Commit removes the temporary file.
//
// A symbolic link is followed (also a dangling one): its target is replaced, the link stays.
// The new file keeps the old one's mode and, where allowed, its owner. Only a regular file
// is ever replaced: an existing character device or named pipe (/dev/null, a FIFO) and a
// descriptor's name (/dev/stdout, /dev/fd/N) are written into directly with no rename, and
// a folder, block device or socket is refused.
class AtomicFileWriter : public LineWriter {
 public:
  // How a failure to create the file reads: the platform's "Cannot create file %s", or
  // the system's reason (used for the page).
  enum class CreateFailure { kCannotCreateFile, kSystemReason };

  // What a new file is written in: large enough for the system's large cache pages, small
  // enough that the part a write leaves behind costs little to copy. Outputs made in a
  // buffer of their own hand it on in blocks of this size.
  static constexpr std::size_t kWriteBlock = std::size_t{256} << 10;

  explicit AtomicFileWriter(std::string path,
                            CreateFailure create_failure = CreateFailure::kCannotCreateFile);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Large blocks go to the file without a copy, all but their last bytes: a new file is
  // written in whole blocks of kWriteBlock bytes, each at a multiple of it, so that the
  // system caches it in large pages (fewer to fill, and to drop when the file is replaced).
  // What lies past the last whole block waits in the buffer for the bytes after it.
  void Write(std::string_view bytes) override;
  // Writes the bytes, then CR LF.
  void WriteLine(std::string_view line) override;
  // Whether Commit waits for the data to reach the disk before the rename (the default).
  // Output that a run writes anew each time (the page, its images) can skip the wait:
  // after a crash the next run makes it again.
  void SetSyncOnCommit(bool sync) { sync_on_commit_ = sync; }
  // Flushes, syncs when asked and renames over the target. Raises on failure; the target is then
  // unchanged.
  void Commit();
  // Flushes, syncs when asked and closes the temporary file, which the returned StagedFile
  // then owns; an empty one for a device or pipe, written into directly. Raises on failure.
  StagedFile Stage();

  const std::string& Path() const { return path_; }

 private:
  static constexpr std::size_t kFlushThreshold = 1 << 20;
  // A block at least this large is written as it is, after what is buffered.
  static constexpr std::size_t kDirectWriteSize = 1 << 16;
  void OpenInPlace(const std::string& path);
  void Flush();
  // Writes the buffer, then as much of `more` as ends a whole block; keeps the rest.
  void WriteWholeBlocks(std::string_view more);
  void WriteOut(std::string_view bytes);
  // `first` then `second`, in one call where the system has one.
  void WriteOut(std::string_view first, std::string_view second);
  [[noreturn]] void Fail(int error_number);
  [[noreturn]] void FailToCreate(int error_number);

  std::string path_;         // the file as named by the caller
  std::string target_path_;  // where the rename goes (a symbolic link's target)
  std::string temp_path_;    // its name: temporary_files.h
  // While the temporary file exists: removed by a signal's handler.
  std::optional<TrackedTemporaryFile> tracked_;
  CreateFailure create_failure_;
  std::string buffer_;
  int fd_ = -1;
  bool in_place_ = false;       // a device, pipe or descriptor, written into directly
  bool replaces_file_ = false;  // a file of the name was there when the writer opened
  bool sync_on_commit_ = true;
};

// True when `path` is a regular file that holds exactly `bytes`. Rewriting such a file would
// change nothing, yet waiting for the disk to take it can cost a run more than its whole
// conversion (the settings file is stored on every run). Never opens anything but a regular
// file, so a named pipe can't make it wait.
bool HoldsExactly(const std::string& path, std::string_view bytes);

// Replaces a whole file atomically with the given bytes; a file that holds them already is
// left as it is.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace scrivlet
