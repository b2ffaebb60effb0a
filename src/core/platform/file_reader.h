// Whole-file reads into one uninitialised buffer, for the archive and the drawing database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/platform/byte_buffer.h"

namespace scrivlet {

// Reads the whole file; raises "Cannot open file <path>" when it can't be opened or read.
// The file is read, not mapped: the desktop software may rewrite it meanwhile, and a mapped
// file that shrinks kills the reader. A file that shrinks while it is read gives the bytes
// that were there, which a reader then finds ending early.
ByteBuffer ReadFileBytes(const std::string& path);

// The most bytes a template, a header or a footer file may hold: far more than any real one
// (a few kilobytes), far less than a device or a runaway file would give.
inline constexpr std::size_t kMostTemplateBytes = std::size_t{1} << 20;

// A template or a header or footer file, read whole when it is a regular file of at most
// kMostTemplateBytes. Raises "<path> is a named pipe (FIFO), not a file" (a folder, a
// device) without opening what is no regular file (a pipe would wait for a writer), "<path>
// is larger than 1 MB, more than any template holds", or "Cannot open file <path>".
ByteBuffer ReadTemplateFile(const std::string& path);

// What tells one version of a file from another without reading it: which file it is, its
// size, and when its content and its inode last changed. A rewrite changes the times, a
// replacement the file.
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Size = 0;
  std::int64_t ModifiedNs = 0;
  std::int64_t ChangedNs = 0;

  bool operator==(const FileIdentity&) const = default;
};

// A file opened for reading whole, with its identity as it was opened. Closes on destruction.
class FileToRead {
 public:
  // Raises "Cannot open file <path>" for a missing file, a folder or an empty path.
  explicit FileToRead(const std::string& path);
  ~FileToRead();
  FileToRead(const FileToRead&) = delete;
  FileToRead& operator=(const FileToRead&) = delete;

  const FileIdentity& Identity() const { return identity_; }
  // Everything from the start to the file's actual end.
  ByteBuffer ReadAll();
  // The first `count` bytes, or the whole file when it is shorter.
  std::string ReadStart(std::size_t count);
  // The next bytes into [data, data + capacity) until it is full or the file ends; the
  // count read. For a file read a block at a time.
  std::size_t ReadNext(char* data, std::size_t capacity);

 private:
  std::string path_;
  int fd_ = -1;
  FileIdentity identity_;
};

// The rest of an open file, `size_hint` bytes expected; reads to the actual end whether
// the file turns out shorter or longer. Raises "Cannot open file <path>" on a read error.
ByteBuffer ReadOpenFile(int fd, std::size_t size_hint, const std::string& path);

// ReadOpenFile after its first `filled` bytes, which `bytes` holds.
ByteBuffer ReadOnToTheEnd(int fd, ByteBuffer bytes, std::size_t filled, const std::string& path);

// Reads into [data, data + capacity) until it is full or the file ends; the count read.
// Raises "Cannot open file <path>" on a read error. Each platform has its own.
std::size_t ReadUpTo(int fd, char* data, std::size_t capacity, const std::string& path);

}  // namespace scrivlet
