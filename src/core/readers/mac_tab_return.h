// Reader of the Mac desktop software's "Tab & Return" memo export.
#pragma once

#include <string>
#include <string_view>

#include "core/readers/memo_list.h"

namespace scrivlet {

// File > Export in the Mac desktop software (4.x), Memo Pad, "Tab & Return", with its
// default columns:
//
//   title<TAB>body<TAB>time<TAB>date<TAB>modified<TAB>category 1<TAB>category 2<TAB>private<CR>
//
// no header and no quotes: a record per memo, ended by CR, its fields split by tabs; a line
// break inside a field is the byte 0xA6. The text is Mac Roman. The dates are written in the
// user's locale (locale_dates.h) and "private" in the user's language ("Private" or "Not
// Private" in English). The time and date columns are checked as such and otherwise left:
// a memo has neither.
//
// A memo's text is its title line, then its body; the body alone when it starts with the
// title already. Category 1 is the memo's category, category 2 (when it is another) its
// second tag, the modified date its date (memo_list.h, MemoExtras).

// True when the file's first record looks like such a record: text with no control
// character but tabs, at least one tab, ended by CR (or by the end of the file).
bool IsMacTabReturn(std::string_view file);

// The memos (export_memos.h). A file whose columns don't fit the default ones (a record of
// another count, a modified column that holds no date, a private column of more than two
// words) is refused with a message naming the row and the columns expected; a character
// with no place in the handheld's set names the row and the character.
MemoContents ParseMacTabReturn(std::string_view file, const std::string& name);

}  // namespace scrivlet
