// The evaluation search alone, under each rule, on the whole candidate
// list as root moves and a node cap only: it blocks a five threat, answers
// an open three, makes an open four, scores decided positions by their
// distance, gives a line that can be played and that reaches the depth
// searched, goes past the horizon for a single forced answer (and under
// freestyle for a few), plays no move the solver proves lost in positions
// that hold such traps, keeps the cap, leaves the board as it found it and
// repeats exactly.
#include "mozek/search/alphabeta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "alphabeta_support.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/score_table.h"
#include "mozek/types.h"
#include "search_support.h"

namespace tarvik {
namespace {

using test_support::CellOfSpot;
using test_support::CheckLine;
using test_support::GameMiddle;
using test_support::Quiet;
using test_support::SearchWithCap;
using test_support::SetUpRoot;
using test_support::TwoSides;

std::uint64_t NoClock() { return 0; }

// The opponent's four on column 10, the engine without a threat.
const TwoSides OtherFour = {{{10, 2}, {3, 3}, {5, 10}, {12, 12}},
                            {{10, 3}, {10, 4}, {10, 5}, {10, 6}}};
// The opponent's open three on row 7 (ends 4,7 and 8,7), the engine's
// stones scattered.
const TwoSides OtherOpenThree = {{{1, 1}, {13, 1}, {1, 13}, {13, 13}},
                                 {{5, 7}, {6, 7}, {7, 7}, {7, 12}}};
// The engine's open three on row 7, the opponent's stones apart.
const TwoSides OwnOpenThree = {{{5, 7}, {6, 7}, {7, 7}}, {{0, 14}, {14, 14}, {14, 0}}};
// The opponent's open four on column 7 against nothing of the engine's.
const TwoSides OtherOpenFour = {{{1, 1}, {13, 1}, {1, 13}, {13, 13}},
                                {{7, 5}, {7, 6}, {7, 7}, {7, 8}}};

struct ChoiceCase {
  const char* name;
  const TwoSides* position;
  std::vector<test_support::Spot> answers;  // the moves that hold or win; empty: any
  int decided;                              // +1 scored as won, -1 as lost, 0 either way
};

const ChoiceCase ChoiceCases[] = {
    {"blocks the four", &OtherFour, {{10, 7}}, 0},
    {"answers the open three", &OtherOpenThree, {{4, 7}, {8, 7}}, 0},
    {"makes the open four", &OwnOpenThree, {{4, 7}, {8, 7}}, +1},
    {"lost to the open four", &OtherOpenFour, {}, -1},
};

TEST(AlphaBeta, PlaysTheForcedMoveAndScoresDecidedOnes) {
  for (const GameRule rule : test_support::AllGameRules) {
    for (const ChoiceCase& c : ChoiceCases) {
      std::uint16_t cells[CandidateCapacity];
      const unsigned count = SetUpRoot(rule, *c.position, cells);
      const AlphaBetaResult result = SearchWithCap(cells, count, 20000);
      std::vector<std::uint16_t> answers;
      for (const test_support::Spot at : c.answers) answers.push_back(CellOfSpot(at));
      if (!answers.empty()) {
        EXPECT_NE(std::find(answers.begin(), answers.end(), result.cell), answers.end())
            << c.name << ", rule " << static_cast<int>(rule);
      }
      if (c.decided != 0) {
        EXPECT_GT(c.decided * result.score, WinBound)
            << c.name << ", rule " << static_cast<int>(rule);
      }
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// Whether the stone on cell stands in five or more in a row of its own.
bool InFive(std::uint16_t cell) {
  const int steps[] = {1, BoardWidth, BoardWidth + 1, BoardWidth - 1};
  for (const int step : steps) {
    int run = 1;
    for (int sign : {-1, 1}) {
      for (int c = cell + sign * step; Board[c] == Board[cell]; c += sign * step) ++run;
    }
    if (run >= 5) return true;
  }
  return false;
}

// Plays the line: a decided score WinScore - n says the winner's five comes
// with move n from the root. A line that ends before it ends in a position
// the solver proves for the winner, one that reaches it ends with the five.
void ExpectLineReachesTheScore(const AlphaBetaResult& result, const char* name) {
  const int plies = WinScore - std::abs(result.score);
  ASSERT_GE(static_cast<int>(result.pvLength), 1) << name;
  ASSERT_LE(static_cast<int>(result.pvLength), plies) << name;
  const std::uint16_t stones = MoveCount;
  for (unsigned k = 0; k < result.pvLength; ++k) {
    PutStoneOnCell(result.pv[k], k % 2 == 0 ? CellOwn : CellOther);
  }
  if (static_cast<int>(result.pvLength) == plies) {
    EXPECT_TRUE(InFive(result.pv[result.pvLength - 1])) << name;
  } else {
    const std::uint8_t mover = result.pvLength % 2 == 0 ? CellOwn : CellOther;
    const std::uint8_t winner = result.score > 0 ? CellOwn : CellOther;
    EXPECT_EQ(test_support::SolverVerdict(mover), mover == winner ? 1 : -1) << name;
  }
  RemoveStonesAbove(stones);
}

// The engine's threes on row 7 and column 8 cross at 8,7, one end of each
// blocked: its stone there makes two fours. The opponent has nothing, and a
// stone more: under renju the engine is White, to whom two fours are
// allowed.
const TwoSides OwnDoubleFour = {{{5, 7}, {6, 7}, {7, 7}, {8, 4}, {8, 5}, {8, 6}},
                                {{4, 7}, {8, 3}, {0, 0}, {0, 14}, {14, 0}, {14, 14}, {7, 14}}};
// The opponent's four on column 10 (the engine blocks at 10,7) and its open
// three on row 12, which then becomes an open four.
const TwoSides OtherFourAndThree = {
    {{10, 2}, {1, 1}, {13, 1}, {1, 6}, {14, 7}, {0, 10}, {14, 14}},
    {{10, 3}, {10, 4}, {10, 5}, {10, 6}, {4, 12}, {5, 12}, {6, 12}}};

struct DistanceCase {
  const char* name;
  const TwoSides* position;
  int plies;   // to the winner's five, the loser holding out longest
  int winner;  // +1 the engine, -1 the opponent
  bool exact;  // decided by the threat filter, not at the horizon
};

// The exact ones are decided by the threat filter within three plies, so
// their score is the distance itself. The horizon scores a win by fours by
// the most plies its fours may take: a distance never shorter than the
// true one.
const DistanceCase DistanceCases[] = {
    {"the open four, a block, the five", &OwnOpenThree, 3, +1, true},
    {"the double four, a block, the five", &OwnDoubleFour, 3, +1, true},
    {"any move, then the opponent's five", &OtherOpenFour, 2, -1, true},
    {"the block, the opponent's open four, a block, the five", &OtherFourAndThree, 4, -1, false},
};

TEST(AlphaBeta, ScoresADecidedPositionByTheDistanceToTheFive) {
  for (const GameRule rule : test_support::AllGameRules) {
    for (const DistanceCase& c : DistanceCases) {
      std::uint16_t cells[CandidateCapacity];
      const unsigned count = SetUpRoot(rule, *c.position, cells);
      const AlphaBetaResult result = SearchWithCap(cells, count, 20000);
      if (c.exact) {
        EXPECT_EQ(result.score, c.winner * (WinScore - c.plies))
            << c.name << ", rule " << static_cast<int>(rule);
      } else {
        EXPECT_GT(c.winner * result.score, WinBound) << c.name;
        EXPECT_LE(c.winner * result.score, WinScore - c.plies) << c.name;
      }
      EXPECT_EQ(CheckLine(result), "") << c.name;
      ExpectLineReachesTheScore(result, c.name);
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// A position of a game between searches of the engine, Black's stones
// first.
const TwoSides GameOpening = test_support::FromGame(test_support::Spots("7,7 6,8 5,5 6,9 6,6 8,8"));

// Openings from ladder games in which, at some of the caps below, a root
// move's null-window search comes back exactly one above the best score so
// far and the move becomes best (freestyle at 6,000 and 20,000, exact five
// at 6,000): only its full-window search gives it a line.
const TwoSides LadderOpenings[] = {
    test_support::FromGame(test_support::Spots("5,6 7,7 9,9 7,8 7,6")),
    test_support::FromGame(test_support::Spots("9,8 7,5 7,6 6,5 9,5")),
    test_support::FromGame(test_support::Spots("7,6 9,6 9,9 9,5 8,7")),
};

// The line holds the reply whenever the search went deeper than one ply
// for a score short of decided: the best root move's score is the one of a
// full window below it, never the bound of a null window.
TEST(AlphaBeta, GivesALineThatCanBePlayed) {
  const TwoSides* positions[] = {&Quiet,
                                 &GameMiddle,
                                 &GameOpening,
                                 &OtherOpenThree,
                                 &LadderOpenings[0],
                                 &LadderOpenings[1],
                                 &LadderOpenings[2]};
  for (const GameRule rule : test_support::AllGameRules) {
    for (const TwoSides* position : positions) {
      for (const std::uint32_t cap : {200u, 1500u, 6000u, 20000u}) {
        std::uint16_t cells[CandidateCapacity];
        const unsigned count = SetUpRoot(rule, *position, cells);
        const AlphaBetaResult result = SearchWithCap(cells, count, cap);
        EXPECT_EQ(CheckLine(result), "") << static_cast<int>(rule) << ", cap " << cap;
        if (result.depth >= 2 && std::abs(result.score) <= WinBound) {
          EXPECT_GE(result.pvLength, 2u) << static_cast<int>(rule) << ", cap " << cap;
        }
      }
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// Below the root too, a move whose null-window search comes back exactly
// one above alpha needs its full-window search: taken as it is, the bound
// becomes the node's score and the node's line ends at the move. In these
// positions from ladder games that happens inside the tree at the cap
// given, and no table entry ends the line of a sound search early, so the
// line reaches the depth searched.
TEST(AlphaBeta, TheLineReachesTheDepthBelowEveryBestMove) {
  struct Case {
    GameRule rule;
    const char* played;
    std::uint32_t cap;
  };
  const Case cases[] = {
      {GameRule::Freestyle, "5,6 7,8 5,8 6,9 3,8", 6000},
      {GameRule::Freestyle, "5,7 5,6 7,9 4,6 6,6 4,8 4,9 3,8", 6000},
      {GameRule::ExactFive, "5,6 9,7 7,7 9,6 5,7 9,5 9,8 10,6", 20000},
  };
  for (const Case& c : cases) {
    std::uint16_t cells[CandidateCapacity];
    const unsigned count =
        SetUpRoot(c.rule, test_support::FromGame(test_support::Spots(c.played)), cells);
    const AlphaBetaResult result = SearchWithCap(cells, count, c.cap);
    ASSERT_GE(result.depth, 3) << c.played;
    ASSERT_LE(std::abs(result.score), WinBound) << c.played;
    EXPECT_EQ(CheckLine(result), "") << c.played;
    EXPECT_GE(result.pvLength, static_cast<unsigned>(result.depth)) << c.played;
  }
  SetGameRule(GameRule::Freestyle);
}

// A 5x5 board full but for 4,0 and the engine's root move 4,4; the engine's
// four on row 0 leaves the opponent one cell, 4,0, the only one on its list
// and so no forced choice. The engine has a stone fewer (White under renju).
TwoSides DeadBoard() {
  const char* rows[] = {"XXXX.", "OOOXO", "OXOOX", "XOXOO", "OOXX."};
  TwoSides position;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      if (rows[y][x] == 'X') position.engine.push_back({x, y});
      if (rows[y][x] == 'O') position.other.push_back({x, y});
    }
  }
  return position;
}

// The engine's three on row 7, blocked at 3,7: its stone on 7,7 makes a
// four, and the filter leaves the opponent the one block, 8,7.
const TwoSides OwnClosedThree = {{{4, 7}, {5, 7}, {6, 7}, {1, 12}},
                                 {{3, 7}, {12, 1}, {12, 12}, {1, 1}}};

// One iteration (the soft bound already passed at the start) of depth 1:
// the line goes past the root move only where the reply is a single forced
// answer.
TEST(AlphaBeta, SearchesPastTheHorizonOnlyForASingleForcedAnswer) {
  struct Case {
    const char* name;
    TwoSides position;
    int size;
    test_support::Spot root;
    std::vector<test_support::Spot> line;
  };
  const Case cases[] = {
      {"the block of the four", OwnClosedThree, 15, {7, 7}, {{7, 7}, {8, 7}}},
      {"the last cell", DeadBoard(), 5, {4, 4}, {{4, 4}}},
  };
  for (const GameRule rule : test_support::AllGameRules) {
    for (const Case& c : cases) {
      std::uint16_t cells[CandidateCapacity];
      SetUpRoot(rule, c.position, cells, c.size);
      const std::uint16_t root = CellOfSpot(c.root);
      AlphaBetaNodes = 0;
      const AlphaBetaBounds bounds{NoClock, 0, 1u << 30, 0, 1u << 30};
      const AlphaBetaResult result = SearchRootMoves(&root, 1, RestrictedPlayer(), bounds);
      EXPECT_EQ(result.depth, 1) << c.name;
      std::vector<std::uint16_t> line;
      for (const test_support::Spot at : c.line) line.push_back(CellOfSpot(at));
      EXPECT_EQ(std::vector<std::uint16_t>(result.pv, result.pv + result.pvLength), line)
          << c.name << ", rule " << static_cast<int>(rule);
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// The engine's two on row 7, open at both ends: its stone on 7,7 makes an
// open three, which the opponent must answer at one of a few cells.
const TwoSides OwnOpenTwo = {{{5, 7}, {6, 7}, {1, 12}}, {{12, 1}, {12, 12}, {1, 1}}};

// One iteration of depth 1 again: under freestyle the opponent's few
// answers to the open three are searched past the horizon, so the line
// holds the answer; under the other rules the line ends at the root move.
TEST(AlphaBeta, UnderFreestyleSearchesAFewForcedAnswersPastTheHorizon) {
  for (const GameRule rule : test_support::AllGameRules) {
    std::uint16_t cells[CandidateCapacity];
    SetUpRoot(rule, OwnOpenTwo, cells);
    const std::uint16_t answers[] = {CellOfSpot({3, 7}), CellOfSpot({4, 7}), CellOfSpot({8, 7}),
                                     CellOfSpot({9, 7})};
    const std::uint16_t root = CellOfSpot({7, 7});
    AlphaBetaNodes = 0;
    const AlphaBetaBounds bounds{NoClock, 0, 1u << 30, 0, 1u << 30};
    const AlphaBetaResult result = SearchRootMoves(&root, 1, RestrictedPlayer(), bounds);
    ASSERT_EQ(result.depth, 1) << static_cast<int>(rule);
    EXPECT_EQ(CheckLine(result), "") << static_cast<int>(rule);
    if (rule == GameRule::Freestyle) {
      ASSERT_EQ(result.pvLength, 2u);
      EXPECT_NE(std::find(std::begin(answers), std::end(answers), result.pv[1]), std::end(answers));
    } else {
      EXPECT_EQ(result.pvLength, 1u) << static_cast<int>(rule);
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// Positions from games, each with a root move that looks good to a shallow
// evaluation but that the solver proves lost, and node caps at which a
// search with a broken move order, threat flag, window or bound test chose
// such a move; the engine to move after the stones, in the order played.
struct TrapCase {
  GameRule rule;
  const char* played;
  test_support::Spot lost;  // one of the moves proved lost
  std::vector<std::uint32_t> caps;
};

const TrapCase TrapCases[] = {
    // Its caps catch killers never stored (2,750 and 3,500) and the best
    // root move swapped to the front instead of rotated there (25,000).
    {GameRule::Freestyle, "9,8 9,5 8,5 8,6 6,8 10,8", {7, 5}, {2750, 3500, 25000}},
    // The small cap catches killers never stored; the large ones a threat
    // flag taken from the wrong move, the last threat move taken as quiet
    // and a broken lower-bound test.
    {GameRule::ExactFive, "7,7 7,5 6,6 5,8 5,5 8,8 4,4 3,3 6,4", {4, 8}, {550, 55000}},
    {GameRule::ExactFive, "7,7 7,5 7,6 9,5 6,5 9,6 8,7 9,8 9,7 6,7 8,8", {10, 7}, {25000}},
    // An opening under renju, and two stones more. Their caps catch the
    // best root move swapped to the front instead of rotated there, and a
    // broken lower-bound test.
    {GameRule::Renju, "6,6 8,6 7,7 8,5 8,7 6,5 9,5", {8, 3}, {4500, 27000}},
    {GameRule::Renju, "6,6 8,6 7,7 8,5 8,7 10,8 10,6", {8, 8}, {25000}},
    {GameRule::Renju, "6,6 8,6 7,7 8,5 8,7 8,3 5,9", {7, 4}, {4000, 10000}},
    {GameRule::Renju, "6,6 8,6 7,7 8,5 8,7 5,3 8,4", {5, 7}, {12000}},
    {GameRule::Renju, "6,6 8,6 7,7 8,5 8,7 6,4 10,3", {7, 4}, {1000, 8000}},
    {GameRule::Renju,
     "7,7 7,8 7,9 9,8 8,8 8,7 9,9 10,10 9,7 10,6 6,10 5,11 6,9 8,9 6,11 6,12 6,7 6,8",
     {7, 10},
     {2000}},
};

TEST(AlphaBeta, PlaysNoMoveTheSolverProvesLost) {
  for (const TrapCase& c : TrapCases) {
    const TwoSides position = test_support::FromGame(test_support::Spots(c.played));
    std::uint16_t cells[CandidateCapacity];
    const unsigned count = SetUpRoot(c.rule, position, cells);
    ASSERT_TRUE(test_support::ProvedLost(CellOfSpot(c.lost))) << c.played << ": the trap is there";
    for (const std::uint32_t cap : c.caps) {
      SetUpRoot(c.rule, position, cells);
      const AlphaBetaResult result = SearchWithCap(cells, count, cap);
      EXPECT_FALSE(test_support::ProvedLost(result.cell)) << c.played << ", cap " << cap;
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// Every cap from one position to a few hundred, and some larger: the cap
// holds with the horizon's four searches counted, whatever iteration or
// position it falls in.
TEST(AlphaBeta, KeepsTheCapAndTheBoard) {
  std::vector<std::uint32_t> caps;
  for (std::uint32_t cap = 1; cap <= 400; ++cap) caps.push_back(cap);
  caps.insert(caps.end(), {1000u, 2047u, 5000u});
  for (const GameRule rule : test_support::AllGameRules) {
    for (const std::uint32_t cap : caps) {
      std::uint16_t cells[CandidateCapacity];
      const unsigned count = SetUpRoot(rule, Quiet, cells);
      const std::uint64_t key = PositionKey;
      const int moves = MoveCount;
      const AlphaBetaResult result = SearchWithCap(cells, count, cap);
      ASSERT_LE(AlphaBetaNodes, cap) << static_cast<int>(rule);
      EXPECT_EQ(PositionKey, key) << static_cast<int>(rule);
      EXPECT_EQ(MoveCount, moves) << static_cast<int>(rule);
      EXPECT_NE(std::find(cells, cells + count, result.cell), cells + count);
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// The same searches twice, another between them, with the table cleared as
// at a new game: the same move, score and depth at every cap.
std::vector<int> QuietSearches(GameRule rule) {
  std::vector<int> record;
  for (const std::uint32_t cap : {700u, 2500u, 9000u}) {
    std::uint16_t cells[CandidateCapacity];
    const unsigned count = SetUpRoot(rule, Quiet, cells);
    const AlphaBetaResult result = SearchWithCap(cells, count, cap);
    record.insert(record.end(), {result.cell, result.score, result.depth});
  }
  return record;
}

TEST(AlphaBeta, RepeatsExactly) {
  for (const GameRule rule : test_support::AllGameRules) {
    const std::vector<int> first = QuietSearches(rule);
    std::uint16_t cells[CandidateCapacity];
    const unsigned count = SetUpRoot(rule, OtherOpenThree, cells);
    SearchWithCap(cells, count, 30000);
    ClearScoreTable();
    EXPECT_EQ(QuietSearches(rule), first) << static_cast<int>(rule);
  }
  SetGameRule(GameRule::Freestyle);
}

}  // namespace
}  // namespace tarvik
