// Whole-file reads into one uninitialised buffer: the Windows implementation. The file is
// opened with CreateFileW (the path widened from UTF-8, wide_text.h) and read through a
// binary C runtime descriptor, so no byte is translated.
#include "core/platform/file_reader.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstring>

#include "core/errors.h"
#include "core/platform/file_writer.h"
#include "core/platform/wide_text.h"
#include "core/platform/windows_api.h"

namespace scrivlet {
namespace {

std::int64_t Nanoseconds(std::int64_t file_time) { return file_time * 100; }

}  // namespace

std::size_t ReadUpTo(int fd, char* data, std::size_t capacity, const std::string& path) {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  std::size_t filled = 0;
  while (filled < capacity) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity - filled, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file, data + filled, wanted, &got, nullptr)) throw CannotOpenFile(path);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

// The identity: volume serial number and file index (stat's inode is 0 on Windows), size,
// last write time and change time.
FileToRead::FileToRead(const std::string& path) : path_(path) {
  if (path.empty()) throw CannotOpenFile(path);
  const HANDLE file = CreateFileW(FileApiPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (TooLongForWindows(error, path)) throw ScrivletError(IoFailureMessage(error, path));
    throw CannotOpenFile(path);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO times{};
  if (!GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(file);
    throw CannotOpenFile(path);
  }
  if (!GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times)) {
    times.LastWriteTime.QuadPart =
        (static_cast<std::int64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime;
    times.ChangeTime = times.LastWriteTime;
  }
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd_ < 0) {
    CloseHandle(file);
    throw CannotOpenFile(path);
  }
  identity_ = {info.dwVolumeSerialNumber,
               (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
               (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
               Nanoseconds(times.LastWriteTime.QuadPart), Nanoseconds(times.ChangeTime.QuadPart)};
}

FileToRead::~FileToRead() { _close(fd_); }

}  // namespace scrivlet
