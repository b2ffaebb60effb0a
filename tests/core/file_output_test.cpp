// Tests of writing an output unless it is unchanged: a file that already holds what is
// written stays the same file with the same times, one that differs anywhere is replaced
// whole, and a failure leaves the earlier file and no temporary file.
#include "core/writers/common/file_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "core/errors.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;
using testing::ErrorText;
using testing::PatternBytes;
using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

// Which file holds the name (the inode, or on Windows the file index), and its times.
FileIdentity IdentityOf(const std::string& path) { return FileToRead(path).Identity(); }

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Writes `bytes` in pieces of uneven sizes, lines among them, so that pieces start and end
// anywhere against the blocks the file is compared in.
void WriteInPieces(UnlessUnchangedFileWriter& out, std::string_view bytes) {
  const std::size_t sizes[] = {1, 7, 3000, 100000, 300000};
  for (std::size_t i = 0; !bytes.empty(); ++i) {
    std::string_view piece = bytes.substr(0, sizes[i % std::size(sizes)]);
    // A piece that ends in CR LF goes as a line.
    if (piece.size() >= 2 && piece.ends_with("\r\n")) {
      out.WriteLine(piece.substr(0, piece.size() - 2));
    } else {
      out.Write(piece);
    }
    bytes.remove_prefix(piece.size());
  }
}

void WriteStreamed(const std::string& path, std::string_view bytes) {
  UnlessUnchangedFileWriter out(path);
  out.SetSyncOnCommit(false);
  WriteInPieces(out, bytes);
  out.Commit();
}

// Larger than a compared block, so that a difference can lie past the first one.
const std::string kEarlier = PatternBytes(700000) + "\r\nend\r\n";

TEST(FileOutputTest, AFileThatHoldsTheBytesIsLeftAsItIs) {
  TempDir dir;
  const std::string path = dir.File("page.htm");
  for (const std::string& bytes : {kEarlier, std::string("small\r\n"), std::string()}) {
    SCOPED_TRACE(bytes.size());
    WriteTestFile(path, bytes);
    // An hour back, so that any write would show in the time.
    const fs::file_time_type past = fs::last_write_time(path) - std::chrono::hours(1);
    fs::last_write_time(path, past);
    const FileIdentity before = IdentityOf(path);
    WriteStreamed(path, bytes);
    WriteUnlessUnchanged(path, bytes);
    // The same file, neither written nor touched.
    EXPECT_EQ(IdentityOf(path), before);
    EXPECT_EQ(fs::last_write_time(path), past);
    EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"page.htm"});
  }
}

TEST(FileOutputTest, AFileThatDiffersAnywhereIsReplacedWhole) {
  struct Case {
    const char* label;
    std::optional<std::string> earlier;  // none: no file of the name yet
    std::string bytes;
  };
  std::string at_start = kEarlier;
  at_start[0] ^= 1;
  std::string in_the_middle = kEarlier;  // in the third compared block
  in_the_middle[600000] ^= 1;
  std::string at_the_end = kEarlier;
  at_the_end.back() = '?';
  const Case cases[] = {
      {"at the start", kEarlier, at_start},
      {"in the middle", kEarlier, in_the_middle},
      {"the last byte", kEarlier, at_the_end},
      {"longer", kEarlier, kEarlier + "more"},
      {"shorter", kEarlier, kEarlier.substr(0, 500000)},
      {"empty", kEarlier, ""},
      {"from empty", "", "page"},
      {"no file yet", std::nullopt, kEarlier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const bool streamed : {true, false}) {
      TempDir dir;
      const std::string path = dir.File("page.htm");
      std::uint64_t before = 0;
      if (c.earlier) {
        WriteTestFile(path, *c.earlier);
        before = IdentityOf(path).Inode;
      }
      if (streamed) {
        WriteStreamed(path, c.bytes);
      } else {
        WriteUnlessUnchanged(path, c.bytes);
      }
      EXPECT_TRUE(ReadTestFile(path) == c.bytes) << "streamed " << streamed;
      EXPECT_NE(IdentityOf(path).Inode, before);
      EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"page.htm"});
    }
  }
}

TEST(FileOutputTest, AFailureLeavesTheEarlierFileAndNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.File("page.htm");
  WriteTestFile(path, kEarlier);
  {
    // Given up after the first difference, with the new file begun.
    UnlessUnchangedFileWriter out(path);
    out.Write(kEarlier.substr(0, 400000));
    out.Write("different");
    EXPECT_EQ(Names(dir.Path()).size(), 2u);
  }
  EXPECT_TRUE(ReadTestFile(path) == kEarlier);
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"page.htm"});

  {
    // The file is rewritten by someone else after the bytes that agreed were compared: they
    // can't be copied from it any more.
    UnlessUnchangedFileWriter out(path);
    out.Write(kEarlier.substr(0, 400000));
    std::string theirs = kEarlier;
    theirs[10] = '!';
    WriteTestFile(path, theirs);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_EQ(ErrorText<ScrivletError>([&] { out.Write("different"); }),
              "Cannot create file " + path);
    // Nor is a new file that lacks them put in place.
    EXPECT_THROW(out.Commit(), ScrivletError);
  }
  EXPECT_EQ(ReadTestFile(path)[10], '!');
  EXPECT_EQ(Names(dir.Path()), std::set<std::string>{"page.htm"});

  // A name that can't be written fails at once, as AtomicFileWriter's does, in its words.
  const std::string missing = dir.File("missing/page.htm");
  EXPECT_EQ(ErrorText<ScrivletError>([&] {
              UnlessUnchangedFileWriter out(
                  missing, UnlessUnchangedFileWriter::CreateFailure::kSystemReason);
            }),
            "Path not found: " + missing);
  EXPECT_EQ(ErrorText<ScrivletError>([&] { WriteUnlessUnchanged(missing, "x"); }),
            "Path not found: " + missing);
}

}  // namespace
}  // namespace scrivlet
