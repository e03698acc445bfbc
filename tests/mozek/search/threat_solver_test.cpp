// The bounded solver and the search for a win by fours, on positions whose
// answers are known; and the graphs the solver starts, above every stamp in
// use.
#include "mozek/search/threat_solver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/search/four_search.h"
#include "mozek/search/node_store.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/think.h"
#include "search_support.h"

namespace tarvik {
namespace {

using test_support::Stone;

// Board-internal stones: player 1's open three on row 8 against player 2's
// scattered stones; and player 1's closed two and a stone apart, no four
// to make.
const std::vector<Stone> OpenThree = {{6, 8, 1},  {1, 1, 2}, {7, 8, 1},
                                      {15, 1, 2}, {8, 8, 1}, {1, 15, 2}};
const std::vector<Stone> ClosedTwos = {{6, 8, 1}, {5, 8, 2},  {7, 8, 1},
                                       {6, 9, 2}, {8, 12, 1}, {15, 15, 2}};

struct Case {
  const char* name;
  const std::vector<Stone>* stones;
  std::uint8_t mover;
  int verdict;  // for the mover
};

TEST(ThreatSolver, AnswersForEitherSideToMove) {
  const Case cases[] = {
      {"open three, its owner to move", &OpenThree, CellOwn, 1},
      {"open three, the other to move", &OpenThree, CellOther, -1},
  };
  for (const Case& c : cases) {
    test_support::NewGame(15);
    test_support::PlaceStones(*c.stones);
    ClearSearchGraph();
    StartSolverCalls(MoveCount);
    std::uint32_t used = 0;
    EXPECT_EQ(SolveForMover(c.mover, 100000, SearchLimits{}, NoTimeLimit(), used), c.verdict)
        << c.name;
    EXPECT_GT(used, 0u);
  }
}

// Calls past the last base count clear the graph once and go on: the
// answers stay the same, and the board is as it was.
TEST(ThreatSolver, RepeatedCallsGiveTheSameAnswer) {
  test_support::NewGame(15);
  test_support::PlaceStones(OpenThree);
  ClearSearchGraph();
  StartSolverCalls(MoveCount);
  const std::uint16_t stones = MoveCount;
  std::uint32_t firstUsed = 0;
  const int first = SolveForMover(CellOther, 300, SearchLimits{}, NoTimeLimit(), firstUsed);
  for (int call = 0; call < 600; ++call) {
    std::uint32_t used = 0;
    ASSERT_EQ(SolveForMover(CellOther, 300, SearchLimits{}, NoTimeLimit(), used), first) << call;
    ASSERT_EQ(used, firstUsed) << call;
    ASSERT_EQ(MoveCount, stones);
  }
}

// A proof search on the closed twos that stamps edges and table slots with
// its base count, the stones on the board.
void ProofSearchOnClosedTwos() {
  test_support::NewGame(15);
  test_support::PlaceStones(ClosedTwos);
  SearchLimits limits;
  limits.newNodeLimit = 2000;
  Think(limits);
}

// Every solver graph must lie above the stamps in use, or it links to live
// nodes of an earlier graph whose parent chains no longer hold, and the
// update step loops on them. A checked build stops at the call instead.
TEST(ThreatSolverDeathTest, AGraphAtOrBelowTheStampsInUseStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* broken = "invariant broken: a graph started above the others lies above every stamp";
  EXPECT_DEATH(
      {
        ProofSearchOnClosedTwos();
        StartSolverCalls(static_cast<std::uint16_t>(MoveCount - 1));  // the proof search's base
        std::uint32_t used = 0;
        SolveForMover(CellOther, 1000, SearchLimits{}, NoTimeLimit(), used);
      },
      broken);
  EXPECT_DEATH(
      {
        ProofSearchOnClosedTwos();
        StartSolverCalls(MoveCount);
        std::uint32_t used = 0;
        SolveForMover(CellOther, 1000, SearchLimits{}, NoTimeLimit(), used);
        StartSolverCalls(MoveCount);  // the first call's base again
        SolveForMover(CellOther, 1000, SearchLimits{}, NoTimeLimit(), used);
      },
      broken);
  EXPECT_DEATH(
      {
        ProofSearchOnClosedTwos();
        // Two stones along the searched line keep a graph with edges, which
        // the walk of the next search stamps; that search makes nothing.
        // (Without such a graph the abort below names no invariant, and the
        // death test fails.)
        const MovePair own = ProofSearchMove();
        PlaceStone(own.column, own.row, CellOwn);
        const std::uint16_t reply = NodePool[RootNode].Candidates[1];
        PlaceStone(CellColumn(reply), CellRow(reply), CellOther);
        if (IsNoNode(RootNode) || NodePool[RootNode].Expanded == 0) std::abort();
        SearchLimits walkOnly;
        walkOnly.newNodeLimit = 0;
        Think(walkOnly);
        StartSolverCalls(static_cast<std::uint16_t>(MoveCount - 1));  // the walk's base
        std::uint32_t used = 0;
        SolveForMover(CellOther, 1000, SearchLimits{}, NoTimeLimit(), used);
      },
      broken);
}

// Next to them: calls above a proof search, each under a base of its own,
// answer as from a cleared graph, nodes and all: nothing of the earlier
// graphs shows through.
TEST(ThreatSolver, CallsAboveAProofSearchAnswerAsFromAClearedGraph) {
  test_support::NewGame(15);
  test_support::PlaceStones(ClosedTwos);
  ClearSearchGraph();
  StartSolverCalls(MoveCount);
  std::uint32_t clearedUsed = 0;
  const int cleared = SolveForMover(CellOther, 1000, SearchLimits{}, NoTimeLimit(), clearedUsed);
  ASSERT_GT(clearedUsed, 1u) << "the call expands, so the next one must lie above it";
  ProofSearchOnClosedTwos();
  StartSolverCalls(MoveCount);
  for (int call = 0; call < 3; ++call) {
    std::uint32_t used = 0;
    EXPECT_EQ(SolveForMover(CellOther, 1000, SearchLimits{}, NoTimeLimit(), used), cleared) << call;
    EXPECT_EQ(used, clearedUsed) << call;
  }
}

TEST(FourSearch, FindsOnlyWinsByFours) {
  test_support::NewGame(15);
  test_support::PlaceStones(OpenThree);
  std::uint32_t nodes = 0;
  EXPECT_TRUE(FindFourWin(CellOwn, 4, nodes, 1000));  // the open four
  EXPECT_FALSE(FindFourWin(CellOther, 4, nodes, 1000));
  test_support::NewGame(15);
  test_support::PlaceStones(ClosedTwos);
  nodes = 0;
  EXPECT_FALSE(FindFourWin(CellOwn, 10, nodes, 1000));
  EXPECT_EQ(MoveCount, ClosedTwos.size());
}

}  // namespace
}  // namespace tarvik
