// Writing an output file unless it holds the same bytes already: a run that refreshes its
// outputs leaves what didn't change as it was (same file, same times), so that neither the
// disk nor anything that watches the files sees a change that isn't one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/file_reader.h"
#include "core/platform/file_writer.h"

namespace scrivlet {

// A file written a piece at a time, for an output too large to hold whole (the page, the
// ENEX file, the Markdown index). Takes AtomicFileWriter's place where a file that holds the
// same bytes already should be left as it is; the same constructor, the same calls.
//
// What is written is compared with the existing file as it goes, and nothing is written
// while they agree. At the first difference the temporary file is made, starting with the
// agreed bytes (copied from the existing file), and from then on it is AtomicFileWriter's
// file. At Commit a file that agreed throughout and has the same size is left untouched;
// else the new file replaces it atomically. Where no regular file has the name, the
// temporary file is made at once, so that a name that can't be written fails as it would
// with AtomicFileWriter. A failure, or no Commit, leaves the file as it was and no
// temporary file.
class UnlessUnchangedFileWriter final : public LineWriter {
 public:
  using CreateFailure = AtomicFileWriter::CreateFailure;

  explicit UnlessUnchangedFileWriter(
      std::string path, CreateFailure create_failure = CreateFailure::kCannotCreateFile);
  UnlessUnchangedFileWriter(const UnlessUnchangedFileWriter&) = delete;
  UnlessUnchangedFileWriter& operator=(const UnlessUnchangedFileWriter&) = delete;

  void Write(std::string_view bytes) override;
  // Writes the bytes, then CR LF.
  void WriteLine(std::string_view line) override;
  // As AtomicFileWriter's: whether a new file waits for the disk before it replaces the old.
  void SetSyncOnCommit(bool sync);
  // Leaves an unchanged file, or puts the new one in its place. Raises on failure; the file
  // is then as it was.
  void Commit();
  // As Commit, but a new file is only staged (AtomicFileWriter::Stage) for the caller to put
  // in place; an unchanged file gives an empty StagedFile.
  StagedFile Stage();

  const std::string& Path() const { return path_; }

 private:
  // What is compared at a time: the blocks the outputs come in.
  static constexpr std::size_t kCompareBlock = AtomicFileWriter::kWriteBlock;

  // The existing file's next bytes into block_; false at its end or on a read failure.
  bool ReadNextBlock();
  // Starts the new file with the bytes that agreed so far; the existing file is let go.
  void StartNewFile();
  // The blocks compared before the one in block_, from the existing file into the new one.
  void CopyEarlierBlocks();

  std::string path_;
  CreateFailure create_failure_;
  bool sync_on_commit_ = true;
  // While what is written agrees with it: the existing file, its identity as opened, and
  // the block of it being compared, which starts at `block_start_`; `compared_` of its
  // bytes agree.
  std::optional<FileToRead> existing_;
  FileIdentity existing_identity_;
  std::string block_;
  std::uint64_t block_start_ = 0;
  std::size_t compared_ = 0;
  // From the first difference on.
  std::optional<AtomicFileWriter> file_;
};

// Writes a whole file through UnlessUnchangedFileWriter, not synced (the notes and images
// are made anew by every run: a crash costs a run again, so thousands of them need not each
// wait for the disk). Raises the system's reason when it can't be written ("Disk full:
// <path>", "Permission denied: <path>").
void WriteUnlessUnchanged(const std::string& path, std::string_view bytes);

// As WriteUnlessUnchanged, but the new file is only staged, to be put in place with others
// (empty when the file holds the bytes already).
StagedFile StageUnlessUnchanged(const std::string& path, std::string_view bytes);

}  // namespace scrivlet
