// The temporary files the atomic writers make (file_writer.h): one name pattern on every
// platform, removed when a signal stops the run, and removed by a later run when a run that
// nothing could stop in time (SIGKILL, a power cut) left them.
//
// A temporary file for "page.htm" is ".page.htm.~<process id in base 36>.<6 letters or
// digits>": 15 bytes more than the name, which leaves a 240-byte name room below the 255
// bytes file systems allow.
#pragma once

#include <string>
#include <string_view>

namespace scrivlet {

// The temporary name's start for a file named `name` (no folder): "." name ".~" pid ".";
// the writer ends it with six letters or digits that no other file there has.
std::string TemporaryNameStart(std::string_view name);

// True when `file_name` (no folder) has the pattern above; its process id then in `process`.
bool IsTemporaryName(std::string_view file_name, unsigned long& process);

// A temporary file that exists now, removed by the interrupt handler should a signal (on
// Windows a console event) stop the run. Each file takes a record the handler walks
// (tracked_records.h), made outside the handler and kept for the next file, so that a
// page's thousands of staged images cost one record each only once.
class TrackedTemporaryFile {
 public:
  // `handle`: on Windows the file's open HANDLE, closed before the file is deleted.
  explicit TrackedTemporaryFile(const std::string& path, void* handle = nullptr);
  ~TrackedTemporaryFile();
  TrackedTemporaryFile(const TrackedTemporaryFile&) = delete;
  TrackedTemporaryFile& operator=(const TrackedTemporaryFile&) = delete;

 private:
  void* record_ = nullptr;  // the handler's record of it (tracked_records.h)
};

// From then on SIGINT, SIGTERM and SIGHUP remove the tracked temporary files and end the
// program with status 130, 143 and 129 (on Windows Ctrl+C, Ctrl+Break and closing the
// console, with the same statuses).
void RemoveTemporaryFilesOnInterrupt();

// Removes the temporary files in `folder` (a folder part, FolderPart's) that have the
// pattern and whose process is no longer running; no other file.
void RemoveLeftTemporaryFiles(const std::string& folder);

// For the shared part: whether a process runs, and removing one regular file.
bool ProcessIsRunning(unsigned long process);
unsigned long ThisProcess();
void RemoveRegularFile(const std::string& path);

}  // namespace scrivlet
