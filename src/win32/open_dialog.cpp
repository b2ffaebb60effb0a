// The file-open dialog that both file choosers share.
#include "win32/open_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "core/platform/wide_text.h"

namespace scrivlet::win32 {

DWORD OpenDialog::Flags(unsigned options) {
  DWORD flags = OFN_EXPLORER;
  if (options & ofReadOnly) flags |= OFN_READONLY;
  if (options & ofOverwritePrompt) flags |= OFN_OVERWRITEPROMPT;
  if (options & ofHideReadOnly) flags |= OFN_HIDEREADONLY;
  if (options & ofPathMustExist) flags |= OFN_PATHMUSTEXIST;
  if (options & ofFileMustExist) flags |= OFN_FILEMUSTEXIST;
  if (options & ofCreatePrompt) flags |= OFN_CREATEPROMPT;
  return flags;
}

// The dialog is the W one, so any file can be chosen; the filter and extension are ASCII
// and the chosen path comes back as UTF-8.
bool OpenDialog::Execute(HWND owner, const ChooserSetup& setup, std::string& file_name) {
  const std::wstring filter = WidePath(NulSeparatedFilter(setup.Filter));
  const std::wstring extension = WidePath(BareExtension(setup.DefaultExt));
  const std::wstring start = WidePath(file_name);
  std::vector<wchar_t> buffer(std::max<std::size_t>(start.size() + 1, 32768), L'\0');
  start.copy(buffer.data(), start.size());

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = FilterIndex;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrDefExt = extension.c_str();
  ofn.Flags = Flags(setup.Options);
  if (!GetOpenFileNameW(&ofn)) return false;
  file_name = Utf8FromWide(buffer.data());
  FilterIndex = ofn.nFilterIndex;
  return true;
}

}  // namespace scrivlet::win32
