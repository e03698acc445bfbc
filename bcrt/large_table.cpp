#include "bcrt/large_table.h"

#include <atomic>
#include <cstdint>

#if defined(__linux__)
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

}  // namespace tarvik
