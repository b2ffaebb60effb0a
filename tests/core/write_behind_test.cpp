// Tests of the write-behind thread: blocks in order, buffers taken back, the first failure.
#include "core/writers/write_behind.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "support/error_text.h"

namespace scrivlet {
namespace {

#ifdef _WIN32
constexpr int kDiskFull = 112;  // ERROR_DISK_FULL
#else
constexpr int kDiskFull = ENOSPC;
#endif

// Records each block written and the thread that wrote it; fails the block numbered `failing`
// as a full disk does.
class BlockRecorder final : public LineWriter {
 public:
  explicit BlockRecorder(int failing = -1) : failing_(failing) {}
  void WriteLine(std::string_view line) override { Write(std::string(line) + "\r\n"); }
  void Write(std::string_view bytes) override {
    if (static_cast<int>(Blocks.size()) == failing_) {
      throw ScrivletError(IoFailureMessage(kDiskFull, "page.htm"));
    }
    Blocks.emplace_back(bytes);
    Threads.push_back(std::this_thread::get_id());
  }

  std::vector<std::string> Blocks;
  std::vector<std::thread::id> Threads;

 private:
  int failing_;
};

std::string Block(int n) { return "block " + std::to_string(n) + std::string(100, 'x'); }

TEST(WriteBehindTest, WritesEveryBlockInOrderAndHandsBackAnEmptyBuffer) {
  for (int count : {0, 1, 2, 3, 50}) {
    SCOPED_TRACE(count);
    BlockRecorder out;
    std::vector<std::string> expected;
    {
      WriteBehind behind(out);
      std::string block;
      block.reserve(4096);
      for (int n = 0; n < count; ++n) {
        block += Block(n);
        expected.push_back(block);
        behind.Hand(block);
        EXPECT_TRUE(block.empty());
        EXPECT_GE(block.capacity(), 4096u);
      }
      behind.Finish("last");
      expected.push_back("last");
      EXPECT_EQ(out.Blocks, expected);
    }
    // Only the last block is written on the caller's thread; a page of one block costs none.
    ASSERT_EQ(out.Threads.size(), expected.size());
    for (std::size_t n = 0; n + 1 < out.Threads.size(); ++n) {
      EXPECT_NE(out.Threads[n], std::this_thread::get_id()) << n;
    }
    EXPECT_EQ(out.Threads.back(), std::this_thread::get_id());
  }
}

TEST(WriteBehindTest, TheFirstFailureStopsTheWritingAndIsRaisedWithItsMessage) {
  const std::string message = IoFailureMessage(kDiskFull, "page.htm");
  for (int failing : {0, 1, 7}) {
    SCOPED_TRACE(failing);
    BlockRecorder out(failing);
    WriteBehind behind(out);
    auto hand_all = [&] {
      for (int n = 0; n < 20; ++n) {
        std::string block = Block(n);
        behind.Hand(block);
      }
      behind.Finish("last");
    };
    EXPECT_THROW_MSG(hand_all(), ScrivletError, message);
    // Raised again by Finish, and nothing after the failed block was written.
    EXPECT_THROW_MSG(behind.Finish("more"), ScrivletError, message);
    EXPECT_EQ(out.Blocks.size(), static_cast<std::size_t>(failing));
  }
}

TEST(WriteBehindTest, AFailureOfTheLastBlockIsRaisedByFinish) {
  BlockRecorder out(2);
  WriteBehind behind(out);
  for (int n = 0; n < 2; ++n) {
    std::string block = Block(n);
    behind.Hand(block);
  }
  EXPECT_THROW_MSG(behind.Finish("last"), ScrivletError, IoFailureMessage(kDiskFull, "page.htm"));
}

TEST(WriteBehindTest, DestroyedEarlyItWaitsForTheBlockHandedLast) {
  BlockRecorder out;
  {
    WriteBehind behind(out);
    std::string block = Block(0);
    behind.Hand(block);
  }
  EXPECT_EQ(out.Blocks, std::vector<std::string>{Block(0)});
}

}  // namespace
}  // namespace scrivlet
