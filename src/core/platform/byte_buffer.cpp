// Uninitialised byte buffers, large ones in huge pages where the system has them.
#include "core/platform/byte_buffer.h"

#include <cstdint>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// The sanitizers check heap buffers only; keep every buffer on the heap under them.
#if defined(__SANITIZE_ADDRESS__)
#define SCRIVLET_HEAP_BUFFERS_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define SCRIVLET_HEAP_BUFFERS_ONLY 1
#endif
#endif

namespace scrivlet {
namespace {

#if defined(__linux__) && !defined(SCRIVLET_HEAP_BUFFERS_ONLY)
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t PageSize() {
  static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// A private mapping that starts on a huge-page boundary, its whole huge pages marked for
// huge pages and everything faulted in at once; nullptr when the mapping fails. The tail
// after the last whole huge page keeps small pages, so the buffer costs no more memory
// than its size.
char* MapHugePages(std::size_t size, std::size_t& mapped_size) {
  const std::size_t reserved = size + kHugePage;
  void* start = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = base + reserved;
  const std::uintptr_t used_end = (aligned + size + PageSize() - 1) & ~(PageSize() - 1);
  // The unaligned head and the unused tail of the reservation go back at once.
  if (aligned > base) munmap(start, aligned - base);
  if (end > used_end) munmap(reinterpret_cast<void*>(used_end), end - used_end);
  auto* data = reinterpret_cast<char*>(aligned);
  const std::size_t huge_part = size & ~(kHugePage - 1);
  madvise(data, huge_part, MADV_HUGEPAGE);
  // The huge pages are faulted in one by one first, and only then is the rest populated.
  // A fault holds the lock of this mapping alone, while the populate call holds the lock of
  // the process's whole memory map, which every other thread's mmap, mprotect and library
  // load waits for. Finding the memory can take the system tens of milliseconds (on a virtual
  // machine whose host has taken freed memory back), so this keeps the window's start-up,
  // which loads libraries meanwhile, from waiting for the archive's buffer.
  for (std::size_t at = 0; at < huge_part; at += kHugePage) {
    *static_cast<volatile char*>(data + at) = 0;
  }
  mapped_size = used_end - aligned;
  PopulatePages(data, mapped_size);
  return data;
}
#endif

}  // namespace

ByteBuffer::ByteBuffer(std::size_t size) : size_(size) {
#if defined(__linux__) && !defined(SCRIVLET_HEAP_BUFFERS_ONLY)
  if (size >= kHugePage) {
    data_ = MapHugePages(size, mapped_size_);
    if (data_ == nullptr) throw std::bad_alloc();
    return;
  }
#endif
  data_ = new char[size];  // default-initialised: no zero-fill
}

ByteBuffer::~ByteBuffer() { Release(); }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_size_(std::exchange(other.mapped_size_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_size_ = std::exchange(other.mapped_size_, 0);
  }
  return *this;
}

void ByteBuffer::Release() noexcept {
#if defined(__linux__) && !defined(SCRIVLET_HEAP_BUFFERS_ONLY)
  if (mapped_size_ != 0) {
    munmap(data_, mapped_size_);
    data_ = nullptr;
    return;
  }
#endif
  delete[] data_;
  data_ = nullptr;
}

void PopulatePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // Whole pages inside the range only; older kernels refuse the advice, which is harmless.
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace scrivlet
