/*
 * Runs the evaluation search inside the move's budget: shares of the budget become its bounds, and
 * its positions, times and result go back into the budget and the playing stats.
 */
#include "mozek/search/evaluation_step.h"

#include <algorithm>

#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/search/playing_stats.h"

namespace tarvik {

AlphaBetaBounds EvaluationBounds(const MoveBudget& budget, std::uint32_t startMs) {
  // The node cap is a running total: with 1000 positions used and 5000 left to this step it is
  // 6000, matching a counter that starts at the used count.
  return {budget.limits->clock,
          budget.start,
          EvaluationStopMs(budget.timeMs),
          Share(budget.timeMs, IterationsEnd),
          budget.used + budget.NodesUntil(EvaluationNodesEnd),
          Share(budget.timeMs, IterationsAim),
          startMs};
}

AlphaBetaResult RunEvaluationStep(const std::uint16_t* cells, unsigned count, MoveBudget& budget,
                                  bool first) {
  PlayingStats.step = PlayingStep::Evaluation;
  const std::uint32_t startMs = budget.Elapsed();
  AlphaBetaNodes = budget.used;
  const AlphaBetaResult result =
      SearchRootMoves(cells, count, RestrictedPlayer(), EvaluationBounds(budget, startMs));
  PlayingStats.evaluationNodes += AlphaBetaNodes - budget.used;
  const std::uint32_t endMs = budget.Elapsed();
  PlayingStats.evaluationMs += endMs - startMs;
  if (first) PlayingStats.evaluationEndMs = endMs;
  PlayingStats.depth = result.depth;
  PlayingStats.score = result.score;
  std::copy(result.pv, result.pv + result.pvLength, PlayingStats.pv);
  PlayingStats.pvLength = result.pvLength;
  // Assigned, not added: the counter started from the old value, which the stats' difference above
  // still needed.
  budget.used = AlphaBetaNodes;
  return result;
}

}  // namespace tarvik
