// Hands a page's blocks to a thread of their own, which writes them in order.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "core/platform/file_writer.h"

namespace scrivlet {

// Writes blocks to a LineWriter on a second thread while the caller fills the next one, so
// that converting and the system's copy into the page cache take a core each. Two buffers
// take turns: Hand gives the filled block over and takes back the empty one written before.
// The thread starts with the first Hand; a page that Finish gets whole costs no thread.
//
// The first failure stops the writing: no later block is written, and the failure (the
// writer's own exception) is raised by the next Hand or by Finish.
class WriteBehind {
 public:
  explicit WriteBehind(LineWriter& out) : out_(out) {}
  // Waits for the block handed last to be written.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Gives `block` to be written and leaves in it an empty buffer of the same capacity or more.
  // Waits while the block before is being written; raises its failure.
  void Hand(std::string& block);
  // Writes `last` (on the caller's thread once the blocks before are written) and raises the
  // first failure.
  void Finish(std::string_view last);

 private:
  void WriteBlocks();
  // Waits until the block handed before is written; raises a failure.
  void WaitForWriter(std::unique_lock<std::mutex>& lock);

  LineWriter& out_;
  std::mutex mutex_;
  std::condition_variable handed_;   // for the writer: a block, or stop
  std::condition_variable written_;  // for the caller: the block is written or failed
  std::string in_flight_;            // the writer's, while busy_
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace scrivlet
