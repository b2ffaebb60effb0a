// The handheld's memo database as the input of a whole run: where its drawings are looked
// for, its page against the archive's, and a damaged database ending the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/run/front_end.h"
#include "core/run/scrivlet_app.h"
#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/recording_front_end.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::CliResult;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

// Start-up in the test's folder with the settings file naming `input`; the app as start-up
// left it.
struct StartedApp {
  explicit StartedApp(const TempDir& dir, const std::string& input)
      : in_folder(dir.Path()), app(front_end, dir.File("S.INI")) {
    WriteTestFile(dir.File("S.INI"), "[File Locations]\r\nInput=" + input + "\r\n");
    app.Startup("");
  }
  testing::InFolder in_folder;
  testing::RecordingFrontEnd front_end;
  ScrivletApp app;
};

const std::string& MemoDb() {
  static const std::string bytes =
      testing::MemoDatabase({"Unfiled", "Work"}, {{.text = "a\nb", .unique_id = 9000001}});
  return bytes;
}

TEST(MemoDatabaseRunTest, DrawingDatabaseIsLookedForInTheMemoDatabasesOwnFolderInAnyCase) {
  for (const std::string name : {"MemoPlusDrawingDB.pdb", "MemoPlusDrawingDB.PDB",
                                 "memoplusdrawingdb.pdb", "MEMOPLUSDRAWINGDB.PDB"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteTestFile(dir.File("jpilot/MemoDB.pdb"), MemoDb());
    WriteTestFile(dir.File("jpilot/" + name), testing::DemoMemoPlusDatabase());
    // Where an archive's would be: not looked at for a memo database.
    WriteTestFile(dir.File("Backup/MemoPlusDrawingDB.PDB"), testing::DemoMemoPlusDatabase());
    StartedApp started(dir, dir.File("jpilot/MemoDB.pdb"));
    EXPECT_EQ(started.app.DrawingFile, dir.File("jpilot/" + name));
    EXPECT_TRUE(started.app.DrawingFileFound);
    EXPECT_EQ(started.app.MemoPlusDrawingDB1.InputFile(), dir.File("jpilot/" + name));
  }
}

TEST(MemoDatabaseRunTest, OfSeveralSpellingsBesideItTheFirstInByteOrderIsTaken) {
#ifdef _WIN32
  GTEST_SKIP() << "a file system blind to letter case holds one spelling only";
#endif
  TempDir dir;
  WriteTestFile(dir.File("MemoDB.pdb"), MemoDb());
  for (const char* name :
       {"memoPlusDrawingDB.pdb", "MemoPlusDrawingDB.pdb", "MemoPlusDrawingDB.PDB"}) {
    WriteTestFile(dir.File(name), testing::DemoMemoPlusDatabase());
  }
  StartedApp started(dir, dir.File("MemoDB.pdb"));
  EXPECT_EQ(started.app.DrawingFile, dir.File("MemoPlusDrawingDB.PDB"));
}

TEST(MemoDatabaseRunTest, WithoutADrawingDatabaseBesideItTheHandheldsNameIsKept) {
  TempDir dir;
  WriteTestFile(dir.File("jpilot/MemoDB.pdb"), MemoDb());
  // A folder of that name and a near miss don't count.
  std::filesystem::create_directories(dir.File("jpilot/MemoPlusDrawingDB.pdb.d"));
  std::filesystem::create_directories(dir.File("jpilot/memoplusdrawingdb.PDB"));
  WriteTestFile(dir.File("jpilot/MemoPlusDrawingDB.pdb~"), "backup");
  StartedApp started(dir, dir.File("jpilot/MemoDB.pdb"));
  EXPECT_EQ(started.app.DrawingFile, dir.File("jpilot/MemoPlusDrawingDB.pdb"));
  EXPECT_FALSE(started.app.DrawingFileFound);

  // An archive keeps its own rule: Backup in the parent of its folder.
  TempDir desktop;
  WriteTestFile(desktop.File("User/Memopad/Memopad.dat"), testing::DemoMemoPadArchive());
  WriteTestFile(desktop.File("User/Memopad/MemoPlusDrawingDB.pdb"), "beside, not used");
  StartedApp archive(desktop, desktop.File("User/Memopad/Memopad.dat"));
  // The folder part as given, then the platform's own separator before the file's name.
  std::string expected = desktop.File("User/Backup/MemoPlusDrawingDB.PDB");
#ifdef _WIN32
  expected.replace(expected.rfind('/'), 1, "\\");
#endif
  EXPECT_EQ(archive.app.DrawingFile, expected);
}

// The demo's folder layout in a temporary folder, converted by scrivlet-cli.
class DemoRun {
 public:
  DemoRun() {
    for (const char* file :
         {"Memopad/Memopad.dat", "Backup/MemoPlusDrawingDB.PDB", "Backup/MemoDB.PDB"}) {
      WriteTestFile(dir_.File(file),
                    ReadTestFile(std::string(SCRIVLET_SOURCE_DIR "/samples/demo/") + file));
    }
  }

  // Converts `input` into <output_folder>/page.htm with every category ticked and drawings on.
  CliResult Convert(const std::string& input, const std::string& output_folder) const {
    std::filesystem::create_directories(dir_.File(output_folder));
    WriteTestFile(dir_.File("S.INI"),
                  "[File Locations]\r\nInput=" + input + "\r\nOutput=" + output_folder +
                      "/page.htm\r\n[Page Settings]\r\nExcludePrivate=0\r\n"
                      "[Categories]\r\nUnfiled=1\r\nBooks=1\r\nBusiness=1\r\nerrands=1\r\n"
                      "Personal=1\r\nRecipes=1\r\n_Archive=1\r\n[Memo PLUS]\r\nDoDrawings=1\r\n");
    return RunCli({"/AUTO"}, dir_.Path(), dir_.File("S.INI"));
  }

  std::string File(const std::string& name) const { return dir_.File(name); }

  std::vector<std::string> Files(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File(folder))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  TempDir dir_;
};

TEST(MemoDatabaseRunTest, DemoMemoDatabaseGivesTheDemoArchivesPageAndDrawings) {
  DemoRun demo;
  const CliResult archive = demo.Convert("Memopad/Memopad.dat", "from-archive");
  ASSERT_EQ(archive.exit_status, 0) << archive.err;
  const CliResult database = demo.Convert("Backup/MemoDB.PDB", "from-database");
  ASSERT_EQ(database.exit_status, 0) << database.err;
  EXPECT_EQ(testing::WithoutWesternTextLine(database.out),
            "Loading MemoPad File...\nLoading Memo PLUS Drawings...\n"
            "Starting Conversion...\nConversion Complete.\n"
            "from-database/page.htm has been created.\n");

  EXPECT_EQ(ReadTestFile(demo.File("from-database/page.htm")),
            ReadTestFile(demo.File("from-archive/page.htm")));
  EXPECT_EQ(demo.Files("from-database"),
            (std::vector<std::string>{"MPD9000001.jpg", "MPD9000002.jpg", "MPD9000010.jpg",
                                      "MPD9000014.jpg", "page.htm"}));
  for (const std::string name :
       {"MPD9000001.jpg", "MPD9000002.jpg", "MPD9000010.jpg", "MPD9000014.jpg"}) {
    EXPECT_EQ(ReadTestFile(demo.File("from-database/" + name)),
              ReadTestFile(demo.File("from-archive/" + name)));
  }
}

TEST(MemoDatabaseRunTest, ADamagedMemoDatabaseEndsTheRunWithItsErrorAndWritesNothing) {
  DemoRun demo;
  std::string damaged = testing::DemoMemoDatabase();
  // The last record's offset put before the one ahead of it.
  testing::PatchU32BE(damaged, testing::RecordOffsetField(14), 400);
  WriteTestFile(demo.File("Backup/MemoDB.PDB"), damaged);

  const CliResult result = demo.Convert("Backup/MemoDB.PDB", "site");
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err,
            "Pilot Scrivlet: Backup/MemoDB.PDB is damaged: record 15 starts before record 14\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(demo.Files("site"), std::vector<std::string>{});
}

}  // namespace
}  // namespace scrivlet
