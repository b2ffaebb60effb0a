// Whole runs with one notebook per category: the direct form's --notebooks and a stored
// run's [Options] Notebooks write the same folder, and the log says what was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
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

// The files under a folder by their paths inside it, export dates left out, and the
// manifest's digests of the files that hold them: the two runs may be seconds apart.
std::map<std::string, std::string> Notebooks(const std::string& folder) {
  std::map<std::string, std::string> files = testing::FilesUnder(folder);
  const std::regex dated("export-date=\"[0-9T]+Z\"|\t[0-9a-f]{32}");
  for (auto& [name, bytes] : files) bytes = std::regex_replace(bytes, dated, "");
  return files;
}

TEST(NotebooksRunTest, TheOptionAndTheStoredKeyWriteTheSameFolderOfNotebooks) {
  TempDir dir;
  fs::copy(SCRIVLET_SOURCE_DIR "/samples/demo", dir.Path(), fs::copy_options::recursive);
  fs::create_directories(dir.File("direct"));
  const CliResult direct = RunCli({"--notebooks", "-c", "Books", "-c", "Unfiled", "-c", "Business",
                                   "Memopad/Memopad.dat", "-o", "direct/Demo.enex"},
                                  dir.Path(), "");
  ASSERT_EQ(direct.exit_status, 0) << direct.err;
  EXPECT_EQ(direct.out,
            "Loading MemoPad File...\nLoading Memo PLUS Drawings...\nStarting Conversion...\n"
            "3 notebooks, one ENEX file per category.\nConversion Complete.\n"
            "direct/Demo has been created.\n");
  EXPECT_FALSE(fs::exists(dir.File("direct/Demo.enex")));

  fs::create_directories(dir.File("stored"));
  WriteTestFile(dir.File("S.INI"),
                "[File Locations]\r\nInput=Memopad/Memopad.dat\r\nOutput=stored/Demo.enex\r\n"
                "[Categories]\r\nBooks=1\r\nUnfiled=1\r\nBusiness=1\r\n"
                "[Memo PLUS]\r\nDoDrawings=1\r\n[Options]\r\nNotebooks=1\r\n");
  const CliResult stored = RunCli({"/AUTO"}, dir.Path(), dir.File("S.INI"));
  ASSERT_EQ(stored.exit_status, 0) << stored.err;

  const auto notebooks = Notebooks(dir.File("direct"));
  EXPECT_EQ(notebooks, Notebooks(dir.File("stored")));
  std::vector<std::string> names;
  for (const auto& [name, bytes] : notebooks) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Demo", "Demo/.scrivlet-manifest", "Demo/Books.enex",
                                             "Demo/Business.enex", "Demo/Unfiled.enex"}));
}

TEST(NotebooksRunTest, AFolderThatCannotBeMadeFailsAsTheFileWould) {
  TempDir dir;
  fs::copy(SCRIVLET_SOURCE_DIR "/samples/demo", dir.Path(), fs::copy_options::recursive);
  WriteTestFile(dir.File("Taken"), "a file of the user's");
  const struct {
    std::string output, err;
  } cases[] = {
      {"missing/Demo.enex", "Pilot Scrivlet: Path not found: missing/Demo.enex\n"},
      {"Taken.enex", "Pilot Scrivlet: The notebooks' folder is not a folder: Taken\n"},
  };
  for (const auto& c : cases) {
    const CliResult result =
        RunCli({"--notebooks", "Memopad/Memopad.dat", "-o", c.output}, dir.Path(), "");
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, c.err);
  }
  EXPECT_FALSE(fs::exists(dir.File("missing")));
  EXPECT_EQ(ReadTestFile(dir.File("Taken")), "a file of the user's");
}

}  // namespace
}  // namespace scrivlet
