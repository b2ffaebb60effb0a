// The files a run reads, which none of its output files may replace.
#include "core/writers/common/guarded_inputs.h"

#include <utility>

#include "core/platform/file_system.h"

namespace scrivlet {
namespace {

struct Guarded {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::string Refusal;
};

// Set and cleared only while no writer runs; the drawing threads only read it.
std::vector<Guarded>& GuardedFiles() {
  static std::vector<Guarded> files;
  return files;
}

}  // namespace

GuardedInputs::GuardedInputs(const std::vector<RunInputFile>& inputs) {
  std::vector<Guarded> files;
  for (const RunInputFile& input : inputs) {
    if (!FileExists(input.Path)) continue;
    try {
      const FileIdentity identity = FileToRead(input.Path).Identity();
      files.push_back({identity.Device, identity.Inode, input.Refusal});
    } catch (const ScrivletError&) {
      // A file that can't be opened can't be read either.
    }
  }
  GuardedFiles() = std::move(files);
}

GuardedInputs::~GuardedInputs() { GuardedFiles().clear(); }

void RefuseGuardedInput(const FileIdentity& identity, const std::string& path) {
  for (const Guarded& file : GuardedFiles()) {
    if (file.Device == identity.Device && file.Inode == identity.Inode) {
      throw OutputIsInputError(file.Refusal + ": " + path);
    }
  }
}

}  // namespace scrivlet
