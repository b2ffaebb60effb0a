// Tests of the memory for large arrays: what is stored survives growing from heap memory into
// a mapping of its own and back, and faulting the memory in keeps what it holds.
#include "core/platform/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace scrivlet {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A value that tells one item from the next.
std::uint32_t ItemValue(std::size_t i) { return static_cast<std::uint32_t>(i * 2654435761U); }

TEST(LargeArrayTest, VectorKeepsItsItemsAcrossTheHugePageSize) {
  using Items = std::vector<std::uint32_t, LargeArrayAllocator<std::uint32_t>>;
  constexpr std::size_t kItemsInHugePage = kHugePage / sizeof(std::uint32_t);
  // Grown item by item from nothing past a huge page and a half: each reallocation copies
  // from the last block into the next, heap blocks first, then mappings.
  Items items;
  for (std::size_t i = 0; i < kItemsInHugePage * 3 / 2 + 7; ++i) items.push_back(ItemValue(i));
  for (std::size_t i = 0; i < items.size(); ++i) ASSERT_EQ(items[i], ItemValue(i)) << i;

  // Exactly a huge page, one item short of it and one over; each copied into the next.
  for (const std::size_t count : {kItemsInHugePage, kItemsInHugePage - 1, kItemsInHugePage + 1}) {
    SCOPED_TRACE(count);
    Items sized(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count));
    FaultIn(sized.data(), sized.size() * sizeof(std::uint32_t));
    const Items copy = sized;
    ASSERT_EQ(copy.size(), count);
    EXPECT_EQ(copy.front(), ItemValue(0));
    EXPECT_EQ(copy.back(), ItemValue(count - 1));
    // Shrunk back into heap memory.
    sized.resize(10);
    sized.shrink_to_fit();
    EXPECT_EQ(sized.back(), ItemValue(9));
  }
}

TEST(LargeArrayTest, FaultingInKeepsWhatTheMemoryHolds) {
  // A block of several huge pages and a few small ones after them, its start and its end
  // written before the whole is faulted in; a small one whose pages lie within the heap.
  for (const std::size_t size : {3 * kHugePage + 12345, std::size_t{100000}}) {
    SCOPED_TRACE(size);
    auto* data = static_cast<unsigned char*>(AllocateLarge(size));
    std::memset(data, 0xA5, 4096);
    std::memset(data + size - 4096, 0x5A, 4096);
    FaultIn(data, size);
    EXPECT_EQ(data[0], 0xA5);
    EXPECT_EQ(data[4095], 0xA5);
    EXPECT_EQ(data[size - 1], 0x5A);
    // The rest is there to be written.
    std::memset(data, 0x11, size);
    EXPECT_EQ(data[size / 2], 0x11);
    FreeLarge(data, size);
  }
}

}  // namespace
}  // namespace scrivlet
