// The page's title lists: a list of titles per ticked category, then the list of all.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/readers/pilot_memo_pad.h"
#include "core/writers/common/memo_selection.h"
#include "core/writers/ordered_parts.h"
#include "core/writers/page/category_sections.h"

namespace scrivlet {

// The title lists cut into parts of a few thousand lines, for MakeAndWriteInOrder: each
// ticked category's list (its heading, a line per memo it lists, its links back), then the
// list of every shown memo. A part is about a block of the page, so the two threads each make
// and write parts of their own.
class TitleLists {
 public:
  TitleLists(const TPMemoPad& memos, const MemoSelection& selection);

  std::size_t PartCount() const { return parts_.size(); }
  // Appends part `part` to output.Text().
  void Make(std::size_t part, PartOutput& output) const;

 private:
  struct Part {
    std::size_t Category = 0;  // its position, or kAll
    // A category's: where its first line's memo is in the category's list, and how many.
    // All's: the memos [Begin, End) of the memo list, the shown ones listed.
    SectionPositions Listed{nullptr, 0};
    std::size_t Lines = 0;
    std::size_t Begin = 0;
    std::size_t End = 0;
    bool Opens = false;   // the list's heading comes first
    bool Closes = false;  // the links back come last
  };
  static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

  void MakeCategoryLines(const Part& part, std::string& text, PartOutput& output) const;
  void MakeAllLines(const Part& part, std::string& text, PartOutput& output) const;

  const TPMemoPad& memos_;
  const MemoSelection& selection_;
  CategorySections sections_;
  std::vector<Part> parts_;
};

}  // namespace scrivlet
