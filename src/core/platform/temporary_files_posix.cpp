// The temporary files' tracking and the interrupt handler: the POSIX implementation.
#include "core/platform/temporary_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/platform/tracked_records.h"

namespace scrivlet {
namespace {

struct NoExtra {};
using Record = TrackedRecord<char, NoExtra>;
using Records = TrackedRecords<Record>;

// Nothing here allocates or locks.
void RemoveAndExit(int signal_number) {
  for (Record* record = Records::First(); record != nullptr; record = record->Next) {
    if (record->State.load() == 2) unlink(record->Path);
  }
  _exit(128 + signal_number);
}

}  // namespace

TrackedTemporaryFile::TrackedTemporaryFile(const std::string& path, void*) {
  Record* record = Records::Take(path.size() + 1);
  std::memcpy(record->Path, path.c_str(), path.size() + 1);
  record->State.store(2);
  record_ = record;
}

TrackedTemporaryFile::~TrackedTemporaryFile() {
  auto* record = static_cast<Record*>(record_);
  record->State.store(0);
  Records::Give(record);
}

void RemoveTemporaryFilesOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = RemoveAndExit;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a second signal waits until the first has removed the files.
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP})
    sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal_number, &action, nullptr);
  }
}

bool ProcessIsRunning(unsigned long process) {
  const auto id = static_cast<pid_t>(process);
  if (id <= 0 || static_cast<unsigned long>(id) != process) return false;
  // EPERM: running, under another user.
  return kill(id, 0) == 0 || errno != ESRCH;
}

unsigned long ThisProcess() { return static_cast<unsigned long>(getpid()); }

void RemoveRegularFile(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
}

}  // namespace scrivlet
