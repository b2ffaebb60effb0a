// The file layer's buffering and whole-file replacement, shared by both platforms.
#include "core/platform/file_writer.h"

#include <algorithm>
#include <utility>

#include "core/errors.h"

namespace scrivlet {

void AtomicFileWriter::Write(std::string_view bytes) {
  if (in_place_) {
    // A device or pipe: no cache pages to think of, and a reader may be waiting.
    if (bytes.size() >= kDirectWriteSize) {
      if (!buffer_.empty()) Flush();
      return WriteOut(bytes);
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushThreshold) Flush();
    return;
  }
  if (bytes.size() >= kDirectWriteSize) return WriteWholeBlocks(bytes);
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushThreshold) WriteWholeBlocks({});
}

// Every write but the last starts and ends at a multiple of kWriteBlock. Blocks written at
// odd offsets and of odd lengths (the page's parts come in all sizes) split the file's cache
// into small pages: filling them took a quarter more time, and dropping them when the next
// run replaced the file two fifths more.
void AtomicFileWriter::WriteWholeBlocks(std::string_view more) {
  const std::size_t whole = (buffer_.size() + more.size()) / kWriteBlock * kWriteBlock;
  const std::size_t from_buffer = std::min(whole, buffer_.size());
  const std::string_view head = more.substr(0, whole - from_buffer);
  if (whole != 0) WriteOut(std::string_view(buffer_).substr(0, from_buffer), head);
  buffer_.erase(0, from_buffer);
  buffer_.append(more.substr(head.size()));
}

void AtomicFileWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

void AtomicFileWriter::Flush() {
  WriteOut(buffer_);
  buffer_.clear();
}

// A commit is a staged file replaced at once: the same sync, close and rename, and on a
// failed rename the temporary file goes with the staged file.
void AtomicFileWriter::Commit() { Stage().Replace(); }

void AtomicFileWriter::Fail(int error_number) {
  throw ScrivletError(IoFailureMessage(error_number, path_));
}

StagedFile::StagedFile() = default;

StagedFile::~StagedFile() { RemoveTemporaryFile(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)),
      target_path_(std::move(other.target_path_)),
      temp_path_(std::exchange(other.temp_path_, std::string())),
      tracked_(std::move(other.tracked_)),
      synced_(other.synced_),
      replaces_file_(other.replaces_file_) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this == &other) return *this;
  RemoveTemporaryFile();
  path_ = std::move(other.path_);
  target_path_ = std::move(other.target_path_);
  temp_path_ = std::exchange(other.temp_path_, std::string());
  tracked_ = std::move(other.tracked_);
  synced_ = other.synced_;
  replaces_file_ = other.replaces_file_;
  return *this;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (HoldsExactly(path, bytes)) return;
  AtomicFileWriter writer(path);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace scrivlet
