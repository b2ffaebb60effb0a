// The page's memo sections: each shown memo's title, text and links back, in archive order.
#include "core/writers/page/memo_sections.h"

#include <cstdint>
#include <vector>

#include "core/writers/ordered_parts.h"
#include "core/writers/page/memo_text_html.h"

namespace scrivlet {
namespace {

// A section up to its text's end; a drawing step's lines come after it.
void AppendSectionHead(std::string& out, std::size_t j, const MemoListItem& item,
                       SpaceModes spacing) {
  out += "<h3><center><a name=\"Memo";
  AppendNumber(out, j);
  out += "\">";
  out += item.Title();
  out += "</a></center></h3><P>\r\n";
  if (spacing == SpaceModes::kPre) out += "<PRE>\r\n";
  AppendConvertedMemoText(out, VisibleText(item.Memo), spacing);
  out += "\r\n";
  if (spacing == SpaceModes::kPre) out += "</PRE>\r\n";
}

// The links that end a section.
void AppendSectionTail(std::string& out, const TPMemoPad& memos, const TPMemo& memo) {
  const auto c = static_cast<std::size_t>(memo.Category);
  out += "<P>Back to <a href=\"#Cat";
  AppendNumber(out, c);
  out += "\">";
  out += memos.CategoryName(static_cast<std::int32_t>(c));
  out +=
      " </a>\r\n"
      "<BR>Back to <a href=\"#Categories\"> Categories </a>\r\n"
      "<BR><HR><P>\r\n";
}

// How much of the archive a slice takes: its memos' text bytes and a section's frame each.
// With every memo shown a slice's sections come to about a page block.
constexpr std::size_t kSliceBudget = std::size_t{96} << 10;
constexpr std::size_t kSectionFrame = 256;

}  // namespace

void WriteMemoSectionsInTurn(PageBuffer& page, const TPMemoPad& memos,
                             const MemoSelection& selection, SpaceModes spacing,
                             const MemoSectionStep& drawing_step) {
  const MemoItems& memo_list = memos.MemoList();
  for (std::size_t j = 0; j < memo_list.size(); ++j) {
    const MemoListItem& item = memo_list[j];
    if (!selection.Shown(item.Memo)) continue;
    AppendSectionHead(page.Text(), j, item, spacing);
    page.HandIfFull();
    drawing_step(page, item.Memo);
    AppendSectionTail(page.Text(), memos, item.Memo);
    page.HandIfFull();
  }
}

MemoSectionSlices::MemoSectionSlices(const TPMemoPad& memos, const MemoSelection& selection,
                                     SpaceModes spacing)
    : memos_(memos),
      selection_(selection),
      spacing_(spacing),
      slices_(SliceMemoList(memos.MemoList(), kSliceBudget, kSectionFrame)) {}

void MemoSectionSlices::Make(std::size_t slice, PartOutput& output) const {
  const MemoItems& memo_list = memos_.MemoList();
  for (std::size_t j = slices_[slice].Begin; j < slices_[slice].End; ++j) {
    const MemoListItem& item = memo_list[j];
    if (!selection_.Shown(item.Memo)) continue;
    AppendSectionHead(output.Text(), j, item, spacing_);
    AppendSectionTail(output.Text(), memos_, item.Memo);
    output.EndItem();
  }
}

}  // namespace scrivlet
