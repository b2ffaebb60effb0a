// Parts of an output made on two threads and written in order.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/file_writer.h"
#include "core/readers/memo_list.h"

namespace scrivlet {

// A run of the memo list, from Begin up to End.
struct MemoRange {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

// The memo list cut into consecutive ranges, each taking memos until their text bytes and
// `frame` bytes a memo come to `budget`: with every memo shown, a range's output comes to
// about `budget` times what the output makes of a memo's text byte.
std::vector<MemoRange> SliceMemoList(const MemoItems& memo_list, std::size_t budget,
                                     std::size_t frame);

class PartSchedule;

// What a part is made into: one of the two buffers of the thread making it. The other holds
// the thread's last part while that waits for its turn, so the thread goes on to the next
// part rather than wait.
class PartOutput {
 public:
  // How much a buffer holds before a part writes some of itself early.
  static constexpr std::size_t kBlock = std::size_t{256} << 10;

  std::string& Text() { return *text_; }
  // After each item of a part (a memo's section, a note): writes the thread's waiting part
  // once its turn has come; and once the buffer holds a block, writes it when the parts
  // before are written, so that a part whose items come out longer than foreseen (a text of
  // tabs, say) doesn't make the buffer grow. The part then holds the turn until it ends.
  void EndItem() {
    if (waiting_ && written_.load(std::memory_order_acquire) == waiting_part_) WriteWaiting();
    if (text_->size() >= kBlock) WriteEarly();
  }

 private:
  friend class PartMaking;
  PartOutput(std::string& text, std::string& spare, PartSchedule& schedule,
             const std::atomic<std::size_t>& written, LineWriter& out)
      : text_(&text), spare_(&spare), schedule_(schedule), written_(written), out_(out) {}
  void Start(std::size_t part);
  // Writes the part just made if its turn has come, else keeps it waiting; the part waiting
  // before it goes first.
  void Finish();
  // Waits for the turn of the thread's waiting part, if there is one, and writes it.
  void WriteWaitingInTurn();
  void WriteEarly();
  void WriteWaiting();
  void WriteMade();

  std::string* text_;   // the part being made
  std::string* spare_;  // the waiting part, when there is one
  PartSchedule& schedule_;
  const std::atomic<std::size_t>& written_;  // the number of parts written
  LineWriter& out_;
  std::size_t part_ = 0;
  bool has_turn_ = false;
  bool waiting_ = false;
  std::size_t waiting_part_ = 0;
};

// Makes an output's parts 0 to count - 1 on two threads, the caller's and one more. Each
// part is made into a buffer of the thread that makes it and written to `out` from that
// thread once the parts before it are written, so the parts reach `out` whole, in order, one
// write at a time, and from the cache of the core that made them; no buffer changes hands.
// A part made before its turn waits in the thread's second buffer while the thread makes its
// next part, and is written between two of that part's items once its turn comes.
// `make(part, output, thread)` appends part `part` to output.Text(), calling EndItem after
// each item; `thread` is 0 on the caller's thread and 1 on the other, for what each keeps of
// its own. `caller_text` is the caller's buffer, left empty. The failure of the part first in
// order (of `make` or of `out`) is raised once both threads have stopped; no part after a
// failed one is written. With one part, or no thread to spare, the caller's thread makes
// every part.
void MakeAndWriteInOrder(
    std::size_t count, LineWriter& out, std::string& caller_text,
    const std::function<void(std::size_t part, PartOutput& output, std::size_t thread)>& make);

}  // namespace scrivlet
