#include "bcrt/large_table.h"

#include <atomic>
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace tarvik {

namespace {

constexpr std::size_t SmallPage = 4096;

#if defined(__linux__)
constexpr std::uintptr_t HugePage = 2 * 1024 * 1024;

// Only whole huge pages inside the table can be backed by one.
void AdviseHugePages(void* table, std::size_t bytes) {
  const auto begin = reinterpret_cast<std::uintptr_t>(table);
  const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
  const std::uintptr_t last = (begin + bytes) & ~(HugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
#else
void AdviseHugePages(void*, std::size_t) {}
#endif

}  // namespace

// An atomic OR of zero is a write that changes nothing: one write fault per
// page, where a plain read would first map the shared zero page and fault a
// second time on the write.
void PrepareLargeTable(void* table, std::size_t bytes) {
  AdviseHugePages(table, bytes);
  auto* bytesOf = static_cast<unsigned char*>(table);
  for (std::size_t offset = 0; offset < bytes; offset += SmallPage) {
    std::atomic_ref<unsigned char>(bytesOf[offset]).fetch_or(0, std::memory_order_relaxed);
  }
  if (bytes > 0) {
    std::atomic_ref<unsigned char>(bytesOf[bytes - 1]).fetch_or(0, std::memory_order_relaxed);
  }
}

#if defined(_WIN32)

void* AcquireLargeRegion(std::size_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void ReleaseLargeRegion(void* region, std::size_t) {
  if (region != nullptr) VirtualFree(region, 0, MEM_RELEASE);
}

#else

namespace {
#if defined(__linux__)
constexpr std::size_t RegionAlignment = HugePage;
#else
constexpr std::size_t RegionAlignment = SmallPage;
#endif
}  // namespace

// Mapped with room for the alignment, then the ragged ends given back: the
// region keeps exactly its own pages.
void* AcquireLargeRegion(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::size_t mapped = bytes + RegionAlignment;
  void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return nullptr;
  const auto begin = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t aligned = (begin + RegionAlignment - 1) & ~(RegionAlignment - 1);
  const std::uintptr_t end = (aligned + bytes + SmallPage - 1) & ~(SmallPage - 1);
  if (aligned > begin) munmap(start, aligned - begin);
  if (begin + mapped > end) munmap(reinterpret_cast<void*>(end), begin + mapped - end);
  AdviseHugePages(reinterpret_cast<void*>(aligned), bytes);
  return reinterpret_cast<void*>(aligned);
}

void ReleaseLargeRegion(void* region, std::size_t bytes) {
  if (region != nullptr) munmap(region, bytes);
}

#endif

}  // namespace tarvik
