// The evaluation search alone, under each rule, on the whole candidate
// list as root moves and a node cap only: it blocks a five threat, answers
// an open three, makes an open four, scores decided positions as decided,
// keeps the cap, leaves the board as it found it and repeats exactly.
#include "mozek/search/alphabeta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/search/score_table.h"
#include "mozek/types.h"
#include "search_support.h"

namespace tarvik {
namespace {

using test_support::CellOfSpot;

std::uint64_t NoClock() { return 0; }

// The position on a fresh board; gives the root moves, the whole
// candidate list.
unsigned SetUpRoot(GameRule rule, const test_support::TwoSides& position, std::uint16_t* cells) {
  test_support::NewGame(15);
  SetGameRule(rule);
  test_support::PlaceAlternately(CellOwn, position.engine, position.other);
  RefreshEvaluation();
  std::uint16_t list[CandidateCapacity + 1];
  const unsigned count = SelectCandidates(list, CellScoreSum);
  std::copy(list + 1, list + 1 + count, cells);
  return count;
}

AlphaBetaResult Search(const std::uint16_t* cells, unsigned count, std::uint32_t nodes) {
  AlphaBetaNodes = 0;
  const AlphaBetaBounds bounds{NoClock, 0, 1u << 30, 1u << 30, nodes};
  return SearchRootMoves(cells, count, RestrictedPlayer(), bounds);
}

// The opponent's four on column 10, the engine without a threat.
const test_support::TwoSides OtherFour = {{{10, 2}, {3, 3}, {5, 10}, {12, 12}},
                                          {{10, 3}, {10, 4}, {10, 5}, {10, 6}}};
// The opponent's open three on row 7 (ends 4,7 and 8,7), the engine's
// stones scattered.
const test_support::TwoSides OtherOpenThree = {{{1, 1}, {13, 1}, {1, 13}, {13, 13}},
                                               {{5, 7}, {6, 7}, {7, 7}, {7, 12}}};
// The engine's open three on row 7, the opponent's stones apart.
const test_support::TwoSides OwnOpenThree = {{{5, 7}, {6, 7}, {7, 7}},
                                             {{0, 14}, {14, 14}, {14, 0}}};
// The opponent's open four on column 7 against nothing of the engine's.
const test_support::TwoSides OtherOpenFour = {{{1, 1}, {13, 1}, {1, 13}, {13, 13}},
                                              {{7, 5}, {7, 6}, {7, 7}, {7, 8}}};

struct ChoiceCase {
  const char* name;
  const test_support::TwoSides* position;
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
      const AlphaBetaResult result = Search(cells, count, 20000);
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

// A quiet middle game: no decided score ends the search before the cap.
const test_support::TwoSides Quiet = {{{9, 9}, {7, 10}, {11, 7}, {4, 7}, {12, 11}, {8, 12}},
                                      {{8, 8}, {9, 6}, {6, 9}, {11, 10}, {5, 5}, {10, 12}}};

TEST(AlphaBeta, KeepsTheCapAndTheBoard) {
  for (const GameRule rule : test_support::AllGameRules) {
    for (const std::uint32_t cap : {1u, 300u, 5000u}) {
      std::uint16_t cells[CandidateCapacity];
      const unsigned count = SetUpRoot(rule, Quiet, cells);
      const std::uint64_t key = PositionKey;
      const int moves = MoveCount;
      const AlphaBetaResult result = Search(cells, count, cap);
      EXPECT_LE(AlphaBetaNodes, cap) << static_cast<int>(rule);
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
    const AlphaBetaResult result = Search(cells, count, cap);
    record.insert(record.end(), {result.cell, result.score, result.depth});
  }
  return record;
}

TEST(AlphaBeta, RepeatsExactly) {
  for (const GameRule rule : test_support::AllGameRules) {
    const std::vector<int> first = QuietSearches(rule);
    std::uint16_t cells[CandidateCapacity];
    const unsigned count = SetUpRoot(rule, OtherOpenThree, cells);
    Search(cells, count, 30000);
    ClearScoreTable();
    EXPECT_EQ(QuietSearches(rule), first) << static_cast<int>(rule);
  }
  SetGameRule(GameRule::Freestyle);
}

}  // namespace
}  // namespace tarvik
