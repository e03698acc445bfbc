// Whole games of the engine against a simple opponent, with a recount of
// the search graph after every search.
#include <gtest/gtest.h>

#include <vector>

#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/opening_moves.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/search/node_store.h"
#include "mozek/search/think.h"
#include "search_support.h"
#include "support/cells.h"

namespace tarvik {
namespace {

// The code of a player with five in a row on the board, or 0.
int FiveOnBoard() {
  const int n = BoardSize();
  for (int row = 1; row <= n; ++row) {
    for (int column = 1; column <= n; ++column) {
      const int cell = test_support::CellAt(column, row);
      const int code = Board[cell];
      if (code != CellOwn && code != CellOther) continue;
      for (int d = 0; d < 4; ++d) {
        int k = 1;
        while (k < 5 && Board[cell + k * DirectionStep[d]] == code) ++k;
        if (k == 5) return code;
      }
    }
  }
  return 0;
}

// The opponent: the cell of the greatest threat value for both players
// together (attack and defence in one), or the most open cell.
std::uint16_t OpponentMove() {
  RefreshEvaluation();
  std::uint16_t list[CandidateLimit + 1];
  if (SelectCandidates(list, CellScoreSum) == 0 && OpenAreaCandidates(list) == 0) return 0;
  return list[1];
}

struct GameResult {
  int winner = 0;  // 1, 2, or 0: the board filled up
  int stones = 0;
  int carried = 0;  // searches that started on a kept graph
};

GameResult PlayGame(int size, std::uint32_t nodesPerMove, bool engineBegins) {
  test_support::NewGame(size);
  SearchLimits limits;
  limits.nodeLimit = nodesPerMove;
  GameResult result;
  bool engineToMove = engineBegins;
  while (MoveCount < size * size) {
    if (engineToMove) {
      const std::uint32_t root = RootNode;
      const MovePair move = Think(limits);
      result.carried += !IsNoNode(root) && RootNode == root;
      EXPECT_EQ(test_support::CheckGraph(RootNode, true), "") << "stones " << MoveCount;
      EXPECT_TRUE(IsInsideCell(move.column, move.row));
      EXPECT_EQ(Board[test_support::CellAt(move.column, move.row)], CellEmpty);
      PlaceStone(move.column, move.row, CellOwn);
    } else {
      const std::uint16_t cell = OpponentMove();
      EXPECT_NE(cell, 0);
      PlaceStone(static_cast<std::uint16_t>(cell % BoardWidth),
                 static_cast<std::uint16_t>(cell / BoardWidth), CellOther);
    }
    engineToMove = !engineToMove;
    result.winner = FiveOnBoard();
    if (result.winner != 0 || ::testing::Test::HasFailure()) break;
  }
  result.stones = MoveCount;
  return result;
}

TEST(WholeGame, EngineBeatsAGreedyOpponentOnLargeBoards) {
  for (int size : {15, 20}) {
    for (bool begins : {true, false}) {
      const GameResult game = PlayGame(size, 20000, begins);
      EXPECT_EQ(game.winner, CellOwn) << size << (begins ? " engine begins" : " opponent begins");
      EXPECT_GT(game.carried, 0) << "some searches continue the previous graph";
    }
  }
}

// On the smallest board games run into full-board lines, whose nodes have no
// candidate at all: the search must stay sound through them.
TEST(WholeGame, SmallBoardPlaysToTheEnd) {
  for (bool begins : {true, false}) {
    const GameResult game = PlayGame(5, 20000, begins);
    EXPECT_TRUE(game.winner != 0 || game.stones == 25) << game.stones;
  }
}

}  // namespace
}  // namespace tarvik
