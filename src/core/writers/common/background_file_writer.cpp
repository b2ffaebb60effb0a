// Writes whole files one after another on a thread of its own.
#include "core/writers/common/background_file_writer.h"

#include <utility>

namespace scrivlet {

BackgroundFileWriter::BackgroundFileWriter(WriteFile write_file)
    : write_file_(std::move(write_file)), thread_([this] { WriteQueuedFiles(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  work_.notify_one();
  thread_.join();
}

void BackgroundFileWriter::Add(std::string path, std::string bytes) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return failure_ != nullptr || queue_.size() < kMostQueued; });
  if (failure_ != nullptr) std::rethrow_exception(failure_);
  queue_.push_back({std::move(path), std::move(bytes)});
  const bool batch_ready = queue_.size() == kBatch;
  lock.unlock();
  if (batch_ready) work_.notify_one();
}

void BackgroundFileWriter::Finish() {
  std::unique_lock lock(mutex_);
  finishing_ = true;
  work_.notify_one();
  done_.wait(lock, [this] { return queue_.empty() && !writing_; });
  finishing_ = false;
  if (failure_ != nullptr) std::rethrow_exception(failure_);
}

void BackgroundFileWriter::WriteQueuedFiles() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] {
      return stopping_ || queue_.size() >= kBatch || (finishing_ && !queue_.empty());
    });
    if (stopping_) return;
    // Everything queued, including what is added meanwhile.
    while (!queue_.empty()) {
      File file = std::move(queue_.front());
      queue_.pop_front();
      const bool was_full = queue_.size() + 1 == kMostQueued;
      writing_ = true;
      lock.unlock();
      if (was_full) done_.notify_all();

      std::exception_ptr failed;
      try {
        write_file_(file.Path, file.Bytes);
      } catch (...) {
        failed = std::current_exception();
      }

      lock.lock();
      writing_ = false;
      if (failed != nullptr) {
        failure_ = failed;
        queue_.clear();
      }
      if (stopping_) return;
    }
    done_.notify_all();
  }
}

}  // namespace scrivlet
