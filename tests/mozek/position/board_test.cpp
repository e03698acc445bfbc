#include "mozek/position/board.h"

#include <gtest/gtest.h>

#include "mozek/game.h"
#include "mozek/position/keys.h"

namespace tarvik {
namespace {

TEST(BoardGeometry, SmallestBoard) {
  ASSERT_TRUE(StartGame(7));
  EXPECT_EQ(BoardWidth, 7);
  EXPECT_EQ(LastCell, 40);
  EXPECT_EQ(DirectionStep[0], 1);
  EXPECT_EQ(DirectionStep[1], 6);
  EXPECT_EQ(DirectionStep[2], 7);
  EXPECT_EQ(DirectionStep[3], 8);
  EXPECT_EQ(RowFirst[1], 8);
  EXPECT_EQ(RowLast[1], 12);
  EXPECT_EQ(ColumnFirst[1], 8);
  EXPECT_EQ(ColumnLast[5], 40);
  // One diagonal of each family, c = 6.
  EXPECT_EQ(AntiDiagonalFirst[6], 12);
  EXPECT_EQ(AntiDiagonalLast[6], 36);
  EXPECT_EQ(DiagonalFirst[6], 8);
  EXPECT_EQ(DiagonalLast[6], 40);
}

TEST(BoardGeometry, FifteenBoardLongDiagonals) {
  ASSERT_TRUE(StartGame(17));
  EXPECT_EQ(LastCell, 17 * 17 - 17 - 2);
  // c = 20 lies above n + 1 = 16.
  EXPECT_EQ(AntiDiagonalFirst[20], 100);
  EXPECT_EQ(AntiDiagonalLast[20], 260);
  EXPECT_EQ(DiagonalFirst[20], 86);
  EXPECT_EQ(DiagonalLast[20], 266);
  // c = 16: the longest lines, corner to corner.
  EXPECT_EQ(AntiDiagonalFirst[16], 17 + 15);
  EXPECT_EQ(AntiDiagonalLast[16], 15 * 17 + 1);
  EXPECT_EQ(DiagonalFirst[16], 17 + 1);
  EXPECT_EQ(DiagonalLast[16], LastCell);
}

// Every line-table entry names the inside cells at the ends of its line.
TEST(BoardGeometry, DiagonalEndsAreInsideCellsOfTheirLine) {
  for (int w : {7, 17, 22}) {
    ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(w)));
    const int n = w - 2;
    for (int c = 6; c <= 2 * w - 8; ++c) {
      SCOPED_TRACE(testing::Message() << "w=" << w << " c=" << c);
      for (int cell : {AntiDiagonalFirst[c], AntiDiagonalLast[c]}) {
        EXPECT_EQ(CellColumn(cell) + CellRow(cell), c);
        EXPECT_TRUE(IsInsideCell(CellColumn(cell), CellRow(cell)));
      }
      for (int cell : {DiagonalFirst[c], DiagonalLast[c]}) {
        EXPECT_EQ(CellRow(cell) - CellColumn(cell), c - (n + 1));
        EXPECT_TRUE(IsInsideCell(CellColumn(cell), CellRow(cell)));
      }
      // The cells one step beyond either end are border.
      EXPECT_EQ(Board[AntiDiagonalFirst[c] - (w - 1)], CellBorder);
      EXPECT_EQ(Board[AntiDiagonalLast[c] + (w - 1)], CellBorder);
      EXPECT_EQ(Board[DiagonalFirst[c] - (w + 1)], CellBorder);
      EXPECT_EQ(Board[DiagonalLast[c] + (w + 1)], CellBorder);
      EXPECT_GE((AntiDiagonalLast[c] - AntiDiagonalFirst[c]) / (w - 1) + 1, 5);
      EXPECT_GE((DiagonalLast[c] - DiagonalFirst[c]) / (w + 1) + 1, 5);
    }
  }
}

// Cell codes over the whole storage for a board of width w.
void ExpectFreshLayout(int w) {
  const int n = w - 2;
  for (int i = BoardLowIndex; i <= BoardHighIndex; ++i) {
    const int x = i % w, y = i / w;
    std::uint8_t expected;
    if (i < -(4 * w + 3) || i > w * w + 4 * w + 3) {
      continue;  // beyond this width's margins: whatever a larger board left
    } else if (i < 0 || i >= w * w) {
      expected = CellEmpty;
    } else if (x >= 1 && x <= n && y >= 1 && y <= n) {
      expected = CellEmpty;
    } else {
      expected = CellBorder;
    }
    ASSERT_EQ(Board[i], expected) << "index " << i << " width " << w;
  }
}

TEST(BoardGeometry, LayoutAfterStartAndResize) {
  ASSERT_TRUE(StartGame(22));
  ExpectFreshLayout(22);
  // Width 22 clears the whole storage.
  EXPECT_EQ(-(4 * 22 + 3), BoardLowIndex);
  EXPECT_EQ(22 * 22 + 4 * 22 + 3, BoardHighIndex);
  PlaceStone(20, 20, CellOther);
  PlaceStone(3, 4, CellOwn);
  ASSERT_TRUE(StartGame(17));
  ExpectFreshLayout(17);
  EXPECT_EQ(MoveCount, 0);
  // Stepping five times by w + 1 from (n, n) lands on the last margin index.
  EXPECT_EQ(LastCell + 5 * 18, 17 * 17 + 4 * 17 + 3);
}

TEST(BoardGeometry, RefusedSizeLeavesGameUntouched) {
  InitHashKeys();
  ASSERT_TRUE(StartGame(17));
  PlaceStone(8, 8, CellOwn);
  PlaceStone(9, 8, CellOther);
  const std::uint32_t index = PositionIndex;
  const std::uint64_t key = PositionKey;
  for (std::uint16_t width : {0, 6, 23, 65535}) {
    EXPECT_FALSE(StartGame(width));
    EXPECT_EQ(BoardWidth, 17);
    EXPECT_EQ(MoveCount, 2);
    EXPECT_EQ(Board[8 * 17 + 8], CellOwn);
    EXPECT_EQ(Board[8 * 17 + 9], CellOther);
    EXPECT_EQ(PositionIndex, index);
    EXPECT_EQ(PositionKey, key);
  }
}

}  // namespace
}  // namespace tarvik
