// The playing search (search type AlphaBeta) under each rule: it takes a
// five, blocks a four, plays a proved win, never plays a root move found
// lost while another is left, and repeats a fixed-node game exactly.
#include "mozek/search/playing_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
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
// open threes; the engine's open twos lie far off. Every root move that
// leaves 7,7 to the opponent loses, while the engine's own threes look good.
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
    const MovePair move = Think(PlayingLimits());
    PlaceStone(move.column, move.row, CellOwn);
    StartSolverCalls(MoveCount);
    std::uint32_t used = 0;
    EXPECT_EQ(SolveForMover(CellOther, 50000, SearchLimits{}, NoTimeLimit(), used), -1)
        << static_cast<int>(rule);
  }
  SetGameRule(GameRule::Freestyle);
}

TEST(PlayingSearch, NeverPlaysARootMoveFoundLost) {
  for (const GameRule rule : test_support::AllGameRules) {
    SetUpPosition(rule, OtherAttack);
    const std::uint16_t cell = CellOf(Think(PlayingLimits()));
    const PlayingSearchStats& stats = PlayingStats;
    ASSERT_GT(stats.lostCount, 0u) << "the fixture has lost root moves";
    EXPECT_EQ(std::count(stats.lost, stats.lost + stats.lostCount, cell), 0)
        << static_cast<int>(rule);
  }
  SetGameRule(GameRule::Freestyle);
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

// A 6x6 board under renju where no cell is worth anything to either player,
// so the root list is the open area's, which the rule's filter never sees.
// The engine is Black; the gap in its top row (X) would make six, and the
// other empty cell is legal. The board and its mirror image, so that the
// forbidden cell comes first in one of them.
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

TEST(PlayingSearch, NeverPlaysAForbiddenCellOfTheOpenArea) {
  for (const bool mirrored : {false, true}) {
    test_support::NewGame(6);
    SetGameRule(GameRule::Renju);
    const Position position = DeadBoard(mirrored);
    test_support::PlaceAlternately(CellOwn, position.engine, position.other);
    const std::uint16_t gap = CellOfSpot({mirrored ? 2 : 3, 0});
    ASSERT_EQ(ForbiddenMove(gap, CellOwn), ForbiddenKind::Overline);
    const std::uint16_t cell = CellOf(Think(PlayingLimits()));
    EXPECT_EQ(cell, CellOfSpot({mirrored ? 0 : 5, 1})) << "mirrored " << mirrored;
  }
  SetGameRule(GameRule::Freestyle);
}

}  // namespace
}  // namespace tarvik
