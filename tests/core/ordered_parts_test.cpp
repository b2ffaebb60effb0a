// Tests of the ordered parts: made on two threads, written whole and in order, one write at a
// time; long parts written early; the failure of the part first in order raised.
#include "core/writers/ordered_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "support/error_text.h"
#include "support/string_line_writer.h"

namespace scrivlet {
namespace {

// Collects what is written; notes any write that overlaps another and the threads that wrote.
class WriteWatcher : public testing::StringLineWriter {
 public:
  explicit WriteWatcher(int failing = 0) : failing_(failing) {}
  void Write(std::string_view bytes) override {
    if (writing_.exchange(true)) overlapped_ = true;
    // Long enough for the other thread to come in, were it let.
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    const bool fail = ++writes_ == failing_;
    if (!fail) {
      StringLineWriter::Write(bytes);
      if (bytes.size() > largest_) largest_ = bytes.size();
      threads_.insert(std::this_thread::get_id());
    }
    writing_ = false;
    if (fail) throw ScrivletError("Disk full: out.htm");
  }
  bool Overlapped() const { return overlapped_; }
  std::size_t Threads() const { return threads_.size(); }
  std::size_t Largest() const { return largest_; }

 private:
  int failing_;
  int writes_ = 0;
  std::atomic<bool> writing_{false};
  std::atomic<bool> overlapped_{false};
  // Changed only while writing_ is held.
  std::set<std::thread::id> threads_;
  std::size_t largest_ = 0;
};

// Part n: items of n % 7 * 1000 + 1 bytes, and every fifth part items enough to pass a block
// twice over, so it is written early in pieces.
constexpr std::size_t kItem = 40000;
std::size_t ItemsOf(std::size_t part) { return part % 5 == 4 ? 14 : 3; }
std::string Item(std::size_t part, std::size_t item) {
  return std::to_string(part) + ":" + std::to_string(item) +
         std::string(part % 5 == 4 ? kItem : part % 7 * 1000 + 1,
                     static_cast<char>('a' + part % 26)) +
         "\n";
}

std::string Expected(std::size_t count) {
  std::string all;
  for (std::size_t part = 0; part < count; ++part) {
    for (std::size_t item = 0; item < ItemsOf(part); ++item) all += Item(part, item);
  }
  return all;
}

void MakePart(std::size_t part, PartOutput& output) {
  for (std::size_t item = 0; item < ItemsOf(part); ++item) {
    output.Text() += Item(part, item);
    output.EndItem();
  }
}

TEST(OrderedPartsTest, PartsAreWrittenWholeInOrderOneWriteAtATime) {
  static_assert(14 * kItem > 2 * PartOutput::kBlock);
  for (std::size_t count : {0u, 1u, 2u, 3u, 60u}) {
    SCOPED_TRACE(count);
    WriteWatcher out;
    std::string caller_text;
    std::atomic<int> on_second{0};
    MakeAndWriteInOrder(count, out, caller_text,
                        [&](std::size_t part, PartOutput& output, std::size_t thread) {
                          if (thread == 1) ++on_second;
                          MakePart(part, output);
                        });
    EXPECT_EQ(out.Text(), Expected(count));
    EXPECT_FALSE(out.Overlapped());
    EXPECT_TRUE(caller_text.empty());
    // A part longer than a block went out in pieces: no write much over a block.
    EXPECT_LT(out.Largest(), PartOutput::kBlock + kItem + 100);
    // One part costs no second thread; many are shared between the two.
    if (count <= 1) {
      EXPECT_EQ(on_second, 0);
    }
    if (count == 60) {
      EXPECT_GT(on_second, 0);
    }
  }
}

// While a slow part is made, the other thread makes the part after it and, with that one
// waiting for its turn, the next: the slow part waits (at most two seconds) for that next
// part to be started. Then all go out in order.
TEST(OrderedPartsTest, AThreadMakesItsNextPartWhileItsLastWaitsForItsTurn) {
  WriteWatcher out;
  std::string caller_text;
  std::atomic<bool> third_started{false};
  bool seen = false;
  MakeAndWriteInOrder(4, out, caller_text, [&](std::size_t part, PartOutput& output, std::size_t) {
    if (part == 2) third_started = true;
    if (part == 0) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (!third_started && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      seen = third_started;
    }
    MakePart(part, output);
  });
  EXPECT_TRUE(seen);
  EXPECT_EQ(out.Text(), Expected(4));
  EXPECT_FALSE(out.Overlapped());
}

// A part that fails, and a write that fails: what is raised is the failure met first in the
// parts' order, and what was written before it is the output's start.
TEST(OrderedPartsTest, TheFirstFailureInOrderIsRaisedAndNothingAfterItIsWritten) {
  const std::string whole = Expected(40);
  for (std::size_t failing_part : {0u, 1u, 9u, 39u}) {
    SCOPED_TRACE(failing_part);
    WriteWatcher out;
    std::string caller_text;
    auto make = [&](std::size_t part, PartOutput& output, std::size_t) {
      // A later part failing too, sooner, must not be the one raised.
      if (part == failing_part + 1) throw std::runtime_error("later part");
      if (part == failing_part) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        throw std::runtime_error("part " + std::to_string(part));
      }
      MakePart(part, output);
    };
    EXPECT_THROW_MSG(MakeAndWriteInOrder(40, out, caller_text, make), std::runtime_error,
                     "part " + std::to_string(failing_part));
    EXPECT_EQ(out.Text(), whole.substr(0, out.Text().size()));
    EXPECT_LE(out.Text().size(), Expected(failing_part).size());
  }
  for (int failing_write : {1, 2, 5, 17}) {
    SCOPED_TRACE(failing_write);
    WriteWatcher out(failing_write);
    std::string caller_text;
    EXPECT_THROW_MSG(MakeAndWriteInOrder(40, out, caller_text,
                                         [&](std::size_t part, PartOutput& output, std::size_t) {
                                           MakePart(part, output);
                                         }),
                     ScrivletError, "Disk full: out.htm");
    EXPECT_EQ(out.Text(), whole.substr(0, out.Text().size()));
  }
}

TEST(OrderedPartsTest, TheMemoListIsCutIntoRangesThatFollowEachOther) {
  MemoItems memos(50);
  const std::string texts(100 * 50, 'x');
  for (std::size_t j = 0; j < memos.size(); ++j) {
    memos[j].Memo.Text = std::string_view(texts).substr(0, j % 10 * 10);
  }
  EXPECT_TRUE(SliceMemoList({}, 100, 10).empty());
  for (const std::size_t budget : {1u, 100u, 250u, 100000u}) {
    SCOPED_TRACE(budget);
    const std::vector<MemoRange> ranges = SliceMemoList(memos, budget, 10);
    ASSERT_FALSE(ranges.empty());
    EXPECT_EQ(ranges.front().Begin, 0u);
    EXPECT_EQ(ranges.back().End, memos.size());
    for (std::size_t r = 0; r < ranges.size(); ++r) {
      EXPECT_LT(ranges[r].Begin, ranges[r].End);
      if (r > 0) {
        EXPECT_EQ(ranges[r].Begin, ranges[r - 1].End);
      }
      // A range stops at the first memo that brings it to the budget.
      std::size_t taken = 0;
      for (std::size_t j = ranges[r].Begin; j + 1 < ranges[r].End; ++j) {
        taken += memos[j].Memo.Text.size() + 10;
      }
      EXPECT_LT(taken, budget);
    }
  }
  EXPECT_EQ(SliceMemoList(memos, 1, 10).size(), memos.size());
  EXPECT_EQ(SliceMemoList(memos, 100000, 10).size(), 1u);
}

}  // namespace
}  // namespace scrivlet
