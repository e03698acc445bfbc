// The proof-number search as the playing search's solver: bounded
// questions about the position on the board ("does the side to move win by
// force?"), each answered in a graph of its own, and the root itself solved
// from a fresh graph.
//
// A fresh graph would clear the node and edge stamps and the transposition
// table, some 14 MiB of writes in the reference build. Instead every call
// takes the next base count above all stamps in use, under which every
// node, edge and slot of the earlier calls reads as free; only when the
// base counts run out (the table stamps hold base counts up to 511) is the
// graph cleared once, and the counts start again from 1.
#pragma once

#include <cstdint>

#include "mozek/search/move_pair.h"
#include "mozek/search/search_limits.h"
#include "mozek/types.h"

namespace tarvik {

// What the solver made of the root, the engine to move.
struct RootSolution {
  int verdict;          // 1 the engine is proved to win, -1 to lose, 0 neither
  MovePair move;        // the move the proof search plays there
  unsigned candidates;  // the root's candidates
  // The root moves proved lost, and the others, each in the root's order.
  std::uint16_t lost[CandidateLimit + 1];
  unsigned lostCount;
  std::uint16_t open[CandidateLimit + 1];
  unsigned openCount;
  std::uint32_t nodes;  // the nodes the search initialised
};

// The proof search at the root from a fresh graph within the limits and
// timeLimit ms (rootOnly: the root alone, as for the first two stones of a
// game). The solver calls after it lie above its graph.
RootSolution SolveRoot(const SearchLimits& limits, std::uint32_t timeLimit, bool rootOnly);

// While no solver call has come after SolveRoot: the root's numbers and
// line from its graph, the move played first, and true. Else false, and
// the report as it was.
bool DescribeSolvedRoot(SearchReport& report, MovePair played);

// The graph of the calls is kept for no later search: the next one starts
// fresh.
void EndSolverCalls();

// The calls from now on share a graph whose stamps are at most `inUse` (the
// stones of the search that made it fresh).
void StartSolverCalls(std::uint16_t inUse);

// Whether `mover`, to move in the position on the board, wins by force:
// 1 proved, -1 proved to lose, 0 unknown within nodeLimit new nodes and
// timeLimit ms on the limits' clock. Adds the nodes it initialised to used.
int SolveForMover(std::uint8_t mover, std::uint32_t nodeLimit, const SearchLimits& limits,
                  std::uint32_t timeLimit, std::uint32_t& used);

// SolveForMover for the opponent after the engine's stone on cell.
int OpponentVerdictAfter(std::uint16_t cell, std::uint32_t nodeLimit, const SearchLimits& limits,
                         std::uint32_t timeLimit, std::uint32_t& used);

}  // namespace tarvik
