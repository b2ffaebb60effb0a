// Tests that storing a file's bytes again leaves a file that holds them as it is, and still
// replaces one that differs in any way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/platform/file_reader.h"
#include "core/platform/file_writer.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

// The inode, or on Windows the file index: which file holds the name.
std::uint64_t InodeOf(const std::string& path) { return FileToRead(path).Identity().Inode; }

TEST(UnchangedFileTest, TheSameBytesLeaveTheFileAndOthersReplaceIt) {
  TempDir dir;
  const std::string path = dir.File("SCRIVLET.INI");
  const std::string bytes = "[Page Settings]\r\nTitle=Memos\r\n";
  WriteFileAtomically(path, bytes);
  const std::uint64_t first = InodeOf(path);

  WriteFileAtomically(path, bytes);
  EXPECT_EQ(InodeOf(path), first);

  struct Case {
    const char* label;
    std::string bytes;
  };
  const Case cases[] = {
      {"one byte differs", "[Page Settings]\r\nTitle=Memoz\r\n"},
      {"shorter", "[Page Settings]\r\nTitle=Memos\r"},
      {"longer", bytes + "\r\n"},
      {"empty", ""},
      {"back again", bytes},
  };
  std::uint64_t previous = first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFileAtomically(path, c.bytes);
    EXPECT_EQ(ReadTestFile(path), c.bytes);
    EXPECT_NE(InodeOf(path), previous);  // a new file took the name
    previous = InodeOf(path);
  }
}

}  // namespace
}  // namespace scrivlet
