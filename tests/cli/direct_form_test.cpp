// scrivlet-cli [OPTIONS] INPUT -o OUTPUT: the same page and JPEG files as /AUTO with the same
// choices stored, its usage errors and messages, "-o -", --list, and no settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::CliResult;
using testing::FilesUnder;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

constexpr const char* kSynopsis = "Usage: scrivlet-cli [OPTIONS] INPUT -o OUTPUT\n";

// "/" as typed on POSIX; on Windows also "\", which the program must take the same.
std::string Typed(std::string path, bool backslashes) {
  if (backslashes) std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// Inputs shared by every run, in <dir>/data: the demo archive with its drawings in the
// desktop's Backup folder, the same memos as a handheld's memo database with the drawings
// beside it, a second copy of the drawings elsewhere, and two template files.
class DirectFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTestFile(Data("Memopad/Memopad.dat"), testing::DemoMemoPadArchive());
    WriteTestFile(Data("Backup/MemoPlusDrawingDB.PDB"), testing::DemoMemoPlusDatabase());
    WriteTestFile(Data("Handheld/MemoDB.pdb"), testing::DemoMemoDatabase());
    WriteTestFile(Data("Handheld/memoplusdrawingdb.PDB"), testing::DemoMemoPlusDatabase());
    WriteTestFile(Data("Elsewhere/Drawings.pdb"), testing::DemoMemoPlusDatabase());
    WriteTestFile(Data("head.txt"),
                  "<HTML><HEAD><TITLE>Mine</TITLE></HEAD>\n<BODY>\r<H1>Memos</H1>");
    WriteTestFile(Data("foot.txt"), "<P>The end\r\n</BODY></HTML>\r\n");
  }
  std::string Data(const std::string& name) const { return dir_.File("data/" + name); }
  // A folder of its own for one run, with the folder "out" for the page.
  std::string RunFolder(const std::string& name) const {
    std::filesystem::create_directories(dir_.File(name + "/out"));
    return dir_.File(name);
  }

  TempDir dir_;
};

// A choice of options, and the same choices as the settings file and templates store them.
struct EquivalenceCase {
  std::string name = {};
  std::string input = "Memopad/Memopad.dat";  // in the data folder
  std::vector<std::string> options = {};  // ahead of INPUT -o OUTPUT; paths from the run's folder
  std::string stored = {};                // the settings after [File Locations]
  std::string header_template = {};       // SVLHead.txt for /AUTO; none when empty
  std::string footer_template = {};
  bool quiet = false;
};

const std::string kHead = "<HTML><HEAD><TITLE>Mine</TITLE></HEAD>\n<BODY>\r<H1>Memos</H1>";
const std::string kFoot = "<P>The end\r\n</BODY></HTML>\r\n";
const std::string kAllTicked =
    "[Categories]\r\nUnfiled=1\r\nBooks=1\r\nBusiness=1\r\nerrands=1\r\nPersonal=1\r\n"
    "Recipes=1\r\n_Archive=1\r\n";

std::vector<EquivalenceCase> EquivalenceCases() {
  return {
      {.name = "every category, drawings found beside the archive",
       .stored = kAllTicked + "[Memo PLUS]\r\nDoDrawings=1\r\n"},
      {.name = "categories named in another letter case",
       .options = {"-c", "business", "--category", "PERSONAL"},
       .stored = "[Categories]\r\nBusiness=1\r\nPersonal=1\r\n[Memo PLUS]\r\nDoDrawings=1\r\n"},
      {.name = "private memos, a title, no drawings",
       .options = {"--private", "--title", "Notes & <b>more</b>", "-c", "Personal", "-c", "Unfiled",
                   "--no-drawings"},
       .stored = "[Page Settings]\r\nTitle=Notes & <b>more</b>\r\nExcludePrivate=0\r\n"
                 "[Categories]\r\nPersonal=1\r\nUnfiled=1\r\n[Memo PLUS]\r\nDoDrawings=0\r\n"},
      {.name = "pre spacing with the built-in templates",
       .options = {"--spacing", "pre", "-c", "Business"},
       .stored = "[Page Settings]\r\nAdvanced=0\r\nSpaceMode=2\r\n"
                 "[Categories]\r\nBusiness=1\r\n[Memo PLUS]\r\nDoDrawings=1\r\n"},
      {.name = "header and footer files",
       .options = {"--header", "../data/head.txt", "--footer", "../data/foot.txt"},
       .stored =
           "[Page Settings]\r\nAdvanced=0\r\n" + kAllTicked + "[Memo PLUS]\r\nDoDrawings=1\r\n",
       .header_template = kHead,
       .footer_template = kFoot},
      {.name = "no spacing, a footer, a prefix, quiet",
       .options = {"--spacing", "none", "--footer", "../data/foot.txt", "--prefix", " Fig_", "-q",
                   "--private"},
       .stored = "[Page Settings]\r\nAdvanced=0\r\nSpaceMode=3\r\nExcludePrivate=0\r\n" +
                 kAllTicked + "[Memo PLUS]\r\nDoDrawings=1\r\nPrefix= Fig_\r\n",
       .footer_template = kFoot,
       .quiet = true},
      {.name = "a drawing database named",
       .options = {"--drawings", "../data/Elsewhere/Drawings.pdb", "-c", "Books", "-c", "errands"},
       .stored = "[Categories]\r\nBooks=1\r\nerrands=1\r\n[Memo PLUS]\r\nDoDrawings=1\r\n"},
      {.name = "a character set chosen",
       .options = {"--encoding", "WINDOWS-1251", "-c", "Recipes"},
       .stored = "[Categories]\r\nRecipes=1\r\n[Memo PLUS]\r\nDoDrawings=1\r\n"
                 "[Options]\r\nEncoding=windows-1251\r\n"},
      {.name = "a memo database with its drawings beside it",
       .input = "Handheld/MemoDB.pdb",
       .options = {"-c", "Business", "-c", "Books", "--private"},
       .stored = "[Page Settings]\r\nExcludePrivate=0\r\n"
                 "[Categories]\r\nBusiness=1\r\nBooks=1\r\n[Memo PLUS]\r\nDoDrawings=1\r\n"},
  };
}

// Each choice of options, run directly and by /AUTO on settings stored with the same
// choices, in two folders of their own: the same page, the same JPEG files, the same log.
TEST_F(DirectFormTest, WritesWhatAStoredRunWithTheSameChoicesWrites) {
#ifdef _WIN32
  const bool separators[] = {false, true};
#else
  const bool separators[] = {false};
#endif
  int run = 0;
  for (const bool backslashes : separators) {
    for (const EquivalenceCase& c : EquivalenceCases()) {
      SCOPED_TRACE(c.name + (backslashes ? " (\\ paths)" : ""));
      const std::string input = Typed("../data/" + c.input, backslashes);
      const std::string output = Typed("out/page.htm", backslashes);
      const std::string tag = std::to_string(run++);

      const std::string direct = RunFolder("direct" + tag);
      std::vector<std::string> arguments;
      for (const std::string& option : c.options) {
        arguments.push_back(option.rfind("../", 0) == 0 ? Typed(option, backslashes) : option);
      }
      arguments.insert(arguments.end(), {input, "-o", output});
      const CliResult direct_result = RunCli(arguments, direct, "");
      ASSERT_EQ(direct_result.exit_status, 0) << direct_result.err;

      const std::string stored = RunFolder("stored" + tag);
      WriteTestFile(stored + "/SCRIVLET.INI", "[File Locations]\r\nInput=" + input +
                                                  "\r\nOutput=" + output + "\r\n" + c.stored);
      if (!c.header_template.empty()) WriteTestFile(stored + "/SVLHead.txt", c.header_template);
      if (!c.footer_template.empty()) WriteTestFile(stored + "/SVLFoot.txt", c.footer_template);
      const CliResult stored_result = RunCli({"/AUTO"}, stored, stored + "/SCRIVLET.INI");
      ASSERT_EQ(stored_result.exit_status, 0) << stored_result.err;

      const auto direct_files = FilesUnder(direct + "/out");
      EXPECT_EQ(direct_files, FilesUnder(stored + "/out"));
      EXPECT_TRUE(direct_files.count("page.htm"));
      EXPECT_EQ(direct_result.err, stored_result.err);
      EXPECT_EQ(direct_result.out, c.quiet ? "" : stored_result.out);
      // The direct run left nothing of its own behind: no settings file, no templates.
      EXPECT_EQ(FilesUnder(direct).size(), direct_files.size() + 1);
    }
  }
}

// The whole set of drawings: those the archive's shown memos have, beside the page.
TEST_F(DirectFormTest, DrawingsFoundBesideTheInputAreWrittenBesideThePage) {
  const std::string folder = RunFolder("run");
  const CliResult result = RunCli({"../data/Memopad/Memopad.dat", "-o", "out/p.htm"}, folder, "");
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(testing::WithoutWesternTextLine(result.out),
            "Loading MemoPad File...\nLoading Memo PLUS Drawings...\nStarting Conversion...\n"
            "Conversion Complete.\nout/p.htm has been created.\n");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : FilesUnder(folder + "/out")) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"MPD9000001.jpg", "MPD9000002.jpg", "MPD9000010.jpg",
                                             "MPD9000014.jpg", "p.htm"}));
}

TEST_F(DirectFormTest, UsageErrorsSayWhatIsWrongShowTheUsageAndWriteNothing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;
  };
  const std::string archive = "data/Memopad/Memopad.dat";
  const Case cases[] = {
      {{"--bogus", archive, "-o", "p.htm"}, "unknown option --bogus"},
      {{"-x", archive, "-o", "p.htm"}, "unknown option -x"},
      {{"--p", archive, "-o", "p.htm"}, "ambiguous option --p (--private, --prefix)"},
      {{archive}, "no output named: add -o OUTPUT (or -o - for standard output)"},
      {{"-q"}, "no input named"},
      {{archive, "data/head.txt", "-o", "p.htm"},
       "more than one input: " + archive + " and data/head.txt"},
      {{archive, "-o", "p.htm", "--", "-c"}, "more than one input: " + archive + " and -c"},
      {{"-c", "", archive, "-o", "p.htm"}, "--category needs a category name"},
      {{"--category= ", archive, "-o", "p.htm"}, "--category needs a category name"},
      {{"--spacing", "wide", archive, "-o", "p.htm"},
       "unknown spacing \"wide\" (nbsp, pre or none)"},
      {{"--title", "T", "--footer", "data/foot.txt", archive, "-o", "p.htm"},
       "--title is the Basic layout's; --header, --footer and --spacing choose the Advanced "
       "layout"},
      {{"--no-drawings", "--drawings", "x.pdb", archive, "-o", "p.htm"},
       "--no-drawings and --drawings contradict each other"},
      {{"--notebooks", archive, "-o", "p.htm"},
       "--notebooks splits an ENEX output: name it -o NAME.enex"},
      {{archive, "-o"}, "--output needs a value"},
      {{"--private=1", archive, "-o", "p.htm"}, "--private takes no value"},
      {{"--quiet=yes", archive, "-o", "p.htm"}, "--quiet takes no value"},
      {{archive, "-o", "p.htm", "--title"}, "--title needs a value"},
      {{"-c", "Business", "-c", "Nowhere", archive, "-o", "p.htm"},
       archive + " has no category \"Nowhere\" (its categories: Unfiled, Books, Business, errands, "
                 "Personal, Recipes, _Archive)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const auto before = FilesUnder(dir_.Path());
    const CliResult result = RunCli(c.arguments, dir_.Path(), "");
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), "scrivlet-cli: " + c.problem + "\n");
    EXPECT_NE(result.err.find("\n" + std::string(kSynopsis)), std::string::npos) << result.err;
    EXPECT_EQ(FilesUnder(dir_.Path()), before);
  }
}

// The messages of a stored run, its exit statuses, and nothing written.
TEST_F(DirectFormTest, RunsThatCannotStartShowTheStoredRunsMessages) {
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
    int exit_status;
  };
  WriteTestFile(Data("empty.dat"), "");
  const Case cases[] = {
      {{"data/gone.dat", "-o", "p.htm"}, "Error: Input File Not Found: data/gone.dat\n", 1},
      {{"--list", "data/gone.dat"}, "Error: Input File Not Found: data/gone.dat\n", 1},
      {{"data", "-o", "p.htm"}, "Error: Input File Not Found: data is a folder, not a file\n", 1},
      {{"data/Memopad/Memopad.dat", "-o", "./data/Memopad/../Memopad/Memopad.dat"},
       "Error: Output File Is The Input File: data/Memopad/Memopad.dat\n",
       1},
      {{"--drawings", "data/none.pdb", "data/Memopad/Memopad.dat", "-o", "p.htm"},
       "Error: Memo PLUS Drawings File Not Found: data/none.pdb\n",
       1},
      {{"--drawings", "data", "data/Memopad/Memopad.dat", "-o", "p.htm"},
       "Error: Memo PLUS Drawings File Not Found: data is a folder, not a file\n",
       1},
      {{"data/empty.dat", "-o", "p.htm"},
       "Pilot Scrivlet: data/empty.dat is damaged: it ends early\n",
       2},
      {{"--header", "data/nohead.txt", "data/Memopad/Memopad.dat", "-o", "p.htm"},
       "Pilot Scrivlet: Cannot open file data/nohead.txt\n",
       2},
      {{"data/Memopad/Memopad.dat", "-o", "missing/p.htm"},
       "Pilot Scrivlet: Path not found: missing/p.htm\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const auto before = FilesUnder(dir_.Path());
    const CliResult result = RunCli(c.arguments, dir_.Path(), "");
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(FilesUnder(dir_.Path()), before);
  }
}

// "-o -": the page on standard output, byte for byte what a file receives, and nothing
// else there; the drawings it can't carry are left out, with a word on standard error.
TEST_F(DirectFormTest, DashSendsThePageAloneToStandardOutput) {
  const std::string folder = RunFolder("run");
  const std::string archive = "../data/Memopad/Memopad.dat";
  const CliResult piped = RunCli({"-c", "Business", archive, "-o", "-"}, folder, "");
  ASSERT_EQ(piped.exit_status, 0) << piped.err;
  EXPECT_EQ(piped.err,
            "scrivlet-cli: no drawings are written when the page goes to standard output\n");
  const CliResult to_file =
      RunCli({"-c", "Business", "--no-drawings", archive, "-o", "out/p.htm"}, folder, "");
  ASSERT_EQ(to_file.exit_status, 0) << to_file.err;
  EXPECT_EQ(piped.raw_out, ReadTestFile(folder + "/out/p.htm"));
  EXPECT_EQ(FilesUnder(folder).size(), 2u);  // out and out/p.htm: no image

  const CliResult quiet =
      RunCli({"--no-drawings", "-c", "Business", archive, "-o", "-"}, folder, "");
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.raw_out, piped.raw_out);
}

TEST_F(DirectFormTest, ListPrintsEachCategoryWithItsMemoCountAndWritesNothing) {
  const auto before = FilesUnder(dir_.Path());
  // Deleted and archived memos are not counted, the private one in Personal is; the memo
  // whose category the handheld deleted counts as Unfiled, where the page shows it.
  const std::string listing =
      "Unfiled\t3\nBooks\t1\nBusiness\t2\nerrands\t1\nPersonal\t3\nRecipes\t2\n_Archive\t1\n";
  for (const std::string input : {"data/Memopad/Memopad.dat", "data/Handheld/MemoDB.pdb"}) {
    const CliResult result =
        RunCli({"--list", input, "-o", "ignored.htm", "-c", "Nowhere"}, dir_.Path(), "");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, listing);
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(FilesUnder(dir_.Path()), before);
}

// No settings file is read or written, and none is looked for: a folder where the settings
// file would be makes a stored run fail, not this one. A settings file in the usual place
// (HOME's on Linux, APPDATA's on Windows) is not read either and stays as it was.
TEST_F(DirectFormTest, NoSettingsFileIsReadOrWritten) {
  const std::string folder = RunFolder("run");
  std::filesystem::create_directories(folder + "/settings");
  const CliResult stored = RunCli({"/AUTO"}, folder, folder + "/settings");
  EXPECT_EQ(stored.exit_status, 2);

  const auto before = FilesUnder(folder);
  const CliResult direct = RunCli({"-q", "../data/Memopad/Memopad.dat", "-o", "out/p.htm"}, folder,
                                  folder + "/settings");
  EXPECT_EQ(direct.exit_status, 0) << direct.err;
  auto after = FilesUnder(folder);
  EXPECT_EQ(after.erase("out/p.htm"), 1u);
  for (const std::string image :
       {"MPD9000001.jpg", "MPD9000002.jpg", "MPD9000010.jpg", "MPD9000014.jpg"}) {
    EXPECT_EQ(after.erase("out/" + image), 1u);
  }
  EXPECT_EQ(after, before);

#ifdef _WIN32
  const std::string usual = folder + "/AppData/Scrivlet/SCRIVLET.INI";
#else
  const std::string usual = folder + "/.config/scrivlet/SCRIVLET.INI";
#endif
  const std::string settings =
      "[File Locations]\r\nInput=elsewhere.dat\r\n[Page Settings]\r\nTitle=From the file\r\n"
      "[Memo PLUS]\r\nDoDrawings=0\r\n";
  WriteTestFile(usual, settings);
  const CliResult again =
      RunCli({"-q", "../data/Memopad/Memopad.dat", "-o", "out/p.htm"}, folder, "");
  EXPECT_EQ(again.exit_status, 0) << again.err;
  EXPECT_EQ(ReadTestFile(usual), settings);
  EXPECT_EQ(ReadTestFile(folder + "/out/p.htm").find("From the file"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder + "/SVLHead.txt"));
}

TEST(DirectFormHelpTest, HelpShowsBothFormsWithAnExampleOfEach) {
  TempDir dir;
  const CliResult help = RunCli({"--help"}, dir.Path(), "");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.out.rfind(kSynopsis, 0), 0u);
  EXPECT_NE(help.out.find("scrivlet-cli /AUTO\n"), std::string::npos);
  EXPECT_NE(help.out.find("Example: scrivlet-cli -c "), std::string::npos);
  EXPECT_NE(help.out.find("scrivlet-cli /AUTO"), help.out.rfind("scrivlet-cli /AUTO"));
  // Anywhere on the line, as with other converters.
  EXPECT_EQ(RunCli({"in.dat", "--help"}, dir.Path(), "").out, help.out);
  const CliResult bare = RunCli({}, dir.Path(), "");
  EXPECT_EQ(bare.exit_status, 2);
  EXPECT_EQ(bare.err.rfind(kSynopsis, 0), 0u);
}

}  // namespace
}  // namespace scrivlet
