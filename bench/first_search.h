// The cost of the first search of a process against a warm one: the same
// middle-game search to a fixed node count, first right after the first
// START, then again from a fresh root. Run it in a fresh process each time.
#pragma once

#include <cstdint>

namespace tarvik {

struct FirstSearchTimes {
  double startMs;        // the first START of the process
  double firstSearchMs;  // the first search
  double warmSearchMs;   // the same search again
  std::uint32_t nodes;   // nodes of each search
};

// Node limit of both searches.
constexpr std::uint32_t FirstSearchNodes = 20000;

FirstSearchTimes MeasureFirstSearch();

}  // namespace tarvik
