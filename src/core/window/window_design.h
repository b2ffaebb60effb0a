// The main window's design as data: every control's place, size, caption, hint and place in
// the keyboard order, the two layouts and the log's instruction lines. A window front end
// builds its controls from these tables; the tests read them on any platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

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
};

struct ControlDesign {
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

inline constexpr const char* kWindowCaption = "Pilot Scrivlet   ver 1.1f";
inline constexpr const char* kApplicationTitle = "Pilot Scrivlet";
inline constexpr int kClientHeight = 389;
inline constexpr int kBasicClientWidth = 313;
inline constexpr int kAdvancedClientWidth = 627;
inline constexpr int kWindowLeft = 181;
inline constexpr int kWindowTop = 227;
inline constexpr int kCheckListItemHeight = 13;
inline constexpr const char* kAdvancedCaption = "Advanced >>";
inline constexpr const char* kBasicCaption = "<< Basic";

// Every control, parents before their children.
const std::vector<ControlDesign>& MainWindowControls();
const ControlDesign& FindControl(std::string_view name);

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

// The log's lines as the window is created.
const std::vector<std::string>& InstructionLines();

}  // namespace scrivlet
