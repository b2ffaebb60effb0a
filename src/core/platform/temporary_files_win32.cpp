// The temporary files' tracking and the console handler: the Windows implementation.
#include "core/platform/temporary_files.h"

#include <cstring>

#include "core/platform/tracked_records.h"
#include "core/platform/wide_text.h"
#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

// Beside a record's path, the writer's open handle, which the handler closes first.
struct OpenFile {
  HANDLE File = INVALID_HANDLE_VALUE;
};
using Record = TrackedRecord<wchar_t, OpenFile>;
using Records = TrackedRecords<Record>;

// Takes a live file from the writer and removes it; the writer then must not close it too.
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
  for (Record* record = Records::First(); record != nullptr; record = record->Next) {
    Remove(*record);
  }
  ExitProcess(status);
}

}  // namespace

TrackedTemporaryFile::TrackedTemporaryFile(const std::string& path, void* handle) {
  const std::wstring wide = FileApiPath(path);
  Record* record = Records::Take(wide.size() + 1);
  std::memcpy(record->Path, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  record->File = handle != nullptr ? static_cast<HANDLE>(handle) : INVALID_HANDLE_VALUE;
  record->State.store(2);
  record_ = record;
}

TrackedTemporaryFile::~TrackedTemporaryFile() {
  auto* record = static_cast<Record*>(record_);
  Release(record->State);
  Records::Give(record);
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
