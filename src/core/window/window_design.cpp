// The main window's design as data.
#include "core/window/window_design.h"

#include <algorithm>
#include <stdexcept>

#include "core/text/text_encoding.h"
#include "core/version.h"

namespace scrivlet {
namespace {

using K = ControlKind;
using I = ControlId;

const std::vector<ControlDesign> kControls = {
    {I::kLog, "Memo1", K::kMemo, "Form1", 0, 289, 313, 100, 0, "", ""},
    {I::kTopPanel, "Panel1", K::kPanel, "Form1", 0, 0, 627, 289, 1, "", ""},
    {I::kSpacingGroup, "RadioGroup1", K::kGroupBox, "Form1", 326, 296, 167, 89, 2,
     " Method to Preserve Spacing: ", ""},
    {I::kSpacingNbsp, "RadioButtonNbsp", K::kRadioButton, "Form1", 335, 315, 150, 17, 3,
     "&&nbsp; (good approximation)", ""},
    {I::kSpacingPre, "RadioButtonPRE", K::kRadioButton, "Form1", 335, 338, 113, 17, 4,
     "<PRE> (fixed font)", ""},
    {I::kSpacingNone, "RadioButtonNone", K::kRadioButton, "Form1", 335, 360, 113, 17, 5, "None",
     ""},
    {I::kResetGroup, "GroupBox1", K::kGroupBox, "Form1", 504, 296, 121, 88, 6,
     "Reset to Defaults:", ""},
    {I::kInputLabel, "Label1", K::kLabel, "Panel1", 5, 4, 43, 13, -1, "Input File", ""},
    {I::kInputPath, "Edit1", K::kEdit, "Panel1", 5, 19, 272, 21, 0, "", "Select Memo Data File"},
    {I::kChooseInput, "Button2", K::kButton, "Panel1", 286, 19, 24, 21, 1, "...",
     "Select Memo Data File"},
    {I::kOutputLabel, "Label2", K::kLabel, "Panel1", 5, 45, 51, 13, -1, "Output File", ""},
    {I::kOutputPath, "Edit2", K::kEdit, "Panel1", 5, 60, 272, 21, 2, "", "Select Output File"},
    {I::kChooseOutput, "Button3", K::kButton, "Panel1", 286, 60, 24, 21, 3, "...", ""},
    {I::kCategoriesLabel, "Label4", K::kLabel, "Panel1", 5, 88, 50, 13, -1, "Categories", ""},
    {I::kCategories, "PickCat", K::kCheckList, "Panel1", 5, 103, 121, 108, 4, "", ""},
    {I::kExcludePrivate, "CheckBox1", K::kCheckBox, "Panel1", 154, 96, 137, 25, 5,
     "Exclude Private Memos", ""},
    {I::kDrawingPanel, "pDrawing", K::kPanel, "Panel1", 131, 126, 179, 85, 11, "", ""},
    {I::kTitleLabel, "Label3", K::kLabel, "Panel1", 5, 216, 48, 13, -1, "Page Title", ""},
    {I::kPageTitle, "Edit3", K::kEdit, "Panel1", 5, 232, 304, 21, 6, "", ""},
    {I::kGo, "Button1", K::kButton, "Panel1", 126, 259, 57, 25, 8, "Go!", "Create the HTML file"},
    {I::kSwitchLayout, "ButtonAdv", K::kButton, "Panel1", 234, 259, 75, 25, 7, kAdvancedCaption,
     ""},
    {I::kHeaderLabel, "Label5", K::kLabel, "Panel1", 319, 2, 35, 13, -1, "Header", ""},
    {I::kHeaderText, "HeadText", K::kMemo, "Panel1", 319, 18, 307, 105, 9, "", ""},
    {I::kFooterLabel, "Label6", K::kLabel, "Panel1", 319, 127, 30, 13, -1, "Footer", ""},
    {I::kFooterText, "FootText", K::kMemo, "Panel1", 319, 142, 307, 100, 10, "", ""},
    {I::kConvertDrawings, "cbDrawings", K::kCheckBox, "pDrawing", 7, 8, 170, 17, 0,
     "Convert Memo PLUS drawings", ""},
    {I::kPrefixLabel, "Label7", K::kLabel, "pDrawing", 11, 32, 87, 13, -1, "Drawing File Prefix",
     ""},
    {I::kDrawingPrefix, "ePrefix", K::kEdit, "pDrawing", 8, 48, 97, 21, 1, "MPD", ""},
    {I::kResetHeader, "Button4", K::kButton, "GroupBox1", 22, 19, 75, 25, 0, "Header", ""},
    {I::kResetFooter, "Button5", K::kButton, "GroupBox1", 22, 53, 75, 25, 1, "Footer", ""},
    {I::kEncodingLabel, "Label8", K::kLabel, "Panel1", 319, 250, 72, 13, -1, "Text Encoding", ""},
    {I::kEncoding, "cbEncoding", K::kDropDown, "Panel1", 395, 246, 231, 21, 12, "auto", ""},
    {I::kNotebooks, "cbNotebooks", K::kCheckBox, "Panel1", 319, 270, 300, 17, 13,
     "One notebook per category (ENEX)", ""},
};

bool IsContainer(const ControlDesign& control) {
  return control.Kind == K::kPanel || control.Kind == K::kGroupBox;
}

bool HasChildren(std::string_view name) {
  return std::any_of(kControls.begin(), kControls.end(),
                     [&](const ControlDesign& c) { return name == c.Parent; });
}

void AppendTabOrder(std::string_view parent, std::vector<const ControlDesign*>& order) {
  std::vector<const ControlDesign*> children;
  for (const ControlDesign& c : kControls) {
    if (parent == c.Parent && c.Tab >= 0) children.push_back(&c);
  }
  std::sort(children.begin(), children.end(),
            [](const ControlDesign* a, const ControlDesign* b) { return a->Tab < b->Tab; });
  for (const ControlDesign* c : children) {
    if (IsContainer(*c) && HasChildren(c->Name)) {
      AppendTabOrder(c->Name, order);
    } else if (!IsContainer(*c)) {
      order.push_back(c);
    }
  }
}

bool IsOneOf(const ControlDesign& control, std::initializer_list<ControlId> ids) {
  return std::find(ids.begin(), ids.end(), control.Id) != ids.end();
}

}  // namespace

std::string WindowCaption() { return std::string(kApplicationTitle) + "   ver " + kShownVersion; }

const std::vector<ControlDesign>& MainWindowControls() { return kControls; }

const ControlDesign& Design(ControlId id) { return kControls.at(static_cast<std::size_t>(id)); }

const ControlDesign* ParentOf(const ControlDesign& control) {
  if (std::string_view(control.Parent) == "Form1") return nullptr;
  return &FindControl(control.Parent);
}

const ControlDesign& FindControl(std::string_view name) {
  for (const ControlDesign& c : kControls) {
    if (name == c.Name) return c;
  }
  throw std::out_of_range("no control named " + std::string(name));
}

ClientRect ClientPlace(const ControlDesign& control) {
  ClientRect rect{control.Left, control.Top, control.Width, control.Height};
  for (std::string_view parent = control.Parent; parent != "Form1";) {
    const ControlDesign& p = FindControl(parent);
    rect.Left += p.Left;
    rect.Top += p.Top;
    parent = p.Parent;
  }
  return rect;
}

std::vector<const ControlDesign*> TabOrder() {
  std::vector<const ControlDesign*> order;
  AppendTabOrder("Form1", order);
  return order;
}

bool ShownIn(const ControlDesign& control, bool advanced, bool drawings_found) {
  if (IsOneOf(control, {I::kTitleLabel, I::kPageTitle})) return !advanced;
  if (IsOneOf(control,
              {I::kDrawingPanel, I::kConvertDrawings, I::kPrefixLabel, I::kDrawingPrefix})) {
    return drawings_found;
  }
  return true;
}

bool EnabledIn(const ControlDesign& control, bool advanced) {
  if (advanced) return true;
  return ClientPlace(control).Left < kBasicClientWidth;
}

std::vector<std::string> DropDownItems(ControlId id) {
  std::vector<std::string> items;
  if (id == I::kEncoding) {
    for (const TextEncoding e : ChoosableEncodings()) items.emplace_back(EncodingName(e));
  }
  return items;
}

const std::vector<std::string>& InstructionLines() {
  static const std::vector<std::string> kLines = {
      "Instructions:",
      "1. Set the path to the Memo data file.  ",
      "    (i.e. C:\\Pilot\\UserName\\Memopad\\Memopad.dat)",
      "2. Un-select categories you don't want to convert.",
      "3. Fill in a name for the HTML output file.",
      "4. Fill in a title for the page.",
      "5. Push the \"Go\" button.",
      "",
  };
  return kLines;
}

}  // namespace scrivlet
