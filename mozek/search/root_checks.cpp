/*
 * Asks the solver, for one root move after another, how the opponent fares once the engine has
 * played it. A proved loss for the opponent ends the loop with that move as the answer, a proved
 * win drops the move, and an unknown verdict keeps it.
 */
#include "mozek/search/root_checks.h"

#include <algorithm>

#include "mozek/search/playing_stats.h"
#include "mozek/search/threat_solver.h"

namespace tarvik {

namespace {

// Node bound of one solver call.
constexpr std::uint32_t RootCheckNodes = 4000;

}  // namespace

std::uint16_t RunRootChecks(std::uint16_t* cells, unsigned& count, MoveBudget& budget) {
  // The step's nodes are shared out among the moves not yet checked.
  const unsigned listed = count;
  std::uint16_t won = 0;
  for (unsigned k = 0; k < count;) {
    const std::uint32_t nodes =
        std::min(RootCheckNodes, budget.NodesUntil(RootChecksNodesEnd) / (listed - k));
    const std::uint32_t time = budget.TimeUntil(RootChecksEnd);
    // The share is an integer division, so 0 also comes when fewer nodes than moves are left;
    // moves not reached stay listed.
    if (nodes == 0 || time == 0) break;
    const int verdict = OpponentVerdictAfter(cells[k], nodes, *budget.limits, time, budget.used);
    if (verdict < 0) {
      won = cells[k];
      break;
    }
    if (verdict > 0) {
      DropLostMove(cells, count, k);
    } else {
      ++k;
    }
  }
  PlayingStats.checksEndMs = budget.Elapsed();
  PlayingStats.lostByChecks = PlayingStats.lostCount;
  std::copy(cells, cells + count, PlayingStats.afterChecks);
  PlayingStats.afterChecksCount = count;
  if (won != 0) PlayingStats.step = PlayingStep::RootCheck;
  return won;
}

}  // namespace tarvik
