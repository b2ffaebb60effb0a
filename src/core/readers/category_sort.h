// The order of category names: the platform's CompareText, and the sort both memo readers use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlet {

// The platform's CompareText: bytes compared unsigned, only a to z folded to capitals,
// a prefix sorts first. Negative, zero or positive as a sorts before, with or after b.
int CompareText(std::string_view a, std::string_view b);

// Sorts positions 1 to the end of a category list by CompareText, stably; position 0
// ("Unfiled") stays. Returns, for each position before the sort, the position after it.
std::vector<std::int32_t> SortCategoryList(std::vector<std::string>& categories);

}  // namespace scrivlet
