// Where a test stops a run as a kill would.
#include "core/writers/common/file_change_hook.h"

#include <atomic>

namespace scrivlet {
namespace {

std::atomic<FileChangeHook> hook{nullptr};

}  // namespace

void SetFileChangeHook(FileChangeHook new_hook) { hook.store(new_hook); }

void BeforeFileChange(const std::string& path) {
  if (const FileChangeHook current = hook.load(std::memory_order_relaxed)) current(path);
}

}  // namespace scrivlet
