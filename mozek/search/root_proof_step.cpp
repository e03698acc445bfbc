#include "mozek/search/root_proof_step.h"

#include <algorithm>

#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/forbidden.h"
#include "mozek/search/playing_stats.h"
#include "mozek/search/threat_solver.h"

namespace tarvik {

namespace {

// An open-area list (a board with no scored cell left) is not filtered by
// the rule: the engine's forbidden cells leave it here, and under exact
// five its sixes on cells worth nothing to either player (they block
// nothing and win nothing). Needs the threat map refreshed.
bool IsUselessForEngine(std::uint16_t cell) {
  if (RestrictedPlayer() == CellOwn) return IsForbidden(cell, CellOwn);
  return EvaluationRules.rule == GameRule::ExactFive && CellScoreSum[cell] == 0 &&
         ForbiddenMoveUnscreened(cell, CellOwn) == ForbiddenKind::Overline;
}

}  // namespace

ProofStepResult RunRootProofStep(MoveBudget& budget, bool rootOnly, std::uint16_t* cells) {
  SearchLimits proof = *budget.limits;
  proof.newNodeLimit = std::max(1u, Share(budget.nodes, ProofStepNodesEnd));
  const RootSolution& root = SolveRoot(proof, Share(budget.timeMs, ProofStepEnd), rootOnly);
  budget.used = root.nodes;
  PlayingStats.step = PlayingStep::Proof;
  PlayingStats.proofNodes = root.nodes;
  PlayingStats.proofEndMs = budget.Elapsed();
  if (rootOnly || root.verdict != 0 || root.candidates <= 1) return {true, root.move, 0};
  RefreshEvaluation();
  unsigned count = 0;
  for (unsigned k = 0; k < root.openCount; ++k) {
    if (!IsUselessForEngine(root.open[k])) cells[count++] = root.open[k];
  }
  std::copy(root.lost, root.lost + root.lostCount, PlayingStats.lost);
  PlayingStats.lostCount = root.lostCount;
  std::copy(cells, cells + count, PlayingStats.afterProof);
  PlayingStats.afterProofCount = count;
  return {false, root.move, count};
}

}  // namespace tarvik
