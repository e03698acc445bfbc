#include "mozek/search/threat_solver.h"

#include "mozek/search/node_store.h"
#include "mozek/search/think.h"

namespace tarvik {

namespace {

// The largest base count whose table stamps (base * 128 plus a 7-bit
// link) fit 16 bits.
constexpr std::uint16_t LastBase = 511;

std::uint16_t NextBase = 1;

}  // namespace

void StartSolverCalls(std::uint16_t inUse) { NextBase = static_cast<std::uint16_t>(inUse + 1); }

int SolveForMover(std::uint8_t mover, std::uint32_t nodeLimit, const SearchLimits& limits,
                  std::uint32_t timeLimit, std::uint32_t& used) {
  if (NextBase > LastBase) {
    ClearSearchGraph();
    NextBase = 1;
  }
  SearchLimits bounded = limits;
  bounded.nodeLimit = nodeLimit;
  bounded.newNodeLimit = NoNewNodeLimit;
  const int verdict = SolveOnBoard(mover, NextBase++, bounded, timeLimit);
  used += SearchNodeCount;
  return verdict;
}

}  // namespace tarvik
