// One search type behind the move request (think.h): Think hands the type's
// search the limits and the move's report, or none, and takes its move.
#pragma once

#include <cstdint>

#include "mozek/search/move_pair.h"
#include "mozek/search/search_limits.h"
#include "mozek/search/search_report.h"

namespace tarvik {

// What a search type gives for a move: the cell, (0, 0) for a full board,
// and the positions all its searches evaluated (SearchNodeCount after the
// move).
struct SearchOutcome {
  MovePair move;
  std::uint32_t nodes;
};

// A search type's move. The board ends as it was.
using Searcher = SearchOutcome (*)(const SearchLimits& limits, const MoveReport* report);

}  // namespace tarvik
