// Tests of start-up and the run through the core, with a front end that records what it is told.
#include "core/run/scrivlet_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/memo_pad_builder.h"
#include "support/recording_front_end.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

// Runs each test inside a temporary folder, where the template files resolve.
class ScrivletAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    WriteTestFile("Memopad.dat", MemoPadBuilder()
                                     .Category(1, "Work")
                                     .Category(2, "work")
                                     .Memo({.record_id = 1, .text = "a", .category_index = 1})
                                     .Build());
    WriteTestFile("S.INI",
                  "[File Locations]\r\nInput=Memopad.dat\r\nOutput=p.htm\r\n"
                  "[Categories]\r\nWORK=1\r\n");
  }
  void TearDown() override { std::filesystem::current_path(old_folder_); }

  TempDir dir_;
  std::filesystem::path old_folder_;
  testing::RecordingFrontEnd front_end_;
  ScrivletApp app_{front_end_, "S.INI"};
};

TEST_F(ScrivletAppTest, StartUpListsCategoriesWithStoredTicksAndTakesTheDefaults) {
  StartupResult result = app_.Startup("");
  EXPECT_FALSE(result.Failed);
  EXPECT_FALSE(result.AutoRun.has_value());
  ASSERT_EQ(app_.Settings.CategoryTicks.size(), 3u);
  // Names differing only in case share one key, so both read its tick.
  EXPECT_FALSE(app_.Settings.CategoryTicks[0].Ticked);
  EXPECT_TRUE(app_.Settings.CategoryTicks[1].Ticked);
  EXPECT_TRUE(app_.Settings.CategoryTicks[2].Ticked);
  EXPECT_EQ(app_.Settings.PageTitle, "Pilot Memo Pad");
  EXPECT_FALSE(app_.Settings.AdvancedLayout);
  EXPECT_TRUE(app_.Settings.ExcludePrivate);
  EXPECT_TRUE(app_.HeadChanged);
  EXPECT_TRUE(app_.FootChanged);
  EXPECT_EQ(app_.Settings.HeaderLines, BuiltInHeaderLines());
}

TEST_F(ScrivletAppTest, AMissingInputEmptiesTheTickListBeforeItsMessage) {
  app_.Startup("");
  front_end_.events.clear();
  std::filesystem::remove("Memopad.dat");
  EXPECT_EQ(app_.RunConversion(), RunOutcome::kRefused);
  EXPECT_EQ(front_end_.events,
            (std::vector<std::string>{"ticks changed", "box: Input File Not Found"}));
  EXPECT_TRUE(app_.Settings.CategoryTicks.empty());
  // The reader keeps what it held.
  EXPECT_EQ(app_.PMemoPad1.CategoryCount(), 3);
}

// The window's boxes name no file: an output that is the settings file or a template shows
// the refusal's text alone, and nothing is written.
TEST_F(ScrivletAppTest, AnOutputThatIsTheSettingsFileOrATemplateIsRefusedWithItsBox) {
  app_.Startup("");
  WriteTestFile("SVLHead.txt", "head");
  WriteTestFile("SVLFoot.txt", "foot");
  const std::pair<std::string, std::string> cases[] = {
      {"./S.INI", "box: Output File Is The Settings File"},
      {"SVLHead.txt", "box: Output File Is The Header Template"},
      {dir_.File("SVLFoot.txt"), "box: Output File Is The Footer Template"},
  };
  for (const auto& [output, box] : cases) {
    front_end_.events.clear();
    app_.Settings.OutputPath = output;
    const std::string settings = ReadTestFile("S.INI");
    EXPECT_EQ(app_.RunConversion(), RunOutcome::kRefused);
    EXPECT_EQ(front_end_.events, std::vector<std::string>{box});
    EXPECT_EQ(ReadTestFile("S.INI"), settings);
    EXPECT_EQ(ReadTestFile("SVLHead.txt"), "head");
    EXPECT_EQ(ReadTestFile("SVLFoot.txt"), "foot");
  }
}

TEST_F(ScrivletAppTest, AnArchiveDamagedSinceStartUpFailsTheRunAfterSettingsWereStored) {
  app_.Startup("");
  app_.Settings.PageTitle = "Changed";
  WriteTestFile("Memopad.dat", std::string("\0\x01PM\x05", 5));  // cut after the tag
  front_end_.events.clear();
  EXPECT_EQ(app_.RunConversion(), RunOutcome::kFailed);
  EXPECT_EQ(front_end_.events,
            (std::vector<std::string>{"clear log", "log: Loading MemoPad File...",
                                      "error: Memopad.dat is damaged: it ends early"}));
  EXPECT_NE(ReadTestFile("S.INI").find("Title=Changed"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("SVLHead.txt"));
  EXPECT_FALSE(std::filesystem::exists("p.htm"));
  EXPECT_EQ(app_.PMemoPad1.CategoryCount(), 0);
}

TEST_F(ScrivletAppTest, ACompleteRunLogsFourLinesAndStoresOneKeyPerListedName) {
  app_.Startup("");
  front_end_.events.clear();
  EXPECT_EQ(app_.RunConversion(), RunOutcome::kComplete);
  EXPECT_EQ(front_end_.events,
            (std::vector<std::string>{"clear log", "log: Loading MemoPad File...",
                                      "log: Starting Conversion...", "log: Conversion Complete.",
                                      "log: p.htm has been created."}));
  const std::string ini = ReadTestFile("S.INI");
  EXPECT_NE(ini.find("[Categories]\r\nUnfiled=0\r\nwork=1\r\n[Memo PLUS]"), std::string::npos)
      << ini;
}

// A settings file that never chose a character set stays without the key; a choice is
// stored and restored, and going back to auto is stored over it. A name of no set reads as
// auto.
TEST_F(ScrivletAppTest, TheEncodingIsStoredOnceChosenAndRestored) {
  app_.Startup("");
  EXPECT_EQ(app_.Settings.Encoding, TextEncoding::kAuto);
  ASSERT_EQ(app_.RunConversion(), RunOutcome::kComplete);
  EXPECT_EQ(ReadTestFile("S.INI").find("Encoding"), std::string::npos);

  app_.Settings.Encoding = TextEncoding::kWindows1251;
  ASSERT_EQ(app_.RunConversion(), RunOutcome::kComplete);
  EXPECT_NE(ReadTestFile("S.INI").find("\r\nEncoding=windows-1251\r\n"), std::string::npos);
  ScrivletApp restored(front_end_, "S.INI");
  restored.Startup("");
  EXPECT_EQ(restored.Settings.Encoding, TextEncoding::kWindows1251);
  EXPECT_EQ(restored.ListedTextSet, TextEncoding::kWindows1251);

  restored.Settings.Encoding = TextEncoding::kAuto;
  ASSERT_EQ(restored.RunConversion(), RunOutcome::kComplete);
  std::string ini = ReadTestFile("S.INI");
  EXPECT_NE(ini.find("\r\nEncoding=auto\r\n"), std::string::npos);
  ini.replace(ini.find("Encoding=auto"), 13, "Encoding=klingon");
  WriteTestFile("S.INI", ini);
  ScrivletApp unknown(front_end_, "S.INI");
  unknown.Startup("");
  EXPECT_EQ(unknown.Settings.Encoding, TextEncoding::kAuto);
}

// A run after "Input File Not Found" emptied the tick list: the archive is back, and every
// category keeps its stored tick, in the settings file and on the page.
TEST_F(ScrivletAppTest, ARunWithAnEmptiedTickListKeepsTheStoredTicks) {
  WriteTestFile("S.INI",
                "[File Locations]\r\nInput=Memopad.dat\r\nOutput=p.htm\r\n"
                "[Categories]\r\nUnfiled=0\r\nWork=1\r\nwork=0\r\n");
  app_.Startup("");
  std::filesystem::rename("Memopad.dat", "away.dat");
  EXPECT_EQ(app_.RunConversion(), RunOutcome::kRefused);
  EXPECT_TRUE(app_.Settings.CategoryTicks.empty());
  std::filesystem::rename("away.dat", "Memopad.dat");
  front_end_.events.clear();

  EXPECT_EQ(app_.RunConversion(), RunOutcome::kComplete);
  const std::string ini = ReadTestFile("S.INI");
  // Names differing only in case share one key, and the first stored line of it counts.
  EXPECT_NE(ini.find("[Categories]\r\nUnfiled=0\r\nwork=1\r\n"), std::string::npos) << ini;
  ASSERT_EQ(app_.Settings.CategoryTicks.size(), 3u);
  EXPECT_EQ(app_.Settings.CategoryTicks[1].Name, "Work");
  EXPECT_TRUE(app_.Settings.CategoryTicks[1].Ticked);
  EXPECT_NE(ReadTestFile("p.htm").find("<a href=\"#Cat1\">Work</a>"), std::string::npos);
  EXPECT_EQ(std::count(front_end_.events.begin(), front_end_.events.end(), "ticks changed"), 1);
}

// The archive gained a category after it was listed: the listed ticks stay with their
// names, the new category takes its stored value, and the page is written.
TEST_F(ScrivletAppTest, ACategoryAddedSinceListingTakesItsStoredTick) {
  WriteTestFile("S.INI",
                "[File Locations]\r\nInput=Memopad.dat\r\nOutput=p.htm\r\n"
                "[Categories]\r\nWork=1\r\nHome=1\r\n");
  WriteTestFile("Memopad.dat", MemoPadBuilder()
                                   .Category(1, "Work")
                                   .Memo({.record_id = 1, .text = "w", .category_index = 1})
                                   .Build());
  app_.Startup("");
  ASSERT_EQ(app_.Settings.CategoryTicks.size(), 2u);
  app_.Settings.CategoryTicks[0].Ticked = true;  // Unfiled
  WriteTestFile("Memopad.dat", MemoPadBuilder()
                                   .Category(1, "Work")
                                   .Category(2, "Home")
                                   .Category(3, "Alpha")
                                   .Memo({.record_id = 1, .text = "w", .category_index = 1})
                                   .Memo({.record_id = 2, .text = "h", .category_index = 2})
                                   .Build());
  EXPECT_EQ(app_.RunConversion(), RunOutcome::kComplete);

  std::vector<std::pair<std::string, bool>> ticks;
  for (const CategoryTick& tick : app_.Settings.CategoryTicks)
    ticks.emplace_back(tick.Name, tick.Ticked);
  // Sorted: Unfiled, Alpha, Home, Work. Home was stored before, Alpha never was.
  EXPECT_EQ(ticks, (std::vector<std::pair<std::string, bool>>{
                       {"Unfiled", true}, {"Alpha", false}, {"Home", true}, {"Work", true}}));
  const std::string ini = ReadTestFile("S.INI");
  EXPECT_NE(ini.find("[Categories]\r\nUnfiled=1\r\nWork=1\r\nHome=1\r\n"), std::string::npos)
      << ini;
  EXPECT_NE(ReadTestFile("p.htm").find("<a href=\"#Cat2\">Home</a>"), std::string::npos);
}

TEST_F(ScrivletAppTest, AnErrorAtStartUpStopsBeforeTheLayoutAndTheTemplates) {
  WriteTestFile("S.INI",
                "[File Locations]\r\nInput=Memopad.dat\r\n[Page Settings]\r\nAdvanced=0\r\n");
  WriteTestFile("Memopad.dat", std::string("\0\x01PM", 4));  // cut after the tag
  StartupResult result = app_.Startup("/AUTO");
  EXPECT_TRUE(result.Failed);
  EXPECT_FALSE(result.LayoutApplied);
  EXPECT_FALSE(result.HeaderFilled);
  EXPECT_FALSE(result.AutoRun.has_value());
  EXPECT_FALSE(app_.Settings.AdvancedLayout);
  EXPECT_EQ(
      front_end_.events,
      (std::vector<std::string>{"ticks changed", "error: Memopad.dat is damaged: it ends early"}));
}

// Windows' former settings place: read while the new file doesn't exist, never written.
TEST_F(ScrivletAppTest, SettingsComeFromTheFallbackUntilTheFirstRunWritesTheNewFile) {
  const std::string old_settings =
      "[File Locations]\r\nInput=Memopad.dat\r\nOutput=old.htm\r\n[Mine]\r\nkept=1\r\n";
  WriteTestFile("OLD.INI", old_settings);
  std::filesystem::remove("S.INI");
  ScrivletApp app(front_end_, SettingsFiles{"new/S.INI", "OLD.INI"});
  app.Startup("");
  EXPECT_EQ(app.Settings.OutputPath, "old.htm");
  EXPECT_EQ(app.RunConversion(), RunOutcome::kComplete);
  EXPECT_EQ(ReadTestFile("OLD.INI"), old_settings);
  const std::string written = ReadTestFile("new/S.INI");
  EXPECT_EQ(written.rfind("[File Locations]\r\nInput=Memopad.dat\r\nOutput=old.htm\r\n"
                          "[Mine]\r\nkept=1\r\n[Page Settings]",
                          0),
            0u)
      << written;

  // From then on the new file rules, whatever the old one says.
  WriteTestFile("OLD.INI", "[File Locations]\r\nOutput=other.htm\r\n");
  ScrivletApp later(front_end_, SettingsFiles{"new/S.INI", "OLD.INI"});
  later.Startup("");
  EXPECT_EQ(later.Settings.OutputPath, "old.htm");
}

}  // namespace
}  // namespace scrivlet
