// The category sections' memo positions, kept as small gaps.
#include "core/writers/page/category_sections.h"

#include <limits>
#include <new>

namespace scrivlet {
namespace {

std::size_t GapSize(std::uint32_t gap) {
  std::size_t size = 1;
  for (; gap >= 0x80; gap >>= 7) ++size;
  return size;
}

std::uint8_t* PutGap(std::uint8_t* at, std::uint32_t gap) {
  for (; gap >= 0x80; gap >>= 7) *at++ = static_cast<std::uint8_t>(gap | 0x80);
  *at++ = static_cast<std::uint8_t>(gap);
  return at;
}

}  // namespace

CategorySections::CategorySections(const MemoItems& memos, std::size_t category_count,
                                   const MemoSelection& selection)
    : sections_(category_count) {
  // Every memo takes 49 bytes of the archive at least, so no real list comes near this.
  if (memos.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  // The section that lists the memo, or category_count for none.
  auto section_of = [&](const TPMemo& memo) {
    const bool listed = selection.Listable(memo) && memo.Category >= 0 &&
                        static_cast<std::size_t>(memo.Category) < category_count;
    return listed ? static_cast<std::size_t>(memo.Category) : category_count;
  };

  // First the room each section's gaps take, then the gaps.
  std::vector<std::uint32_t> last(category_count, 0);
  std::vector<std::size_t> sizes(category_count, 0);
  for (std::size_t j = 0; j < memos.size(); ++j) {
    const std::size_t p = section_of(memos[j].Memo);
    if (p == category_count) continue;
    const auto position = static_cast<std::uint32_t>(j);
    sizes[p] += GapSize(position - last[p]);
    last[p] = position;
    ++sections_[p].Count;
  }
  std::size_t total = 0;
  for (std::size_t p = 0; p < category_count; ++p) {
    sections_[p].Begin = total;
    total += sizes[p];
  }
  bytes_.resize(total);
  std::vector<std::uint8_t*> ends(category_count);
  for (std::size_t p = 0; p < category_count; ++p) {
    ends[p] = bytes_.data() + sections_[p].Begin;
    last[p] = 0;
  }
  for (std::size_t j = 0; j < memos.size(); ++j) {
    const std::size_t p = section_of(memos[j].Memo);
    if (p == category_count) continue;
    const auto position = static_cast<std::uint32_t>(j);
    ends[p] = PutGap(ends[p], position - last[p]);
    last[p] = position;
  }
}

}  // namespace scrivlet
