// A list box whose items carry two-state ticks.
#include "win32/check_list.h"

#include "core/platform/wide_text.h"

namespace scrivlet::win32 {
namespace {

// The tick box is as high as an item, and the gap after it grows with it.
constexpr int kDesignBoxSize = 13;
constexpr int kDesignTextGap = 2;

int TextGap(int box_size) { return MulDiv(kDesignTextGap, box_size, kDesignBoxSize); }

int BoxSize(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }
constexpr wchar_t kOldProc[] = L"ScrivletCheckListProc";

void Toggle(HWND list, int index) {
  if (index < 0 || index >= static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0))) return;
  const LRESULT ticked = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), ticked ? 0 : 1);
  RECT rect;
  if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&rect)) != LB_ERR) {
    InvalidateRect(list, &rect, FALSE);
  }
}

LRESULT CALLBACK CheckListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto old_proc = reinterpret_cast<WNDPROC>(GetPropW(list, kOldProc));
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const LRESULT result = CallWindowProcW(old_proc, list, message, wparam, lparam);
      const int x = static_cast<short>(LOWORD(lparam));
      const LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, lparam);
      const int box = BoxSize(list);
      if (HIWORD(hit) == 0 && x < box + TextGap(box)) Toggle(list, LOWORD(hit));
      return result;
    }
    case WM_CHAR:
      if (wparam == VK_SPACE) {
        Toggle(list, static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
        return 0;
      }
      break;
    case WM_NCDESTROY:
      RemovePropW(list, kOldProc);
      break;
  }
  return CallWindowProcW(old_proc, list, message, wparam, lparam);
}

}  // namespace

void MakeCheckList(HWND list) {
  const LONG_PTR old_proc =
      SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CheckListProc));
  SetPropW(list, kOldProc, reinterpret_cast<HANDLE>(old_proc));
}

std::wstring CheckListItemText(HWND list, WPARAM index) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void FillCheckList(HWND list, const std::vector<CategoryTick>& ticks) {
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const CategoryTick& tick : ticks) {
    const std::wstring name = WideFrom(tick.Shown, CP_UTF8);
    const LRESULT index =
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), tick.Ticked ? 1 : 0);
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

std::vector<CategoryTick> ReadCheckList(HWND list, const std::vector<CategoryTick>& filled) {
  std::vector<CategoryTick> ticks;
  const auto count = static_cast<std::size_t>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (std::size_t i = 0; i < count && i < filled.size(); ++i) {
    ticks.push_back({filled[i].Name, SendMessageA(list, LB_GETITEMDATA, i, 0) != 0});
  }
  return ticks;
}

void MeasureCheckListItem(MEASUREITEMSTRUCT& item, int item_height) {
  item.itemHeight = static_cast<UINT>(item_height);
}

void DrawCheckListItem(const DRAWITEMSTRUCT& item) {
  if (item.itemID == static_cast<UINT>(-1)) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
    return;
  }
  HDC dc = item.hDC;
  const int box_size = static_cast<int>(item.rcItem.bottom - item.rcItem.top);
  RECT box = item.rcItem;
  box.right = box.left + box_size;
  FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
  UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
  if (item.itemData != 0) state |= DFCS_CHECKED;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);

  RECT text = item.rcItem;
  text.left = box.right + TextGap(box_size);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &text, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const std::wstring name = CheckListItemText(item.hwndItem, item.itemID);
  if (!name.empty()) {
    RECT inner = text;
    inner.left += 1;
    DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &inner,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &text);
}

}  // namespace scrivlet::win32
