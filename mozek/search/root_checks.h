// Step 2 of the playing search (playing_search.h): the solver after each
// root move on whether the opponent then wins by force, until the step's
// share of the move's time and nodes.
#pragma once

#include <cstdint>

#include "mozek/search/playing_budget.h"

namespace tarvik {

// Drops from cells[0 .. count - 1] the moves after which the opponent is
// proved to win, and gives the first move after which it is proved to lose
// (the checks end there), else 0. Counts its nodes as used and fills the
// stats of step 2.
std::uint16_t RunRootChecks(std::uint16_t* cells, unsigned& count, MoveBudget& budget);

}  // namespace tarvik
