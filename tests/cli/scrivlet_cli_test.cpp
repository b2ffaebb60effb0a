// End-to-end tests of scrivlet-cli: arguments, the run's steps, messages, files and exit codes.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/platform/file_system.h"
#include "core/platform/file_writer.h"
#include "core/settings/conversion_settings.h"
#include "core/text/text_lines.h"
#include "core/version.h"
#include "support/cli_runner.h"
#include "support/memo_pad_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::ArchiveMemo;
using testing::CliResult;
using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::RunCli;
using testing::TempDir;
using testing::WriteTestFile;

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// An archive with categories Work (index 1) and Home (index 2), sorted Home, Work.
std::string TwoCategoryArchive() {
  return MemoPadBuilder()
      .Category(1, "Work")
      .Category(2, "Home")
      .Memo({.record_id = 1, .text = "Call Bob\r\nabout   lunch", .category_index = 1})
      .Memo({.record_id = 2, .text = "Private plan", .private_flag = 1, .category_index = 2})
      .Memo({.record_id = 3, .text = "Loose note"})
      .Build();
}

// A folder with the archive, and a settings file naming it and the page.
class CliRunTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteTestFile(dir_.File("Memopad.dat"), TwoCategoryArchive()); }
  std::string Ini() const { return dir_.File("SCRIVLET.INI"); }
  void WriteIni(const std::string& extra) {
    WriteTestFile(Ini(), "[File Locations]\r\nInput=Memopad.dat\r\nOutput=page.htm\r\n" + extra);
  }
  CliResult Run() { return RunCli({"/AUTO"}, dir_.Path(), Ini()); }

  TempDir dir_;
};

TEST(CliArgumentsTest, OnlyAFirstArgumentOfAutoInAnyCaseRunsAConversion) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_status;
    bool usage_on_stdout;
    bool usage_on_stderr;
  };
  const Case cases[] = {
      {{}, 2, false, true},
      {{"--help"}, 0, true, false},
      {{"/A"}, 2, false, true},
      {{"x", "/AUTO"}, 2, false, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    CliResult result = RunCli(c.arguments, dir.Path(), dir.File("S.INI"));
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.out.find("Usage: scrivlet-cli") != std::string::npos, c.usage_on_stdout);
    EXPECT_EQ(result.err.find("Usage: scrivlet-cli") != std::string::npos, c.usage_on_stderr);
    EXPECT_FALSE(Exists(dir.File("S.INI")));
    EXPECT_FALSE(Exists(dir.File("SVLHead.txt")));
  }
  TempDir dir;
  CliResult version = RunCli({"--version"}, dir.Path(), "");
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, std::string("scrivlet-cli (Pilot Scrivlet) ver ") + kShownVersion + "\n");
  // Lower case is automatic mode too: with nothing stored it stops at the first check.
  CliResult lower = RunCli({"/auto"}, dir.Path(), "");
  EXPECT_EQ(lower.err, "Error: No File(s) Selected\n");
  EXPECT_EQ(lower.exit_status, 1);
}

TEST_F(CliRunTest, RefusedRunsShowTheirMessageAndWriteNothing) {
  struct Case {
    std::string settings;
    std::string message;
  };
  const Case cases[] = {
      {"", "Error: No File(s) Selected\n"},
      {"[File Locations]\r\nInput=Memopad.dat\r\n", "Error: No File(s) Selected\n"},
      {"[File Locations]\r\nInput=gone.dat\r\nOutput=page.htm\r\n",
       "Error: Input File Not Found: gone.dat\n"},
      {"[File Locations]\r\nInput=Memopad.dat\r\nOutput=./Memopad.dat\r\n",
       "Error: Output File Is The Input File: Memopad.dat\n"},
  };
  for (const Case& c : cases) {
    WriteTestFile(Ini(), c.settings);
    CliResult result = Run();
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(ReadTestFile(Ini()), c.settings);
    EXPECT_FALSE(Exists(dir_.File("page.htm")));
    EXPECT_FALSE(Exists(dir_.File("SVLHead.txt")));
    EXPECT_EQ(ReadTestFile(dir_.File("Memopad.dat")), TwoCategoryArchive());
  }
}

TEST_F(CliRunTest, FirstRunStoresEverySettingAndCreatesBothTemplates) {
  WriteTestFile(Ini(),
                "; my notes\r\n"
                "[File Locations]\r\nInput=Memopad.dat\r\nOutput=page.htm\r\n"
                "[Page Settings]\r\nSpaceMode=7\r\nExcludePrivate=2\r\nTitle=\r\n"
                "[Categories]\r\nwork=1\r\nGone=1\r\n"
                "[Mine]\r\nkept=yes\r\n");
  CliResult result = Run();
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out,
            "Loading MemoPad File...\nStarting Conversion...\nConversion Complete.\n"
            "page.htm has been created.\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadTestFile(Ini()),
            "; my notes\r\n"
            "[File Locations]\r\nInput=Memopad.dat\r\nOutput=page.htm\r\n"
            "[Page Settings]\r\nSpaceMode=1\r\nExcludePrivate=0\r\nTitle=\r\nAdvanced=1\r\n"
            "[Mine]\r\nkept=yes\r\n"
            "[Categories]\r\nUnfiled=0\r\nHome=0\r\nWork=1\r\n"
            "[Memo PLUS]\r\nDoDrawings=0\r\nPrefix=MPD\r\n");
  EXPECT_EQ(ReadTestFile(dir_.File("SVLHead.txt")), JoinLinesCrLf(BuiltInHeaderLines()));
  EXPECT_EQ(ReadTestFile(dir_.File("SVLFoot.txt")), JoinLinesCrLf(BuiltInFooterLines()));

  const std::string page = ReadTestFile(dir_.File("page.htm"));
  EXPECT_NE(page.find("<Center><H1></H1></Center><BR>\r\n"), std::string::npos);
  EXPECT_NE(page.find("Call Bob\r<BR>\nabout &nbsp;&nbsp;lunch\r\n"), std::string::npos);
  EXPECT_EQ(page.find("Private plan"), std::string::npos);  // Home is unticked
}

TEST_F(CliRunTest, TemplateFilesAreSavedOnlyWhenTheirTextCountsAsChanged) {
  WriteIni("[Page Settings]\r\nAdvanced=0\r\n");
  // The footer's built-in lines with LF ends equal the editor's initial text: no change,
  // the file stays as it is. The header's four built-in lines lack the initial empty
  // fifth line: a change, saved again with CR LF.
  const LineList footer = BuiltInFooterLines();
  const std::string footer_lf = footer[0] + "\n" + footer[1] + "\n" + footer[2] + "\n";
  const LineList header = BuiltInHeaderLines();
  const std::string header_lf =
      header[0] + "\n" + header[1] + "\n" + header[2] + "\n" + header[3] + "\n";
  WriteTestFile(dir_.File("SVLFoot.txt"), footer_lf);
  WriteTestFile(dir_.File("SVLHead.txt"), header_lf);
  ASSERT_EQ(Run().exit_status, 0);
  EXPECT_EQ(ReadTestFile(dir_.File("SVLFoot.txt")), footer_lf);
  EXPECT_EQ(ReadTestFile(dir_.File("SVLHead.txt")), JoinLinesCrLf(header));

  // A template of the user's own makes the page's header in the Advanced layout.
  WriteTestFile(dir_.File("SVLHead.txt"), "<html><title>Mine</title>\r<body>");
  ASSERT_EQ(Run().exit_status, 0);
  EXPECT_EQ(
      ReadTestFile(dir_.File("page.htm")).rfind("<html><title>Mine</title>\r\n<body>\r\n<h2>", 0),
      0u);
  EXPECT_EQ(ReadTestFile(dir_.File("SVLHead.txt")), "<html><title>Mine</title>\r\n<body>\r\n");
}

TEST_F(CliRunTest, AnArchiveThatCannotBeReadAtStartUpEndsItWithTheErrorBox) {
  WriteIni("");
  WriteTestFile(dir_.File("Memopad.dat"), "");
  CliResult result = Run();
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, "Pilot Scrivlet: Memopad.dat is damaged: it ends early\n");
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(Exists(dir_.File("page.htm")));
}

TEST_F(CliRunTest, APageThatCannotBeWrittenEndsTheRunAfterSettingsAndTemplatesWereStored) {
  WriteTestFile(Ini(), "[File Locations]\r\nInput=Memopad.dat\r\nOutput=missing/page.htm\r\n");
  CliResult result = Run();
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, "Pilot Scrivlet: Path not found: missing/page.htm\n");
  EXPECT_EQ(result.out, "Loading MemoPad File...\nStarting Conversion...\n");
  EXPECT_NE(ReadTestFile(Ini()).find("[Memo PLUS]"), std::string::npos);
  EXPECT_TRUE(Exists(dir_.File("SVLHead.txt")));
}

#ifndef _WIN32
TEST(CliSettingsLocationTest, WithoutScrivletIniTheSettingsLiveInTheXdgConfigFolder) {
  TempDir dir;
  WriteTestFile(dir.File("a/Memopad.dat"), TwoCategoryArchive());
  WriteTestFile(dir.File(".config/scrivlet/SCRIVLET.INI"),
                "[File Locations]\r\nInput=a/Memopad.dat\r\nOutput=out.htm\r\n");
  CliResult result = RunCli({"/AUTO"}, dir.Path(), "");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(Exists(dir.File("out.htm")));
  EXPECT_NE(ReadTestFile(dir.File(".config/scrivlet/SCRIVLET.INI")).find("[Memo PLUS]"),
            std::string::npos);
}

#else
// The runner points APPDATA at <dir>/AppData; the folder Scrivlet in it is made by the run.
TEST(CliSettingsLocationTest, WithoutScrivletIniTheSettingsLiveInTheApplicationDataFolder) {
  TempDir dir;
  WriteTestFile(dir.File("a/Memopad.dat"), TwoCategoryArchive());
  WriteTestFile(dir.File("AppData/x"), "");
  CliResult first = RunCli({"/AUTO"}, dir.Path(), "");
  EXPECT_EQ(first.exit_status, 1);
  EXPECT_FALSE(Exists(dir.File("AppData/Scrivlet")));

  WriteTestFile(dir.File("AppData/Scrivlet/SCRIVLET.INI"),
                "[File Locations]\r\nInput=a\\Memopad.dat\r\nOutput=C:out.htm\r\n");
  std::filesystem::remove(dir.File("AppData/x"));
  CliResult result = RunCli({"/AUTO"}, dir.Path(), "");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(Exists(dir.File("out.htm")));
  EXPECT_NE(ReadTestFile(dir.File("AppData/Scrivlet/SCRIVLET.INI")).find("[Memo PLUS]"),
            std::string::npos);
}

#endif

// Console lines end as the platform's text files do: LF on POSIX, CR LF on Windows.
TEST_F(CliRunTest, ConsoleLinesEndAsThePlatformsTextLines) {
  WriteIni("");
#ifdef _WIN32
  const std::string eol = "\r\n";
#else
  const std::string eol = "\n";
#endif
  CliResult result = Run();
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.raw_out, "Loading MemoPad File..." + eol + "Starting Conversion..." + eol +
                                "Conversion Complete." + eol + "page.htm has been created." + eol);
  WriteIni("");
  WriteTestFile(dir_.File("Memopad.dat"), "");
  EXPECT_EQ(Run().raw_err, "Pilot Scrivlet: Memopad.dat is damaged: it ends early" + eol);
  EXPECT_EQ(RunCli({"--version"}, dir_.Path(), "").raw_out,
            std::string("scrivlet-cli (Pilot Scrivlet) ver ") + kShownVersion + eol);
}

// Paths are bytes in the ANSI code page (Windows-1252 here): a folder named "Café" in the
// settings file is the folder the program opens and writes. The fixture goes through the
// core's own file calls, which pass the bytes on unchanged.
TEST_F(CliRunTest, APathWithBytesAboveAsciiOpensTheFileItNames) {
  MakeFolders(dir_.File("Caf\xE9"));
  WriteFileAtomically(dir_.File("Caf\xE9/Memopad.dat"), TwoCategoryArchive());
  WriteTestFile(Ini(),
                "[File Locations]\r\nInput=Caf\xE9/Memopad.dat\r\n"
                "Output=Caf\xE9/p\xE2ge.htm\r\n");
  CliResult result = Run();
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_NE(result.out.find("\nCaf\xE9/p\xE2ge.htm has been created.\n"), std::string::npos);
  EXPECT_TRUE(FileExists(dir_.File("Caf\xE9/p\xE2ge.htm")));
  EXPECT_NE(ReadTestFile(Ini()).find("Output=Caf\xE9/p\xE2ge.htm\r\n"), std::string::npos);
}

}  // namespace
}  // namespace scrivlet
