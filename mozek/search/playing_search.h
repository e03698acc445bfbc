// The playing search (search type AlphaBeta): the proof-number search
// decides what it can, the evaluation search chooses among the rest.
//
// In order, each on its share of the time budget and of the node limit
// (playing_budget.h; without a node limit the evaluation search runs on
// time alone: it takes nothing from the pool), each in a file of its own:
//   1. the proof-number search of the Proof type from a fresh graph
//      (root_proof_step.h); a root it decides, a single move, or the first
//      two stones of a game end the move there, with its choice;
//   2. the solver, after each root move, on whether the opponent then wins
//      by force (root_checks.h): such moves drop out with those the proof
//      search proved lost, and a move after which the opponent is proved to
//      lose is played at once;
//   3. the evaluation search over the moves left (evaluation_step.h);
//   4. the solver, with a larger bound, on the move the evaluation search
//      chose (verification.h): when it finds the move lost, the move drops
//      out and the evaluation search chooses again.
// All of them reach the proof search through the solver (threat_solver.h).
// Nothing is kept for the next search: the solver calls overwrite the graph.
#pragma once

#include "mozek/search/playing_budget.h"
#include "mozek/search/playing_stats.h"
#include "mozek/search/searcher.h"

namespace tarvik {

// The AlphaBeta type's move (think.h); with a report, one line after each
// completed iteration of the evaluation search, or one for the move when
// none ran.
SearchOutcome ThinkAlphaBeta(const SearchLimits& limits, const MoveReport* report);

}  // namespace tarvik
