// Tests of whole-file reads: the buffer holds exactly the bytes there were, whether the file
// turned out shorter or longer than measured, and unreadable paths are refused by name.
#include "core/platform/file_reader.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <string>

#include "core/errors.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

// Windows opens descriptors in text mode unless told otherwise.
#ifdef O_BINARY
constexpr int kBinary = O_BINARY;
#else
constexpr int kBinary = 0;
#endif

using testing::PatternBytes;
using ::testing::StrEq;
using testing::TempDir;
using ::testing::ThrowsMessage;
using testing::WriteTestFile;

TEST(FileReaderTest, ReadsWholeFilesOfEverySize) {
  TempDir dir;
  // Empty, small, and past the size where buffers get pages of their own.
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{70000}, (std::size_t{5} << 20) + 3}) {
    SCOPED_TRACE(size);
    const std::string bytes = PatternBytes(size);
    WriteTestFile(dir.File("file"), bytes);
    EXPECT_EQ(ReadFileBytes(dir.File("file")).View(), bytes);
  }
}

// A file read while it changes: the size measured first is only a hint, and the buffer ends
// where the file did.
TEST(FileReaderTest, ReadsToTheActualEndWhateverSizeWasExpected) {
  TempDir dir;
  const std::string bytes = PatternBytes(200000);
  WriteTestFile(dir.File("file"), bytes);
  for (std::size_t hint : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{199999},
                           std::size_t{200000}, std::size_t{200001}, std::size_t{3} << 20}) {
    SCOPED_TRACE(hint);
    const int fd = open(dir.File("file").c_str(), O_RDONLY | kBinary);
    ASSERT_GE(fd, 0);
    const ByteBuffer read = ReadOpenFile(fd, hint, dir.File("file"));
    close(fd);
    EXPECT_EQ(read.View(), bytes);
  }
}

TEST(FileReaderTest, MissingFileFolderOrEmptyPathCannotBeOpened) {
  TempDir dir;
  for (const std::string& path : {dir.File("missing"), dir.Path(), std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_THAT([&] { ReadFileBytes(path); },
                ThrowsMessage<ScrivletError>(StrEq("Cannot open file " + path)));
  }
}

}  // namespace
}  // namespace scrivlet
