// Step 3 of the playing search (playing_search.h): the evaluation search
// (alphabeta.h) over the root moves left, to the step's share of the move's
// time and nodes.
#pragma once

#include <cstdint>

#include "mozek/search/alphabeta.h"
#include "mozek/search/playing_budget.h"

namespace tarvik {

// The evaluation search's bounds within the move's budget, for a search
// that starts startMs into the move.
AlphaBetaBounds EvaluationBounds(const MoveBudget& budget, std::uint32_t startMs);

// Searches cells[0 .. count - 1] (count >= 2) and gives the result. Counts
// its positions as used and fills the stats of step 3; first: the move's
// first evaluation search, whose end the stats keep.
AlphaBetaResult RunEvaluationStep(const std::uint16_t* cells, unsigned count, MoveBudget& budget,
                                  bool first);

}  // namespace tarvik
