// Uninitialised memory for whole files and large arrays: no zero-fill, huge pages where the
// system offers them.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <string_view>

namespace scrivlet {

// Memory for a large array: `size` bytes, uninitialised. From a huge page's size on (on
// Linux) it is a mapping of its own that starts on a huge-page boundary, its whole huge pages
// marked for huge pages; the tail after them keeps small pages, so it costs no more memory
// than its size. Reading or filling tens of megabytes a small page at a time costs more in
// page faults and missed address translations than the work itself. Raises std::bad_alloc.
void* AllocateLarge(std::size_t size);
// Gives back what AllocateLarge(size) gave.
void FreeLarge(void* data, std::size_t size) noexcept;

// Asks the system to back [data, data + size) of an AllocateLarge block with memory now,
// rather than at one page fault per page when it is first written. Only a hint; the content
// is unchanged.
void FaultIn(void* data, std::size_t size);

// A standard allocator over AllocateLarge, for vectors that hold an item per memo.
template <typename T>
struct LargeArrayAllocator {
  using value_type = T;

  LargeArrayAllocator() = default;
  template <typename U>
  explicit LargeArrayAllocator(const LargeArrayAllocator<U>& /*other*/) noexcept {}

  T* allocate(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
      throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLarge(count * sizeof(T)));
  }
  void deallocate(T* data, std::size_t count) noexcept { FreeLarge(data, count * sizeof(T)); }

  template <typename U>
  bool operator==(const LargeArrayAllocator<U>& /*other*/) const noexcept {
    return true;
  }
};

// Owns `size` bytes that start out uninitialised, from AllocateLarge. A large buffer gets its
// memory at once (FaultIn), before the bytes are read in, unless asked otherwise.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  // Whether the memory is had at once (FaultIn) or when first written; a buffer filled a
  // piece at a time faults each piece in as it goes.
  enum class Memory { kAtOnce, kAsWritten };
  // Raises std::bad_alloc when the memory can't be had.
  explicit ByteBuffer(std::size_t size, Memory memory = Memory::kAtOnce);
  ~ByteBuffer();
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  char* Data() { return data_; }
  const char* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  std::string_view View() const { return {data_, size_}; }

  // Forgets the bytes after the first `size` (the memory stays allocated).
  void Shrink(std::size_t size) {
    if (size < size_) size_ = size;
  }

 private:
  void Release() noexcept;

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t allocated_ = 0;  // what AllocateLarge was asked for
};

}  // namespace scrivlet
