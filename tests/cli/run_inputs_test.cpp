// No output of a run replaces a file the run reads: the archive, the drawing database, the
// settings file, the templates, whether the output names it directly, relatively or through
// a link; nor does an image or a note that a link makes the archive's.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

namespace fs = std::filesystem;
using testing::CliResult;
using testing::FilesUnder;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

// The demo archive with its drawings in the desktop's Backup folder, two templates, and a
// settings file for a stored run; every run in the folder itself.
class RunInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTestFile(File("Memopad/Memopad.dat"), testing::DemoMemoPadArchive());
    WriteTestFile(File("Backup/MemoPlusDrawingDB.PDB"), testing::DemoMemoPlusDatabase());
    WriteTestFile(File("head.txt"), "<HTML><BODY>\r\n");
    WriteTestFile(File("foot.txt"), "</BODY></HTML>\r\n");
  }
  std::string File(const std::string& name) const { return dir_.File(name); }
  CliResult Direct(std::vector<std::string> arguments) const {
    return RunCli(arguments, dir_.Path(), "");
  }
  // A second name for `target` at `link`: a hard link, or a symbolic one; false where the
  // system doesn't make one (symbolic links on Windows without the right).
  static bool Link(const std::string& target, const std::string& link, bool hard) {
    std::error_code ec;
    if (hard) {
      fs::create_hard_link(target, link, ec);
    } else {
      fs::create_symlink(fs::absolute(target), link, ec);
    }
    return !ec;
  }

  TempDir dir_;
};

TEST_F(RunInputsTest, AnOutputNamingAnyInputIsRefusedWithItsNameAndNothingChanges) {
  const std::string archive = "Memopad/Memopad.dat";
  const std::string drawings = "Backup/MemoPlusDrawingDB.PDB";
  const std::vector<std::string> head = {"--header", "head.txt"};
  const std::vector<std::string> foot = {"--footer", "foot.txt"};
  struct Case {
    std::vector<std::string> options;
    std::string output;
    std::string err;
  };
  // The database as the run finds it beside the archive (the system's own separator before
  // its name), or as --drawings names it.
  const std::string found = testing::AsFoundBesideTheArchive(drawings);
  const Case cases[] = {
      {{},
       "./Backup/../" + drawings,
       "Error: Output File Is The Memo PLUS Drawings File: " + found + "\n"},
      {{"--drawings", drawings},
       drawings,
       "Error: Output File Is The Memo PLUS Drawings File: " + drawings + "\n"},
      {head, "./head.txt", "Error: Output File Is The Header Template: head.txt\n"},
      {foot, File("foot.txt"), "Error: Output File Is The Footer Template: foot.txt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const auto before = FilesUnder(dir_.Path());
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {archive, "-o", c.output});
    const CliResult result = Direct(arguments);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(FilesUnder(dir_.Path()), before);
  }
  // Through a link, for each kind of output: the link's name ends as the output's kind.
  for (const bool hard : {true, false}) {
    for (const char* ending : {".htm", ".enex", ".md"}) {
      const std::string link = std::string(hard ? "hard" : "soft") + ending;
      if (!Link(File(drawings), File(link), hard)) continue;
      SCOPED_TRACE(link);
      const auto before = FilesUnder(dir_.Path());
      const CliResult result = Direct({archive, "-o", link});
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_EQ(result.err, "Error: Output File Is The Memo PLUS Drawings File: " + found + "\n");
      EXPECT_EQ(FilesUnder(dir_.Path()), before);
    }
  }
}

TEST_F(RunInputsTest, AStoredRunRefusesAnOutputThatIsItsSettingsFileOrATemplate) {
  const std::string ini = File("SCRIVLET.INI");
  for (const std::string& output :
       {ini, std::string("SVLHead.txt"), std::string("./SVLFoot.txt")}) {
    SCOPED_TRACE(output);
    WriteTestFile(File("SVLHead.txt"), "<HTML><BODY>\r\n");
    WriteTestFile(File("SVLFoot.txt"), "</BODY></HTML>\r\n");
    const std::string settings =
        "[File Locations]\r\nInput=Memopad/Memopad.dat\r\nOutput=" + output + "\r\n";
    WriteTestFile(ini, settings);
    const auto before = FilesUnder(dir_.Path());
    const CliResult result = RunCli({"/AUTO"}, dir_.Path(), ini);
    EXPECT_EQ(result.exit_status, 1);
    const std::string what = output == ini                        ? "Settings File: " + ini
                             : output.find("Head") != output.npos ? "Header Template: SVLHead.txt"
                                                                  : "Footer Template: SVLFoot.txt";
    EXPECT_EQ(result.err, "Error: Output File Is The " + what + "\n");
    EXPECT_EQ(FilesUnder(dir_.Path()), before);
  }
}

// An image of the page that is the archive under another name ends the run. A note that is
// (a hard link) no longer holds what the run wrote, so it is kept as the user's. Either way
// the archive stays as it was.
TEST_F(RunInputsTest, AnImageOrANoteLinkedToTheArchiveIsNotWritten) {
  const std::string archive = File("Memopad/Memopad.dat");
  for (const std::string& output : std::vector<std::string>{"page/memos.htm", "notes/notes.md"}) {
    SCOPED_TRACE(output);
    fs::create_directories(File(fs::path(output).parent_path().string()));
    ASSERT_EQ(Direct({"Memopad/Memopad.dat", "-o", output}).exit_status, 0);
    // The first image (or note) the run wrote becomes a link to the archive.
    std::string victim;
    for (const auto& entry :
         fs::recursive_directory_iterator(File(fs::path(output).parent_path().string()))) {
      const std::string extension = entry.path().extension().string();
      if (entry.is_regular_file() &&
          (extension == ".jpg" ||
           (extension == ".md" && entry.path().parent_path().filename() != "notes"))) {
        victim = entry.path().string();
        break;
      }
    }
    ASSERT_FALSE(victim.empty());
    fs::remove(victim);
    ASSERT_TRUE(Link(archive, victim, true));
    const CliResult result = Direct({"Memopad/Memopad.dat", "-o", output});
    if (output.ends_with(".md")) {
      EXPECT_EQ(result.exit_status, 0) << result.err;
      EXPECT_NE(result.out.find(" was changed since the last run: it is kept."), std::string::npos)
          << result.out;
    } else {
      EXPECT_EQ(result.exit_status, 2);
      EXPECT_EQ(result.err.rfind("Pilot Scrivlet: Output File Is The Input File: ", 0), 0u);
      EXPECT_NE(result.err.find(fs::path(victim).filename().string() + "\n"), std::string::npos)
          << result.err;
    }
    EXPECT_EQ(ReadTestFile(archive), testing::DemoMemoPadArchive());
  }
}

// A template larger than 1 MB, or a folder, ends the run with the file named; 1 MB is read.
TEST_F(RunInputsTest, ATemplateFileIsARegularFileOfAtMostOneMegabyte) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  WriteTestFile(File("large.txt"), std::string(kMegabyte + 1, 'x'));
  WriteTestFile(File("full.txt"), std::string(kMegabyte, 'x'));
  fs::create_directory(File("folder.txt"));
  const std::pair<std::string, std::string> cases[] = {
      {"large.txt", "large.txt is larger than 1 MB, more than any template holds"},
      {"folder.txt", "folder.txt is a folder, not a file"},
  };
  for (const auto& [file, error] : cases) {
    for (const char* option : {"--header", "--footer"}) {
      const CliResult result = Direct({option, file, "Memopad/Memopad.dat", "-o", "p.htm"});
      EXPECT_EQ(result.exit_status, 2);
      EXPECT_EQ(result.err, "Pilot Scrivlet: " + error + "\n");
      EXPECT_FALSE(fs::exists(File("p.htm")));
    }
  }
  EXPECT_EQ(Direct({"--footer", "full.txt", "Memopad/Memopad.dat", "-o", "p.htm"}).exit_status, 0);
}

#ifndef _WIN32
// A folder, a device or a named pipe given as the input is named for what it is.
TEST_F(RunInputsTest, AnInputThatIsNoFileIsNamedForWhatItIs) {
  ASSERT_EQ(mkfifo(File("pipe.dat").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"Memopad", "Memopad is a folder, not a file"},
      {"/dev/null", "/dev/null is a device, not a file"},
      {"pipe.dat", "pipe.dat is a named pipe (FIFO), not a file"},
  };
  for (const auto& [input, named] : cases) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{input, "-o", "p.htm"}, {"--list", input}}) {
      const CliResult result = Direct(arguments);
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_EQ(result.err, "Error: Input File Not Found: " + named + "\n");
    }
  }
}

// A header or footer that is a device or a named pipe is never read: the run ends at once,
// naming it; so does a stored run's template.
TEST_F(RunInputsTest, ATemplateThatIsADeviceOrAPipeIsNotRead) {
  ASSERT_EQ(mkfifo(File("pipe.txt").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "/dev/zero is a device, not a file"},
      {"pipe.txt", "pipe.txt is a named pipe (FIFO), not a file"},
  };
  for (const auto& [file, error] : cases) {
    for (const char* option : {"--header", "--footer"}) {
      const CliResult result = Direct({option, file, "Memopad/Memopad.dat", "-o", "p.htm"});
      EXPECT_EQ(result.exit_status, 2);
      EXPECT_EQ(result.err, "Pilot Scrivlet: " + error + "\n");
    }
  }
  ASSERT_EQ(mkfifo(File("SVLHead.txt").c_str(), 0600), 0);
  const std::string ini = File("SCRIVLET.INI");
  WriteTestFile(ini, "[File Locations]\r\nInput=Memopad/Memopad.dat\r\nOutput=p.htm\r\n");
  const CliResult result = RunCli({"/AUTO"}, dir_.Path(), ini);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, "Pilot Scrivlet: SVLHead.txt is a named pipe (FIFO), not a file\n");
  EXPECT_FALSE(fs::exists(File("p.htm")));
}
#endif

}  // namespace
}  // namespace scrivlet
