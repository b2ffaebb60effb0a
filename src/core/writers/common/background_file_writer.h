// Writes whole files one after another on a thread of its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace scrivlet {

// Writes files in the order they are added, on a thread of its own, while the caller goes
// on: a run compresses the next drawings while the files of those before are written.
// Each file costs several system calls, which where system calls are dear (a virtual
// machine) take about as long as compressing its drawing.
//
// The first failure stops the writing: no later file is written, and the failure is raised
// by the next Add or by Finish.
class BackgroundFileWriter {
 public:
  // How one file is written; what it raises is the failure passed on.
  using WriteFile = std::function<void(const std::string& path, std::string_view bytes)>;

  explicit BackgroundFileWriter(WriteFile write_file);
  // Drops the files still waiting and waits for the one being written.
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Queues a file; waits while many are queued. Raises an earlier file's failure.
  void Add(std::string path, std::string bytes);
  // Waits until every file added is written; raises the first failure.
  void Finish();

 private:
  struct File {
    std::string Path;
    std::string Bytes;
  };
  // The writer, once it has nothing to do, is woken again for this many files (or by
  // Finish): a wake-up per file would cost about as much as the file.
  static constexpr std::size_t kBatch = 16;
  // Enough to keep the writer busy, little enough that a run's memory hardly grows.
  static constexpr std::size_t kMostQueued = 4 * kBatch;

  void WriteQueuedFiles();

  WriteFile write_file_;
  std::mutex mutex_;
  std::condition_variable work_;  // for the writer: files to write, or stop
  std::condition_variable done_;  // for the caller: room in the queue, all written, a failure
  std::deque<File> queue_;
  bool writing_ = false;
  bool finishing_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace scrivlet
