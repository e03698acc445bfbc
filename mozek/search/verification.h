// Step 4 of the playing search (playing_search.h): the solver, with a
// larger bound than the root checks', on the move the evaluation search
// chose, until the step's share of the move's time and nodes.
#pragma once

#include <cstdint>

#include "mozek/search/playing_budget.h"

namespace tarvik {

// True when the solver proves that the opponent wins by force after the
// engine's move on cell; false when it does not, or when the step has no
// time or nodes left to ask. Counts its nodes as used and fills the stats
// of step 4.
bool RefutesChoice(std::uint16_t cell, MoveBudget& budget);

}  // namespace tarvik
