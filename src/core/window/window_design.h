// The main window's design as data: every control's place, size, caption, hint and place in
// the keyboard order, the two layouts and the log's instruction lines. A window front end
// builds its controls from these tables; the tests read them on any platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// Every control of the window, in the design table's order. The front ends and the window
// model address controls by these; the design's names (ControlDesign::Name) are what the
// window shows to tests and tools.
enum class ControlId {
  kLog,              // Memo1: the instructions, then what a run reports
  kTopPanel,         // Panel1: everything above the log
  kSpacingGroup,     // RadioGroup1
  kSpacingNbsp,      // RadioButtonNbsp
  kSpacingPre,       // RadioButtonPRE
  kSpacingNone,      // RadioButtonNone
  kResetGroup,       // GroupBox1
  kInputLabel,       // Label1
  kInputPath,        // Edit1
  kChooseInput,      // Button2
  kOutputLabel,      // Label2
  kOutputPath,       // Edit2
  kChooseOutput,     // Button3
  kCategoriesLabel,  // Label4
  kCategories,       // PickCat: the category tick list
  kExcludePrivate,   // CheckBox1
  kDrawingPanel,     // pDrawing: the Memo PLUS drawing options
  kTitleLabel,       // Label3
  kPageTitle,        // Edit3
  kGo,               // Button1
  kSwitchLayout,     // ButtonAdv
  kHeaderLabel,      // Label5
  kHeaderText,       // HeadText
  kFooterLabel,      // Label6
  kFooterText,       // FootText
  kConvertDrawings,  // cbDrawings
  kPrefixLabel,      // Label7
  kDrawingPrefix,    // ePrefix
  kResetHeader,      // Button4
  kResetFooter,      // Button5
  kEncodingLabel,    // Label8
  kEncoding,         // cbEncoding: the handheld's character set
  kNotebooks,        // cbNotebooks: an ENEX output as one file per category
};
inline constexpr int kControlCount = static_cast<int>(ControlId::kNotebooks) + 1;

enum class ControlKind {
  kMemo,   // multi-line text box
  kPanel,  // a container, drawn as a bevel or not at all
  kLabel,
  kEdit,       // one-line text box
  kButton,     // push button
  kCheckList,  // list of names with two-state ticks
  kCheckBox,
  kRadioButton,
  kGroupBox,  // a captioned frame
  kDropDown,  // a list of names to pick one of (DropDownItems), its text the picked name
};

struct ControlDesign {
  ControlId Id;
  const char* Name;
  ControlKind Kind;
  const char* Parent;            // "Form1" for the window itself
  int Left, Top, Width, Height;  // relative to the parent's client area
  int Tab;                       // keyboard order among the parent's controls; -1 for none
  const char* Caption;           // "" for none; in buttons "&" marks the access key, "&&" shows "&"
  const char* Hint;              // the tooltip ("" for none)
};

struct ClientRect {
  int Left, Top, Width, Height;
  friend bool operator==(const ClientRect&, const ClientRect&) = default;
};

inline constexpr const char* kApplicationTitle = "Pilot Scrivlet";
inline constexpr int kClientHeight = 389;
inline constexpr int kBasicClientWidth = 313;
inline constexpr int kAdvancedClientWidth = 627;
inline constexpr int kWindowLeft = 181;
inline constexpr int kWindowTop = 227;
inline constexpr int kCheckListItemHeight = 13;
inline constexpr int kFontPixelHeight = 11;         // the window's font: 8 point at 96 dpi
inline constexpr int kChooserFontPixelHeight = 21;  // the "..." buttons' bold font
inline constexpr const char* kAdvancedCaption = "Advanced >>";
inline constexpr const char* kBasicCaption = "<< Basic";

// The window's title: the program's name and its version.
std::string WindowCaption();

// Every control, parents before their children, in ControlId's order.
const std::vector<ControlDesign>& MainWindowControls();
const ControlDesign& Design(ControlId id);
const ControlDesign& FindControl(std::string_view name);
// The control a container's children name as their parent; "Form1" (the window) has none.
const ControlDesign* ParentOf(const ControlDesign& control);

// Where a control lies in the window's client area: its place plus its parents' places.
ClientRect ClientPlace(const ControlDesign& control);

// The controls that take the keyboard focus, in the order Tab visits them: each parent's
// controls by their tab positions, a container's controls where the container stands.
std::vector<const ControlDesign*> TabOrder();

// The client width of a layout.
inline int ClientWidth(bool advanced) {
  return advanced ? kAdvancedClientWidth : kBasicClientWidth;
}

// Whether a control is shown in a layout: the page title and its label only in the Basic
// layout, the drawing options only when the Memo PLUS backup was found at start-up.
bool ShownIn(const ControlDesign& control, bool advanced, bool drawings_found);

// Whether a control can be used in a layout: what the Basic width cuts off at its right
// edge can't be reached by the keyboard either.
bool EnabledIn(const ControlDesign& control, bool advanced);

// The names a drop-down list offers, in order: the encoding choice's are "auto" and the sets'
// names (text/text_encoding.h).
std::vector<std::string> DropDownItems(ControlId id);

// The log's lines as the window is created.
const std::vector<std::string>& InstructionLines();

}  // namespace scrivlet
