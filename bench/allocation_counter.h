// Counts the allocations of a benchmark program, to show that a measured path
// allocates nothing. Replaces the global operator new and delete, so include
// it in exactly one file of a program.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

inline std::size_t Allocations = 0;

// Out of line, so that the compiler does not pair the malloc inside with a
// delete outside.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++Allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
