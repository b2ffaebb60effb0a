// The temporary files' tracking and the console handler: the Windows implementation.
#include "core/platform/temporary_files.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/platform/wide_text.h"
#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

// What the handler reads: fixed slots, each free (0), being filled (1) or holding a live
// temporary file (2). The handler runs on a thread of its own while the run goes on.
constexpr int kSlots = 32;
constexpr std::size_t kMostPath = 32768;
struct Slot {
  std::atomic<int> State{0};
  HANDLE File = INVALID_HANDLE_VALUE;
  wchar_t Path[kMostPath];
};
Slot slots[kSlots];

// Past the slots: records in a list the handler walks, each free (0), taken (1) or live (2)
// as a slot is. Records are never freed, only kept for the next file.
struct Overflow {
  std::atomic<int> State{0};
  Overflow* Next = nullptr;
  HANDLE File = INVALID_HANDLE_VALUE;
  std::size_t Capacity = 0;  // in wide characters
  wchar_t* Path = nullptr;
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
  made->Path = new wchar_t[made->Capacity];
  made->Next = overflow.load();
  overflow.store(made);
  return made;
}

// Takes a live file from the writer and removes it; the writer then must not close it too.
template <typename Record>
void Remove(Record& record) {
  int live = 2;
  if (!record.State.compare_exchange_strong(live, 1)) return;
  if (record.File != INVALID_HANDLE_VALUE) CloseHandle(record.File);
  DeleteFileW(record.Path);
}

// Lets a file go; when the handler holds it, it is ending the program.
void Release(std::atomic<int>& state) {
  int live = 2;
  if (state.compare_exchange_strong(live, 0)) return;
  for (;;) Sleep(INFINITE);
}

BOOL WINAPI RemoveAndExit(DWORD event) {
  UINT status = 0;
  switch (event) {
    case CTRL_C_EVENT:
      status = 130;
      break;
    case CTRL_BREAK_EVENT:
      status = 143;
      break;
    case CTRL_CLOSE_EVENT:
      status = 129;
      break;
    default:
      return FALSE;
  }
  for (Slot& slot : slots) Remove(slot);
  for (Overflow* record = overflow.load(); record != nullptr; record = record->Next) {
    Remove(*record);
  }
  ExitProcess(status);
}

}  // namespace

TrackedTemporaryFile::TrackedTemporaryFile(const std::string& path, void* handle) {
  const std::wstring wide = FileApiPath(path);
  if (wide.size() >= kMostPath) return;
  for (int i = 0; i < kSlots; ++i) {
    int free = 0;
    if (!slots[i].State.compare_exchange_strong(free, 1)) continue;
    std::memcpy(slots[i].Path, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    slots[i].File = handle != nullptr ? static_cast<HANDLE>(handle) : INVALID_HANDLE_VALUE;
    slots[i].State.store(2);
    slot_ = i;
    return;
  }
  Overflow* record = TakeOverflow(wide.size() + 1);
  std::memcpy(record->Path, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  record->File = handle != nullptr ? static_cast<HANDLE>(handle) : INVALID_HANDLE_VALUE;
  record->State.store(2);
  overflow_ = record;
}

TrackedTemporaryFile::~TrackedTemporaryFile() {
  if (slot_ >= 0) Release(slots[slot_].State);
  if (overflow_ == nullptr) return;
  auto* record = static_cast<Overflow*>(overflow_);
  Release(record->State);
  const std::lock_guard lock(SpareMutex());
  Spare().push_back(record);
}

void RemoveTemporaryFilesOnInterrupt() { SetConsoleCtrlHandler(RemoveAndExit, TRUE); }

bool ProcessIsRunning(unsigned long process) {
  const HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
  if (handle == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
  CloseHandle(handle);
  return running;
}

unsigned long ThisProcess() { return GetCurrentProcessId(); }

void RemoveRegularFile(const std::string& path) {
  const std::wstring wide = FileApiPath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes &
       (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return;
  }
  DeleteFileW(wide.c_str());
}

}  // namespace scrivlet
