// The memos each category section of the page lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/readers/memo_list.h"
#include "core/writers/common/memo_selection.h"

namespace scrivlet {

// The positions of one category's memos, in archive order, read one at a time.
class SectionPositions {
 public:
  SectionPositions(const std::uint8_t* bytes, std::size_t count) : at_(bytes), left_(count) {}

  // The next position into `position`; false after the last.
  bool Next(std::uint32_t& position) {
    if (left_ == 0) return false;
    --left_;
    std::uint32_t gap = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t byte = *at_++;
      gap |= std::uint32_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) break;
    }
    position_ += gap;
    position = position_;
    return true;
  }

 private:
  const std::uint8_t* at_;
  std::size_t left_;
  std::uint32_t position_ = 0;
};

// The memos each category section lists (those the selection could show), grouped by
// category in archive order, so that a section walks only its own memos. Each position is
// kept as its distance from the one before in the same section, in as few bytes as it
// needs (7 bits a byte): a section's memos lie close together, so most take one byte
// rather than four, which on a large archive is megabytes less to hold.
class CategorySections {
 public:
  // Raises std::bad_alloc for more memos than 32-bit positions hold.
  CategorySections(const MemoItems& memos, std::size_t category_count,
                   const MemoSelection& selection);

  SectionPositions Of(std::size_t category) const {
    const Section& section = sections_[category];
    return SectionPositions(bytes_.data() + section.Begin, section.Count);
  }

 private:
  struct Section {
    std::size_t Begin = 0;  // where its bytes start in bytes_
    std::size_t Count = 0;
  };

  std::vector<Section> sections_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace scrivlet
