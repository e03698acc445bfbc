#include "mozek/search/playing_search.h"

#include <algorithm>

#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/position/stones.h"
#include "mozek/search/alphabeta.h"
#include "mozek/search/node_store.h"
#include "mozek/search/threat_solver.h"
#include "mozek/types.h"

namespace tarvik {

PlayingSearchStats PlayingStats;

namespace {

// Node bounds of one solver call: after a root move, and on the chosen move.
constexpr std::uint32_t RootCheckNodes = 4000;
constexpr std::uint32_t VerifyNodes = 150000;
// Choices the verification may reject before the move is played anyway.
constexpr int MaxRejections = 3;

std::uint32_t Share(std::uint32_t whole, std::uint32_t percent) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole) * percent / 100);
}

// The budgets of one move: time from the start, and nodes.
struct MoveBudget {
  const SearchLimits* limits;
  std::uint64_t start;
  std::uint32_t timeMs;
  std::uint32_t nodes;  // every position of every search
  std::uint32_t used = 0;

  std::uint32_t Elapsed() const { return static_cast<std::uint32_t>(limits->clock() - start); }
  // Ms left until the given share of the time budget.
  std::uint32_t TimeUntil(std::uint32_t percent) const {
    const std::uint32_t end = Share(timeMs, percent), now = Elapsed();
    return end > now ? end - now : 0;
  }
  // Nodes left until the given share of the node limit.
  std::uint32_t NodesUntil(std::uint32_t percent) const {
    const std::uint32_t end = Share(nodes, percent);
    return end > used ? end - used : 0;
  }
};

// Whether the opponent wins by force after the engine's move on cell.
int OpponentVerdictAfter(std::uint16_t cell, std::uint32_t nodeLimit, MoveBudget& budget,
                         std::uint32_t timeLimit) {
  PutStoneOnCell(cell, CellOwn);
  const int verdict = SolveForMover(CellOther, nodeLimit, *budget.limits, timeLimit, budget.used);
  RemoveLastStone();
  return verdict;
}

// Drops entry k of cells[0 .. count - 1], a move found lost.
void DropMove(std::uint16_t* cells, unsigned& count, unsigned k) {
  PlayingStats.lost[PlayingStats.lostCount++] = cells[k];
  std::copy(cells + k + 1, cells + count, cells + k);
  --count;
}

// Steps 2 to 4 on the root moves left by the proof search; 0 when the
// choice is best left to the proof search.
std::uint16_t ChooseByEvaluation(std::uint16_t* cells, unsigned count, MoveBudget& budget) {
  const unsigned listed = count;
  std::uint16_t won = 0;
  for (unsigned k = 0; k < count;) {
    const std::uint32_t nodes =
        std::min(RootCheckNodes, budget.NodesUntil(RootChecksNodesEnd) / (listed - k));
    const std::uint32_t time = budget.TimeUntil(RootChecksEnd);
    if (nodes == 0 || time == 0) break;
    const int verdict = OpponentVerdictAfter(cells[k], nodes, budget, time);
    if (verdict < 0) {
      won = cells[k];
      break;
    }
    if (verdict > 0) {
      DropMove(cells, count, k);
    } else {
      ++k;
    }
  }
  PlayingStats.checksEndMs = budget.Elapsed();
  PlayingStats.lostByChecks = PlayingStats.lostCount;
  std::copy(cells, cells + count, PlayingStats.afterChecks);
  PlayingStats.afterChecksCount = count;
  if (won != 0) {
    PlayingStats.step = PlayingStep::RootCheck;
    return won;
  }
  if (count == 0) return 0;
  const std::uint8_t restricted = RestrictedPlayer();
  for (int rejected = 0;; ++rejected) {
    if (count == 1) {
      PlayingStats.step = PlayingStep::OnlyMove;
      return cells[0];
    }
    PlayingStats.step = PlayingStep::Evaluation;
    const AlphaBetaBounds bounds{
        budget.limits->clock, budget.start, Share(budget.timeMs, EvaluationEnd),
        Share(budget.timeMs, IterationsEnd), budget.used + budget.NodesUntil(EvaluationNodesEnd)};
    AlphaBetaNodes = budget.used;
    const std::uint32_t startMs = budget.Elapsed();
    const AlphaBetaResult result = SearchRootMoves(cells, count, restricted, bounds);
    PlayingStats.evaluationNodes += AlphaBetaNodes - budget.used;
    const std::uint32_t endMs = budget.Elapsed();
    PlayingStats.evaluationMs += endMs - startMs;
    if (rejected == 0) PlayingStats.evaluationEndMs = endMs;
    PlayingStats.depth = result.depth;
    PlayingStats.score = result.score;
    std::copy(result.pv, result.pv + result.pvLength, PlayingStats.pv);
    PlayingStats.pvLength = result.pvLength;
    budget.used = AlphaBetaNodes;
    if (result.score > WinBound || rejected == MaxRejections) return result.cell;
    const std::uint32_t nodes = std::min(VerifyNodes, budget.NodesUntil(VerificationNodesEnd));
    const std::uint32_t time = budget.TimeUntil(VerificationEnd);
    if (nodes == 0 || time == 0) return result.cell;
    const int verdict = OpponentVerdictAfter(result.cell, nodes, budget, time);
    PlayingStats.verificationEndMs = budget.Elapsed();
    ++PlayingStats.verifications;
    if (verdict <= 0) return result.cell;
    // The next choice starts from this search's order, so that a search
    // with no time left still plays its second best rather than the first
    // move in the proof search's order.
    std::copy(result.order, result.order + count, cells);
    DropMove(cells, count, 0);
  }
}

}  // namespace

// Without a node limit, the shares of the nodes are shares of no limit: the
// pool bounds the proof search and the solver by itself, and the evaluation
// search, which takes nothing from the pool, runs on time. (Shares of the
// pool would end it after some 1.5 s in the tournament build, whatever the
// turn time.)
std::uint32_t PlayingNodeBudget(const SearchLimits& limits) {
  const std::uint32_t nodeLimit = std::min(limits.nodeLimit, limits.newNodeLimit);
  return nodeLimit >= NodeCap ? NoNewNodeLimit : nodeLimit;
}

MovePair ThinkAlphaBeta(const SearchLimits& limits) {
  ClearRootNode();
  const bool rootOnly = MoveCount < 2;
  MoveBudget budget{&limits, 0, rootOnly ? 0 : limits.timeBudget(), PlayingNodeBudget(limits)};
  budget.start = limits.clock();
  SearchLimits proof = limits;
  proof.newNodeLimit = std::max(1u, Share(budget.nodes, ProofStepNodesEnd));
  RunProofSearch(proof, Share(budget.timeMs, ProofStepEnd), rootOnly);
  budget.used = SearchNodeCount;
  PlayingStats = {};
  PlayingStats.step = PlayingStep::Proof;
  PlayingStats.proofNodes = SearchNodeCount;
  PlayingStats.proofEndMs = budget.Elapsed();
  const MovePair proofMove = ProofSearchMove();
  const SearchNode& root = NodePool[RootNode];
  MovePair move = proofMove;
  if (!rootOnly && root.ProofNumber != 0 && root.DisproofNumber != 0 && root.CandidateCount > 1) {
    // The root moves the proof search did not prove lost and the rule lets
    // the engine play, in its order.
    std::uint16_t cells[CandidateLimit + 1];
    unsigned count = 0;
    const bool forbiddenToEngine = RestrictedPlayer() == CellOwn;
    const bool exactFive = EvaluationRules.rule == GameRule::ExactFive;
    RefreshEvaluation();
    std::uint32_t edge = root.FirstEdge;
    for (unsigned i = 1; i <= root.CandidateCount; ++i) {
      const bool tried = i <= root.Expanded;
      const bool lost = tried && NodePool[EdgeChild[edge]].ProofNumber == 0;
      if (tried) edge = EdgeNext[edge];
      if (!lost) {
        // An open-area list (a board with no scored cell left) is not
        // filtered by the rule: the engine's forbidden cells leave it here,
        // and under exact five its sixes on cells worth nothing to either
        // player (they block nothing and win nothing).
        const std::uint16_t c = root.Candidates[i];
        const bool useless =
            forbiddenToEngine ? IsForbidden(c, CellOwn)
                              : exactFive && CellScoreSum[c] == 0 &&
                                    ForbiddenMoveUnscreened(c, CellOwn) == ForbiddenKind::Overline;
        if (!useless) cells[count++] = c;
      } else {
        PlayingStats.lost[PlayingStats.lostCount++] = root.Candidates[i];
      }
    }
    std::copy(cells, cells + count, PlayingStats.afterProof);
    PlayingStats.afterProofCount = count;
    StartSolverCalls(MoveCount);
    const std::uint16_t cell = ChooseByEvaluation(cells, count, budget);
    if (cell != 0) move = CellMove(cell);
  }
  ClearRootNode();
  PlayingStats.solverNodes = budget.used - PlayingStats.proofNodes - PlayingStats.evaluationNodes;
  SearchNodeCount = budget.used;
  return move;
}

}  // namespace tarvik
