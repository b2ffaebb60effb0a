// Uninitialised memory for whole files and large arrays, large ones in huge pages where the
// system has them.
#include "core/platform/byte_buffer.h"

#include <atomic>
#include <cstdint>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

// The sanitizers check heap memory only; keep every block on the heap under them.
#if defined(__SANITIZE_ADDRESS__)
#define SCRIVLET_HEAP_BUFFERS_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define SCRIVLET_HEAP_BUFFERS_ONLY 1
#endif
#endif

#if defined(__linux__) && !defined(SCRIVLET_HEAP_BUFFERS_ONLY)
#define SCRIVLET_HUGE_PAGE_MAPPINGS 1
#endif

namespace scrivlet {
namespace {

#if defined(SCRIVLET_HUGE_PAGE_MAPPINGS)
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t PageSize() {
  static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::size_t WholePages(std::size_t size) { return (size + PageSize() - 1) & ~(PageSize() - 1); }

// A private mapping of `size` bytes that starts on a huge-page boundary, its whole huge
// pages marked for huge pages; nullptr when the mapping fails.
void* MapHugePages(std::size_t size) {
  const std::size_t reserved = size + kHugePage;
  void* start = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = base + reserved;
  const std::uintptr_t used_end = aligned + WholePages(size);
  // The unaligned head and the unused tail of the reservation go back at once.
  if (aligned > base) munmap(start, aligned - base);
  if (end > used_end) munmap(reinterpret_cast<void*>(used_end), end - used_end);
  auto* data = reinterpret_cast<void*>(aligned);
  madvise(data, size & ~(kHugePage - 1), MADV_HUGEPAGE);
  return data;
}
#endif

}  // namespace

void* AllocateLarge(std::size_t size) {
#if defined(SCRIVLET_HUGE_PAGE_MAPPINGS)
  if (size >= kHugePage) {
    void* data = MapHugePages(size);
    if (data == nullptr) throw std::bad_alloc();
    return data;
  }
#endif
  return ::operator new(size);
}

void FreeLarge(void* data, [[maybe_unused]] std::size_t size) noexcept {
  if (data == nullptr) return;
#if defined(SCRIVLET_HUGE_PAGE_MAPPINGS)
  if (size >= kHugePage) {
    munmap(data, WholePages(size));
    return;
  }
#endif
  ::operator delete(data);
}

void FaultIn([[maybe_unused]] void* data, [[maybe_unused]] std::size_t size) {
#if defined(SCRIVLET_HUGE_PAGE_MAPPINGS) && defined(MADV_POPULATE_WRITE)
  const std::uintptr_t page = PageSize();
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // The whole huge pages are faulted in one by one first, and only then is the rest
  // populated. A fault holds the lock of this mapping alone, while the populate call holds
  // the lock of the process's whole memory map, which every other thread's mmap, mprotect and
  // library load waits for. Finding the memory can take the system tens of milliseconds (on a
  // virtual machine whose host has taken freed memory back), so this keeps the window's
  // start-up, which loads libraries meanwhile, from waiting for the archive's buffer.
  // Each fault is a write that changes nothing: an atomic OR of 0, since a plain read would
  // map the shared zero page first, and a plain write would change the byte.
  std::uintptr_t at = (start + kHugePage - 1) & ~(kHugePage - 1);
  for (; at + kHugePage <= start + size; at += kHugePage) {
    std::atomic_ref<char>(*reinterpret_cast<char*>(at)).fetch_or(0, std::memory_order_relaxed);
  }
  // Whole small pages inside the range only; older kernels refuse the advice, which is
  // harmless.
  const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
  const std::uintptr_t end = (start + size) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

ByteBuffer::ByteBuffer(std::size_t size, Memory memory)
    : data_(static_cast<char*>(AllocateLarge(size))), size_(size), allocated_(size) {
  if (memory == Memory::kAtOnce) FaultIn(data_, size);
}

ByteBuffer::~ByteBuffer() { Release(); }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      allocated_(std::exchange(other.allocated_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    allocated_ = std::exchange(other.allocated_, 0);
  }
  return *this;
}

void ByteBuffer::Release() noexcept {
  FreeLarge(data_, allocated_);
  data_ = nullptr;
}

}  // namespace scrivlet
