// Tests of the main window's design tables and the file choosers' set-ups, which both
// windows build from.
#include "core/window/window_design.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/version.h"
#include "core/window/chooser_filters.h"

namespace scrivlet {
namespace {

TEST(WindowDesignTest, EachIdAddressesItsOwnRowOfTheTable) {
  ASSERT_EQ(MainWindowControls().size(), static_cast<std::size_t>(kControlCount));
  std::set<std::string> names;
  for (int i = 0; i < kControlCount; ++i) {
    const ControlDesign& control = Design(static_cast<ControlId>(i));
    EXPECT_EQ(&control, &MainWindowControls()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(&FindControl(control.Name), &control);
    names.insert(control.Name);
  }
  EXPECT_EQ(names.size(), MainWindowControls().size());
  EXPECT_EQ(Design(ControlId::kInputPath).Name, std::string("Edit1"));
  EXPECT_EQ(ParentOf(Design(ControlId::kDrawingPrefix)), &Design(ControlId::kDrawingPanel));
  EXPECT_EQ(ParentOf(Design(ControlId::kLog)), nullptr);
  EXPECT_EQ(WindowCaption(), std::string("Pilot Scrivlet   ver ") + kShownVersion);
}

TEST(WindowDesignTest, ControlsInContainersLieWhereTheirParentsPlaceThem) {
  EXPECT_EQ(ClientPlace(FindControl("Memo1")), (ClientRect{0, 289, 313, 100}));
  EXPECT_EQ(ClientPlace(FindControl("Edit1")), (ClientRect{5, 19, 272, 21}));
  EXPECT_EQ(ClientPlace(FindControl("ePrefix")), (ClientRect{139, 174, 97, 21}));
  EXPECT_EQ(ClientPlace(FindControl("Button5")), (ClientRect{526, 349, 75, 25}));
  // Every control lies inside the Advanced client area.
  for (const ControlDesign& control : MainWindowControls()) {
    const ClientRect r = ClientPlace(control);
    EXPECT_LE(r.Left + r.Width, kAdvancedClientWidth) << control.Name;
    EXPECT_LE(r.Top + r.Height, kClientHeight) << control.Name;
  }
}

TEST(WindowDesignTest, TabVisitsEachParentsControlsInTheirOrder) {
  std::vector<std::string> names;
  for (const ControlDesign* control : TabOrder()) names.emplace_back(control->Name);
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "Memo1",       "Edit1",           "Button2",        "Edit2",           "Button3",
                "PickCat",     "CheckBox1",       "Edit3",          "ButtonAdv",       "Button1",
                "HeadText",    "FootText",        "cbDrawings",     "ePrefix",         "cbEncoding",
                "cbNotebooks", "RadioButtonNbsp", "RadioButtonPRE", "RadioButtonNone", "Button4",
                "Button5"}));
}

TEST(WindowDesignTest, HintsOnlyOnTheFourControlsThatHaveThem) {
  std::set<std::string> hinted;
  for (const ControlDesign& control : MainWindowControls()) {
    if (*control.Hint != '\0') hinted.insert(control.Name);
  }
  EXPECT_EQ(hinted, (std::set<std::string>{"Edit1", "Button2", "Edit2", "Button1"}));
}

TEST(WindowDesignTest, TheBasicLayoutCutsOffTheRightSideAndShowsThePageTitle) {
  const auto state = [](const char* name, bool advanced) {
    const ControlDesign& c = FindControl(name);
    return std::pair(ShownIn(c, advanced, false), EnabledIn(c, advanced));
  };
  for (const char* name :
       {"Label5", "HeadText", "FootText", "cbNotebooks", "RadioGroup1", "RadioButtonNbsp",
        "RadioButtonNone", "GroupBox1", "Button4", "Button5"}) {
    EXPECT_EQ(state(name, false), std::pair(true, false)) << name;
    EXPECT_EQ(state(name, true), std::pair(true, true)) << name;
  }
  for (const char* name : {"Edit3", "Label3"}) {
    EXPECT_EQ(state(name, false), std::pair(true, true)) << name;
    EXPECT_EQ(state(name, true), std::pair(false, true)) << name;
  }
  EXPECT_EQ(state("Button1", false), std::pair(true, true));
  EXPECT_FALSE(ShownIn(FindControl("ePrefix"), false, false));
  EXPECT_TRUE(ShownIn(FindControl("ePrefix"), true, true));
}

TEST(ChooserFiltersTest, TheWindowsDialogTakesTheFilterNulSeparated) {
  EXPECT_EQ(InputChooserSetup().Filter,
            "Data files (*.DAT)|*.DAT|All files (*.*)|*.*|Memo databases (*.pdb)|*.pdb|"
            "Memo Pad archives (*.dat, *.mpa)|*.dat;*.mpa|"
            "Memo exports (*.csv, *.tab, *.txt)|*.csv;*.tab;*.txt");
  EXPECT_EQ(NulSeparatedFilter("A (*.a)|*.a|All|*.*"),
            std::string("A (*.a)\0*.a\0All\0*.*\0\0", 21));
  EXPECT_EQ(BareExtension(InputChooserSetup().DefaultExt), "dat");
  EXPECT_EQ(OutputChooserSetup().Filter,
            "HTML files (*.HTM)|*.HTM|All files (*.*)|*.*|"
            "Evernote export files (*.enex)|*.enex|Markdown notes (*.md)|*.md|"
            "Handheld memo databases (*.pdb)|*.pdb");
  EXPECT_EQ(BareExtension(OutputChooserSetup().DefaultExt), "htm");
  EXPECT_EQ(OutputChooserSetup().Options, ofOverwritePrompt | ofHideReadOnly | ofCreatePrompt);
}

}  // namespace
}  // namespace scrivlet
