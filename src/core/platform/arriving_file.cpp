// A whole file read on a second thread while its first bytes are already being parsed.
#include "core/platform/arriving_file.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace scrivlet {

// A reader thread fills one buffer in pieces and publishes the count of arrived bytes; WaitFor
// blocks the parser on that count, and Finish joins the thread, then rethrows its failure or moves
// the buffer out, so it comes last.
ArrivingFile::ArrivingFile(FileToRead& file)
    : file_(file),
      buffer_(static_cast<std::size_t>(file.Identity().Size), ByteBuffer::Memory::kAsWritten) {
  try {
    reader_ = std::thread([this] { ReadPieces(); });
  } catch (const std::system_error&) {
    ReadPieces();
  }
}

ArrivingFile::~ArrivingFile() {
  // Destroying a std::thread that is still joinable would terminate the program.
  if (reader_.joinable()) reader_.join();
}

void ArrivingFile::ReadPieces() noexcept {
  std::size_t arrived = 0;
  try {
    while (arrived < buffer_.Size()) {
      const std::size_t piece = std::min(kPiece, buffer_.Size() - arrived);
      FaultIn(buffer_.Data() + arrived, piece);
      const std::size_t read = file_.ReadNext(buffer_.Data() + arrived, piece);
      arrived += read;
      bool waiting = false;
      {
        // The count is stored and waiting_ read under one lock, so a parser about to sleep either
        // sees the new count or is seen waiting; no wake-up is lost.
        const std::lock_guard lock(mutex_);
        arrived_.store(arrived, std::memory_order_release);
        waiting = waiting_;
      }
      if (waiting) changed_.notify_one();
      if (read < piece) break;  // the file ended early
    }
  } catch (...) {
    failure_ = std::current_exception();
  }
  // Reached after a failure too, or a parser waiting for bytes that never come would sleep
  // forever.
  const std::lock_guard lock(mutex_);
  ended_ = true;
  changed_.notify_one();
}

std::size_t ArrivingFile::WaitFor(std::size_t count) {
  const std::size_t arrived = arrived_.load(std::memory_order_acquire);
  // Bytes already here cost no lock; the acquire load pairs with the release store, making their
  // contents visible.
  if (arrived >= count) return arrived;
  std::unique_lock lock(mutex_);
  waiting_ = true;
  changed_.wait(lock, [&] { return ended_ || arrived_.load(std::memory_order_relaxed) >= count; });
  waiting_ = false;
  return arrived_.load(std::memory_order_acquire);
}

ByteBuffer ArrivingFile::Finish() {
  if (reader_.joinable()) reader_.join();
  if (failure_ != nullptr) std::rethrow_exception(failure_);
  return file_.ReadOnToTheEnd(std::move(buffer_), arrived_.load(std::memory_order_relaxed));
}

}  // namespace scrivlet
