/*
 * Puts the chosen move to the threat solver once, within what the caller's MoveBudget still
 * allows, and reduces the verdict to yes or no.
 */
#include "mozek/search/verification.h"

#include <algorithm>

#include "mozek/search/playing_stats.h"
#include "mozek/search/threat_solver.h"

namespace tarvik {

namespace {

// Node bound of one solver call.
constexpr std::uint32_t VerifyNodes = 150000;

}  // namespace

bool RefutesChoice(std::uint16_t cell, MoveBudget& budget) {
  const std::uint32_t nodes = std::min(VerifyNodes, budget.NodesUntil(VerificationNodesEnd));
  const std::uint32_t time = budget.TimeUntil(VerificationEnd);
  // Returns before the stats are touched, so this step counts only real solver calls.
  if (nodes == 0 || time == 0) return false;
  const int verdict = OpponentVerdictAfter(cell, nodes, *budget.limits, time, budget.used);
  PlayingStats.verificationEndMs = budget.Elapsed();
  ++PlayingStats.verifications;
  // A verdict of zero or below gives false, the same answer as when the solver was not asked.
  return verdict > 0;
}

}  // namespace tarvik
