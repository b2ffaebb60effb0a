// Tests of the category order: CompareText and the stable sort after "Unfiled".
#include "core/readers/category_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivlet {
namespace {

TEST(CategorySortTest, CompareTextFoldsOnlyAsciiLettersAndComparesBytesUnsigned) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"bank", "BANK", 0}, {"Bank", "Banking", -1}, {"", "", 0},    {"", "a", -1},
      {"abc", "ABD", -1},  {"Zeta", "_misc", -1},   {"z", "[", -1}, {"\xE9", "\xC9", 1},
      {"\x80", "z", 1},    {"a\x01", "A", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    int result = CompareText(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
    int reverse = CompareText(c.b, c.a);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
  }
}

TEST(CategorySortTest, SortKeepsUnfiledFirstAndEqualNamesInTheirOrder) {
  std::vector<std::string> categories = {"Unfiled", "Work", "WORK", "Bank", "Banking", "bank"};
  const std::vector<std::int32_t> moved = SortCategoryList(categories);
  EXPECT_EQ(categories,
            (std::vector<std::string>{"Unfiled", "Bank", "bank", "Banking", "Work", "WORK"}));
  EXPECT_EQ(moved, (std::vector<std::int32_t>{0, 4, 5, 1, 3, 2}));
}

}  // namespace
}  // namespace scrivlet
