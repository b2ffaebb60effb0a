// The order of category names.
#include "core/readers/category_sort.h"

#include <algorithm>

#include "core/text/ascii_case.h"

namespace scrivlet {

int CompareText(std::string_view a, std::string_view b) {
  // The cast keeps bytes from 0x80 up positive where char is signed, so they sort after ASCII.
  auto fold = [](char c) { return int{static_cast<unsigned char>(AsciiUpper(c))}; };
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    int difference = fold(a[i]) - fold(b[i]);
    if (difference != 0) return difference;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::vector<std::int32_t> SortCategoryList(std::vector<std::string>& categories) {
  // A stable sort of positions 1 to the end gives the same order as repeated adjacent
  // exchanges of strictly greater names.
  const auto count = static_cast<std::int32_t>(categories.size());
  std::vector<std::int32_t> order;
  for (std::int32_t p = 1; p < count; ++p) order.push_back(p);
  // Only positions move here; the names stay in place until the sort ends, since the comparison
  // looks them up by position.
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return CompareText(categories[a], categories[b]) < 0;
  });
  // Slot 0 keeps its 0, as the loop below never writes it.
  std::vector<std::int32_t> new_position(categories.size(), 0);
  std::vector<std::string> sorted;
  sorted.reserve(categories.size());
  if (!categories.empty()) sorted.push_back(std::move(categories[0]));
  for (std::int32_t old_position : order) {
    // The size before the push is the index the name gets: Unfiled, Work, Home gives the order 2,
    // 1 and returns 0, 2, 1.
    new_position[old_position] = static_cast<std::int32_t>(sorted.size());
    sorted.push_back(std::move(categories[old_position]));
  }
  categories = std::move(sorted);
  return new_position;
}

}  // namespace scrivlet
