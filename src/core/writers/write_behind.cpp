// Hands a page's blocks to a thread of their own, which writes them in order.
#include "core/writers/write_behind.h"

#include <utility>

namespace scrivlet {

WriteBehind::~WriteBehind() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  handed_.notify_one();
  thread_.join();
}

void WriteBehind::WaitForWriter(std::unique_lock<std::mutex>& lock) {
  written_.wait(lock, [this] { return !busy_; });
  if (failure_ != nullptr) std::rethrow_exception(failure_);
}

void WriteBehind::Hand(std::string& block) {
  if (!thread_.joinable()) {
    in_flight_.reserve(block.capacity());
    std::swap(in_flight_, block);
    busy_ = true;
    thread_ = std::thread([this] { WriteBlocks(); });
    return;
  }
  std::unique_lock lock(mutex_);
  WaitForWriter(lock);
  in_flight_.clear();
  std::swap(in_flight_, block);
  busy_ = true;
  lock.unlock();
  handed_.notify_one();
}

void WriteBehind::Finish(std::string_view last) {
  if (thread_.joinable()) {
    std::unique_lock lock(mutex_);
    WaitForWriter(lock);
  }
  if (!last.empty()) out_.Write(last);
}

void WriteBehind::WriteBlocks() {
  std::unique_lock lock(mutex_);
  for (;;) {
    handed_.wait(lock, [this] { return busy_ || stopping_; });
    if (!busy_) return;
    lock.unlock();
    std::exception_ptr failed;
    try {
      out_.Write(in_flight_);
    } catch (...) {
      failed = std::current_exception();
    }
    lock.lock();
    busy_ = false;
    if (failed != nullptr) failure_ = failed;
    written_.notify_one();
    if (stopping_ || failure_ != nullptr) return;
  }
}

}  // namespace scrivlet
