// The memo exports told apart by their first bytes.
#include "core/readers/export_kinds.h"

#include "core/errors.h"
#include "core/platform/file_reader.h"
#include "core/readers/desktop_export.h"
#include "core/readers/jpilot_csv.h"
#include "core/readers/mac_tab_return.h"
#include "core/readers/palm_memo_db.h"

namespace scrivlet {

bool IsMemoExport(std::string_view start) {
  // In the order the archive reader asks: a memo database or an archive is never taken for
  // an export.
  if (IsMemoDatabase(start) || start.starts_with(std::string_view("\x00\x01", 2))) return false;
  return IsJPilotCsv(start) || IsDesktopExport(start) || IsMacTabReturn(start);
}

bool IsMemoExportFile(const std::string& path) {
  try {
    return IsMemoExport(FileToRead(path).ReadStart(kExportKindSpan));
  } catch (const ScrivletError&) {
    return false;
  }
}

}  // namespace scrivlet
