// The engine's move request: the search type the limits name chooses the
// move (search_type.h), each behind the one interface of searcher.h.
#pragma once

#include "mozek/search/move_pair.h"
#include "mozek/search/search_limits.h"
#include "mozek/search/search_rules.h"

namespace tarvik {

// Searches the position on the board within the limits and gives the empty
// cell the engine plays. Leaves Board, MoveList, MoveCount and the hash keys
// as they were. Gives (0, 0), never an inside cell, when the board has
// no empty cell, and before the first START (when there is no board at all).
// SearchNodeCount (proof_search.h) ends as the positions that the move's
// searches evaluated.
MovePair Think(const SearchLimits& limits = {});

}  // namespace tarvik
