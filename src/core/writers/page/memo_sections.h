// The page's memo sections: each shown memo's title, text and links back, in archive order.
#pragma once

#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/common/output_buffer.h"
#include "core/writers/page/page_images.h"

namespace scrivlet {

// Appends the section of every memo that `selection` shows to `page`, with the memo's
// image line after its text when `images` is given and the memo has a drawing.
void AppendMemoSections(OutputBuffer& page, const TPMemoPad& memos, const MemoSelection& selection,
                        SpaceModes spacing, PageImages* images);

}  // namespace scrivlet
