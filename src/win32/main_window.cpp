// TForm1 on Windows: the controls as designed, their handlers, and what the core reports.
#include "win32/main_window.h"

// clang-format off
#include "core/platform/windows_api.h"
#include <commctrl.h>
// clang-format on

#include <new>
#include <utility>
#include <vector>

#include "core/platform/file_system.h"
#include "core/settings/conversion_settings.h"
#include "core/text/text_lines.h"
#include "core/window/chooser_filters.h"
#include "win32/check_list.h"

namespace scrivlet::win32 {
namespace {

constexpr char kWindowClass[] = "ScrivletTForm1";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr char kDesignFace[] = "MS Sans Serif";

int CALLBACK NoteFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const char* face) {
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExA(dc, &wanted, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

// The designed face at a pixel height, or the system's dialog face where it is missing.
HFONT DesignFont(int pixel_height, bool bold) {
  LOGFONTA font{};
  if (FaceInstalled(kDesignFace)) {
    lstrcpynA(font.lfFaceName, kDesignFace, LF_FACESIZE);
  } else {
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  }
  font.lfHeight = -pixel_height;
  font.lfWidth = 0;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  return CreateFontIndirectA(&font);
}

// The window's outer size for a client area of the given size.
SIZE OuterSize(int client_width, int client_height) {
  RECT rect{0, 0, client_width, client_height};
  AdjustWindowRectEx(&rect, kWindowStyle, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

bool IsPushButton(HWND control) {
  char name[16] = {};
  GetClassNameA(control, name, sizeof name);
  if (lstrcmpiA(name, "Button") != 0) return false;
  const LONG_PTR type = GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The header and footer editors take Tab as a character, as they take Enter; the log, a
// read-only multi-line box, leaves both to the dialog manager (Tab moves on).
constexpr wchar_t kEditorOldProc[] = L"ScrivletEditorProc";
constexpr wchar_t kEditorTakesTabs[] = L"ScrivletEditorTakesTabs";
LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto old_proc = reinterpret_cast<WNDPROC>(GetPropW(editor, kEditorOldProc));
  if (message == WM_GETDLGCODE) {
    const LRESULT code = CallWindowProcW(old_proc, editor, message, wparam, lparam);
    if (GetPropW(editor, kEditorTakesTabs) != nullptr) return code | DLGC_WANTTAB;
    return code & ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(editor, kEditorOldProc);
    RemovePropW(editor, kEditorTakesTabs);
  }
  return CallWindowProcW(old_proc, editor, message, wparam, lparam);
}

void SetTabKeyUse(HWND editor, bool takes_tabs) {
  const LONG_PTR old_proc =
      SetWindowLongPtrW(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorProc));
  SetPropW(editor, kEditorOldProc, reinterpret_cast<HANDLE>(old_proc));
  if (takes_tabs) SetPropW(editor, kEditorTakesTabs, reinterpret_cast<HANDLE>(1));
}

// Labels size themselves to their text, so a face wider than the designed one doesn't cut
// or wrap them.
void FitLabel(HWND label, HFONT font, const char* text) {
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE extent{};
  GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  RECT rect;
  GetWindowRect(label, &rect);
  SetWindowPos(label, nullptr, 0, 0, extent.cx, rect.bottom - rect.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, SettingsFiles settings)
    : instance_(instance), app_(*this, std::move(settings)) {}

TForm1::~TForm1() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
  if (chooser_font_ != nullptr) DeleteObject(chooser_font_);
}

bool TForm1::Create() {
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &TForm1::WindowProc;
  window_class.hInstance = instance_;
  window_class.hIcon = LoadIconA(instance_, "MAINICON");
  window_class.hIconSm = static_cast<HICON>(LoadImageA(instance_, "MAINICON", IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  if (RegisterClassExA(&window_class) == 0) return false;

  const SIZE size = OuterSize(kAdvancedClientWidth, kClientHeight);
  window_ = CreateWindowExA(0, kWindowClass, kWindowCaption, kWindowStyle, kWindowLeft, kWindowTop,
                            size.cx, size.cy, nullptr, nullptr, instance_, this);
  if (window_ == nullptr) return false;
  CreateFonts();
  CreateControls();
  AddHints();
  return true;
}

void TForm1::CreateFonts() {
  font_ = DesignFont(11, false);
  chooser_font_ = DesignFont(21, true);
}

HWND TForm1::CreateControl(const ControlDesign& control, DWORD extra_style) {
  const char* window_class = "BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE | extra_style;
  DWORD ex_style = 0;
  const char* text = control.Caption;
  switch (control.Kind) {
    case ControlKind::kMemo:
      window_class = "EDIT";
      ex_style = WS_EX_CLIENTEDGE;
      style |= ES_MULTILINE | ES_AUTOVSCROLL;
      // The log wraps its lines; the header and footer editors don't, and show both
      // scroll bars.
      if (std::string_view(control.Name) == "Memo1") {
        style |= ES_READONLY;
      } else {
        style |= ES_AUTOHSCROLL | ES_WANTRETURN | WS_HSCROLL | WS_VSCROLL;
      }
      break;
    case ControlKind::kEdit:
      window_class = "EDIT";
      ex_style = WS_EX_CLIENTEDGE;
      style |= ES_AUTOHSCROLL;
      break;
    case ControlKind::kLabel:
      window_class = "STATIC";
      style |= SS_LEFT | SS_NOPREFIX;
      break;
    case ControlKind::kButton:
      style |= BS_PUSHBUTTON;
      break;
    case ControlKind::kCheckBox:
      style |= BS_AUTOCHECKBOX;
      break;
    case ControlKind::kRadioButton:
      style |= BS_AUTORADIOBUTTON;
      break;
    case ControlKind::kGroupBox:
      style |= BS_GROUPBOX;
      break;
    case ControlKind::kCheckList:
      window_class = "LISTBOX";
      ex_style = WS_EX_CLIENTEDGE;
      style = kCheckListStyle | WS_VISIBLE | extra_style;
      break;
    case ControlKind::kPanel:
      return nullptr;  // drawn by the window itself
  }
  const ClientRect place = ClientPlace(control);
  const int id = kFirstControlId + static_cast<int>(controls_.size());
  HWND hwnd = CreateWindowExA(
      ex_style, window_class, text, style, place.Left, place.Top, place.Width, place.Height,
      window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  controls_.emplace(control.Name, hwnd);
  names_by_id_.emplace(id, control.Name);
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (control.Kind == ControlKind::kLabel) FitLabel(hwnd, font_, control.Caption);
  return hwnd;
}

void TForm1::CreateControls() {
  // Labels and frames first: the controls after them follow in the keyboard order, since
  // the dialog manager walks the controls in the order they were made. A group starts at
  // every control that Tab reaches, save the second and third spacing buttons, which
  // make one group with the first.
  for (const ControlDesign& control : MainWindowControls()) {
    if (control.Kind == ControlKind::kLabel || control.Kind == ControlKind::kGroupBox) {
      CreateControl(control, 0);
    }
  }
  for (const ControlDesign* control : TabOrder()) {
    const std::string_view name = control->Name;
    DWORD style = WS_TABSTOP;
    if (name != "RadioButtonPRE" && name != "RadioButtonNone") style |= WS_GROUP;
    CreateControl(*control, style);
  }
  HWND memo = Control("Memo1");
  SetTabKeyUse(memo, false);
  std::string instructions;
  for (const std::string& line : InstructionLines()) instructions += line + "\r\n";
  SetWindowTextA(memo, instructions.c_str());
  for (const char* name : {"Edit1", "Edit2"}) SendMessageA(Control(name), EM_SETREADONLY, TRUE, 0);
  for (const char* name : {"HeadText", "FootText"}) {
    SendMessageA(Control(name), EM_SETLIMITTEXT, 0, 0);
    SetTabKeyUse(Control(name), true);
  }
  filling_ = true;
  SetWindowTextA(Control("HeadText"), InitialHeaderText().c_str());
  SetWindowTextA(Control("FootText"), InitialFooterText().c_str());
  filling_ = false;

  for (const char* name : {"Button2", "Button3"}) {
    SendMessageA(Control(name), WM_SETFONT, reinterpret_cast<WPARAM>(chooser_font_), FALSE);
  }
  MakeCheckList(Control("PickCat"));
  SendMessageA(Control("CheckBox1"), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(Control("RadioButtonNbsp"), BM_SETCHECK, BST_CHECKED, 0);
  KeepTabOnTickedSpacing();
  ShowDrawingOptions(false);
}

void TForm1::AddHints() {
  tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
  if (tooltip_ == nullptr) return;
  for (const ControlDesign& control : MainWindowControls()) {
    if (*control.Hint == '\0') continue;
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(Control(control.Name));
    tool.lpszText = const_cast<char*>(control.Hint);
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

HWND TForm1::Control(std::string_view name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second;
}

void TForm1::Show() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetFocus(Control("Memo1"));
}

StartupResult TForm1::FormCreate(std::string_view first_argument) {
  const StartupResult result = app_.Startup(first_argument);
  SettingsToControls(result);
  return result;
}

void TForm1::SettingsToControls(const StartupResult& startup) {
  const ConversionSettings& settings = app_.Settings;
  SetWindowTextA(Control("Edit1"), settings.InputPath.c_str());
  SetWindowTextA(Control("Edit2"), settings.OutputPath.c_str());
  SetWindowTextA(Control("Edit3"), settings.PageTitle.c_str());
  const char* const spacing[] = {"RadioButtonNbsp", "RadioButtonPRE", "RadioButtonNone"};
  for (int mode = 1; mode <= 3; ++mode) {
    SendMessageA(Control(spacing[mode - 1]), BM_SETCHECK,
                 mode == static_cast<int>(settings.SpaceMode) ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  KeepTabOnTickedSpacing();
  SendMessageA(Control("CheckBox1"), BM_SETCHECK,
               settings.ExcludePrivate ? BST_CHECKED : BST_UNCHECKED, 0);
  SendMessageA(Control("cbDrawings"), BM_SETCHECK,
               settings.DoDrawings ? BST_CHECKED : BST_UNCHECKED, 0);
  SetWindowTextA(Control("ePrefix"), settings.DrawingPrefix.c_str());
  FillCheckList(Control("PickCat"), settings.CategoryTicks);
  ShowDrawingOptions(app_.DrawingFileFound);
  // A start-up that ended early leaves the later steps' controls as designed.
  if (startup.LayoutApplied) ShowLayout(settings.AdvancedLayout);
  filling_ = true;  // the core has already judged whether the fill is a change
  if (startup.HeaderFilled) FillEditor(Control("HeadText"), settings.HeaderLines);
  if (startup.FooterFilled) FillEditor(Control("FootText"), settings.FooterLines);
  filling_ = false;
}

void TForm1::ControlsToSettings() {
  ConversionSettings& settings = app_.Settings;
  settings.InputPath = Text(Control("Edit1"));
  settings.OutputPath = Text(Control("Edit2"));
  settings.PageTitle = Text(Control("Edit3"));
  if (SendMessageA(Control("RadioButtonPRE"), BM_GETCHECK, 0, 0) == BST_CHECKED) {
    settings.SpaceMode = SpaceModes::kPre;
  } else if (SendMessageA(Control("RadioButtonNone"), BM_GETCHECK, 0, 0) == BST_CHECKED) {
    settings.SpaceMode = SpaceModes::kNone;
  } else {
    settings.SpaceMode = SpaceModes::kNbsp;
  }
  settings.AdvancedLayout = Text(Control("ButtonAdv")) != kAdvancedCaption;
  settings.ExcludePrivate = SendMessageA(Control("CheckBox1"), BM_GETCHECK, 0, 0) == BST_CHECKED;
  settings.CategoryTicks = ReadCheckList(Control("PickCat"));
  settings.DoDrawings = SendMessageA(Control("cbDrawings"), BM_GETCHECK, 0, 0) == BST_CHECKED;
  settings.DrawingPrefix = Text(Control("ePrefix"));
  settings.HeaderLines = SplitLines(Text(Control("HeadText")));
  settings.FooterLines = SplitLines(Text(Control("FootText")));
}

std::string TForm1::Text(HWND control) const {
  const int length = GetWindowTextLengthA(control);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void TForm1::FillEditor(HWND editor, const LineList& lines) {
  SetWindowTextA(editor, JoinLinesCrLf(lines).c_str());
}

void TForm1::ShowLayout(bool advanced) {
  SetWindowTextA(Control("ButtonAdv"), advanced ? kBasicCaption : kAdvancedCaption);
  const SIZE size = OuterSize(ClientWidth(advanced), kClientHeight);
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (const ControlDesign& control : MainWindowControls()) {
    HWND hwnd = Control(control.Name);
    if (hwnd == nullptr) continue;
    ShowWindow(hwnd, ShownIn(control, advanced, drawings_shown_) ? SW_SHOWNA : SW_HIDE);
    EnableWindow(hwnd, EnabledIn(control, advanced));
  }
  app_.Settings.AdvancedLayout = advanced;
}

void TForm1::ShowDrawingOptions(bool shown) {
  drawings_shown_ = shown;
  for (const char* name : {"cbDrawings", "Label7", "ePrefix"}) {
    ShowWindow(Control(name), shown ? SW_SHOWNA : SW_HIDE);
  }
  const ClientRect panel = ClientPlace(FindControl("pDrawing"));
  RECT rect{panel.Left, panel.Top, panel.Left + panel.Width, panel.Top + panel.Height};
  InvalidateRect(window_, &rect, TRUE);
}

void TForm1::KeepTabOnTickedSpacing() {
  // Tab enters the spacing group on its ticked button; the arrow keys move within it.
  for (const char* name : {"RadioButtonNbsp", "RadioButtonPRE", "RadioButtonNone"}) {
    HWND button = Control(name);
    LONG_PTR style = GetWindowLongPtrA(button, GWL_STYLE);
    if (SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      style |= WS_TABSTOP;
    } else {
      style &= ~static_cast<LONG_PTR>(WS_TABSTOP);
    }
    SetWindowLongPtrA(button, GWL_STYLE, style);
  }
}

HWND TForm1::BoxOwner() const {
  return window_ != nullptr && IsWindowVisible(window_) ? window_ : nullptr;
}

void TForm1::Button1Click() {
  ControlsToSettings();
  // The run holds the window until it ends; the wait cursor shows meanwhile, and each
  // log line is painted as it is added.
  running_ = true;
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  app_.RunConversion();
  SetCursor(previous);
  running_ = false;
}

void TForm1::Button2Click() {
  std::string file_name = Text(Control("Edit1"));
  // A cancel keeps the initial name, which reloads the same file.
  open_dialog_.Execute(window_, InputChooserSetup(), file_name);
  SetWindowTextA(Control("Edit1"), file_name.c_str());
  app_.Settings.InputPath = file_name;
  if (FileExists(file_name)) {
    RunGuarded(*this, [this] { app_.LoadCategories(); });
  } else {
    app_.ClearTickList();
  }
}

void TForm1::Button3Click() {
  std::string file_name = Text(Control("Edit2"));
  if (file_name.empty()) file_name = kDefaultOutputName;
  open_dialog_.Execute(window_, OutputChooserSetup(), file_name);
  SetWindowTextA(Control("Edit2"), file_name.c_str());
}

void TForm1::ButtonAdvClick() { ShowLayout(Text(Control("ButtonAdv")) == kAdvancedCaption); }

void TForm1::HeadTextChange() { app_.HeadChanged = true; }

void TForm1::FootTextChange() { app_.FootChanged = true; }

void TForm1::Button4Click() {
  FillEditor(Control("HeadText"), BuiltInHeaderLines());
  HeadTextChange();
}

void TForm1::Button5Click() {
  FillEditor(Control("FootText"), BuiltInFooterLines());
  FootTextChange();
}

void TForm1::MessageBox(const std::string& text) {
  HCURSOR previous = running_ ? SetCursor(LoadCursorA(nullptr, IDC_ARROW)) : nullptr;
  MessageBoxA(BoxOwner(), text.c_str(), "Error", MB_OK);
  if (running_) SetCursor(previous);
}

void TForm1::ErrorBox(const std::string& message) {
  HCURSOR previous = running_ ? SetCursor(LoadCursorA(nullptr, IDC_ARROW)) : nullptr;
  MessageBoxA(BoxOwner(), message.c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
  if (running_) SetCursor(previous);
}

void TForm1::ClearLog() {
  SetWindowTextA(Control("Memo1"), "");
  UpdateWindow(Control("Memo1"));
}

void TForm1::AppendLog(const std::string& line) {
  HWND memo = Control("Memo1");
  const int end = GetWindowTextLengthA(memo);
  SendMessageA(memo, EM_SETSEL, static_cast<WPARAM>(end), end);
  const std::string text = (end > 0 ? "\r\n" : "") + line;
  SendMessageA(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  UpdateWindow(memo);
}

void TForm1::TickListChanged() { FillCheckList(Control("PickCat"), app_.Settings.CategoryTicks); }

void TForm1::DrawingOptionChanged() {
  SendMessageA(Control("cbDrawings"), BM_SETCHECK,
               app_.Settings.DoDrawings ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TForm1::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (drawings_shown_) {
    // pDrawing: a panel with a raised bevel behind the drawing options.
    const ClientRect panel = ClientPlace(FindControl("pDrawing"));
    RECT rect{panel.Left, panel.Top, panel.Left + panel.Width, panel.Top + panel.Height};
    DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
  }
  EndPaint(window_, &paint);
}

void TForm1::OnCommand(int id, int code, HWND control) {
  if (id == IDOK) {
    // Enter: the dialog manager asks for the default button; the focused push button is
    // the one Enter presses.
    HWND focus = GetFocus();
    if (focus != nullptr && GetParent(focus) == window_ && IsPushButton(focus)) {
      SendMessageA(focus, BM_CLICK, 0, 0);
    }
    return;
  }
  const auto found = names_by_id_.find(id);
  if (found == names_by_id_.end()) return;
  const std::string& name = found->second;
  if (code == BN_CLICKED) {
    if (name == "Button1")
      Button1Click();
    else if (name == "Button2")
      Button2Click();
    else if (name == "Button3")
      Button3Click();
    else if (name == "ButtonAdv")
      ButtonAdvClick();
    else if (name == "Button4")
      Button4Click();
    else if (name == "Button5")
      Button5Click();
    else if (name.rfind("RadioButton", 0) == 0)
      KeepTabOnTickedSpacing();
  } else if (code == EN_CHANGE && !filling_) {
    if (control == Control("HeadText"))
      HeadTextChange();
    else if (control == Control("FootText"))
      FootTextChange();
  }
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (form == nullptr || form->window_ == nullptr) {
    return DefWindowProcA(window, message, wparam, lparam);
  }
  return form->HandleMessage(message, wparam, lparam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 0;
    case WM_MEASUREITEM:
      MeasureCheckListItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam), kCheckListItemHeight);
      return TRUE;
    case WM_DRAWITEM:
      DrawCheckListItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CTLCOLORSTATIC: {
      // The read-only boxes keep the window colour of the editable ones, as designed.
      const auto control = reinterpret_cast<HWND>(lparam);
      if (control == Control("Edit1") || control == Control("Edit2") ||
          control == Control("Memo1")) {
        const auto dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    }
    case WM_SETCURSOR:
      if (running_) {
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_ACTIVATE:
      // The focus goes back to the control that had it when the window was left; at first
      // to the first control in the keyboard order.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && GetParent(focus) == window_) last_focus_ = focus;
      } else if (!HIWORD(wparam) && IsWindowVisible(window_)) {
        SetFocus(last_focus_ != nullptr ? last_focus_ : Control("Memo1"));
      }
      return 0;
    case WM_SETFOCUS:
      // The window itself takes no keys: once shown, the focus passes on to a control.
      if (IsWindowVisible(window_) && !passing_focus_) {
        passing_focus_ = true;
        SetFocus(last_focus_ != nullptr && IsWindowEnabled(last_focus_) ? last_focus_
                                                                        : Control("Memo1"));
        passing_focus_ = false;
      }
      return 0;
    case WM_CLOSE:
      // Closing the window stores nothing.
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND window = window_;
      window_ = nullptr;
      return DefWindowProcA(window, message, wparam, lparam);
    }
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

}  // namespace scrivlet::win32
