// Parts of an output made on two threads and written in order.
#pragma once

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

// What a part is made into: the buffer of the thread making it.
class PartOutput {
 public:
  // How much a buffer holds before a part writes some of itself early.
  static constexpr std::size_t kBlock = std::size_t{256} << 10;

  std::string& Text() { return text_; }
  // After each item of a part (a memo's section, a note): once the buffer holds a block,
  // writes it when the parts before are written, so that a part whose items come out longer
  // than foreseen (a text of tabs, say) doesn't make the buffer grow. The part then holds
  // the turn until it ends.
  void EndItem() {
    if (text_.size() >= kBlock) WriteEarly();
  }

 private:
  friend class PartMaking;
  PartOutput(std::string& text, PartSchedule& schedule, LineWriter& out)
      : text_(text), schedule_(schedule), out_(out) {}
  void WriteEarly();

  std::string& text_;
  PartSchedule& schedule_;
  LineWriter& out_;
  std::size_t part_ = 0;
  bool has_turn_ = false;
};

// Makes an output's parts 0 to count - 1 on two threads, the caller's and one more. Each
// part is made into the buffer of the thread that makes it and written to `out` from that
// thread once the parts before it are written, so the parts reach `out` whole, in order, one
// write at a time, and from the cache of the core that made them; no buffer changes hands.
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
