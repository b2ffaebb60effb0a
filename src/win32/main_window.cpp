// TForm1 on Windows: the controls as designed, and the window model's requests carried out
// on them.
#include "win32/main_window.h"

// clang-format off
#include "core/platform/windows_api.h"
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <utility>

#include "core/errors.h"
#include "core/platform/file_system.h"
#include "core/platform/wide_text.h"
#include "core/settings/profile_file.h"
#include "core/text/windows_1252.h"
#include "win32/check_list.h"
#include "win32/focus_report.h"

namespace scrivlet::win32 {
namespace {

constexpr char kWindowClass[] = "ScrivletTForm1";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL; then by ControlId
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr char kDesignFace[] = "MS Sans Serif";

bool HoldsPath(ControlId control) {
  return control == ControlId::kInputPath || control == ControlId::kOutputPath;
}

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

constexpr UINT kDesignDpi = 96;
constexpr char kPlaceSection[] = "Window";
constexpr char kPlaceKey[] = "Place";
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The DPI functions of Windows 10 1607 and later, looked up so that older Windows still runs
// the program (at the system's DPI).
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  FARPROC found = user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
  // Through void (*)(), the cast the compiler accepts between function types.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

UINT WindowDpi(HWND window) {
  static const auto get_dpi = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (get_dpi != nullptr) {
    if (const UINT dpi = get_dpi(window); dpi != 0) return dpi;
  }
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

// The caption as the control shows it: "&" marks the access key, "&&" shows "&".
SIZE CaptionExtent(HWND control, bool prefixes) {
  const int length = GetWindowTextLengthA(control);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(control, text.data(), length + 1);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
  RECT rect{0, 0, 0, 0};
  DrawTextA(dc, text.c_str(), -1, &rect,
            DT_CALCRECT | DT_SINGLELINE | (prefixes ? 0U : static_cast<UINT>(DT_NOPREFIX)));
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

bool IsPushButton(HWND control) {
  char name[16] = {};
  GetClassNameA(control, name, sizeof name);
  if (lstrcmpiA(name, "Button") != 0) return false;
  const LONG_PTR type = GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The header and footer editors take Tab and Shift+Tab as a character, as they take Enter;
// Ctrl+Tab and Ctrl+Shift+Tab leave them for the next and previous control, as in Windows'
// own multi-line boxes that take tabs. The editor types the tab itself: a multi-line box
// inside a dialog's keyboard handling may pass Tab to its parent instead (wine's does), and
// this window is no dialog. The log, a read-only multi-line box, leaves Tab to the dialog
// manager (Tab moves on).
constexpr wchar_t kEditorOldProc[] = L"ScrivletEditorProc";
constexpr wchar_t kEditorTakesTabs[] = L"ScrivletEditorTakesTabs";
LRESULT CALLBACK EditorProc(HWND editor, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto old_proc = reinterpret_cast<WNDPROC>(GetPropW(editor, kEditorOldProc));
  const bool takes_tabs = GetPropW(editor, kEditorTakesTabs) != nullptr;
  switch (message) {
    case WM_GETDLGCODE: {
      const LRESULT code = CallWindowProcW(old_proc, editor, message, wparam, lparam);
      if (takes_tabs) return code | DLGC_WANTTAB;
      return code & ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    }
    case WM_KEYDOWN:
      if (takes_tabs && wparam == VK_TAB) {
        if (GetKeyState(VK_CONTROL) < 0) {
          HWND parent = GetParent(editor);
          const bool back = GetKeyState(VK_SHIFT) < 0;
          if (HWND next = GetNextDlgTabItem(parent, editor, back ? TRUE : FALSE)) SetFocus(next);
        } else {
          SendMessageA(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("\t"));
        }
        return 0;
      }
      break;
    case WM_CHAR:
      if (takes_tabs && wparam == '\t') return 0;  // typed at the key press
      break;
    case WM_NCDESTROY:
      RemovePropW(editor, kEditorOldProc);
      RemovePropW(editor, kEditorTakesTabs);
      break;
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
// A drop-down list's window holds the list it drops too: room for eight items.
constexpr int kDroppedItems = 8;

// A drop-down list's closed box as tall as its design's place, `height`, where its font
// allows: the system sizes the box by the font, and no smaller than the font needs.
void FitDropDown(HWND list, int height) {
  // The box follows a new field height only once it is sized again, and the field's height
  // and the box's don't differ by the same on every system: set, size, measure, again.
  for (int pass = 0; pass < 3; ++pass) {
    RECT rect;
    GetWindowRect(list, &rect);
    const LRESULT field = SendMessageA(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    const int missing = height - static_cast<int>(rect.bottom - rect.top);
    if (field == CB_ERR || missing == 0) return;
    SendMessageA(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 std::max(1, static_cast<int>(field) + missing));
    SetWindowPos(list, nullptr, 0, 0, rect.right - rect.left, height * kDroppedItems,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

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

// The stored "left,top" of the window's frame in screen pixels; nullopt when there is none.
std::optional<POINT> StoredPlace(const SettingsFiles& files) {
  try {
    const ProfileFile ini(files.Path, files.Fallback);
    const std::string place = ini.ReadString(kPlaceSection, kPlaceKey, "");
    const std::size_t comma = place.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto left = ParseProfileInteger(std::string_view(place).substr(0, comma));
    const auto top = ParseProfileInteger(std::string_view(place).substr(comma + 1));
    if (!left || !top) return std::nullopt;
    return POINT{*left, *top};
  } catch (const ScrivletError&) {
    return std::nullopt;  // an unreadable file: the designed place
  }
}

// Within the work area of the screen nearest the window, whole where it fits.
void KeepOnScreen(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const LONG left = std::max(work.left, std::min(rect.left, work.right - (rect.right - rect.left)));
  const LONG top = std::max(work.top, std::min(rect.top, work.bottom - (rect.bottom - rect.top)));
  if (left != rect.left || top != rect.top) {
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

void TForm1::RestorePlace() {
  if (std::optional<POINT> place = StoredPlace(settings_files_)) {
    SetWindowPos(window_, nullptr, place->x, place->y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Only into a settings file that a run has written: a window closed before any run leaves
// the old settings folder in use (a new file would hide it).
void TForm1::StorePlace() const {
  RECT rect;
  if (IsIconic(window_) || !GetWindowRect(window_, &rect)) return;
  if (!PathExists(settings_files_.Path)) return;
  try {
    ProfileFile ini(settings_files_.Path);
    ini.WriteString(kPlaceSection, kPlaceKey,
                    std::to_string(rect.left) + "," + std::to_string(rect.top));
    ini.Save();
  } catch (const ScrivletError&) {
    // Closing never fails on the window's place: it comes back at the designed one.
  }
}

TForm1::TForm1(HINSTANCE instance, SettingsFiles settings)
    : instance_(instance), settings_files_(settings), model_(*this, std::move(settings)) {}

TForm1::~TForm1() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
  if (chooser_font_ != nullptr) DeleteObject(chooser_font_);
  for (HICON icon : icons_) {
    if (icon != nullptr) DestroyIcon(icon);
  }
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

  RECT design{0, 0, kAdvancedClientWidth, kClientHeight};
  AdjustWindowRectEx(&design, kWindowStyle, FALSE, 0);
  window_ = CreateWindowExA(0, kWindowClass, WindowCaption().c_str(), kWindowStyle, kWindowLeft,
                            kWindowTop, design.right - design.left, design.bottom - design.top,
                            nullptr, nullptr, instance_, this);
  if (window_ == nullptr) return false;
  // The window's DPI is known once it exists, on the screen it is on.
  RestorePlace();
  dpi_ = WindowDpi(window_);
  SetClientWidth(client_width_);
  KeepOnScreen(window_);
  CreateFonts(Scaled(kFontPixelHeight));
  CreateControls();
  ApplyDpi();
  AddHints();
  model_.ShowAsCreated();
  return true;
}

void TForm1::CreateFonts(int pixel_height) {
  if (font_ != nullptr) DeleteObject(font_);
  if (chooser_font_ != nullptr) DeleteObject(chooser_font_);
  font_ = DesignFont(pixel_height, false);
  chooser_font_ = DesignFont(Scaled(kChooserFontPixelHeight), true);
}

void TForm1::ApplyDpi() {
  for (int height = Scaled(kFontPixelHeight);; --height) {
    CreateFonts(height);
    LayOut();
    if (height <= kFontPixelHeight || CaptionsFit()) break;
  }
  SetIcons();
}

void TForm1::SetIcons() {
  static const auto metrics_for_dpi =
      User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
  const auto metric = [this](int index) {
    return metrics_for_dpi != nullptr ? metrics_for_dpi(index, dpi_) : GetSystemMetrics(index);
  };
  const struct {
    WPARAM which;
    int width;
    int height;
  } sizes[2] = {{ICON_BIG, metric(SM_CXICON), metric(SM_CYICON)},
                {ICON_SMALL, metric(SM_CXSMICON), metric(SM_CYSMICON)}};
  for (int i = 0; i < 2; ++i) {
    // The icon file's own image of that size where it has one, drawn sharp.
    const auto icon = static_cast<HICON>(
        LoadImageW(instance_, L"MAINICON", IMAGE_ICON, sizes[i].width, sizes[i].height, 0));
    if (icon == nullptr) continue;
    SendMessageW(window_, WM_SETICON, sizes[i].which, reinterpret_cast<LPARAM>(icon));
    if (icons_[i] != nullptr) DestroyIcon(icons_[i]);
    icons_[i] = icon;
  }
}

int TForm1::CaptionRoom(const ControlDesign& control) const {
  RECT rect;
  GetWindowRect(Control(control.Id), &rect);
  const int width = rect.right - rect.left;
  switch (control.Kind) {
    case ControlKind::kLabel:
      return width;
    case ControlKind::kButton:
      return width - 2 * Scaled(2);
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      return width - std::max(GetSystemMetrics(SM_CXMENUCHECK), Scaled(13)) - Scaled(4);
    case ControlKind::kGroupBox:
      return width - 2 * Scaled(8);
    default:
      return -1;
  }
}

bool TForm1::CaptionsFit() const {
  for (const ControlDesign& control : MainWindowControls()) {
    if (Control(control.Id) == nullptr) continue;
    const int room = CaptionRoom(control);
    if (room >= 0 &&
        CaptionExtent(Control(control.Id), control.Kind != ControlKind::kLabel).cx > room) {
      return false;
    }
  }
  return true;
}

// Rounded as Windows rounds dialog units: to the nearest pixel, halves away from zero.
int TForm1::Scaled(int length) const { return MulDiv(length, static_cast<int>(dpi_), kDesignDpi); }

RECT TForm1::ScaledPlace(ControlId control) const {
  const ClientRect place = ClientPlace(Design(control));
  const int left = Scaled(place.Left);
  const int top = Scaled(place.Top);
  return {left, top, left + Scaled(place.Width), top + Scaled(place.Height)};
}

SIZE TForm1::OuterSize(int client_width, int client_height) const {
  return OuterSize(client_width, client_height, dpi_);
}

SIZE TForm1::OuterSize(int client_width, int client_height, UINT dpi) const {
  static const auto adjust_for_dpi =
      User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
  const auto scaled = [dpi](int length) {
    return MulDiv(length, static_cast<int>(dpi), kDesignDpi);
  };
  RECT rect{0, 0, scaled(client_width), scaled(client_height)};
  if (adjust_for_dpi == nullptr || !adjust_for_dpi(&rect, kWindowStyle, FALSE, 0, dpi)) {
    AdjustWindowRectEx(&rect, kWindowStyle, FALSE, 0);
  }
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void TForm1::LayOut() {
  for (const ControlDesign& control : MainWindowControls()) {
    HWND hwnd = Control(control.Id);
    if (hwnd == nullptr) continue;
    const RECT place = ScaledPlace(control.Id);
    const int height = place.bottom - place.top;
    const bool drop_down = control.Kind == ControlKind::kDropDown;
    SetWindowPos(hwnd, nullptr, place.left, place.top, place.right - place.left,
                 drop_down ? height * kDroppedItems : height, SWP_NOZORDER | SWP_NOACTIVATE);
    const bool chooser =
        control.Id == ControlId::kChooseInput || control.Id == ControlId::kChooseOutput;
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(chooser ? chooser_font_ : font_), TRUE);
    if (control.Kind == ControlKind::kLabel) FitLabel(hwnd, font_, control.Caption);
    if (drop_down) FitDropDown(hwnd, height);
  }
  SendMessageA(Control(ControlId::kCategories), LB_SETITEMHEIGHT, 0, Scaled(kCheckListItemHeight));
  InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::OnDpiChanged(UINT dpi, const RECT& suggested) {
  dpi_ = dpi;
  ApplyDpi();
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::MoveToTestDpi() {
  wchar_t text[8] = {};
  const DWORD length = GetEnvironmentVariableW(L"SCRIVLET_MOVE_TO_DPI", text, 8);
  if (length == 0 || length >= 8) return;
  const auto dpi = static_cast<UINT>(std::wcstoul(text, nullptr, 10));
  if (dpi < 48 || dpi > 480 || dpi == dpi_) return;
  // Windows suggests the window's place kept and its size for the new scale, frame included.
  RECT now;
  GetWindowRect(window_, &now);
  const SIZE size = OuterSize(client_width_, kClientHeight, dpi);
  RECT suggested{now.left, now.top, now.left + size.cx, now.top + size.cy};
  SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

void TForm1::WriteLayout() const {
  char path[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("SCRIVLET_LAYOUT_FILE", path, sizeof path);
  if (length == 0 || length >= sizeof path) return;
  FILE* out = std::fopen(path, "w");
  if (out == nullptr) return;
  RECT client;
  GetClientRect(window_, &client);
  std::fprintf(out, "client %ld %ld dpi %u\n", client.right, client.bottom, dpi_);
  for (int i = 0; i < 2; ++i) {
    ICONINFO info{};
    BITMAP bitmap{};
    if (icons_[i] == nullptr || !GetIconInfo(icons_[i], &info)) continue;
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    std::fprintf(out, "icon %s %ld\n", i == 0 ? "big" : "small", bitmap.bmWidth);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  }
  for (const ControlDesign& control : MainWindowControls()) {
    HWND hwnd = Control(control.Id);
    if (hwnd == nullptr) continue;
    RECT rect;
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    const ClientRect design = ClientPlace(control);
    const int width = rect.right - rect.left;
    const int room = CaptionRoom(control);
    const SIZE text =
        room >= 0 ? CaptionExtent(hwnd, control.Kind != ControlKind::kLabel) : SIZE{0, 0};
    std::fprintf(out, "%s %d %d %d %d design %d %d %d %d caption %ld %d %d shown %d\n",
                 control.Name, static_cast<int>(rect.left), static_cast<int>(rect.top), width,
                 static_cast<int>(rect.bottom - rect.top), design.Left, design.Top, design.Width,
                 design.Height, text.cx, room,
                 control.Kind == ControlKind::kLabel      ? 1
                 : control.Kind == ControlKind::kDropDown ? 2
                                                          : 0,
                 static_cast<int>(IsWindowVisible(hwnd) != FALSE));
  }
  // The tick list's items as it shows them: "tick", the tick (1 or 0), the text in UTF-8.
  HWND list = Control(ControlId::kCategories);
  const LRESULT count = list != nullptr ? SendMessageW(list, LB_GETCOUNT, 0, 0) : 0;
  for (LRESULT i = 0; i < count; ++i) {
    const auto item = static_cast<WPARAM>(i);
    std::fprintf(out, "tick %d %s\n", SendMessageW(list, LB_GETITEMDATA, item, 0) != 0 ? 1 : 0,
                 Utf8FromWide(CheckListItemText(list, item)).c_str());
  }
  std::fclose(out);
}

void TForm1::CreateControl(const ControlDesign& control, DWORD extra_style) {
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
      if (control.Id == ControlId::kLog) {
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
    case ControlKind::kDropDown:
      window_class = "COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      text = "";
      break;
    case ControlKind::kPanel:
      return;  // drawn by the window itself
  }
  RECT place = ScaledPlace(control.Id);
  const int height = place.bottom - place.top;
  if (control.Kind == ControlKind::kDropDown) place.bottom = place.top + height * kDroppedItems;
  const int id = kFirstControlId + static_cast<int>(control.Id);
  HWND hwnd =
      CreateWindowExA(ex_style, window_class, text, style, place.left, place.top,
                      place.right - place.left, place.bottom - place.top, window_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  controls_[static_cast<std::size_t>(control.Id)] = hwnd;
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  if (control.Kind == ControlKind::kLabel) FitLabel(hwnd, font_, control.Caption);
  if (control.Kind == ControlKind::kDropDown) {
    FitDropDown(hwnd, height);
    for (const std::string& item : DropDownItems(control.Id)) {
      SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SendMessageA(hwnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(control.Caption));
  }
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
    DWORD style = WS_TABSTOP;
    if (control->Id != ControlId::kSpacingPre && control->Id != ControlId::kSpacingNone) {
      style |= WS_GROUP;
    }
    CreateControl(*control, style);
  }
  // What the system's controls need beyond the design table; the model fills them.
  SetTabKeyUse(Control(ControlId::kLog), false);
  for (const ControlId path : {ControlId::kInputPath, ControlId::kOutputPath}) {
    SendMessageA(Control(path), EM_SETREADONLY, TRUE, 0);
  }
  for (const ControlId editor : {ControlId::kHeaderText, ControlId::kFooterText}) {
    SendMessageA(Control(editor), EM_SETLIMITTEXT, 0, 0);
    SetTabKeyUse(Control(editor), true);
  }
  for (const ControlId chooser : {ControlId::kChooseInput, ControlId::kChooseOutput}) {
    SendMessageA(Control(chooser), WM_SETFONT, reinterpret_cast<WPARAM>(chooser_font_), FALSE);
  }
  MakeCheckList(Control(ControlId::kCategories));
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
    tool.uId = reinterpret_cast<UINT_PTR>(Control(control.Id));
    tool.lpszText = const_cast<char*>(control.Hint);
    SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void TForm1::Show() {
  StartFocusReport(
      [](HWND focus, void* form) -> const char* {
        for (const ControlDesign& control : MainWindowControls()) {
          if (static_cast<TForm1*>(form)->Control(control.Id) == focus) return control.Name;
        }
        return nullptr;
      },
      this);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetFocus(Control(ControlId::kLog));
  MoveToTestDpi();
  WriteLayout();
}

StartupResult TForm1::Start(std::string_view first_argument) {
  return model_.Start(first_argument);
}

// The two path boxes hold paths (UTF-8); every other text is Windows-1252, the handheld's.
void TForm1::SetText(ControlId control, const std::string& text) {
  HWND hwnd = Control(control);
  if (hwnd == nullptr) return;
  if (Design(control).Kind == ControlKind::kDropDown) {
    // The item of that name (the items are ASCII).
    const LRESULT index = SendMessageA(hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    if (index != CB_ERR) SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return;
  }
  const std::wstring wide =
      HoldsPath(control) ? WidePath(text) : WideFrom(DecodeWindows1252(text), CP_UTF8);
  SetWindowTextW(hwnd, wide.c_str());
}

std::string TForm1::Text(ControlId control) const {
  HWND hwnd = Control(control);
  if (Design(control).Kind == ControlKind::kDropDown) {
    const LRESULT index = SendMessageA(hwnd, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return {};
    const LRESULT length = SendMessageA(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::string item(static_cast<std::size_t>(length) + 1, '\0');
    SendMessageA(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    return item;
  }
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, wide.data(), length + 1);
  wide.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  const std::string text = Utf8FromWide(wide);
  return HoldsPath(control) ? text : EncodeWindows1252(text);
}

void TForm1::SetChecked(ControlId control, bool checked) {
  SendMessageA(Control(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (Design(control).Kind == ControlKind::kRadioButton) KeepTabOnTickedSpacing();
}

bool TForm1::Checked(ControlId control) const {
  return SendMessageA(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::SetTicks(const std::vector<CategoryTick>& ticks) {
  filled_ticks_ = ticks;
  FillCheckList(Control(ControlId::kCategories), ticks);
  // Once shown, the test aid's layout tells the new items too.
  if (IsWindowVisible(window_)) WriteLayout();
}

std::vector<CategoryTick> TForm1::Ticks() const {
  return ReadCheckList(Control(ControlId::kCategories), filled_ticks_);
}

void TForm1::SetShown(ControlId control, bool shown) {
  if (control == ControlId::kDrawingPanel) {
    ShowDrawingOptions(shown);
  } else if (HWND hwnd = Control(control)) {
    ShowWindow(hwnd, shown ? SW_SHOWNA : SW_HIDE);
  }
}

void TForm1::SetEnabled(ControlId control, bool enabled) {
  if (HWND hwnd = Control(control)) EnableWindow(hwnd, enabled);
}

void TForm1::SetClientWidth(int width) {
  client_width_ = width;
  const SIZE size = OuterSize(width, kClientHeight);
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::ChooseFile(const ChooserSetup& setup, std::string& file_name) {
  open_dialog_.Execute(window_, setup, file_name);
}

// The panel is drawn by the window; its options are the window's own controls.
void TForm1::ShowDrawingOptions(bool shown) {
  drawings_shown_ = shown;
  for (const ControlId option :
       {ControlId::kConvertDrawings, ControlId::kPrefixLabel, ControlId::kDrawingPrefix}) {
    ShowWindow(Control(option), shown ? SW_SHOWNA : SW_HIDE);
  }
  const RECT rect = ScaledPlace(ControlId::kDrawingPanel);
  InvalidateRect(window_, &rect, TRUE);
  // Once shown, the test aid's layout tells the options' new state too.
  if (IsWindowVisible(window_)) WriteLayout();
}

void TForm1::KeepTabOnTickedSpacing() {
  // Tab enters the spacing group on its ticked button; the arrow keys move within it.
  for (const ControlId spacing :
       {ControlId::kSpacingNbsp, ControlId::kSpacingPre, ControlId::kSpacingNone}) {
    HWND button = Control(spacing);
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

// The run holds the window until it ends; the wait cursor shows meanwhile, and each log
// line is painted as it is added.
void TForm1::RunStarting() {
  running_ = true;
  cursor_before_run_ = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
}

void TForm1::RunEnded() {
  SetCursor(cursor_before_run_);
  running_ = false;
}

void TForm1::MessageBox(const std::string& text) {
  HCURSOR previous = running_ ? SetCursor(LoadCursorA(nullptr, IDC_ARROW)) : nullptr;
  MessageBoxW(BoxOwner(), WidePath(text).c_str(), L"Error", MB_OK);
  if (running_) SetCursor(previous);
}

void TForm1::ErrorBox(const std::string& message) {
  HCURSOR previous = running_ ? SetCursor(LoadCursorA(nullptr, IDC_ARROW)) : nullptr;
  MessageBoxW(BoxOwner(), WidePath(message).c_str(), WidePath(kApplicationTitle).c_str(),
              MB_OK | MB_ICONERROR);
  if (running_) SetCursor(previous);
}

void TForm1::ClearLog() {
  SetWindowTextA(Control(ControlId::kLog), "");
  UpdateWindow(Control(ControlId::kLog));
}

void TForm1::AppendLog(const std::string& line) {
  HWND memo = Control(ControlId::kLog);
  const int end = GetWindowTextLengthW(memo);
  SendMessageW(memo, EM_SETSEL, static_cast<WPARAM>(end), end);
  // Log lines name paths (UTF-8); WidePath reads a line that isn't UTF-8 as the ANSI
  // code page, as the log always showed it.
  const std::wstring text = (end > 0 ? L"\r\n" : L"") + WidePath(line);
  SendMessageW(memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  UpdateWindow(memo);
}

void TForm1::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  if (drawings_shown_) {
    // pDrawing: a panel with a raised bevel behind the drawing options.
    // The one-pixel bevel of the design grows with the DPI, a pixel a ring.
    RECT rect = ScaledPlace(ControlId::kDrawingPanel);
    for (int ring = Scaled(1); ring > 0; --ring) {
      DrawEdge(dc, &rect, BDR_RAISEDINNER, BF_RECT);
      InflateRect(&rect, -1, -1);
    }
  }
  EndPaint(window_, &paint);
}

void TForm1::OnCommand(int id, int code) {
  if (id == IDOK) {
    // Enter: the dialog manager asks for the default button; the focused push button is
    // the one Enter presses.
    HWND focus = GetFocus();
    if (focus != nullptr && GetParent(focus) == window_ && IsPushButton(focus)) {
      SendMessageA(focus, BM_CLICK, 0, 0);
    }
    return;
  }
  const int index = id - kFirstControlId;
  if (index < 0 || index >= kControlCount) return;
  const auto control = static_cast<ControlId>(index);
  if (code == BN_CLICKED) {
    switch (control) {
      case ControlId::kGo:
        model_.Go();
        break;
      case ControlId::kChooseInput:
        model_.ChooseInput();
        break;
      case ControlId::kChooseOutput:
        model_.ChooseOutput();
        break;
      case ControlId::kSwitchLayout:
        model_.SwitchLayout();
        break;
      case ControlId::kResetHeader:
        model_.ResetHeader();
        break;
      case ControlId::kResetFooter:
        model_.ResetFooter();
        break;
      case ControlId::kSpacingNbsp:
      case ControlId::kSpacingPre:
      case ControlId::kSpacingNone:
        KeepTabOnTickedSpacing();
        break;
      default:
        break;
    }
  } else if (code == EN_CHANGE) {
    if (control == ControlId::kHeaderText) model_.HeaderEdited();
    if (control == ControlId::kFooterText) model_.FooterEdited();
  } else if (code == CBN_SELCHANGE && control == ControlId::kEncoding) {
    model_.EncodingChosen();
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
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_MEASUREITEM:
      MeasureCheckListItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam),
                           Scaled(kCheckListItemHeight));
      return TRUE;
    case WM_DRAWITEM:
      DrawCheckListItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_CTLCOLORSTATIC: {
      // The read-only boxes keep the window colour of the editable ones, as designed.
      const auto control = reinterpret_cast<HWND>(lparam);
      if (control == Control(ControlId::kInputPath) || control == Control(ControlId::kOutputPath) ||
          control == Control(ControlId::kLog)) {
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
        SetFocus(last_focus_ != nullptr ? last_focus_ : Control(ControlId::kLog));
      }
      return 0;
    case WM_SETFOCUS:
      // The window itself takes no keys: once shown, the focus passes on to a control.
      if (IsWindowVisible(window_) && !passing_focus_) {
        passing_focus_ = true;
        SetFocus(last_focus_ != nullptr && IsWindowEnabled(last_focus_) ? last_focus_
                                                                        : Control(ControlId::kLog));
        passing_focus_ = false;
      }
      return 0;
    case WM_CLOSE:
      // Closing the window stores only where it was, in a section of its own.
      StorePlace();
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
