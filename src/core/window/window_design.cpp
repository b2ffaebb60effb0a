// The main window's design as data.
#include "core/window/window_design.h"

#include <algorithm>
#include <stdexcept>

namespace scrivlet {
namespace {

using K = ControlKind;

const std::vector<ControlDesign> kControls = {
    {"Memo1", K::kMemo, "Form1", 0, 289, 313, 100, 0, "", ""},
    {"Panel1", K::kPanel, "Form1", 0, 0, 627, 289, 1, "", ""},
    {"RadioGroup1", K::kGroupBox, "Form1", 326, 296, 167, 89, 2,
     " Method to Preserve Spacing: ", ""},
    {"RadioButtonNbsp", K::kRadioButton, "Form1", 335, 315, 150, 17, 3,
     "&&nbsp; (good approximation)", ""},
    {"RadioButtonPRE", K::kRadioButton, "Form1", 335, 338, 113, 17, 4, "<PRE> (fixed font)", ""},
    {"RadioButtonNone", K::kRadioButton, "Form1", 335, 360, 113, 17, 5, "None", ""},
    {"GroupBox1", K::kGroupBox, "Form1", 504, 296, 121, 88, 6, "Reset to Defaults:", ""},
    {"Label1", K::kLabel, "Panel1", 5, 4, 43, 13, -1, "Input File", ""},
    {"Edit1", K::kEdit, "Panel1", 5, 19, 272, 21, 0, "", "Select Memo Data File"},
    {"Button2", K::kButton, "Panel1", 286, 19, 24, 21, 1, "...", "Select Memo Data File"},
    {"Label2", K::kLabel, "Panel1", 5, 45, 51, 13, -1, "Output File", ""},
    {"Edit2", K::kEdit, "Panel1", 5, 60, 272, 21, 2, "", "Select Output File"},
    {"Button3", K::kButton, "Panel1", 286, 60, 24, 21, 3, "...", ""},
    {"Label4", K::kLabel, "Panel1", 5, 88, 50, 13, -1, "Categories", ""},
    {"PickCat", K::kCheckList, "Panel1", 5, 103, 121, 108, 4, "", ""},
    {"CheckBox1", K::kCheckBox, "Panel1", 154, 96, 137, 25, 5, "Exclude Private Memos", ""},
    {"pDrawing", K::kPanel, "Panel1", 131, 126, 179, 85, 11, "", ""},
    {"Label3", K::kLabel, "Panel1", 5, 216, 48, 13, -1, "Page Title", ""},
    {"Edit3", K::kEdit, "Panel1", 5, 232, 304, 21, 6, "", ""},
    {"Button1", K::kButton, "Panel1", 126, 259, 57, 25, 8, "Go!", "Create the HTML file"},
    {"ButtonAdv", K::kButton, "Panel1", 234, 259, 75, 25, 7, kAdvancedCaption, ""},
    {"Label5", K::kLabel, "Panel1", 319, 2, 35, 13, -1, "Header", ""},
    {"HeadText", K::kMemo, "Panel1", 319, 18, 307, 125, 9, "", ""},
    {"Label6", K::kLabel, "Panel1", 319, 147, 30, 13, -1, "Footer", ""},
    {"FootText", K::kMemo, "Panel1", 319, 162, 307, 125, 10, "", ""},
    {"cbDrawings", K::kCheckBox, "pDrawing", 7, 8, 170, 17, 0, "Convert Memo PLUS drawings", ""},
    {"Label7", K::kLabel, "pDrawing", 11, 32, 87, 13, -1, "Drawing File Prefix", ""},
    {"ePrefix", K::kEdit, "pDrawing", 8, 48, 97, 21, 1, "MPD", ""},
    {"Button4", K::kButton, "GroupBox1", 22, 19, 75, 25, 0, "Header", ""},
    {"Button5", K::kButton, "GroupBox1", 22, 53, 75, 25, 1, "Footer", ""},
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

bool Named(const ControlDesign& control, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), std::string_view(control.Name)) != names.end();
}

}  // namespace

const std::vector<ControlDesign>& MainWindowControls() { return kControls; }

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
  if (Named(control, {"Label3", "Edit3"})) return !advanced;
  if (Named(control, {"pDrawing", "cbDrawings", "Label7", "ePrefix"})) return drawings_found;
  return true;
}

bool EnabledIn(const ControlDesign& control, bool advanced) {
  if (advanced) return true;
  return ClientPlace(control).Left < kBasicClientWidth;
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
