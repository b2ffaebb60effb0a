// Uninitialised byte buffers for whole files: no zero-fill before the bytes are read in.
#pragma once

#include <cstddef>
#include <string_view>

namespace scrivlet {

// Owns `size` bytes that start out uninitialised. Large buffers get their memory at once, in
// huge pages where the system offers them: filling tens of megabytes of fresh memory one
// small page at a time costs more in page faults than copying the bytes does.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  // Raises std::bad_alloc when the memory can't be had.
  explicit ByteBuffer(std::size_t size);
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
  std::size_t mapped_size_ = 0;  // not 0 when the bytes are a mapping of their own
};

// Asks the system to back [data, data + size) with memory now, in one call, rather than at
// one page fault per page when it is first written. Only a hint; the content is unchanged.
void PopulatePages(void* data, std::size_t size);

}  // namespace scrivlet
