// Tests of what each platform's file code must keep the same: bytes read as they are,
// files replaced whole, one file known under several spellings, the failure texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/platform/file_system.h"
#include "core/platform/file_writer.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include "core/platform/windows_api.h"
#endif

namespace scrivlet {
namespace {

using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Text mode would turn CR LF into LF and stop at Ctrl-Z (0x1A).
TEST(FileLayerTest, ReadsAndWritesEveryByteAsItIs) {
  TempDir dir;
  const std::string bytes(
      "a\r\nb\nc\rd\x1A"
      "e\0f\xFF\r\n",
      13);
  WriteTestFile(dir.File("in.bin"), bytes);
  EXPECT_EQ(ReadFileBytes(dir.File("in.bin")).View(), bytes);
  WriteFileAtomically(dir.File("out.bin"), bytes);
  EXPECT_EQ(ReadTestFile(dir.File("out.bin")), bytes);
}

// rename() onto an existing file fails on Windows; the writer must replace it all the same.
TEST(FileLayerTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  WriteTestFile(dir.File("page.htm"), "old and longer");
  WriteFileAtomically(dir.File("page.htm"), "new");
  EXPECT_EQ(ReadTestFile(dir.File("page.htm")), "new");
  AtomicFileWriter writer(dir.File("page.htm"));
  writer.WriteLine("newer");
  writer.SetSyncOnCommit(false);
  writer.Commit();
  EXPECT_EQ(ReadTestFile(dir.File("page.htm")), "newer\r\n");
  EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"page.htm"});
}

// stat() reports inode 0 for every file on Windows, which made every two files "the same".
TEST(FileLayerTest, KnowsOneFileUnderItsSpellingsAndTellsTwoFilesApart) {
  TempDir dir;
  WriteTestFile(dir.File("sub/a.dat"), "same size");
  WriteTestFile(dir.File("sub/b.dat"), "same size");
  const std::string a = dir.File("sub/a.dat");
  EXPECT_TRUE(IsSameFile(a, dir.File("sub/./a.dat")));
  EXPECT_TRUE(IsSameFile(a, dir.File("sub/../sub/a.dat")));
#ifdef _WIN32
  std::string backslashed = a;
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  EXPECT_TRUE(IsSameFile(a, backslashed));
  EXPECT_TRUE(IsSameFile(a, dir.File("SUB/A.DAT")));  // names match without regard to case
#endif
  EXPECT_FALSE(IsSameFile(a, dir.File("sub/b.dat")));
  EXPECT_FALSE(IsSameFile(a, dir.File("sub/none.dat")));
  EXPECT_FALSE(IsSameFile(a, ""));
}

// A name with a byte above 127 (Windows-1252 "é") is the same bytes in every call.
TEST(FileLayerTest, NamesAreBytesPassedUnchanged) {
  TempDir dir;
  const std::string folder = dir.File("Caf\xE9");
  MakeFolders(folder + "/inner");
  EXPECT_TRUE(PathExists(folder + "/inner"));
  EXPECT_FALSE(FileExists(folder + "/inner"));
  WriteFileAtomically(folder + "/inner/M\xE9mo.dat", "x");
  EXPECT_TRUE(FileExists(folder + "/inner/M\xE9mo.dat"));
  EXPECT_EQ(ReadFileBytes(folder + "/inner/M\xE9mo.dat").View(), "x");
}

TEST(FileLayerTest, FailuresReadTheSameOnEveryPlatform) {
  struct Case {
    int code;
    std::string text;
  };
#ifdef _WIN32
  const Case cases[] = {
      {ERROR_ACCESS_DENIED, "File access denied: p"},
      {ERROR_SHARING_VIOLATION, "File access denied: p"},
      {ERROR_WRITE_PROTECT, "Read-only file system: p"},
      {ERROR_FILE_NOT_FOUND, "Path not found: p"},
      {ERROR_PATH_NOT_FOUND, "Path not found: p"},
      {ERROR_DISK_FULL, "Disk full: p"},
      {ERROR_HANDLE_DISK_FULL, "Disk full: p"},
      {ERROR_TOO_MANY_OPEN_FILES, "Too many open files: p"},
      {ERROR_INVALID_NAME, "Invalid filename: p"},
      {ERROR_FILENAME_EXCED_RANGE, "Path too long for Windows: p"},
  };
#else
  const Case cases[] = {
      {EACCES, "File access denied: p"},  {EROFS, "Read-only file system: p"},
      {ENOENT, "Path not found: p"},      {ENOTDIR, "Path not found: p"},
      {ENOSPC, "Disk full: p"},           {EFBIG, "Disk full: p"},
      {EMFILE, "Too many open files: p"}, {ENAMETOOLONG, "Invalid filename: p"},
  };
#endif
  for (const Case& c : cases) EXPECT_EQ(IoFailureMessage(c.code, "p"), c.text) << c.code;
}

TEST(FileLayerTest, APageInAMissingFolderFailsWithThePathNotFound) {
  TempDir dir;
  const std::string page = dir.File("missing/page.htm");
  try {
    AtomicFileWriter writer(page, AtomicFileWriter::CreateFailure::kSystemReason);
    FAIL() << "created " << page;
  } catch (const ScrivletError& error) {
    EXPECT_EQ(std::string(error.what()), "Path not found: " + page);
  }
  EXPECT_THROW(AtomicFileWriter{page}, ScrivletError);
  EXPECT_THROW(ReadFileBytes(dir.Path()), ScrivletError);  // a folder is not a file
}

}  // namespace
}  // namespace scrivlet
