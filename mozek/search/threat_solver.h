// The proof-number search as the playing search's solver: bounded
// questions about the position on the board ("does the side to move win by
// force?"), each answered in a graph of its own.
//
// A fresh graph would clear the node and edge stamps and the transposition
// table, some 14 MiB of writes in the reference build. Instead every call
// takes the next base count above all stamps in use, under which every
// node, edge and slot of the earlier calls reads as free; only when the
// base counts run out (the table stamps hold base counts up to 511) is the
// graph cleared once, and the counts start again from 1.
#pragma once

#include <cstdint>

#include "mozek/search/search_limits.h"

namespace tarvik {

// The calls from now on share a graph whose stamps are at most `inUse` (the
// stones of the search that made it fresh).
void StartSolverCalls(std::uint16_t inUse);

// Whether `mover`, to move in the position on the board, wins by force:
// 1 proved, -1 proved to lose, 0 unknown within nodeLimit new nodes and
// timeLimit ms on the limits' clock. Adds the nodes it initialised to used.
int SolveForMover(std::uint8_t mover, std::uint32_t nodeLimit, const SearchLimits& limits,
                  std::uint32_t timeLimit, std::uint32_t& used);

}  // namespace tarvik
