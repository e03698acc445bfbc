// Large fixed tables: backed by huge pages where the system grants them, and
// faulted in before play, so that no timed search pays for the first touch
// of its pages.
#pragma once

#include <cstddef>

// Alignment of the definition of a large table. On Linux a 2 MiB boundary
// lets the whole table lie in huge pages; elsewhere the object format cannot
// align that far and the tables keep their natural alignment. A profiling
// build may define it empty (-DTARVIK_LARGE_TABLE=): valgrind cannot read
// the symbols of an executable whose segments are aligned that far.
#if !defined(TARVIK_LARGE_TABLE)
#if defined(__linux__)
#define TARVIK_LARGE_TABLE alignas(2 * 1024 * 1024)
#else
#define TARVIK_LARGE_TABLE
#endif
#endif

namespace tarvik {

// Asks for huge pages over the table (advice the system may refuse) and
// writes every page once, keeping its contents, so that every page is
// resident afterwards.
void PrepareLargeTable(void* table, std::size_t bytes);

// A zero-filled region of `bytes` bytes, reserved and committed together and
// no more than that (a manager may count committed memory, not only touched
// pages), starting on a huge-page boundary and advised for huge pages where
// the system has them; nullptr when the system refuses it. Nothing is
// faulted in: PrepareLargeTable does that.
void* AcquireLargeRegion(std::size_t bytes);

// Gives back a region of AcquireLargeRegion with the size it was asked for.
void ReleaseLargeRegion(void* region, std::size_t bytes);

}  // namespace tarvik
