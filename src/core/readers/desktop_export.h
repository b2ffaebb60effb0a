// Reader of the desktop software 6.x's memo export, comma- or tab-separated.
#pragma once

#include <string>
#include <string_view>

#include "core/readers/memo_list.h"

namespace scrivlet {

// File > Export in the Windows desktop software 6.x, Memo Pad, "Comma Separated" (.csv) or
// "Tab Separated Values" (.tab), with its default columns:
//
//   "Title line<CR LF>more text","0","Business"<CR LF>
//
// no header; a row per memo of its text, its private flag (0 or 1) and its category name.
// Fields in double quotes ("" for a quote) hold line breaks: CR LF in the comma-separated
// form, CR in the tab-separated one; some rows quote only the fields that need it. The text
// is the handheld's own bytes.

// True when the file's first row is such a memo row, its text quoted: three fields split
// by commas or by tabs, the second 0 or 1.
bool IsDesktopExport(std::string_view file);

// The memos (export_memos.h). Raises "<name> is damaged: row N: ..." for a row that isn't
// three fields with a private flag of 0 or 1, or a quoted field that never ends.
MemoContents ParseDesktopExport(std::string_view file, const std::string& name);

}  // namespace scrivlet
