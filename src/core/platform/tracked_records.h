// The records of the live temporary files, which an interrupt handler walks: shared by the
// POSIX and the Windows tracking, which differ only in what a record holds and how the
// handler removes its file.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <type_traits>
#include <vector>

namespace scrivlet {

// A record: free (0), taken by the handler (1) or holding a live file (2). `Extra` is what
// a platform keeps beside the path (on Windows the open handle).
template <typename Char, typename Extra>
struct TrackedRecord : Extra {
  std::atomic<int> State{0};
  TrackedRecord* Next = nullptr;
  std::size_t Capacity = 0;  // in characters
  Char* Path = nullptr;
};

// One list of records that is only ever added to: the handler walks it without locking or
// allocating, while the writers take a free record (under a lock, made once and kept for
// the next file) and give it back.
template <typename Record>
class TrackedRecords {
 public:
  // A record with room for `size` characters, not yet live.
  static Record* Take(std::size_t size) {
    const std::lock_guard lock(SpareMutex());
    std::vector<Record*>& spare = Spare();
    if (!spare.empty() && spare.back()->Capacity >= size) {
      Record* reused = spare.back();
      spare.pop_back();
      return reused;
    }
    auto* made = new Record;
    made->Capacity = std::max<std::size_t>(size, 256);
    made->Path = new std::remove_pointer_t<decltype(made->Path)>[made->Capacity];
    made->Next = first_.load();
    first_.store(made);
    return made;
  }

  // A record no longer live, kept for the next file.
  static void Give(Record* record) {
    const std::lock_guard lock(SpareMutex());
    Spare().push_back(record);
  }

  // The first record, for the handler's walk along Next.
  static Record* First() { return first_.load(); }

 private:
  inline static std::atomic<Record*> first_{nullptr};  // constant-initialized: no guard
  // Never destroyed: a signal may come while the program exits.
  static std::mutex& SpareMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
  }
  static std::vector<Record*>& Spare() {
    static auto* spare = new std::vector<Record*>;
    return *spare;
  }
};

}  // namespace scrivlet
