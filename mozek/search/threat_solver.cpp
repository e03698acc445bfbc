/*
 * Runs the proof search first on the root and then on many small questions, all in one shared
 * store. SolveRoot copies out what it learns and sets the base count for the calls that follow;
 * each SolveForMover then takes the next base, so its graph lies above the earlier ones without a
 * clear. SolvedRoot is valid only until the first such call.
 */
#include "mozek/search/threat_solver.h"

#include "mozek/position/board.h"
#include "mozek/position/stones.h"
#include "mozek/search/node_store.h"
#include "mozek/search/proof_search.h"

namespace tarvik {

namespace {

// The largest base count whose table stamps (base * 128 plus a 7-bit
// link) fit 16 bits.
constexpr std::uint16_t LastBase = 511;

std::uint16_t NextBase = 1;

// The root of the latest SolveRoot while its graph is intact: no solver
// call has come after it.
std::uint32_t SolvedRoot = NoNode;

}  // namespace

RootSolution SolveRoot(const SearchLimits& limits, std::uint32_t timeLimit, bool rootOnly) {
  ClearRootNode();
  RunProofSearch(limits, timeLimit, rootOnly);
  RootSolution solution{};
  solution.nodes = SearchNodeCount;
  solution.move = ProofSearchMove();
  const SearchNode& root = NodePool[RootNode];
  solution.verdict = root.ProofNumber == 0 ? 1 : root.DisproofNumber == 0 ? -1 : 0;
  solution.candidates = root.CandidateCount;
  std::uint32_t edge = root.FirstEdge;
  // Candidates count from 1 and the first Expanded of them have edges in the same order, so the
  // edge advances with i. An untried candidate has no child to judge and goes to the open list.
  for (unsigned i = 1; i <= root.CandidateCount; ++i) {
    const bool tried = i <= root.Expanded;
    const bool lost = tried && NodePool[EdgeChild[edge]].ProofNumber == 0;
    if (tried) edge = EdgeNext[edge];
    if (lost) {
      solution.lost[solution.lostCount++] = root.Candidates[i];
    } else {
      solution.open[solution.openCount++] = root.Candidates[i];
    }
  }
  SolvedRoot = RootNode;
  // With 10 stones on the board the first call gets base 11.
  StartSolverCalls(MoveCount);
  return solution;
}

bool DescribeSolvedRoot(SearchReport& report, MovePair played) {
  if (IsNoNode(SolvedRoot)) return false;
  DescribeProofRoot(report, SolvedRoot, played);
  return true;
}

void EndSolverCalls() { ClearRootNode(); }

void StartSolverCalls(std::uint16_t inUse) { NextBase = static_cast<std::uint16_t>(inUse + 1); }

int SolveForMover(std::uint8_t mover, std::uint32_t nodeLimit, const SearchLimits& limits,
                  std::uint32_t timeLimit, std::uint32_t& used) {
  SolvedRoot = NoNode;
  if (NextBase > LastBase) {
    ClearSearchGraph();
    NextBase = 1;
  }
  SearchLimits bounded = limits;
  bounded.nodeLimit = nodeLimit;
  // Lifts the caller's own limit on new nodes, leaving nodeLimit to bound this call.
  bounded.newNodeLimit = NoNewNodeLimit;
  const int verdict = SolveOnBoard(mover, NextBase++, bounded, timeLimit);
  used += SearchNodeCount;
  return verdict;
}

int OpponentVerdictAfter(std::uint16_t cell, std::uint32_t nodeLimit, const SearchLimits& limits,
                         std::uint32_t timeLimit, std::uint32_t& used) {
  PutStoneOnCell(cell, CellOwn);
  const int verdict = SolveForMover(CellOther, nodeLimit, limits, timeLimit, used);
  // The solver leaves the board as it found it, so the last stone is the one placed above.
  RemoveLastStone();
  return verdict;
}

}  // namespace tarvik
