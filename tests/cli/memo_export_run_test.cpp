// The memo exports as the input of a whole run: no drawing database looked for beside them,
// and the Mac export's page and ENEX against the same memos' archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/run/scrivlet_app.h"
#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/recording_front_end.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::CliResult;
using testing::InFolder;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

// Two memos, one private in "Work" with a second category and a date, as the Mac software
// exports them.
const std::string kMacExport =
    "Plan\tPlan\xA6step 1\t\t\t6/27/09\tWork\tHome\tPrivate\r"
    "Caf\x8E\t\t\t\t\t\t\tNot Private\r";

TEST(MemoExportRunTest, NoDrawingDatabaseIsLookedForBesideAnExport) {
  const struct {
    const char* name;
    std::string bytes;
  } kExports[] = {
      {"jpilot.csv", "CSV memo version 1.8.2: Category, Private, Memo Text\n\"Unfiled\",0,\"a\"\n"},
      {"desktop.csv", "\"a\",\"0\",\"Work\"\r\n"},
      {"mac.txt", kMacExport},
  };
  for (const auto& kind : kExports) {
    SCOPED_TRACE(kind.name);
    TempDir dir;
    // Where an archive's and a memo database's drawings would be.
    WriteTestFile(dir.File("Backup/MemoPlusDrawingDB.PDB"), testing::DemoMemoPlusDatabase());
    WriteTestFile(dir.File("Memopad/MemoPlusDrawingDB.pdb"), testing::DemoMemoPlusDatabase());
    WriteTestFile(dir.File("Memopad/") + kind.name, kind.bytes);
    WriteTestFile(dir.File("S.INI"),
                  std::string("[File Locations]\r\nInput=Memopad/") + kind.name +
                      "\r\nOutput=out/page.htm\r\n[Memo PLUS]\r\nDoDrawings=1\r\n");
    {
      const InFolder in(dir.Path());
      testing::RecordingFrontEnd front_end;
      WriteTestFile(dir.File("S2.INI"),
                    "[File Locations]\r\nInput=" + dir.File(std::string("Memopad/") + kind.name) +
                        "\r\n[Memo PLUS]\r\nDoDrawings=1\r\n");
      ScrivletApp started(front_end, dir.File("S2.INI"));
      started.Startup("");
      EXPECT_EQ(started.DrawingFile, "");
      EXPECT_FALSE(started.DrawingFileFound);
    }
    std::filesystem::create_directories(dir.File("out"));
    const CliResult run = RunCli({"/AUTO"}, dir.Path(), dir.File("S.INI"));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out.find("Memo PLUS"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("out"))) {
      EXPECT_EQ(entry.path().filename(), "page.htm");
    }
  }
}

TEST(MemoExportRunTest, AnExportChosenAfterAnArchiveGetsNoneOfTheArchivesDrawings) {
  // Start-up finds the archive's drawings, whose record ids 1 and 2 an export's memos have.
  TempDir dir;
  WriteTestFile(dir.File("User/Memopad/Memopad.dat"),
                testing::MemoPadBuilder().Memo({.record_id = 1, .text = "a"}).Build());
  WriteTestFile(dir.File("User/Backup/MemoPlusDrawingDB.PDB"), testing::DemoMemoPlusDatabase());
  WriteTestFile(dir.File("mac.txt"), kMacExport);
  WriteTestFile(dir.File("S.INI"),
                "[File Locations]\r\nInput=" + dir.File("User/Memopad/Memopad.dat") +
                    "\r\n[Memo PLUS]\r\nDoDrawings=1\r\n");
  const InFolder in(dir.Path());
  testing::RecordingFrontEnd front_end;
  ScrivletApp app(front_end, dir.File("S.INI"));
  app.Startup("");
  ASSERT_TRUE(app.DrawingFileFound);
  // What the window's chooser does, then "Go!".
  app.Settings.InputPath = dir.File("mac.txt");
  app.LoadCategories();
  app.Settings.OutputPath = dir.File("out/page.htm");
  std::filesystem::create_directories(dir.File("out"));
  EXPECT_EQ(app.RunConversion(), RunOutcome::kComplete);
  for (const std::string& event : front_end.events) {
    EXPECT_EQ(event.find("Memo PLUS"), std::string::npos) << event;
  }
  EXPECT_TRUE(front_end.messages.empty());
  EXPECT_TRUE(app.Settings.DoDrawings);  // kept for the next archive
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("out"))) {
    EXPECT_EQ(entry.path().filename(), "page.htm");
  }
}

TEST(MemoExportRunTest, TheMacExportGivesTheArchivesPageAndItsDatesAndTagsInTheEnex) {
  TempDir dir;
  WriteTestFile(dir.File("mac.txt"), kMacExport);
  WriteTestFile(
      dir.File("Memopad.dat"),
      testing::MemoPadBuilder()
          .Category(1, "Work")
          .Memo({.record_id = 1, .text = "Plan\r\nstep 1", .private_flag = 1, .category_index = 1})
          .Memo({.record_id = 2, .text = "Caf\xE9"})
          .Build());
  for (const char* input : {"mac.txt", "Memopad.dat"}) {
    const CliResult run =
        RunCli({"--private", input, "-o", std::string(input) + ".htm"}, dir.Path(), "");
    ASSERT_EQ(run.exit_status, 0) << run.err;
  }
  EXPECT_EQ(ReadTestFile(dir.File("mac.txt.htm")), ReadTestFile(dir.File("Memopad.dat.htm")));

  const CliResult enex = RunCli({"--private", "mac.txt", "-o", "mac.enex"}, dir.Path(), "");
  ASSERT_EQ(enex.exit_status, 0) << enex.err;
  const std::string text = ReadTestFile(dir.File("mac.enex"));
  EXPECT_NE(text.find("</content>\n<created>20090627T120000Z</created>\n"
                      "<updated>20090627T120000Z</updated>\n"
                      "<tag>Work</tag>\n<tag>Home</tag>\n<tag>private</tag>\n</note>"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace scrivlet
