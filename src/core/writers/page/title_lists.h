// The page's title lists: a list of titles per ticked category, then the list of all.
#pragma once

#include "core/readers/pilot_memo_pad.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/output_buffer.h"

namespace scrivlet {

// Appends each ticked category's list (its heading, a line per memo it lists, its links
// back), then the list of every shown memo, to `page`.
void AppendTitleLists(OutputBuffer& page, const TPMemoPad& memos, const MemoSelection& selection);

}  // namespace scrivlet
