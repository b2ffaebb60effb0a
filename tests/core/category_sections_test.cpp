// Tests of the category sections' memo positions: each section gives back exactly the
// memos the selection lists in its category, in archive order, whatever the gaps between
// them.
#include "core/writers/page/category_sections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/settings/conversion_settings.h"

namespace scrivlet {
namespace {

std::vector<std::uint32_t> Positions(SectionPositions section) {
  std::vector<std::uint32_t> positions;
  std::uint32_t j = 0;
  while (section.Next(j)) positions.push_back(j);
  return positions;
}

TEST(CategorySectionsTest, EachSectionWalksItsListedMemosInArchiveOrder) {
  ConversionSettings settings;  // private memos left out
  settings.CategoryTicks = {{"Unfiled", true}, {"A", true}, {"B", false}, {"C", true}};
  const MemoSelection selection(settings);

  // Gaps of every encoded length a test can afford: 1, 127, 128, 16383, 16384 and more,
  // between memos of category 1; category 2's memos every third; category 3 only at the
  // far end; memos left out (deleted, private) and a category out of range in between.
  MemoItems memos(40000);
  for (std::size_t j = 0; j < memos.size(); ++j) {
    TPMemo& memo = memos[j].Memo;
    memo.Category = j % 3 == 0 ? 2 : 0;
    if (j % 7 == 0) memo.Omitted = true;
    if (j % 11 == 0) memo.Private = true;
    if (j % 13 == 0) memo.Category = 9;
  }
  auto listed_in = [&](std::size_t j, std::int32_t category) {
    memos[j].Memo = TPMemo();
    memos[j].Memo.Category = category;
  };
  for (std::size_t j : {0, 1, 128, 256, 16639, 33023, 39999}) listed_in(j, 1);
  listed_in(39998, 3);

  const CategorySections sections(memos, 4, selection);
  for (std::size_t p = 0; p < 4; ++p) {
    std::vector<std::uint32_t> expected;
    for (std::size_t j = 0; j < memos.size(); ++j) {
      if (memos[j].Memo.Category == static_cast<std::int32_t>(p) &&
          selection.Listable(memos[j].Memo)) {
        expected.push_back(static_cast<std::uint32_t>(j));
      }
    }
    EXPECT_EQ(Positions(sections.Of(p)), expected) << "category " << p;
  }
  EXPECT_EQ(Positions(sections.Of(1)),
            (std::vector<std::uint32_t>{0, 1, 128, 256, 16639, 33023, 39999}));
}

TEST(CategorySectionsTest, AnEmptyListHasEmptySections) {
  ConversionSettings settings;
  settings.CategoryTicks = {{"Unfiled", true}};
  const CategorySections sections({}, 1, MemoSelection(settings));
  EXPECT_TRUE(Positions(sections.Of(0)).empty());
}

}  // namespace
}  // namespace scrivlet
