// Output files written unless they are unchanged.
#include "core/writers/common/file_output.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/errors.h"
#include "core/platform/file_system.h"
#include "core/writers/common/file_change_hook.h"
#include "core/writers/common/guarded_inputs.h"

namespace scrivlet {

UnlessUnchangedFileWriter::UnlessUnchangedFileWriter(std::string path, CreateFailure create_failure)
    : path_(std::move(path)), create_failure_(create_failure) {
  // Only a regular file is read: opening a named pipe to read would wait for a writer, and a
  // device is written into as AtomicFileWriter writes it.
  if (FileExists(path_)) {
    try {
      existing_.emplace(path_);
      existing_identity_ = existing_->Identity();
    } catch (const ScrivletError&) {
      existing_.reset();
    }
    if (existing_) {
      RefuseGuardedInput(existing_identity_, path_);
      return;
    }
  }
  file_.emplace(path_, create_failure_);
  file_->SetSyncOnCommit(sync_on_commit_);
}

void UnlessUnchangedFileWriter::SetSyncOnCommit(bool sync) {
  sync_on_commit_ = sync;
  if (file_) file_->SetSyncOnCommit(sync);
}

void UnlessUnchangedFileWriter::Write(std::string_view bytes) {
  while (!file_ && !bytes.empty()) {
    if (compared_ == block_.size() && !ReadNextBlock()) break;
    const std::size_t count = std::min(bytes.size(), block_.size() - compared_);
    const char* held = block_.data() + compared_;
    const std::size_t agreed =
        std::memcmp(held, bytes.data(), count) == 0
            ? count
            : static_cast<std::size_t>(std::mismatch(held, held + count, bytes.data()).first -
                                       held);
    compared_ += agreed;
    bytes.remove_prefix(agreed);
    if (agreed < count) break;
  }
  if (bytes.empty()) return;
  // `bytes` from its first difference on, or where the existing file ends.
  if (!file_) StartNewFile();
  file_->Write(bytes);
}

void UnlessUnchangedFileWriter::WriteLine(std::string_view line) {
  Write(line);
  Write("\r\n");
}

bool UnlessUnchangedFileWriter::ReadNextBlock() {
  // At the end the last block is kept: the bytes after it start the new file.
  if (block_start_ + block_.size() >= existing_identity_.Size) return false;
  block_start_ += block_.size();
  compared_ = 0;
  // No more than the file holds: a small file's block is as small.
  block_.resize(static_cast<std::size_t>(
      std::min<std::uint64_t>(kCompareBlock, existing_identity_.Size - block_start_)));
  try {
    block_.resize(existing_->ReadNext(block_.data(), block_.size()));
  } catch (const ScrivletError&) {
    block_.clear();
  }
  return !block_.empty();
}

void UnlessUnchangedFileWriter::StartNewFile() {
  existing_.reset();
  file_.emplace(path_, create_failure_);
  file_->SetSyncOnCommit(sync_on_commit_);
  try {
    CopyEarlierBlocks();
  } catch (...) {
    // No new file that lacks what agreed: a Commit after this must not put one in place.
    file_.reset();
    throw;
  }
  file_->Write(std::string_view(block_).substr(0, compared_));
  block_ = std::string();
}

void UnlessUnchangedFileWriter::CopyEarlierBlocks() {
  if (block_start_ == 0) return;
  // Read again from the same file; should it have changed meanwhile or fail to read, what
  // agreed is lost.
  std::optional<FileToRead> again;
  try {
    again.emplace(path_);
  } catch (const ScrivletError&) {
  }
  if (!again || again->Identity() != existing_identity_) throw CannotCreateFile(path_);
  std::string copy(static_cast<std::size_t>(std::min<std::uint64_t>(kCompareBlock, block_start_)),
                   '\0');
  for (std::uint64_t left = block_start_; left > 0;) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(copy.size(), left));
    std::size_t count = 0;
    try {
      count = again->ReadNext(copy.data(), wanted);
    } catch (const ScrivletError&) {
    }
    if (count != wanted) throw CannotCreateFile(path_);
    file_->Write(std::string_view(copy).substr(0, count));
    left -= count;
  }
}

void UnlessUnchangedFileWriter::Commit() {
  BeforeFileChange(path_);
  if (!file_) {
    if (block_start_ + compared_ == existing_identity_.Size) {
      existing_.reset();
      return;
    }
    // Shorter than the existing file: all that was written agreed.
    StartNewFile();
  }
  file_->Commit();
}

StagedFile UnlessUnchangedFileWriter::Stage() {
  BeforeFileChange(path_);
  if (!file_) {
    if (block_start_ + compared_ == existing_identity_.Size) {
      existing_.reset();
      return StagedFile();
    }
    StartNewFile();
  }
  return file_->Stage();
}

void WriteUnlessUnchanged(const std::string& path, std::string_view bytes) {
  UnlessUnchangedFileWriter file(path, UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
  file.SetSyncOnCommit(false);
  file.Write(bytes);
  file.Commit();
}

StagedFile StageUnlessUnchanged(const std::string& path, std::string_view bytes) {
  UnlessUnchangedFileWriter file(path, UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
  file.SetSyncOnCommit(false);
  file.Write(bytes);
  return file.Stage();
}

}  // namespace scrivlet
