// Step 1 of the playing search (playing_search.h): the proof search at the
// root from a fresh graph, on the step's share of the move's time and nodes.
#pragma once

#include <cstdint>

#include "mozek/search/move_pair.h"
#include "mozek/search/playing_budget.h"

namespace tarvik {

struct ProofStepResult {
  // The move is the proof search's: a root it decided, a single candidate,
  // or the first two stones of a game (rootOnly).
  bool decided;
  MovePair move;   // its choice, decided or not
  unsigned count;  // the root moves left in the cells given, when not decided
};

// Runs the step and, when it does not decide, leaves in cells the root
// moves it did not prove lost and the rule lets the engine play, in its
// order. Counts its nodes as used and fills the stats of step 1.
ProofStepResult RunRootProofStep(MoveBudget& budget, bool rootOnly, std::uint16_t* cells);

}  // namespace tarvik
