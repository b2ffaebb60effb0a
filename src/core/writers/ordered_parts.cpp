// Parts of an output made on two threads and written in order.
#include "core/writers/ordered_parts.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace scrivlet {

// Hands out the part numbers in order and gives each part its turn to be written once the
// part before it is written. The first failure stops both threads.
class PartSchedule {
 public:
  explicit PartSchedule(std::size_t count) : count_(count) {}

  // The next part's number; false when every part is taken or something failed.
  bool Next(std::size_t& part) {
    const std::lock_guard lock(mutex_);
    if (taken_ == count_ || failure_ != nullptr) return false;
    part = taken_++;
    return true;
  }

  // Waits until the parts before `part` are written; false when something failed.
  bool WaitForTurn(std::size_t part) {
    std::unique_lock lock(mutex_);
    turn_changed_.wait(lock, [&] {
      return failure_ != nullptr || written_.load(std::memory_order_relaxed) == part;
    });
    return failure_ == nullptr;
  }

  void Written(std::size_t part) {
    {
      const std::lock_guard lock(mutex_);
      written_.store(part + 1, std::memory_order_release);
    }
    turn_changed_.notify_all();
  }

  // How many parts are written: a part whose number it is has its turn. Changed under the
  // lock, so that waiting threads miss no change; read without it by a thread between items.
  const std::atomic<std::size_t>& WrittenCount() const { return written_; }

  // Keeps `failure` unless a part before `part` failed first.
  void Fail(std::size_t part, std::exception_ptr failure) {
    {
      const std::lock_guard lock(mutex_);
      if (failure_ == nullptr || part < failed_part_) {
        failure_ = std::move(failure);
        failed_part_ = part;
      }
    }
    turn_changed_.notify_all();
  }

  void RaiseFailure() {
    const std::lock_guard lock(mutex_);
    if (failure_ != nullptr) std::rethrow_exception(failure_);
  }

 private:
  const std::size_t count_;
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  std::size_t taken_ = 0;
  std::atomic<std::size_t> written_{0};
  std::exception_ptr failure_;
  std::size_t failed_part_ = 0;
};

namespace {

// Raised by EndItem when another part failed meanwhile: the part is given up.
struct PartStopped {};

}  // namespace

void PartOutput::Start(std::size_t part) {
  part_ = part;
  has_turn_ = false;
  text_->clear();
}

void PartOutput::Finish() {
  // A part that wrote early holds the turn, and its thread has no part waiting.
  if (has_turn_) return WriteMade();
  WriteWaitingInTurn();
  if (written_.load(std::memory_order_acquire) == part_) return WriteMade();
  std::swap(text_, spare_);
  waiting_ = true;
  waiting_part_ = part_;
}

void PartOutput::WriteWaitingInTurn() {
  if (!waiting_) return;
  if (!schedule_.WaitForTurn(waiting_part_)) throw PartStopped{};
  WriteWaiting();
}

void PartOutput::WriteEarly() {
  if (!has_turn_) {
    // The thread's own waiting part comes first.
    WriteWaitingInTurn();
    if (!schedule_.WaitForTurn(part_)) throw PartStopped{};
    has_turn_ = true;
  }
  out_.Write(*text_);
  text_->clear();
}

// Called between the items of another part, so a failure is the waiting part's own: it is
// recorded as such, and the part being made stops.
void PartOutput::WriteWaiting() {
  waiting_ = false;
  try {
    if (!spare_->empty()) out_.Write(*spare_);
  } catch (...) {
    schedule_.Fail(waiting_part_, std::current_exception());
    throw PartStopped{};
  }
  spare_->clear();
  schedule_.Written(waiting_part_);
}

void PartOutput::WriteMade() {
  if (!text_->empty()) out_.Write(*text_);
  text_->clear();
  schedule_.Written(part_);
}

using PartMaker = std::function<void(std::size_t, PartOutput&, std::size_t)>;

// One thread's share: makes parts into `text` and `spare` until none is left, writing each
// to `out` in its turn.
class PartMaking {
 public:
  static void Run(PartSchedule& schedule, LineWriter& out, std::string& text, std::string& spare,
                  std::size_t thread, const PartMaker& make) noexcept {
    PartOutput output(text, spare, schedule, schedule.WrittenCount(), out);
    for (;;) {
      std::size_t part = 0;
      try {
        if (!schedule.Next(part)) break;
      } catch (...) {
        // No part to blame: the failure stands after any other.
        schedule.Fail(SIZE_MAX, std::current_exception());
        return;
      }
      try {
        output.Start(part);
        make(part, output, thread);
        output.Finish();
      } catch (const PartStopped&) {
        return;
      } catch (...) {
        schedule.Fail(part, std::current_exception());
        return;
      }
    }
    try {
      // No part left to take: the one still waiting goes out in its turn.
      output.WriteWaitingInTurn();
    } catch (const PartStopped&) {
      // Raised once both threads have stopped.
    } catch (...) {
      schedule.Fail(output.waiting_part_, std::current_exception());
    }
  }
};

namespace {

// A thread's buffer, with room for a block and an item past it.
std::string PartBuffer() {
  std::string text;
  try {
    text.reserve(PartOutput::kBlock + PartOutput::kBlock / 2);
  } catch (const std::bad_alloc&) {
    // It grows as it needs.
  }
  return text;
}

}  // namespace

std::vector<MemoRange> SliceMemoList(const MemoItems& memo_list, std::size_t budget,
                                     std::size_t frame) {
  std::vector<MemoRange> slices;
  std::size_t begin = 0;
  while (begin != memo_list.size()) {
    std::size_t end = begin;
    std::size_t taken = 0;
    while (end < memo_list.size() && taken < budget) {
      taken += memo_list[end].Memo.Text.size() + frame;
      ++end;
    }
    slices.push_back({begin, end});
    begin = end;
  }
  return slices;
}

void MakeAndWriteInOrder(std::size_t count, LineWriter& out, std::string& caller_text,
                         const PartMaker& make) {
  PartSchedule schedule(count);
  std::thread second;
  if (count > 1) {
    try {
      second = std::thread([&] {
        std::string text = PartBuffer();
        std::string spare = PartBuffer();
        PartMaking::Run(schedule, out, text, spare, 1, make);
      });
    } catch (const std::system_error&) {
      // No thread to spare: the caller's thread makes every part.
    }
  }
  // With one thread, no part ever waits: the caller's buffer does.
  std::string spare = second.joinable() ? PartBuffer() : std::string();
  PartMaking::Run(schedule, out, caller_text, spare, 0, make);
  if (second.joinable()) second.join();
  caller_text.clear();
  schedule.RaiseFailure();
}

}  // namespace scrivlet
