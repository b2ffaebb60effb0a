// End-to-end tests of the exports: the output's extension picks what the run writes, with
// the page's messages and exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The names of the files directly in a folder.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  }
  return names;
}

// The demo folder (archive, drawing database) with its settings, the output as given.
class ExportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(SCRIVLET_SOURCE_DIR "/samples/demo", dir_.Path(), fs::copy_options::recursive);
  }
  CliResult Run(const std::string& output) {
    std::string ini = ReadTestFile(dir_.File("SCRIVLET.INI"));
    const std::size_t at = ini.find("Output=MemoPad.htm");
    ini.replace(at, std::string("Output=MemoPad.htm").size(), "Output=" + output);
    WriteTestFile(dir_.File("SCRIVLET.INI"), ini);
    return RunCli({"/AUTO"}, dir_.Path(), dir_.File("SCRIVLET.INI"));
  }

  TempDir dir_;
};

TEST_F(ExportRunTest, AnEnexOutputWritesOneFileWithTheDrawingsInside) {
  const std::set<std::string> before = FilesIn(dir_.Path());
  const CliResult result = Run("Demo.ENEX");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(testing::WithoutWesternTextLine(result.out),
            "Loading MemoPad File...\nLoading Memo PLUS Drawings...\nStarting Conversion...\n"
            "Conversion Complete.\nDemo.ENEX has been created.\n");
  const std::string enex = ReadTestFile(dir_.File("Demo.ENEX"));
  EXPECT_EQ(enex.find("<!DOCTYPE en-export SYSTEM"), 39u);
  // The demo shows eleven memos, four of them with a drawing.
  EXPECT_EQ(Count(enex, "<note>"), 11u);
  EXPECT_EQ(Count(enex, "<resource>"), 4u);
  std::set<std::string> after = FilesIn(dir_.Path());
  after.erase("Demo.ENEX");
  EXPECT_EQ(after, before);
}

TEST_F(ExportRunTest, AMarkdownOutputWritesTheIndexAndTheNotesFolder) {
  const CliResult result = Run("Demo.md");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(testing::WithoutWesternTextLine(result.out),
            "Loading MemoPad File...\nLoading Memo PLUS Drawings...\nStarting Conversion...\n"
            "Conversion Complete.\nDemo.md has been created.\n");
  EXPECT_EQ(ReadTestFile(dir_.File("Demo.md")).rfind("# Demo Memos\n", 0), 0u);
  EXPECT_EQ(FilesIn(dir_.File("Demo/attachments")).size(), 4u);
  EXPECT_TRUE(fs::is_regular_file(dir_.File("Demo/errands/Shopping.md")));
  for (const std::string& name : FilesIn(dir_.Path())) EXPECT_FALSE(name.ends_with(".jpg"));
}

// A refresh of a folder the user works in: a note edited while its memo stays, one edited
// while its memo changes (drawings no longer exported), one deleted, one of the user's own,
// and one the user wrote at the path of a category's note while it was unticked.
TEST_F(ExportRunTest, ARefreshOfTheMarkdownFolderKeepsWhatTheUserWrote) {
  ASSERT_EQ(Run("Demo.md").exit_status, 0);
  const auto set = [this](const std::string& from, const std::string& to) {
    std::string ini = ReadTestFile(dir_.File("SCRIVLET.INI"));
    ini.replace(ini.find(from), from.size(), to);
    WriteTestFile(dir_.File("SCRIVLET.INI"), ini);
  };
  const auto run = [this] { return RunCli({"/AUTO"}, dir_.Path(), dir_.File("SCRIVLET.INI")); };
  set("Books=1", "Books=0");
  ASSERT_EQ(run().exit_status, 0);
  EXPECT_FALSE(fs::exists(dir_.File("Demo/Books")));
  WriteTestFile(dir_.File("Demo/Books/Books to read.md"), "my own list");
  set("Books=0", "Books=1");
  set("DoDrawings=1", "DoDrawings=0");
  const std::string shopping = ReadTestFile(dir_.File("Demo/errands/Shopping.md"));
  WriteTestFile(dir_.File("Demo/errands/Shopping.md"), shopping + "\nbread\n");
  const std::string ideas = ReadTestFile(dir_.File("Demo/Personal/Gift ideas.md"));
  WriteTestFile(dir_.File("Demo/Personal/Gift ideas.md"), ideas + "\na scarf\n");
  fs::remove(dir_.File("Demo/Unfiled/Phone numbers.md"));
  WriteTestFile(dir_.File("Demo/errands/Mine.md"), "mine");

  const CliResult result = run();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // The log names the files by the system's own paths.
  const auto native = [](std::string path) {
    std::replace(path.begin(), path.end(), '/', static_cast<char>(fs::path::preferred_separator));
    return path;
  };
  EXPECT_EQ(result.out, "Loading MemoPad File...\nStarting Conversion...\n" +
                            native("Demo/errands/Shopping.md") +
                            " was changed since the last run: it is kept, and the memo's "
                            "new text is in Shopping (from Palm).md.\n" +
                            native("Demo/Books/Books to read.md") +
                            " is not one the last run wrote: it is left as it is, and "
                            "the memo's file is Books to read 2.md.\n" +
                            native("Demo/Personal/Gift ideas.md") +
                            " was changed since the last run: it is kept, and the "
                            "memo's new text is in Gift ideas (from Palm).md.\n"
                            "2 files changed since the last run were kept as they are.\n"
                            "Conversion Complete.\nDemo.md has been created.\n");
  EXPECT_EQ(ReadTestFile(dir_.File("Demo/Books/Books to read.md")), "my own list");
  EXPECT_EQ(ReadTestFile(dir_.File("Demo/errands/Shopping.md")), shopping + "\nbread\n");
  EXPECT_EQ(ReadTestFile(dir_.File("Demo/Personal/Gift ideas.md")), ideas + "\na scarf\n");
  EXPECT_EQ(ReadTestFile(dir_.File("Demo/errands/Mine.md")), "mine");
  EXPECT_FALSE(fs::exists(dir_.File("Demo/Unfiled/Phone numbers.md")));
  // The memos' new text, without the drawing's link; the drawings are gone.
  EXPECT_EQ(Count(ReadTestFile(dir_.File("Demo/errands/Shopping (from Palm).md")), "!["), 0u);
  EXPECT_EQ(Count(ReadTestFile(dir_.File("Demo/Books/Books to read 2.md")), "!["), 0u);
  EXPECT_FALSE(fs::exists(dir_.File("Demo/attachments")));
  const std::string index = ReadTestFile(dir_.File("Demo.md"));
  EXPECT_NE(index.find("(Demo/Books/Books%20to%20read%202.md)"), std::string::npos);
  // The deleted note is listed by its title alone: no link leads to a file that isn't there.
  EXPECT_NE(index.find("\n- Phone numbers\n"), std::string::npos) << index;
  EXPECT_EQ(index.find("Phone%20numbers.md"), std::string::npos) << index;

  // Once more with nothing changed: the same is told, and nothing written.
  const std::string manifest = ReadTestFile(dir_.File("Demo/.scrivlet-manifest"));
  EXPECT_EQ(run().out, result.out);
  EXPECT_EQ(ReadTestFile(dir_.File("Demo/.scrivlet-manifest")), manifest);
  EXPECT_EQ(ReadTestFile(dir_.File("Demo/errands/Shopping.md")), shopping + "\nbread\n");
}

TEST_F(ExportRunTest, AMemoDatabaseOutputWritesOneFileAndSaysTheDrawingsAreNotInIt) {
  const std::set<std::string> before = FilesIn(dir_.Path());
  const CliResult result = Run("MemoDB.PDB");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(testing::WithoutWesternTextLine(result.out),
            "Loading MemoPad File...\nLoading Memo PLUS Drawings...\nStarting Conversion...\n"
            "4 drawings were not written: they belong to the Memo PLUS database, not to the "
            "memo database.\nConversion Complete.\nMemoDB.PDB has been created.\n");
  const std::string database = ReadTestFile(dir_.File("MemoDB.PDB"));
  EXPECT_EQ(database.substr(60, 8), "DATAmemo");
  // The eleven memos the page shows.
  EXPECT_EQ(static_cast<unsigned char>(database[77]), 11u);
  std::set<std::string> after = FilesIn(dir_.Path());
  after.erase("MemoDB.PDB");
  EXPECT_EQ(after, before);
}

TEST_F(ExportRunTest, AnOutputThatCannotBeWrittenFailsAsThePageDoes) {
  for (const std::string output : {"missing/Demo.enex", "missing/Demo.md", "missing/Demo.pdb"}) {
    const CliResult result = Run(output);
    EXPECT_EQ(result.exit_status, 2) << output;
    EXPECT_EQ(result.err, "Pilot Scrivlet: Path not found: " + output + "\n");
    EXPECT_FALSE(fs::exists(dir_.File("missing")));
    // Back to the page's name for the next round.
    WriteTestFile(dir_.File("SCRIVLET.INI"), [&] {
      std::string ini = ReadTestFile(dir_.File("SCRIVLET.INI"));
      ini.replace(ini.find("Output=" + output), output.size() + 7, "Output=MemoPad.htm");
      return ini;
    }());
  }
}

}  // namespace
}  // namespace scrivlet
