// End-to-end tests of the exports: the output's extension picks what the run writes, with
// the page's messages and exit statuses.
#include <gtest/gtest.h>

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
