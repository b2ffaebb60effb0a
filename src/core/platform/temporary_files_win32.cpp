// The temporary files' tracking and the console handler: the Windows implementation.
#include "core/platform/temporary_files.h"

#include <atomic>
#include <cstring>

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
  for (Slot& slot : slots) {
    int live = 2;
    // Taken from the writer: it must not close the handle too.
    if (!slot.State.compare_exchange_strong(live, 1)) continue;
    if (slot.File != INVALID_HANDLE_VALUE) CloseHandle(slot.File);
    DeleteFileW(slot.Path);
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
}

TrackedTemporaryFile::~TrackedTemporaryFile() {
  if (slot_ < 0) return;
  int live = 2;
  // The handler may hold the slot while it ends the program.
  if (slots[slot_].State.compare_exchange_strong(live, 0)) return;
  for (;;) Sleep(INFINITE);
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
