// Reader of J-Pilot's CSV memo export.
#pragma once

#include <string>
#include <string_view>

#include "core/readers/memo_list.h"

namespace scrivlet {

// J-Pilot (the Linux desktop for the handheld) exports memos as:
//
//   CSV memo version 2.0.1: Category, Private, Memo Text        (or "CSV memos version")
//   "Business","0","Title line
//   more text"
//
// a header line, then a row per memo, every field in double quotes ("" for a quote inside
// one), fields separated by commas, rows ended by LF; the text holds the memo's own LF line
// breaks. Text is in J-Pilot's host character set: UTF-8 (its default), or the handheld's
// own bytes when it is set to Latin-1, which is what a file that isn't well-formed UTF-8 is
// taken for.

// True when the file's first line is J-Pilot's memo export header.
bool IsJPilotCsv(std::string_view file);

// The memos (export_memos.h). Raises "<name> is damaged: row N: ..." for a row that isn't
// three fields with a private flag of 0 or 1, a quoted field that never ends, or a character
// the handheld's set can't hold (rows count from the header as row 1).
MemoContents ParseJPilotCsv(std::string_view file, const std::string& name);

}  // namespace scrivlet
