// End-to-end tests of the scrivlet program: automatic mode, with a display and without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/memo_pad_builder.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace scrivlet {
namespace {

using testing::MemoPadBuilder;
using testing::ProgramResult;
using testing::ReadTestFile;
using testing::RunProgram;
using testing::TempDir;
using testing::WriteTestFile;

namespace fs = std::filesystem;

enum class Display { kNone, kOffscreen };

// Runs a program in `folder` with the settings file there, as from a shell; no display at
// all, or Qt's offscreen one.
ProgramResult RunIn(const char* program, const std::vector<std::string>& arguments,
                    const TempDir& folder, Display display) {
  return RunProgram(
      program, arguments, folder.Path(),
      {{"DISPLAY", std::nullopt},
       {"WAYLAND_DISPLAY", std::nullopt},
       {"QT_QPA_PLATFORM",
        display == Display::kOffscreen ? std::optional<std::string>("offscreen") : std::nullopt},
       {"SCRIVLET_INI", folder.File("SCRIVLET.INI")},
       {"HOME", folder.Path()},
       {"XDG_CONFIG_HOME", std::nullopt}});
}

std::string Archive() {
  return MemoPadBuilder()
      .Category(1, "Business")
      .Memo({.record_id = 1, .text = "Budget", .category_index = 1})
      .Build();
}

TEST(WindowProgramTest, WithoutADisplayTheWindowIsRefusedWithStatusTwo) {
  TempDir folder;
  const ProgramResult result = RunIn(SCRIVLET_GUI_PATH, {}, folder, Display::kNone);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_NE(result.err.find("needs a display"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(folder.File("SCRIVLET.INI")));
}

TEST(WindowProgramTest, WithoutADisplayAutoRunsAsTheWindowlessCommand) {
  const struct {
    const char* label;
    std::string ini;
    std::string archive;
  } kCases[] = {
      {"complete", "[File Locations]\r\nInput=Memopad.dat\r\nOutput=page.htm\r\n", Archive()},
      {"refused", "", Archive()},
      {"damaged archive", "[File Locations]\r\nInput=Memopad.dat\r\nOutput=page.htm\r\n",
       std::string("\0\x01PM", 4)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    ProgramResult results[2];
    const char* const programs[] = {SCRIVLET_GUI_PATH, SCRIVLET_CLI_PATH};
    for (int i = 0; i < 2; ++i) {
      TempDir folder;
      WriteTestFile(folder.File("Memopad.dat"), c.archive);
      WriteTestFile(folder.File("SCRIVLET.INI"), c.ini);
      results[i] = RunIn(programs[i], {"/AUTO"}, folder, Display::kNone);
      // Messages name the folder; make the two runs comparable.
      for (std::string* text : {&results[i].out, &results[i].err}) {
        for (auto at = text->find(folder.Path()); at != std::string::npos;
             at = text->find(folder.Path())) {
          text->replace(at, folder.Path().size(), "<folder>");
        }
      }
    }
    EXPECT_EQ(results[0], results[1]);
  }
}

TEST(WindowProgramTest, AutoWithADisplayConvertsAndEndsWithoutShowingTheWindow) {
  TempDir folder;
  WriteTestFile(folder.File("Memopad.dat"), Archive());
  WriteTestFile(folder.File("SCRIVLET.INI"),
                "[File Locations]\r\nInput=Memopad.dat\r\nOutput=page.htm\r\n"
                "[Categories]\r\nBusiness=1\r\n");
  const ProgramResult result = RunIn(SCRIVLET_GUI_PATH, {"/auto"}, folder, Display::kOffscreen);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_NE(ReadTestFile(folder.File("page.htm")).find("Budget"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder.File("SVLHead.txt")));
}

}  // namespace
}  // namespace scrivlet
