// The page's memo sections: each shown memo's title, text and links back, in archive order.
#pragma once

#include "core/platform/file_writer.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/memo_selection.h"
#include "core/writers/page_buffer.h"
#include "core/writers/page_writer.h"

namespace scrivlet {

// Writes the section of every memo that `selection` shows, after what `page` holds.
//
// With a drawing step (`drawing_step` not null) the sections go through `page`, on the
// caller's thread, since the step writes files of its own in the memos' order. Without one,
// `page` is written out first, and the sections are converted in slices of memos on two
// threads, the caller's and one more, each of which writes its own slices to `out` when
// their turn comes, so that the slices reach `out` in order. The bytes are the same either
// way. The first failure in the page's order is raised.
void WriteMemoSections(PageBuffer& page, LineWriter& out, const TPMemoPad& memos,
                       const MemoSelection& selection, SpaceModes spacing,
                       const MemoSectionStep* drawing_step);

}  // namespace scrivlet
