// The playing search (search type AlphaBeta) under each rule: it takes a
// five, blocks a four, plays a proved win, never plays a root move found
// lost while another is left, keeps each step to its share of the time on
// a clock of the test's own, and repeats a fixed-node game exactly. Where a
// move must hold or win, a solver run of the test's own judges it.
#include "mozek/search/playing_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/position/stones.h"
#include "mozek/search/evaluation_step.h"
#include "mozek/search/node_store.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/search_limits.h"
#include "mozek/search/think.h"
#include "mozek/search/threat_solver.h"
#include "search_support.h"

namespace tarvik {
namespace {

using At = test_support::Spot;
using Position = test_support::TwoSides;
using test_support::CellOfSpot;

void SetUpPosition(GameRule rule, const Position& position) {
  test_support::NewGame(15);
  SetGameRule(rule);
  test_support::PlaceAlternately(CellOwn, position.engine, position.other);
}

SearchLimits PlayingLimits(std::uint32_t nodes = 20000) {
  SearchLimits limits;
  limits.newNodeLimit = nodes;
  limits.searchType = SearchType::AlphaBeta;
  return limits;
}

std::uint16_t CellOf(MovePair move) { return CellAt(move.column, move.row); }

// A game's stones in the order they were played, protocol x, y; the engine
// is the side to move, so the last stone is the opponent's.
void SetUpGame(GameRule rule, const std::vector<At>& moves) {
  test_support::NewGame(15);
  SetGameRule(rule);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const bool engines = (moves.size() - i) % 2 == 0;
    PlaceStone(static_cast<std::uint16_t>(moves[i].x + 1),
               static_cast<std::uint16_t>(moves[i].y + 1), engines ? CellOwn : CellOther);
  }
}

// The test's own judgement of an engine stone on cell: whether the opponent
// then wins by force (1), loses by force (-1) or neither is proved (0), by a
// solver run in a cleared graph with 25 times the bound of a root check.
// Under renju it needs Black fixed, as a search at the same position leaves
// it.
constexpr std::uint32_t JudgeNodes = 100000;
int OpponentVerdictAfter(std::uint16_t cell) {
  ClearSearchGraph();
  PutStoneOnCell(cell, CellOwn);
  StartSolverCalls(MoveCount);
  std::uint32_t used = 0;
  const int verdict = SolveForMover(CellOther, JudgeNodes, SearchLimits{}, NoTimeLimit(), used);
  RemoveLastStone();
  ClearRootNode();
  return verdict;
}

// The engine's four on row 7 (five cell 7,7) against the opponent's on
// column 10 (five cell 10,7).
const Position BothFours = {{{3, 7}, {4, 7}, {5, 7}, {6, 7}, {10, 2}},
                            {{2, 7}, {10, 3}, {10, 4}, {10, 5}, {10, 6}}};
// The opponent's four on column 10, the engine without a threat.
const Position OtherFour = {{{10, 2}, {3, 3}, {5, 10}, {12, 12}},
                            {{10, 3}, {10, 4}, {10, 5}, {10, 6}}};
// The engine's open three on row 7, the opponent's stones apart.
const Position OwnOpenThree = {{{5, 7}, {6, 7}, {7, 7}}, {{0, 14}, {14, 14}, {14, 0}}};
// The opponent's open twos cross at 7,7, where its stone would make two
// open threes; the engine's open twos lie far off. A solver with 200,000
// nodes proves every root move lost: the position serves the node counts.
const Position OtherAttack = {{{2, 12}, {3, 12}, {12, 2}, {13, 2}},
                              {{5, 7}, {6, 7}, {7, 5}, {7, 6}}};

TEST(PlayingSearch, TakesTheFive) {
  for (const GameRule rule : test_support::AllGameRules) {
    SetUpPosition(rule, BothFours);
    EXPECT_EQ(CellOf(Think(PlayingLimits())), CellOfSpot({7, 7})) << static_cast<int>(rule);
  }
  SetGameRule(GameRule::Freestyle);
}

TEST(PlayingSearch, BlocksTheFour) {
  for (const GameRule rule : test_support::AllGameRules) {
    SetUpPosition(rule, OtherFour);
    EXPECT_EQ(CellOf(Think(PlayingLimits())), CellOfSpot({10, 7})) << static_cast<int>(rule);
  }
  SetGameRule(GameRule::Freestyle);
}

// The move leaves the opponent proved lost.
TEST(PlayingSearch, PlaysAProvedWin) {
  for (const GameRule rule : test_support::AllGameRules) {
    SetUpPosition(rule, OwnOpenThree);
    const std::uint16_t cell = CellOf(Think(PlayingLimits()));
    EXPECT_EQ(OpponentVerdictAfter(cell), -1) << static_cast<int>(rule);
  }
  SetGameRule(GameRule::Freestyle);
}

// Positions from games where the proof search stops before it proves the
// win that a root check then proves: the move is played at once, without
// the evaluation search, and the judge proves the opponent lost after it.
struct WinCase {
  const char* name;
  GameRule rule;
  std::vector<At> moves;
};
const WinCase RootCheckWins[] = {
    {"freestyle, 28 stones",
     GameRule::Freestyle,
     {{7, 9},  {9, 9},  {6, 6},  {7, 11}, {7, 6},  {8, 10}, {10, 8}, {6, 12}, {5, 13}, {8, 6},
      {8, 8},  {7, 8},  {6, 10}, {9, 7},  {9, 8},  {8, 7},  {5, 10}, {5, 11}, {4, 10}, {3, 10},
      {10, 7}, {6, 11}, {4, 11}, {8, 11}, {9, 11}, {10, 5}, {11, 8}, {12, 8}}},
    {"exact five, 16 stones",
     GameRule::ExactFive,
     {{9, 5},
      {6, 5},
      {9, 6},
      {7, 4},
      {9, 4},
      {9, 3},
      {8, 3},
      {7, 2},
      {8, 6},
      {7, 6},
      {6, 8},
      {5, 9},
      {9, 8},
      {9, 7},
      {10, 4},
      {7, 7}}},
};

TEST(PlayingSearch, PlaysAWinTheRootChecksProveAtOnce) {
  for (const WinCase& c : RootCheckWins) {
    SetUpGame(c.rule, c.moves);
    const std::uint16_t cell = CellOf(Think(PlayingLimits()));
    EXPECT_EQ(PlayingStats.step, PlayingStep::RootCheck) << c.name;
    EXPECT_EQ(PlayingStats.evaluationNodes, 0u) << c.name;
    EXPECT_EQ(OpponentVerdictAfter(cell), -1) << c.name;
  }
  SetGameRule(GameRule::Freestyle);
}

// The first stone of a game and the reply to it take no time and end at
// the proof search's root: no budget asked, no node beyond the root.
int BudgetCalls;
std::uint32_t CountedBudget() {
  ++BudgetCalls;
  return 1000;
}

TEST(PlayingSearch, TheFirstTwoStonesEndAtTheProofStep) {
  const std::vector<At> openings[] = {{}, {{7, 7}}};
  for (const GameRule rule : test_support::AllGameRules) {
    for (const std::vector<At>& moves : openings) {
      SetUpGame(rule, moves);
      SearchLimits limits = PlayingLimits();
      limits.timeBudget = CountedBudget;
      BudgetCalls = 0;
      const MovePair move = Think(limits);
      const std::string name =
          std::to_string(static_cast<int>(rule)) + ", " + std::to_string(moves.size()) + " stones";
      EXPECT_TRUE(IsInsideCell(move.column, move.row)) << name;
      EXPECT_EQ(Board[CellOf(move)], CellEmpty) << name;
      EXPECT_EQ(PlayingStats.step, PlayingStep::Proof) << name;
      EXPECT_EQ(BudgetCalls, 0) << name;
      EXPECT_EQ(SearchNodeCount, 1u) << name;
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// Positions from games in which some root moves lose and at least one
// holds. The lost moves listed are proved by the judge; where the name says
// only one move holds, every other root move was proved lost by a judge
// with three times the bound, and that one held. In the last three the
// evaluation search takes the lost move listed when the root checks leave
// it in the list, at the case's node limit.
struct LostMovesCase {
  const char* name;
  GameRule rule;
  std::vector<At> moves;
  std::vector<At> lost;
  std::uint32_t nodes = 20000;
};
const LostMovesCase LostMovesCases[] = {
    // At fewer positions the evaluation search takes 8,8, which no step of
    // that budget proves lost.
    {"freestyle, 10 stones, only 10,6 holds",
     GameRule::Freestyle,
     {{5, 6}, {8, 6}, {9, 9}, {7, 7}, {8, 9}, {7, 9}, {9, 5}, {7, 8}, {7, 6}, {9, 7}},
     {{8, 8}, {10, 8}, {8, 7}},
     60000},
    {"exact five, 12 stones, only 7,7 holds",
     GameRule::ExactFive,
     {{7, 8},
      {7, 9},
      {9, 5},
      {6, 8},
      {6, 9},
      {5, 7},
      {4, 6},
      {5, 9},
      {5, 10},
      {8, 7},
      {4, 11},
      {3, 12}},
     {{3, 11}, {6, 7}, {8, 6}, {4, 7}, {9, 7}}},
    {"exact five, 22 stones",
     GameRule::ExactFive,
     {{6, 9},   {9, 8},  {8, 8},  {8, 7},  {9, 7},  {10, 9}, {7, 6},  {11, 10},
      {12, 11}, {10, 6}, {7, 9},  {10, 7}, {6, 10}, {5, 11}, {10, 8}, {8, 9},
      {7, 10},  {11, 6}, {12, 5}, {12, 6}, {7, 8},  {7, 7}},
     {{9, 6}, {7, 12}}},
    {"renju, 11 stones, only 9,9 holds",
     GameRule::Renju,
     {{6, 7}, {7, 8}, {9, 8}, {7, 6}, {7, 7}, {8, 7}, {9, 6}, {8, 5}, {9, 7}, {9, 5}, {8, 8}},
     {{9, 10}, {6, 6}, {10, 10}}},
    {"renju, 17 stones, only 6,7 holds",
     GameRule::Renju,
     {{7, 6},
      {8, 6},
      {9, 9},
      {7, 7},
      {8, 7},
      {9, 5},
      {10, 4},
      {6, 8},
      {5, 9},
      {7, 5},
      {6, 5},
      {9, 8},
      {6, 4},
      {5, 4},
      {5, 8},
      {5, 7},
      {4, 9}},
     {{8, 5}, {3, 10}}},
    {"freestyle, 9 stones",
     GameRule::Freestyle,
     {{6, 7}, {5, 9}, {7, 6}, {5, 8}, {5, 6}, {7, 8}, {6, 6}, {4, 6}, {5, 7}},
     {{6, 8}}},
    {"exact five, 8 stones",
     GameRule::ExactFive,
     {{9, 9}, {5, 9}, {5, 7}, {7, 7}, {7, 9}, {6, 8}, {4, 10}, {6, 10}},
     {{9, 5}}},
    {"renju, 11 stones",
     GameRule::Renju,
     {{5, 9}, {9, 7}, {5, 6}, {8, 6}, {7, 5}, {10, 8}, {5, 7}, {5, 8}, {6, 6}, {4, 8}, {6, 8}},
     {{8, 4}},
     10000},
};

// A move found lost, by the proof search or the solver, is never played
// while another is left, and the root checks drop only moves that lose:
// judged by the test's own solver, not by the lists the engine fills.
TEST(PlayingSearch, NeverPlaysARootMoveFoundLost) {
  for (const LostMovesCase& c : LostMovesCases) {
    SetUpGame(c.rule, c.moves);
    const std::uint16_t cell = CellOf(Think(PlayingLimits(c.nodes)));
    const PlayingSearchStats stats = PlayingStats;
    EXPECT_NE(OpponentVerdictAfter(cell), 1) << c.name << ": the move played loses";
    // A move found lost does not reach the evaluation search, where only a
    // rejection by the verification would stand between it and the board.
    const std::uint16_t* checked = stats.afterChecks;
    for (unsigned i = 0; i < stats.lostByChecks; ++i) {
      EXPECT_EQ(std::count(checked, checked + stats.afterChecksCount, stats.lost[i]), 0)
          << c.name << ": " << stats.lost[i] << " was found lost and kept";
    }
    // The root checks drop nothing that holds.
    for (unsigned i = 0; i < stats.afterProofCount; ++i) {
      const std::uint16_t move = stats.afterProof[i];
      if (std::count(checked, checked + stats.afterChecksCount, move) != 0) continue;
      EXPECT_EQ(OpponentVerdictAfter(move), 1) << c.name << ": dropped " << move;
    }
    for (const At lost : c.lost) {
      EXPECT_EQ(OpponentVerdictAfter(CellOfSpot(lost)), 1)
          << c.name << ": the fixture has " << lost.x << "," << lost.y << " lost";
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// The root moves a proof search alone proves lost, with the node share of
// the playing search's proof step (ProofStepNodesEnd): from a fresh
// graph and under node limits only, the very search of that step.
std::vector<std::uint16_t> ProvedLostByAProofSearch(std::uint32_t nodes) {
  SearchLimits proof;
  proof.newNodeLimit = nodes * ProofStepNodesEnd / 100;
  Think(proof);
  const SearchNode& root = NodePool[RootNode];
  std::vector<std::uint16_t> lost;
  std::uint32_t edge = root.FirstEdge;
  for (unsigned i = 1; i <= root.Expanded; ++i, edge = EdgeNext[edge]) {
    if (NodePool[EdgeChild[edge]].ProofNumber == 0) lost.push_back(root.Candidates[i]);
  }
  return lost;
}

// Positions from games, lost or not, where the proof step proves root
// moves lost that the evaluation search would take, had they been left.
struct ProvedLostCase {
  const char* name;
  GameRule rule;
  std::vector<At> moves;
  std::uint32_t nodes;
};
const ProvedLostCase ProvedLostCases[] = {
    {"freestyle, 10 stones",
     GameRule::Freestyle,
     {{9, 9}, {6, 5}, {5, 8}, {4, 5}, {4, 8}, {5, 4}, {3, 8}, {6, 8}, {1, 8}, {2, 8}},
     20000},
    {"freestyle, 37 stones",
     GameRule::Freestyle,
     {{8, 8},  {8, 5},  {9, 9},   {7, 5},   {6, 5},  {6, 6},  {8, 4},  {7, 6},  {7, 4},  {9, 4},
      {6, 7},  {9, 5},  {11, 11}, {10, 10}, {10, 6}, {9, 3},  {9, 6},  {11, 5}, {10, 5}, {11, 2},
      {10, 3}, {10, 4}, {8, 2},   {11, 3},  {8, 6},  {11, 4}, {11, 6}, {11, 1}, {12, 6}, {11, 0},
      {13, 6}, {14, 6}, {13, 4},  {12, 2},  {13, 1}, {9, 2},  {9, 1}},
     40000},
    {"renju, 8 stones",
     GameRule::Renju,
     {{9, 9}, {7, 7}, {6, 6}, {7, 6}, {9, 8}, {6, 7}, {9, 7}, {9, 6}},
     200000},
};

TEST(PlayingSearch, NeverPlaysARootMoveTheProofStepProvedLost) {
  for (const ProvedLostCase& c : ProvedLostCases) {
    SetUpGame(c.rule, c.moves);
    const std::vector<std::uint16_t> lost = ProvedLostByAProofSearch(c.nodes);
    ASSERT_FALSE(lost.empty()) << c.name;
    ASSERT_LT(lost.size(), NodePool[RootNode].CandidateCount) << c.name << ": a move is left";
    SetUpGame(c.rule, c.moves);
    const std::uint16_t cell = CellOf(Think(PlayingLimits(c.nodes)));
    const PlayingSearchStats stats = PlayingStats;
    EXPECT_EQ(std::count(lost.begin(), lost.end(), cell), 0) << c.name;
    for (const std::uint16_t move : lost) {
      EXPECT_EQ(std::count(stats.afterProof, stats.afterProof + stats.afterProofCount, move), 0)
          << c.name << ": the proof step leaves " << move;
      EXPECT_EQ(OpponentVerdictAfter(move), 1) << c.name << ": the judge agrees on " << move;
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// Positions where one root move is left, the others found lost: it is
// played as it stands, neither searched nor verified again with nothing to
// fall back on. Which move is left and how many verifications it takes are
// the solver's answers (the evaluation search's choice does not matter):
//   - freestyle: the root checks drop 9,8 and leave 5,4;
//   - exact five: the proof search leaves 4,9 alone;
//   - renju, the engine White: Black's three on row 8 (6,8 .. 8,8, White
//     on 10,8) leaves 4,8, 5,8 and 9,8, each proved lost. The root checks
//     drop 4,8; whichever of the other two the evaluation search takes, its
//     verification drops it, and the last is played. Searching that one
//     again once crashed the engine, hence last in the table.
struct OnlyMoveCase {
  const char* name;
  GameRule rule;
  std::vector<At> moves;
  At left;
  unsigned verifications;
};
const OnlyMoveCase OnlyMoveCases[] = {
    {"freestyle, 9 stones",
     GameRule::Freestyle,
     {{7, 6}, {5, 8}, {6, 6}, {5, 6}, {5, 5}, {7, 7}, {6, 5}, {6, 7}, {8, 7}},
     {5, 4},
     0},
    {"exact five, 11 stones",
     GameRule::ExactFive,
     {{8, 7}, {8, 8}, {5, 8}, {7, 7}, {7, 6}, {6, 6}, {5, 5}, {9, 9}, {10, 10}, {6, 5}, {6, 7}},
     {4, 9},
     0},
    {"renju, 7 stones",
     GameRule::Renju,
     {{7, 8}, {9, 9}, {8, 6}, {10, 8}, {6, 8}, {9, 5}, {8, 8}},
     {-1, -1},
     1},
};

TEST(PlayingSearch, PlaysTheOneMoveLeftWithoutSearchingIt) {
  for (const OnlyMoveCase& c : OnlyMoveCases) {
    SetUpGame(c.rule, c.moves);
    const std::uint16_t cell = CellOf(Think(PlayingLimits()));
    const PlayingSearchStats& stats = PlayingStats;
    EXPECT_EQ(stats.step, PlayingStep::OnlyMove) << c.name;
    EXPECT_EQ(stats.verifications, c.verifications) << c.name;
    if (c.verifications == 0) {
      EXPECT_EQ(stats.evaluationNodes, 0u) << c.name;
    }
    if (c.left.x >= 0) {
      EXPECT_EQ(cell, CellOfSpot(c.left)) << c.name;
    } else {
      const std::uint16_t answers[] = {CellOfSpot({4, 8}), CellOfSpot({5, 8}), CellOfSpot({9, 8})};
      EXPECT_NE(std::find(std::begin(answers), std::end(answers), cell), std::end(answers));
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// A clock that moves on by TickMs at every reading: the time a step takes
// is the number of times it looks at the clock, the same on any machine.
constexpr std::uint32_t TickMs = 5;
constexpr std::uint32_t BudgetMs = 1000;
std::uint64_t FakeNow;
std::uint64_t TickingClock() { return FakeNow += TickMs; }
std::uint32_t FixedBudget() { return BudgetMs; }

SearchLimits TimedLimits() {
  SearchLimits limits;
  limits.searchType = SearchType::AlphaBeta;
  limits.clock = TickingClock;
  limits.timeBudget = FixedBudget;
  return limits;
}

// Under a time budget alone, each step ends at its share (ProofStepEnd,
// RootChecksEnd, EvaluationEnd, VerificationEnd); the move never passes
// the budget. A step sees
// its end at the first reading past it; the playing search may read once
// more before the stats take their reading: hence the slack of three ticks.
// (An evaluation search after a rejected verification starts past its
// share and stops at its first look at the clock.)
TEST(PlayingSearch, EachStepEndsAtItsShareOfTheTime) {
  const auto share = [](std::uint32_t percent) { return BudgetMs * percent / 100 + 3 * TickMs; };
  for (const LostMovesCase* c :
       {&LostMovesCases[0], &LostMovesCases[1], &LostMovesCases[2], &LostMovesCases[3]}) {
    SetUpGame(c->rule, c->moves);
    FakeNow = 0;
    Think(TimedLimits());
    const std::uint64_t spent = FakeNow - TickMs;  // since the move's first reading
    const PlayingSearchStats& stats = PlayingStats;
    // The evaluation search chose, or its choices were rejected until one
    // move was left: either way every step ran.
    ASSERT_TRUE(stats.step == PlayingStep::Evaluation ||
                (stats.step == PlayingStep::OnlyMove && stats.verifications >= 1))
        << c->name;
    EXPECT_LE(stats.proofEndMs, share(ProofStepEnd)) << c->name;
    EXPECT_GE(stats.checksEndMs, stats.proofEndMs) << c->name;
    EXPECT_LE(stats.checksEndMs, share(RootChecksEnd)) << c->name;
    EXPECT_GT(stats.evaluationNodes, 0u) << c->name;
    EXPECT_GT(stats.evaluationEndMs, stats.checksEndMs) << c->name;
    EXPECT_LE(stats.evaluationEndMs, share(EvaluationEnd)) << c->name;
    EXPECT_GE(stats.verifications, 1u) << c->name;
    EXPECT_GT(stats.verificationEndMs, stats.evaluationEndMs) << c->name;
    EXPECT_LE(stats.verificationEndMs, share(VerificationEnd)) << c->name;
    EXPECT_LE(spent, BudgetMs) << c->name;
  }
  SetGameRule(GameRule::Freestyle);
}

// A node limit below the pool's cap, from either field, is what the shares
// are taken of; without one the move has no node limit at all, so that the
// evaluation search is not cut at a share of the pool on a long turn.
TEST(PlayingSearch, TakesItsNodeSharesOfAGivenLimitOnly) {
  struct Case {
    std::uint32_t nodeLimit, newNodeLimit, budget;
  };
  const Case cases[] = {
      {NodeCap, NoNewNodeLimit, NoNewNodeLimit},
      {NodeCap, NodeCap, NoNewNodeLimit},
      {NodeCap, NodeCap + 5, NoNewNodeLimit},
      {NodeCap, 20000, 20000},
      {20000, NoNewNodeLimit, 20000},
      {30000, 20000, 20000},
      {NodeCap, NodeCap - 1, NodeCap - 1},
  };
  for (const Case& c : cases) {
    SearchLimits limits;
    limits.nodeLimit = c.nodeLimit;
    limits.newNodeLimit = c.newNodeLimit;
    EXPECT_EQ(PlayingNodeBudget(limits), c.budget) << c.nodeLimit << " " << c.newNodeLimit;
  }
}

// The evaluation search's bounds within a move's budget: its aim scales
// from where it starts, the aim comes before the latest start of an
// iteration and that before the stop, which leaves the verification its
// share of the time; the positions it may evaluate end at its share.
TEST(PlayingSearch, TheEvaluationSearchLeavesTheVerificationItsTime) {
  struct Case {
    std::uint32_t timeMs, nodes, used, startMs;
  };
  const Case cases[] = {
      {900, NoNewNodeLimit, 3000, 95},
      {4900, 20000, 5000, 520},
      {29900, NoNewNodeLimit, 0, 3100},
      {NoTimeLimit(), 6000, 1500, 0},
  };
  const SearchLimits limits;
  for (const Case& c : cases) {
    const MoveBudget budget{&limits, 7, c.timeMs, c.nodes, c.used};
    const AlphaBetaBounds bounds = EvaluationBounds(budget, c.startMs);
    EXPECT_EQ(bounds.start, 7u) << c.timeMs;
    EXPECT_EQ(bounds.beganMs, c.startMs) << c.timeMs;
    EXPECT_GT(bounds.aimMs, c.startMs) << c.timeMs;
    EXPECT_LT(bounds.aimMs, bounds.softMs) << c.timeMs;
    EXPECT_LT(bounds.softMs, bounds.hardMs) << c.timeMs;
    EXPECT_EQ(bounds.hardMs, EvaluationStopMs(c.timeMs)) << c.timeMs;
    EXPECT_EQ(bounds.nodeCap, std::max(c.used, Share(c.nodes, EvaluationNodesEnd))) << c.timeMs;
  }
}

// Where the evaluation search stops: at its share of a short budget, and
// on a long one later, a fixed reserve before the verification's end.
// Either way the verification keeps its reserve, or all of its share where
// that is less.
TEST(PlayingSearch, TheEvaluationSearchStopsLaterOnLongTurnsOnly) {
  struct Row {
    std::uint32_t timeMs, stopMs;
  } rows[] = {
      {10, 8},
      {900, 765},
      {4900, 4165},
      {6000, 5100},
      {9900, 8603},
      {29900, 28003},
      {NoTimeLimit(), Share(NoTimeLimit(), VerificationEnd) - 1000},
  };
  for (const Row& r : rows) {
    const std::uint32_t stop = EvaluationStopMs(r.timeMs);
    EXPECT_EQ(stop, r.stopMs) << r.timeMs;
    const std::uint32_t verification = Share(r.timeMs, VerificationEnd);
    EXPECT_LT(stop, verification) << r.timeMs;
    EXPECT_GE(verification - stop,
              std::min(VerificationReserveMs, verification - Share(r.timeMs, EvaluationEnd)))
        << r.timeMs;
  }
}

// The engine's moves and node counts of a game against fixed replies (the
// first empty cell of a list), all searches under node limits only.
std::vector<std::uint32_t> PlayFixedNodeGame(GameRule rule) {
  SetUpPosition(rule, {{{7, 7}}, {{8, 8}}});
  const At replies[] = {{6, 8}, {8, 6}, {9, 9}, {6, 6}, {9, 7}, {5, 9}, {10, 10}, {5, 5}};
  std::vector<std::uint32_t> record;
  for (int turn = 0; turn < 5; ++turn) {
    const MovePair move = Think(PlayingLimits(6000));
    record.push_back(CellOf(move));
    record.push_back(SearchNodeCount);
    PlaceStone(move.column, move.row, CellOwn);
    for (const At reply : replies) {
      if (Board[CellOfSpot(reply)] != CellEmpty) continue;
      PlaceStone(static_cast<std::uint16_t>(reply.x + 1), static_cast<std::uint16_t>(reply.y + 1),
                 CellOther);
      break;
    }
  }
  SetGameRule(GameRule::Freestyle);
  return record;
}

TEST(PlayingSearch, AFixedNodeGameRepeatsExactly) {
  for (const GameRule rule : test_support::AllGameRules) {
    const std::vector<std::uint32_t> first = PlayFixedNodeGame(rule);
    // A proof search between the two games changes nothing.
    SetUpPosition(rule, OwnOpenThree);
    Think(SearchLimits{});
    EXPECT_EQ(PlayFixedNodeGame(rule), first) << static_cast<int>(rule);
  }
}

// Every position either search evaluates counts toward the node limit.
TEST(PlayingSearch, KeepsTheNodeLimit) {
  SetUpPosition(GameRule::Freestyle, OtherAttack);
  Think(PlayingLimits(5000));
  EXPECT_LE(SearchNodeCount, 5000u);
  EXPECT_GT(PlayingStats.evaluationNodes, 0u);
}

// A graph the playing search leaves is not the proof search's: a proof
// search after it starts fresh and plays as it would from a new game.
TEST(PlayingSearch, AProofSearchAfterItStartsFresh) {
  SearchLimits proof;
  proof.newNodeLimit = 20000;
  SetUpPosition(GameRule::Freestyle, OtherAttack);
  const MovePair alone = Think(proof);
  const std::uint32_t nodes = SearchNodeCount;
  SetUpPosition(GameRule::Freestyle, OtherAttack);
  Think(PlayingLimits());
  EXPECT_EQ(Think(proof).column, alone.column);
  EXPECT_EQ(SearchKeptNodes, 0u);
  EXPECT_EQ(SearchNodeCount, nodes);
}

// A 6x6 board where no cell is worth anything to either player, so the
// root list is the open area's, which the rule's filter never sees. The gap
// in the engine's top row (X) would make six: forbidden to it under renju,
// where it is Black, and under exact five a six that wins nothing and blocks
// nothing; the other empty cell is legal. The board and its mirror image, so
// that the gap comes first in one of them.
Position DeadBoard(bool mirrored) {
  const char* rows[] = {"XXX.XX", "OOXXO.", "OXOOOX", "XOXXOO", "OXOOOO", "OOXXXX"};
  Position position;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const At at{mirrored ? 5 - x : x, y};
      if (rows[y][x] == 'X') position.engine.push_back(at);
      if (rows[y][x] == 'O') position.other.push_back(at);
    }
  }
  return position;
}

TEST(PlayingSearch, NeverPlaysAUselessSixOfTheOpenArea) {
  for (const GameRule rule : {GameRule::Renju, GameRule::ExactFive}) {
    for (const bool mirrored : {false, true}) {
      test_support::NewGame(6);
      SetGameRule(rule);
      const Position position = DeadBoard(mirrored);
      test_support::PlaceAlternately(CellOwn, position.engine, position.other);
      const std::uint16_t gap = CellOfSpot({mirrored ? 2 : 3, 0});
      ASSERT_EQ(ForbiddenMoveUnscreened(gap, CellOwn), ForbiddenKind::Overline);
      const std::uint16_t cell = CellOf(Think(PlayingLimits()));
      EXPECT_EQ(cell, CellOfSpot({mirrored ? 0 : 5, 1}))
          << "rule " << static_cast<int>(rule) << ", mirrored " << mirrored;
    }
  }
  SetGameRule(GameRule::Freestyle);
}

}  // namespace
}  // namespace tarvik
