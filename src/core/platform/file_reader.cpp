// Whole-file reads: what both platforms share.
#include "core/platform/file_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/errors.h"
#include "core/platform/file_system.h"

namespace scrivlet {

ByteBuffer ReadOpenFile(int fd, std::size_t size_hint, const std::string& path) {
  ByteBuffer bytes(size_hint);
  const std::size_t filled = ReadUpTo(fd, bytes.Data(), bytes.Size(), path);
  return ReadOnToTheEnd(fd, std::move(bytes), filled, path);
}

ByteBuffer ReadOnToTheEnd(int fd, ByteBuffer bytes, std::size_t filled, const std::string& path) {
  if (filled == bytes.Size()) {
    // Full: the file may have grown since it was measured. A byte more says so; then the
    // buffer grows by doubling until the file ends.
    char probe = 0;
    while (ReadUpTo(fd, &probe, 1, path) == 1) {
      ByteBuffer larger(std::max<std::size_t>(bytes.Size() * 2, 65536));
      std::memcpy(larger.Data(), bytes.Data(), filled);
      larger.Data()[filled++] = probe;
      filled += ReadUpTo(fd, larger.Data() + filled, larger.Size() - filled, path);
      bytes = std::move(larger);
      if (filled < bytes.Size()) break;
    }
  }
  bytes.Shrink(filled);
  return bytes;
}

ByteBuffer FileToRead::ReadAll() {
  return ReadOpenFile(fd_, static_cast<std::size_t>(identity_.Size), path_);
}

std::string FileToRead::ReadStart(std::size_t count) {
  std::string start(count, '\0');
  start.resize(ReadUpTo(fd_, start.data(), count, path_));
  return start;
}

std::size_t FileToRead::ReadNext(char* data, std::size_t capacity) {
  return ReadUpTo(fd_, data, capacity, path_);
}

ByteBuffer ReadFileBytes(const std::string& path) { return FileToRead(path).ReadAll(); }

ByteBuffer ReadTemplateFile(const std::string& path) {
  const std::string kind = WhatIsNotAFile(path);
  if (!kind.empty()) throw ScrivletError(path + " is " + kind + ", not a file");
  const auto too_large = [&path] {
    return ScrivletError(path + " is larger than 1 MB, more than any template holds");
  };
  FileToRead file(path);
  if (file.Identity().Size > kMostTemplateBytes) throw too_large();
  // A file that grew since it was measured is read no further than one byte past the limit.
  ByteBuffer bytes(kMostTemplateBytes + 1);
  const std::size_t filled = file.ReadNext(bytes.Data(), bytes.Size());
  if (filled > kMostTemplateBytes) throw too_large();
  bytes.Shrink(filled);
  return bytes;
}

}  // namespace scrivlet
