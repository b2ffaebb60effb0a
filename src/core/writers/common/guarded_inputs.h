// The files a run reads, which none of its output files may replace: an image or a note
// whose name (or a link) is the archive's would otherwise overwrite it.
#pragma once

#include <string>
#include <vector>

#include "core/errors.h"
#include "core/platform/file_reader.h"

namespace scrivlet {

// A file the run reads, and the message that refuses an output naming it
// ("Output File Is The Input File").
struct RunInputFile {
  std::string Path;
  std::string Refusal;
};

// Raised by an output file that is one of the guarded inputs; its message is the input's
// refusal and the output's path.
class OutputIsInputError : public ScrivletError {
 public:
  using ScrivletError::ScrivletError;
};

// While one lives (one at a time, on the run's thread, before any writer starts), every
// UnlessUnchangedFileWriter whose existing file is one of `inputs` (the same file by
// identity: a link, another spelling) raises OutputIsInputError before it writes. Inputs
// that are not regular files are left out: they are never read.
class GuardedInputs {
 public:
  explicit GuardedInputs(const std::vector<RunInputFile>& inputs);
  ~GuardedInputs();
  GuardedInputs(const GuardedInputs&) = delete;
  GuardedInputs& operator=(const GuardedInputs&) = delete;
};

// Raises OutputIsInputError when the file at `path`, opened with `identity`, is guarded.
void RefuseGuardedInput(const FileIdentity& identity, const std::string& path);

}  // namespace scrivlet
