// The page's memo sections: each shown memo's title, text and links back, in archive order.
#pragma once

#include <cstddef>
#include <vector>

#include "core/platform/file_writer.h"
#include "core/readers/pilot_memo_pad.h"
#include "core/settings/conversion_settings.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/ordered_parts.h"
#include "core/writers/page/page_buffer.h"
#include "core/writers/page/page_writer.h"

namespace scrivlet {

// Appends the section of every memo that `selection` shows to `page`, one after another on
// the caller's thread, each followed by what `drawing_step` writes for its memo (the step
// writes files of its own in the memos' order).
void WriteMemoSectionsInTurn(PageBuffer& page, const TPMemoPad& memos,
                             const MemoSelection& selection, SpaceModes spacing,
                             const MemoSectionStep& drawing_step);

// The same sections without a drawing step, cut into slices of memos for MakeAndWriteInOrder
// (writers/ordered_parts): each slice about a page block when every memo is shown. The bytes
// are those WriteMemoSectionsInTurn makes with a step that writes nothing.
class MemoSectionSlices {
 public:
  MemoSectionSlices(const TPMemoPad& memos, const MemoSelection& selection, SpaceModes spacing);

  std::size_t Count() const { return slices_.size(); }
  // Appends slice `slice` to output.Text().
  void Make(std::size_t slice, PartOutput& output) const;

 private:
  const TPMemoPad& memos_;
  const MemoSelection& selection_;
  SpaceModes spacing_;
  std::vector<MemoRange> slices_;
};

}  // namespace scrivlet
