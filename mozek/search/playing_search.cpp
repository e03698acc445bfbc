#include "mozek/search/playing_search.h"

#include <algorithm>

#include "mozek/position/board.h"
#include "mozek/search/alphabeta.h"
#include "mozek/search/evaluation_step.h"
#include "mozek/search/root_checks.h"
#include "mozek/search/root_proof_step.h"
#include "mozek/search/threat_solver.h"
#include "mozek/search/verification.h"
#include "mozek/types.h"

namespace tarvik {

namespace {

// Choices the verification may reject before the move is played anyway.
constexpr int MaxRejections = 3;

// Steps 2 to 4 on the root moves left by the proof search; 0 when the
// choice is best left to the proof search.
std::uint16_t ChooseByEvaluation(std::uint16_t* cells, unsigned count, MoveBudget& budget) {
  const std::uint16_t won = RunRootChecks(cells, count, budget);
  if (won != 0) return won;
  if (count == 0) return 0;
  for (int rejected = 0;; ++rejected) {
    if (count == 1) {
      PlayingStats.step = PlayingStep::OnlyMove;
      return cells[0];
    }
    const AlphaBetaResult result = RunEvaluationStep(cells, count, budget, rejected == 0);
    if (result.score > WinBound || rejected == MaxRejections) return result.cell;
    if (!RefutesChoice(result.cell, budget)) return result.cell;
    // The next choice starts from this search's order, so that a search
    // with no time left still plays its second best rather than the first
    // move in the proof search's order.
    std::copy(result.order, result.order + count, cells);
    DropLostMove(cells, count, 0);
  }
}

SearchOutcome PlayMove(const SearchLimits& limits) {
  const bool rootOnly = MoveCount < 2;
  MoveBudget budget{&limits, 0, rootOnly ? 0 : limits.timeBudget(), PlayingNodeBudget(limits)};
  budget.start = limits.clock();
  PlayingStats = {};
  std::uint16_t cells[CandidateLimit + 1];
  const ProofStepResult proof = RunRootProofStep(budget, rootOnly, cells);
  MovePair move = proof.move;
  if (!proof.decided) {
    const std::uint16_t cell = ChooseByEvaluation(cells, proof.count, budget);
    if (cell != 0) move = CellMove(cell);
  }
  EndSolverCalls();
  PlayingStats.solverNodes = budget.used - PlayingStats.proofNodes - PlayingStats.evaluationNodes;
  return {move, budget.used};
}

// The report of the move being searched, while there is one to write.
const MoveReport* Reporting;
bool IterationReported;

void ReportIteration(const AlphaBetaResult& result) {
  SearchReport report = StartReport(*Reporting, SearchType::AlphaBeta, AlphaBetaNodes);
  report.depth = result.depth;
  report.score = result.score;
  if (result.score > WinBound || result.score < -WinBound) {
    report.verdict = result.score > 0 ? ReportVerdict::Win : ReportVerdict::Loss;
    report.distance = WinScore - (result.score > 0 ? result.score : -result.score);
  }
  for (unsigned k = 0; k < result.pvLength; ++k) AppendMove(report, result.pv[k]);
  Reporting->limits->report(report);
  IterationReported = true;
}

}  // namespace

// When no iteration reported, one line for the move: the proof search's
// root while its graph is intact (no solver call came after it), else the
// move alone.
SearchOutcome ThinkAlphaBeta(const SearchLimits& limits, const MoveReport* report) {
  if (report == nullptr) return PlayMove(limits);
  Reporting = report;
  IterationReported = false;
  IterationDone = ReportIteration;
  const SearchOutcome outcome = PlayMove(limits);
  IterationDone = nullptr;
  if (IterationReported) return outcome;
  SearchReport line = StartReport(*report, SearchType::AlphaBeta, outcome.nodes);
  if (!DescribeSolvedRoot(line, outcome.move) && outcome.move.column != 0) {
    AppendMove(line, CellAt(outcome.move.column, outcome.move.row));
  }
  limits.report(line);
  return outcome;
}

}  // namespace tarvik
