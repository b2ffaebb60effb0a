// A list box whose items carry two-state ticks: an owner-drawn LISTBOX. A click on an
// item's box, or Space on the selected item, toggles its tick.
#pragma once

#include <string>
#include <vector>

#include "core/platform/windows_api.h"
#include "core/settings/conversion_settings.h"

namespace scrivlet::win32 {

// The window style of the list; the parent passes WM_MEASUREITEM and WM_DRAWITEM on.
inline constexpr DWORD kCheckListStyle =
    WS_CHILD | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

// Makes a created LISTBOX toggle ticks on clicks and Space.
void MakeCheckList(HWND list);

// Shows each tick's Shown name.
void FillCheckList(HWND list, const std::vector<CategoryTick>& ticks);
// The text of the item at `index`, as the list holds it.
std::wstring CheckListItemText(HWND list, WPARAM index);
// The ticks as the user left them, with the names' bytes as `filled` gave them to
// FillCheckList: a name shown decoded doesn't always encode back to the same bytes.
std::vector<CategoryTick> ReadCheckList(HWND list, const std::vector<CategoryTick>& filled);

// The parent's WM_MEASUREITEM and WM_DRAWITEM for the list.
void MeasureCheckListItem(MEASUREITEMSTRUCT& item, int item_height);
void DrawCheckListItem(const DRAWITEMSTRUCT& item);

}  // namespace scrivlet::win32
