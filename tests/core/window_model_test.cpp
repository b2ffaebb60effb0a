// Tests of the window model: what it asks of a window, through a stand-in view that keeps
// each control's state and records the calls that make up a run.
#include "core/window/window_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "core/text/text_lines.h"
#include "support/memo_pad_builder.h"
#include "support/pdb_builder.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::MemoPadBuilder;
using testing::ReadTestFile;
using testing::TempDir;
using testing::WriteTestFile;

// A window without a toolkit: each control's text, tick, visibility and enabled state.
class FakeView : public WindowView {
 public:
  void SetText(ControlId control, const std::string& text) override { texts[control] = text; }
  std::string Text(ControlId control) const override {
    const auto found = texts.find(control);
    return found == texts.end() ? std::string() : found->second;
  }
  void SetChecked(ControlId control, bool checked) override { checks[control] = checked; }
  bool Checked(ControlId control) const override {
    const auto found = checks.find(control);
    return found != checks.end() && found->second;
  }
  void SetTicks(const std::vector<CategoryTick>& new_ticks) override {
    ticks = new_ticks;
    events.push_back("ticks: " + std::to_string(ticks.size()));
  }
  std::vector<CategoryTick> Ticks() const override { return ticks; }
  void SetShown(ControlId control, bool is_shown) override { shown[control] = is_shown; }
  void SetEnabled(ControlId control, bool is_enabled) override { enabled[control] = is_enabled; }
  void SetClientWidth(int new_width) override { width = new_width; }
  void ChooseFile(const ChooserSetup& setup, std::string& file_name) override {
    chooser_filters.push_back(setup.Filter);
    chooser_starts.push_back(file_name);
    if (next_choice) file_name = *next_choice;  // else cancelled
    next_choice.reset();
  }
  void ClearLog() override {
    texts[ControlId::kLog].clear();
    events.push_back("clear log");
  }
  void AppendLog(const std::string& line) override { events.push_back("log: " + line); }
  void MessageBox(const std::string& text) override { events.push_back("box: " + text); }
  void ErrorBox(const std::string& message) override { events.push_back("error: " + message); }
  void RunStarting() override { events.push_back("run starting"); }
  void RunEnded() override { events.push_back("run ended"); }

  std::map<ControlId, std::string> texts;
  std::map<ControlId, bool> checks, shown, enabled;
  std::vector<CategoryTick> ticks;
  int width = kAdvancedClientWidth;  // as created
  std::optional<std::string> next_choice;
  std::vector<std::string> chooser_filters, chooser_starts, events;
};

// Each test runs in its own folder, where the settings and template files go.
class WindowModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    WriteTestFile("Memopad.dat", MemoPadBuilder()
                                     .Category(1, "Business")
                                     .Memo({.record_id = 1, .text = "Budget", .category_index = 1})
                                     .Build());
    model_.ShowAsCreated();
  }
  void TearDown() override { std::filesystem::current_path(old_folder_); }

  // Whether a control is shown and enabled as the design has it in a layout.
  void ExpectLayout(bool advanced, bool drawings_found) {
    SCOPED_TRACE(advanced ? "Advanced" : "Basic");
    EXPECT_EQ(model_.Advanced(), advanced);
    EXPECT_EQ(view_.width, ClientWidth(advanced));
    EXPECT_EQ(view_.texts[ControlId::kSwitchLayout], advanced ? kBasicCaption : kAdvancedCaption);
    EXPECT_EQ(model_.App().Settings.AdvancedLayout, advanced);
    for (const ControlDesign& control : MainWindowControls()) {
      EXPECT_EQ(view_.enabled.at(control.Id), EnabledIn(control, advanced)) << control.Name;
      const ControlDesign* parent = ParentOf(control);
      if (parent != nullptr && parent->Id == ControlId::kDrawingPanel) continue;
      EXPECT_EQ(view_.shown.at(control.Id), ShownIn(control, advanced, drawings_found))
          << control.Name;
    }
  }

  TempDir dir_;
  std::filesystem::path old_folder_;
  FakeView view_;
  WindowModel model_{view_, "S.INI"};
};

TEST_F(WindowModelTest, TheWindowAsCreatedShowsTheInstructionsAndTheDesignedTicks) {
  EXPECT_EQ(SplitLines(view_.texts[ControlId::kLog]), InstructionLines());
  EXPECT_EQ(view_.texts[ControlId::kHeaderText], InitialHeaderText());
  EXPECT_EQ(view_.texts[ControlId::kFooterText], InitialFooterText());
  EXPECT_TRUE(view_.checks[ControlId::kExcludePrivate]);
  EXPECT_TRUE(view_.checks[ControlId::kSpacingNbsp]);
  EXPECT_FALSE(view_.shown[ControlId::kDrawingPanel]);
  EXPECT_FALSE(model_.Advanced());
  EXPECT_FALSE(model_.App().HeadChanged);
  EXPECT_FALSE(model_.App().FootChanged);
}

TEST_F(WindowModelTest, TheLayoutSwitchKeepsItsOwnStateWhateverTheCaptionSays) {
  model_.SwitchLayout();
  ExpectLayout(true, false);
  view_.texts[ControlId::kSwitchLayout] = "something else";
  model_.SwitchLayout();
  ExpectLayout(false, false);
  model_.SwitchLayout();
  ExpectLayout(true, false);
}

TEST_F(WindowModelTest, StartUpFillsTheControlsFromTheSettingsFile) {
  // The Memo PLUS backup where the handheld's desktop software keeps it, beside the archive's
  // folder.
  const std::string archive = dir_.File("Palm/Memopad/Memopad.dat");
  std::filesystem::create_directories(dir_.File("Palm/Memopad"));
  std::filesystem::copy_file("Memopad.dat", archive);
  WriteTestFile(dir_.File("Palm/Backup/MemoPlusDrawingDB.PDB"), "");
  WriteTestFile("S.INI", "[File Locations]\r\nInput=" + archive +
                             "\r\nOutput=p.htm\r\n"
                             "[Page Settings]\r\nTitle=Caf\xE9\r\nSpaceMode=2\r\nAdvanced=0\r\n"
                             "ExcludePrivate=0\r\n[Categories]\r\nBusiness=1\r\n"
                             "[Memo PLUS]\r\nDoDrawings=1\r\nPrefix=Pic\r\n");
  const StartupResult result = model_.Start("");
  ASSERT_FALSE(result.Failed);
  EXPECT_EQ(view_.texts[ControlId::kInputPath], archive);
  EXPECT_EQ(view_.texts[ControlId::kOutputPath], "p.htm");
  EXPECT_EQ(view_.texts[ControlId::kPageTitle], "Caf\xE9");
  EXPECT_EQ(view_.texts[ControlId::kDrawingPrefix], "Pic");
  EXPECT_FALSE(view_.checks[ControlId::kSpacingNbsp]);
  EXPECT_TRUE(view_.checks[ControlId::kSpacingPre]);
  EXPECT_FALSE(view_.checks[ControlId::kSpacingNone]);
  EXPECT_FALSE(view_.checks[ControlId::kExcludePrivate]);
  EXPECT_TRUE(view_.checks[ControlId::kConvertDrawings]);
  ASSERT_EQ(view_.ticks.size(), 2u);
  EXPECT_TRUE(view_.ticks[1].Ticked);
  // "Advanced=0" stores the Advanced layout; the backup's presence shows the drawing options.
  ASSERT_TRUE(model_.App().DrawingFileFound);
  ExpectLayout(true, true);
  // The built-in lines went in as the model's fill, which the core counts as a change.
  EXPECT_EQ(view_.texts[ControlId::kHeaderText], JoinLinesCrLf(BuiltInHeaderLines()));
  EXPECT_TRUE(model_.App().HeadChanged);
}

TEST_F(WindowModelTest, ResetsAndEditsSetOnlyTheirOwnFlag) {
  WriteTestFile("SVLHead.txt", InitialHeaderText());
  WriteTestFile("SVLFoot.txt", InitialFooterText());
  model_.Start("");
  ASSERT_FALSE(model_.App().HeadChanged);
  ASSERT_FALSE(model_.App().FootChanged);
  model_.ResetHeader();
  EXPECT_EQ(view_.texts[ControlId::kHeaderText], JoinLinesCrLf(BuiltInHeaderLines()));
  EXPECT_TRUE(model_.App().HeadChanged);
  EXPECT_FALSE(model_.App().FootChanged);
  model_.FooterEdited();
  EXPECT_TRUE(model_.App().FootChanged);
  model_.ResetFooter();
  EXPECT_EQ(view_.texts[ControlId::kFooterText], JoinLinesCrLf(BuiltInFooterLines()));
}

TEST_F(WindowModelTest, TheInputChooserLoadsTheChosenArchiveOrEmptiesTheList) {
  model_.Start("");
  view_.next_choice = "Memopad.dat";
  model_.ChooseInput();
  EXPECT_EQ(view_.chooser_filters.back(), InputChooserSetup().Filter);
  EXPECT_EQ(view_.chooser_starts.back(), "");
  EXPECT_EQ(view_.texts[ControlId::kInputPath], "Memopad.dat");
  EXPECT_EQ(model_.App().Settings.InputPath, "Memopad.dat");
  EXPECT_EQ(view_.ticks.size(), 2u);

  // A cancel keeps the name, and reloads the file while it is there.
  view_.ticks.clear();
  model_.ChooseInput();
  EXPECT_EQ(view_.chooser_starts.back(), "Memopad.dat");
  EXPECT_EQ(view_.ticks.size(), 2u);
  std::filesystem::remove("Memopad.dat");
  model_.ChooseInput();
  EXPECT_TRUE(view_.ticks.empty());

  WriteTestFile("damaged.dat", std::string("\0\x01PM", 4));
  view_.next_choice = "damaged.dat";
  view_.events.clear();
  model_.ChooseInput();
  EXPECT_EQ(view_.events,
            (std::vector<std::string>{"ticks: 0", "error: damaged.dat is damaged: it ends early"}));
}

TEST_F(WindowModelTest, TheDrawingOptionsFollowTheChosenArchive) {
  // Two copies of the archive, one with a Memo PLUS backup beside its folder holding a
  // drawing for memo 1; drawings ticked throughout.
  const std::string plain = dir_.File("plain/Memopad/Memopad.dat");
  const std::string drawn = dir_.File("palm/Memopad/Memopad.dat");
  for (const std::string& archive : {plain, drawn}) {
    WriteTestFile(archive, ReadTestFile("Memopad.dat"));
  }
  WriteTestFile(dir_.File("palm/Backup/MemoPlusDrawingDB.PDB"),
                testing::PalmDatabase(
                    testing::kMemoPlusVariant1,
                    {testing::Variant1Record(1, "Budget", testing::DrawingBytes({{3, 4}}))}));
  WriteTestFile("S.INI", "[File Locations]\r\nInput=" + plain +
                             "\r\nOutput=p.htm\r\n[Categories]\r\nBusiness=1\r\n"
                             "[Memo PLUS]\r\nDoDrawings=1\r\n");
  model_.Start("");
  ASSERT_FALSE(view_.shown[ControlId::kDrawingPanel]);

  struct Step {
    const std::string& archive;
    bool shown;
  };
  for (const Step& step : {Step{drawn, true}, Step{plain, false}, Step{drawn, true}}) {
    SCOPED_TRACE(step.archive);
    view_.next_choice = step.archive;
    model_.ChooseInput();
    EXPECT_EQ(view_.shown[ControlId::kDrawingPanel], step.shown);
    EXPECT_EQ(model_.App().DrawingFileFound, step.shown);
    // Hiding the panel leaves the tick for the run to drop with its message.
    EXPECT_TRUE(view_.checks[ControlId::kConvertDrawings]);
  }
  // The run reads the chosen archive's database.
  model_.Go();
  EXPECT_TRUE(std::filesystem::exists("MPD1.jpg"));

  // A run of the archive without one drops the option with its message and writes no
  // drawing, where the last archive's database would have given one.
  std::filesystem::remove("MPD1.jpg");
  view_.next_choice = plain;
  model_.ChooseInput();
  view_.events.clear();
  model_.Go();
  ASSERT_GE(view_.events.size(), 2u);
  EXPECT_EQ(view_.events[1], "box: Memo PLUS Drawings File Not Found");
  EXPECT_FALSE(view_.checks[ControlId::kConvertDrawings]);
  EXPECT_FALSE(std::filesystem::exists("MPD1.jpg"));

  // A database that appears after the choice shows the panel at the next run, which reads
  // it, not the last archive's: it has no drawing for memo 1.
  WriteTestFile(dir_.File("plain/Backup/MemoPlusDrawingDB.PDB"),
                testing::PalmDatabase(
                    testing::kMemoPlusVariant1,
                    {testing::Variant1Record(2, "Other", testing::DrawingBytes({{3, 4}}))}));
  view_.checks[ControlId::kConvertDrawings] = true;
  model_.Go();
  EXPECT_TRUE(view_.shown[ControlId::kDrawingPanel]);
  EXPECT_TRUE(std::filesystem::exists("p.htm"));
  EXPECT_FALSE(std::filesystem::exists("MPD1.jpg"));
}

TEST_F(WindowModelTest, TheOutputChooserStartsFromMemoPadHtmWhenNoPageIsNamed) {
  model_.ChooseOutput();
  EXPECT_EQ(view_.chooser_filters.back(), OutputChooserSetup().Filter);
  EXPECT_EQ(view_.chooser_starts.back(), kDefaultOutputName);
  EXPECT_EQ(view_.texts[ControlId::kOutputPath], kDefaultOutputName);
  view_.next_choice = "site.htm";
  model_.ChooseOutput();
  model_.ChooseOutput();
  EXPECT_EQ(view_.chooser_starts.back(), "site.htm");
  EXPECT_EQ(view_.texts[ControlId::kOutputPath], "site.htm");
}

// The notebooks tick and its key: stored once chosen, so a settings file that never had it
// stays without it.
TEST_F(WindowModelTest, TheNotebooksTickIsStoredOnceChosen) {
  WriteTestFile("S.INI", "[File Locations]\r\nInput=Memopad.dat\r\nOutput=p.htm\r\n");
  model_.Start("");
  EXPECT_FALSE(view_.checks[ControlId::kNotebooks]);
  model_.Go();
  EXPECT_EQ(ReadTestFile("S.INI").find("[Options]"), std::string::npos);

  view_.checks[ControlId::kNotebooks] = true;
  model_.Go();
  EXPECT_TRUE(model_.App().Settings.Notebooks);
  EXPECT_NE(ReadTestFile("S.INI").find("[Options]\r\nNotebooks=1\r\n"), std::string::npos);
  view_.checks[ControlId::kNotebooks] = false;
  model_.Go();
  EXPECT_NE(ReadTestFile("S.INI").find("[Options]\r\nNotebooks=0\r\n"), std::string::npos);

  WriteTestFile("S.INI", "[File Locations]\r\nInput=Memopad.dat\r\n[options]\r\nnotebooks=1\r\n");
  model_.Start("");
  EXPECT_TRUE(view_.checks[ControlId::kNotebooks]);
}

TEST_F(WindowModelTest, GoTakesTheControlsValuesAndLogsTheRunInsideTheHold) {
  model_.Start("");
  model_.SwitchLayout();  // Advanced
  view_.texts[ControlId::kInputPath] = "Memopad.dat";
  view_.texts[ControlId::kOutputPath] = "p.htm";
  view_.texts[ControlId::kPageTitle] = "Notes";
  view_.checks[ControlId::kSpacingNbsp] = false;
  view_.checks[ControlId::kSpacingNone] = true;
  view_.texts[ControlId::kHeaderText] = "<html>\r\n<body>\r\n";
  view_.events.clear();
  model_.Go();
  EXPECT_EQ(view_.events,
            (std::vector<std::string>{"run starting", "clear log", "log: Loading MemoPad File...",
                                      "ticks: 2", "log: Starting Conversion...",
                                      "log: Conversion Complete.", "log: p.htm has been created.",
                                      "run ended"}));
  const ConversionSettings& settings = model_.App().Settings;
  EXPECT_EQ(settings.SpaceMode, SpaceModes::kNone);
  EXPECT_TRUE(settings.AdvancedLayout);
  EXPECT_EQ(settings.HeaderLines, (LineList{"<html>", "<body>"}));
  EXPECT_EQ(ReadTestFile("SVLHead.txt"), "<html>\r\n<body>\r\n");
  const std::string ini = ReadTestFile("S.INI");
  EXPECT_NE(ini.find("Title=Notes\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("SpaceMode=3\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Advanced=0\r\n"), std::string::npos) << ini;

  // A refused run still ends the hold.
  view_.texts[ControlId::kOutputPath].clear();
  view_.events.clear();
  model_.Go();
  EXPECT_EQ(view_.events,
            (std::vector<std::string>{"run starting", "box: No File(s) Selected", "run ended"}));
}

}  // namespace
}  // namespace scrivlet
