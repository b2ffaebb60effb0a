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
    turn_changed_.wait(lock, [&] { return failure_ != nullptr || written_ == part; });
    return failure_ == nullptr;
  }

  void Written(std::size_t part) {
    {
      const std::lock_guard lock(mutex_);
      written_ = part + 1;
    }
    turn_changed_.notify_all();
  }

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
  std::size_t written_ = 0;
  std::exception_ptr failure_;
  std::size_t failed_part_ = 0;
};

namespace {

// Raised by EndItem when another part failed meanwhile: the part is given up.
struct PartStopped {};

}  // namespace

void PartOutput::WriteEarly() {
  if (!has_turn_) {
    if (!schedule_.WaitForTurn(part_)) throw PartStopped{};
    has_turn_ = true;
  }
  out_.Write(text_);
  text_.clear();
}

using PartMaker = std::function<void(std::size_t, PartOutput&, std::size_t)>;

// One thread's share: makes parts into `text` until none is left, writing each to `out` in
// its turn.
class PartMaking {
 public:
  static void Run(PartSchedule& schedule, LineWriter& out, std::string& text, std::size_t thread,
                  const PartMaker& make) noexcept {
    PartOutput output(text, schedule, out);
    for (;;) {
      try {
        if (!schedule.Next(output.part_)) return;
      } catch (...) {
        // No part to blame: the failure stands after any other.
        schedule.Fail(SIZE_MAX, std::current_exception());
        return;
      }
      const std::size_t part = output.part_;
      try {
        text.clear();
        output.has_turn_ = false;
        make(part, output, thread);
        if (!output.has_turn_ && !schedule.WaitForTurn(part)) return;
        if (!text.empty()) out.Write(text);
        schedule.Written(part);
      } catch (const PartStopped&) {
        return;
      } catch (...) {
        schedule.Fail(part, std::current_exception());
        return;
      }
    }
  }
};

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
        std::string text;
        try {
          text.reserve(PartOutput::kBlock + PartOutput::kBlock / 2);
        } catch (const std::bad_alloc&) {
          // It grows as it needs.
        }
        PartMaking::Run(schedule, out, text, 1, make);
      });
    } catch (const std::system_error&) {
      // No thread to spare: the caller's thread makes every part.
    }
  }
  PartMaking::Run(schedule, out, caller_text, 0, make);
  if (second.joinable()) second.join();
  caller_text.clear();
  schedule.RaiseFailure();
}

}  // namespace scrivlet
