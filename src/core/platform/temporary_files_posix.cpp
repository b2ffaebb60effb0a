// The temporary files' tracking and the interrupt handler: the POSIX implementation.
#include "core/platform/temporary_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace scrivlet {
namespace {

// What the handler reads: fixed slots, each free (0), being filled (1) or holding a live
// temporary file's path (2). Nothing in the handler allocates or locks.
constexpr int kSlots = 32;
constexpr std::size_t kMostPath = 4096;
struct Slot {
  std::atomic<int> State{0};
  char Path[kMostPath];
};
Slot slots[kSlots];

// Past the slots: records in a list the handler walks, each free (0) or live (2) as a slot
// is. Records are never freed, only kept for the next file (a run's most files at once).
struct Overflow {
  std::atomic<int> State{0};
  Overflow* Next = nullptr;
  std::size_t Capacity = 0;
  char* Path = nullptr;
};
std::atomic<Overflow*> overflow{nullptr};

// The free records, for the writers only.
std::mutex& SpareMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::vector<Overflow*>& Spare() {
  static auto* spare = new std::vector<Overflow*>;
  return *spare;
}

Overflow* TakeOverflow(std::size_t size) {
  const std::lock_guard lock(SpareMutex());
  std::vector<Overflow*>& spare = Spare();
  if (!spare.empty() && spare.back()->Capacity >= size) {
    Overflow* reused = spare.back();
    spare.pop_back();
    return reused;
  }
  auto* made = new Overflow;
  made->Capacity = std::max<std::size_t>(size, 256);
  made->Path = new char[made->Capacity];
  made->Next = overflow.load();
  overflow.store(made);
  return made;
}

void RemoveAndExit(int signal_number) {
  for (Slot& slot : slots) {
    if (slot.State.load() == 2) unlink(slot.Path);
  }
  for (Overflow* record = overflow.load(); record != nullptr; record = record->Next) {
    if (record->State.load() == 2) unlink(record->Path);
  }
  _exit(128 + signal_number);
}

}  // namespace

TrackedTemporaryFile::TrackedTemporaryFile(const std::string& path, void*) {
  if (path.size() >= kMostPath) return;
  for (int i = 0; i < kSlots; ++i) {
    int free = 0;
    if (!slots[i].State.compare_exchange_strong(free, 1)) continue;
    std::memcpy(slots[i].Path, path.c_str(), path.size() + 1);
    slots[i].State.store(2);
    slot_ = i;
    return;
  }
  auto* record = TakeOverflow(path.size() + 1);
  std::memcpy(record->Path, path.c_str(), path.size() + 1);
  record->State.store(2);
  overflow_ = record;
}

TrackedTemporaryFile::~TrackedTemporaryFile() {
  if (slot_ >= 0) slots[slot_].State.store(0);
  if (overflow_ == nullptr) return;
  auto* record = static_cast<Overflow*>(overflow_);
  record->State.store(0);
  const std::lock_guard lock(SpareMutex());
  Spare().push_back(record);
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
