// Tests of a file read on a second thread while it is parsed: every byte arrives, a wait
// for bytes the file doesn't hold ends, and Finish gives the whole file even when it changed
// size after it was opened.
#include "core/platform/arriving_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/readers/byte_cursor.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::PatternBytes;
using testing::TempDir;
using testing::WriteTestFile;

TEST(ArrivingFileTest, EveryByteArrivesAndFinishGivesTheWholeFile) {
  TempDir dir;
  // Empty, small, and on each side of the piece read at a time.
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, (std::size_t{2} << 20) - 1, std::size_t{2} << 20,
        (std::size_t{2} << 20) + 1, (std::size_t{5} << 20) + 3}) {
    SCOPED_TRACE(size);
    const std::string bytes = PatternBytes(size);
    WriteTestFile(dir.File("file"), bytes);
    FileToRead file(dir.File("file"));
    ArrivingFile arriving(file);
    ASSERT_EQ(arriving.Expected().size(), size);
    // A cursor takes the bytes as they come, waiting for those still to arrive.
    ByteCursor cursor(arriving);
    for (std::size_t at = 0; at < size; at += 65536) {
      const std::size_t count = std::min<std::size_t>(65536, size - at);
      ASSERT_EQ(cursor.Take(count), std::string_view(bytes).substr(at, count));
    }
    EXPECT_THROW(cursor.Take(1), CursorOverrun);
    EXPECT_EQ(arriving.Finish().View(), bytes);
  }
}

// The desktop software may rewrite the archive while it is read: the bytes expected are
// those of the size it had when opened, and a wait for bytes that never come ends.
TEST(ArrivingFileTest, AFileThatChangedSizeAfterItWasOpenedComesOutWhole) {
  TempDir dir;
  const std::size_t opened_size = (std::size_t{3} << 20) + 5;
  for (std::size_t new_size : {std::size_t{0}, std::size_t{100}, std::size_t{2} << 20,
                               opened_size + 1, std::size_t{7} << 20}) {
    SCOPED_TRACE(new_size);
    WriteTestFile(dir.File("file"), PatternBytes(opened_size));
    FileToRead file(dir.File("file"));
    const std::string now = PatternBytes(new_size);
    if (new_size < opened_size) {
      std::filesystem::resize_file(dir.File("file"), new_size);
    } else {
      WriteTestFile(dir.File("file"), now);
    }
    ArrivingFile arriving(file);
    ASSERT_EQ(arriving.Expected().size(), opened_size);
    const std::size_t arrived = arriving.WaitFor(opened_size);
    EXPECT_EQ(arrived, std::min(opened_size, new_size));
    ByteCursor cursor(arriving);
    EXPECT_EQ(cursor.Take(arrived), std::string_view(now).substr(0, arrived));
    EXPECT_THROW(cursor.Take(1), CursorOverrun);
    EXPECT_EQ(arriving.Finish().View(), now);
  }
}

}  // namespace
}  // namespace scrivlet
