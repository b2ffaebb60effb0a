// Files replaced atomically, and the messages of failed writes: the Windows implementation.
// Paths are UTF-8, widened for the Win32 "W" functions (wide_text.h); the C runtime's text
// mode never touches the bytes.
#include "core/platform/file_writer.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/errors.h"
#include "core/platform/file_system.h"
#include "core/platform/paths.h"
#include "core/platform/wide_text.h"
#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

// Not in mingw-w64's headers.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The six letters or digits that end a temporary file's name (temporary_files.h), which no
// other writer picks: process, time and a counter.
std::string TemporarySuffix(unsigned attempt) {
  static unsigned counter = 0;
  const unsigned long long mix = (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                                 GetTickCount64() ^ (++counter * 0x9E3779B9ull) ^ attempt;
  char text[24];
  snprintf(text, sizeof text, "%06llx", mix & 0xFFFFFFull);
  return text;
}

}  // namespace

std::string IoFailureMessage(int error_number, const std::string& path) {
  const char* reason = nullptr;
  if (TooLongForWindows(static_cast<DWORD>(error_number), path)) {
    return "Path too long for Windows: " + path;
  }
  switch (static_cast<DWORD>(error_number)) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CURRENT_DIRECTORY:
      reason = "File access denied";
      break;
    case ERROR_WRITE_PROTECT:
      reason = "Read-only file system";
      break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      reason = "Path not found";
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case kErrorDiskQuotaExceeded:
    case ERROR_FILE_TOO_LARGE:
      reason = "Disk full";
      break;
    case ERROR_TOO_MANY_OPEN_FILES:
      reason = "Too many open files";
      break;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_PARAMETER:
      reason = "Invalid filename";
      break;
    default:
      break;
  }
  if (reason != nullptr) return std::string(reason) + ": " + path;
  // Any other code: the system's own text, without its closing period and line break.
  // The system's text is UTF-16, made UTF-8 as every other text of a message.
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error_number), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string system_text =
      length > 0 && text != nullptr ? Utf8FromWide(std::wstring_view(text, length)) : "";
  if (text != nullptr) LocalFree(text);
  while (!system_text.empty() && (system_text.back() == '\r' || system_text.back() == '\n' ||
                                  system_text.back() == '.' || system_text.back() == ' ')) {
    system_text.pop_back();
  }
  if (system_text.empty()) system_text = "System error " + std::to_string(error_number);
  return system_text + ": " + path;
}

// The writer keeps a C runtime descriptor over the Win32 handle, opened binary, so its
// members are those of the POSIX writer; the bytes go through WriteFile.
AtomicFileWriter::AtomicFileWriter(std::string path, CreateFailure create_failure)
    : path_(std::move(path)), target_path_(path_) {
  // The temporary file goes in the target's folder, found by the Windows rule, so the
  // final move never crosses volumes.
  const std::string folder = FolderPart(target_path_, PathStyle::kWindows);
  const std::string name = target_path_.substr(folder.size());
  DWORD error = ERROR_ACCESS_DENIED;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; !name.empty() && attempt < 100; ++attempt) {
    const std::string candidate = folder + TemporaryNameStart(name) + TemporarySuffix(attempt);
    file = CreateFileW(FileApiPath(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      temp_path_ = candidate;
      tracked_.emplace(temp_path_, file);
      break;
    }
    error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  if (file != INVALID_HANDLE_VALUE) {
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_WRONLY);
    if (fd_ < 0) {
      error = ERROR_TOO_MANY_OPEN_FILES;
      tracked_.reset();
      CloseHandle(file);
      DeleteFileW(FileApiPath(temp_path_).c_str());
      temp_path_.clear();
    }
  }
  if (fd_ < 0) {
    if (create_failure == CreateFailure::kCannotCreateFile) throw CannotCreateFile(path_);
    throw ScrivletError(IoFailureMessage(static_cast<int>(error), path_));
  }
  buffer_.reserve(kFlushThreshold);
}

AtomicFileWriter::~AtomicFileWriter() {
  // The handler closes a tracked file's handle itself: the slot is let go first.
  tracked_.reset();
  if (fd_ >= 0) _close(fd_);
  if (!temp_path_.empty()) DeleteFileW(FileApiPath(temp_path_).c_str());
}

void AtomicFileWriter::WriteOut(std::string_view bytes) {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 30);
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr)) {
      Fail(static_cast<int>(GetLastError()));
    }
    done += written;
  }
}

void AtomicFileWriter::WriteOut(std::string_view first, std::string_view second) {
  WriteOut(first);
  WriteOut(second);
}

StagedFile AtomicFileWriter::Stage() {
  Flush();
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  if (sync_on_commit_ && !FlushFileBuffers(file)) Fail(static_cast<int>(GetLastError()));
  const int fd = fd_;
  fd_ = -1;
  // Tracked by its name alone once the handle is closed, under the staged file.
  tracked_.reset();
  StagedFile staged;
  staged.tracked_ = std::make_unique<TrackedTemporaryFile>(temp_path_);
  staged.path_ = path_;
  staged.target_path_ = target_path_;
  staged.synced_ = sync_on_commit_;
  staged.temp_path_ = std::move(temp_path_);
  temp_path_.clear();
  if (_close(fd) != 0) Fail(ERROR_WRITE_FAULT);
  return staged;
}

void StagedFile::Replace() {
  if (temp_path_.empty()) return;
  DWORD flags = MOVEFILE_REPLACE_EXISTING;
  if (synced_) flags |= MOVEFILE_WRITE_THROUGH;
  if (!MoveFileExW(FileApiPath(temp_path_).c_str(), FileApiPath(target_path_).c_str(), flags)) {
    throw ScrivletError(IoFailureMessage(static_cast<int>(GetLastError()), path_));
  }
  temp_path_.clear();
  tracked_.reset();
}

void StagedFile::RemoveTemporaryFile() {
  tracked_.reset();
  if (!temp_path_.empty()) DeleteFileW(FileApiPath(temp_path_).c_str());
  temp_path_.clear();
}

bool HoldsExactly(const std::string& path, std::string_view bytes) {
  if (!FileExists(path)) return false;
  const ScopedHandle file(CreateFileW(FileApiPath(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file.Valid() || GetFileType(file.Get()) != FILE_TYPE_DISK ||
      !GetFileSizeEx(file.Get(), &size) ||
      static_cast<std::uint64_t>(size.QuadPart) != bytes.size()) {
    return false;
  }
  // One byte more than expected, to see the file end where it should.
  std::string held(bytes.size() + 1, '\0');
  std::size_t filled = 0;
  while (filled < held.size()) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(held.size() - filled, 1u << 30));
    if (!ReadFile(file.Get(), held.data() + filled, wanted, &got, nullptr) || got == 0) break;
    filled += got;
  }
  return filled == bytes.size() && std::string_view(held).substr(0, filled) == bytes;
}

}  // namespace scrivlet
