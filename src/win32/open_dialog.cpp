// The file-open dialog that both file choosers share.
#include "win32/open_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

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

bool OpenDialog::Execute(HWND owner, const ChooserSetup& setup, std::string& file_name) {
  const std::string filter = NulSeparatedFilter(setup.Filter);
  const std::string extension = BareExtension(setup.DefaultExt);
  std::vector<char> buffer(std::max<std::size_t>(file_name.size() + 1, 32768), '\0');
  file_name.copy(buffer.data(), file_name.size());

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = FilterIndex;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrDefExt = extension.c_str();
  ofn.Flags = Flags(setup.Options);
  if (!GetOpenFileNameA(&ofn)) return false;
  file_name = buffer.data();
  FilterIndex = ofn.nFilterIndex;
  return true;
}

}  // namespace scrivlet::win32
