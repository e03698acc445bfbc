/*
 * Plays stones with PlaceStone and checks that TakeBack and ResetGame bring back the board,
 * MoveCount, PositionIndex and PositionKey. These are globals shared by the game operations, so
 * each test draws the hash keys and starts its own game before it places a stone.
 */
#include "mozek/game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "support/cells.h"

namespace tarvik {
namespace {

TEST(PlaceAndTakeBack, RestoresEverything) {
  InitHashKeys();
  ASSERT_TRUE(StartGame(17));
  std::mt19937 rng(7);
  std::uint8_t before[BoardStorageSize];
  for (int round = 0; round < 200; ++round) {
    std::memcpy(before, BoardStorage, sizeof before);
    const std::uint16_t count = MoveCount;
    const std::uint32_t index = PositionIndex;
    const std::uint64_t key = PositionKey;
    std::uint16_t column, row;
    // Even if every round kept its stone, at most 200 of the 225 inside cells would be taken, so
    // this draw ends.
    do {
      column = static_cast<std::uint16_t>(1 + rng() % 15);
      row = static_cast<std::uint16_t>(1 + rng() % 15);
    } while (Board[test_support::CellAt(column, row)] != CellEmpty);
    const std::uint8_t code = static_cast<std::uint8_t>(1 + rng() % 2);
    PlaceStone(column, row, code);
    EXPECT_EQ(Board[test_support::CellAt(column, row)], code);
    EXPECT_EQ(MoveCount, count + 1);
    EXPECT_EQ(MoveList[MoveCount], test_support::CellAt(column, row));
    if (rng() % 3 == 0) continue;  // keep some stones to vary the position
    TakeBack();
    EXPECT_EQ(MoveCount, count);
    EXPECT_EQ(PositionIndex, index);
    EXPECT_EQ(PositionKey, key);
    EXPECT_EQ(std::memcmp(before, BoardStorage, sizeof before), 0);
  }
}

TEST(ResetGame, EmptiesTheBoard) {
  InitHashKeys();
  ASSERT_TRUE(StartGame(12));
  PlaceStone(1, 1, CellOwn);
  PlaceStone(10, 10, CellOther);
  ResetGame();
  EXPECT_EQ(BoardWidth, 12);
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(PositionIndex, 0u);
  EXPECT_EQ(PositionKey, 0u);
  // With width 12 a cell is row * 12 + column: 13 is (1, 1), 130 is (10, 10), and 0 and 143 are
  // opposite corners of the ring.
  EXPECT_EQ(Board[12 + 1], CellEmpty);
  EXPECT_EQ(Board[10 * 12 + 10], CellEmpty);
  EXPECT_EQ(Board[0], CellBorder);
  EXPECT_EQ(Board[11 * 12 + 11], CellBorder);
}

}  // namespace
}  // namespace tarvik
