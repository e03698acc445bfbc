#include "mozek/position/forbidden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/position_check.h"
#include "mozek/position/stones.h"
#include "support/adjudicated_positions.h"
#include "support/drawn_forbidden.h"
#include "support/game_rules.h"

namespace tarvik {
namespace {

using test_support::DrawnForbidden;
using test_support::DrawnRows;

// Sets up the drawn board with Black as code black and gives the marked cell.
Cell SetUpDrawn(const char* board, std::uint8_t black) {
  const std::vector<std::string> rows = DrawnRows(board);
  const int n = static_cast<int>(rows.size());
  EXPECT_TRUE(StartGame(static_cast<std::uint16_t>(n + 2)));
  Cell marked = 0;
  for (int y = 0; y < n; ++y) {
    EXPECT_EQ(static_cast<int>(rows[y].size()), n) << "row " << y;
    for (int x = 0; x < n; ++x) {
      const auto column = static_cast<std::uint16_t>(x + 1);
      const auto row = static_cast<std::uint16_t>(y + 1);
      const char mark = rows[y][x];
      if (mark == 'X') PutStone(column, row, black);
      if (mark == 'O') PutStone(column, row, Opponent(black));
      if (mark == '*') marked = CellAt(column, row);
    }
  }
  EXPECT_NE(marked, 0) << "no marked cell";
  return marked;
}

// The referee's board of the same drawing with Black as seat black, and
// the marked cell.
referee::RuleBoard RefereeBoard(const char* board, int black, int& x, int& y) {
  const std::vector<std::string> rows = DrawnRows(board);
  referee::RuleBoard rules;
  rules.Clear(static_cast<int>(rows.size()));
  for (int row = 0; row < rules.Size(); ++row) {
    for (int column = 0; column < rules.Size(); ++column) {
      const char mark = rows[row][column];
      if (mark == 'X') rules.Set(column, row, black);
      if (mark == 'O') rules.Set(column, row, 3 - black);
      if (mark == '*') x = column, y = row;
    }
  }
  return rules;
}

class ForbiddenDrawn : public testing::TestWithParam<DrawnForbidden> {};

// Both player codes as Black: the engine's judge and the referee give the
// drawing's kind, and the engine's judgement leaves the position as it was.
TEST_P(ForbiddenDrawn, EngineAndRefereeGiveTheKindAtTheMarkedCell) {
  const DrawnForbidden& drawn = GetParam();
  SCOPED_TRACE(drawn.board);
  const ForbiddenKind expected = static_cast<ForbiddenKind>(drawn.expected);
  for (const std::uint8_t black : {CellOwn, CellOther}) {
    SCOPED_TRACE(testing::Message() << "Black is code " << int{black});
    const Cell cell = SetUpDrawn(drawn.board, black);
    const PositionSnapshot before = PositionSnapshot::Take();
    EXPECT_EQ(ForbiddenMove(cell, black), expected);
    EXPECT_EQ(IsForbidden(cell, black), expected != ForbiddenKind::None);
    EXPECT_TRUE(before.Matches());
    int x = -1, y = -1;
    const referee::RuleBoard rules = RefereeBoard(drawn.board, black, x, y);
    EXPECT_EQ(rules.ForbiddenFor(x, y, black), drawn.expected) << "the referee";
  }
}

INSTANTIATE_TEST_SUITE_P(Forbidden, ForbiddenDrawn,
                         testing::ValuesIn(test_support::DrawnForbiddenCases().begin(),
                                           test_support::DrawnForbiddenCases().end()),
                         [](const auto& info) { return std::string(info.param.name); });

using test_support::AdjudicatedPosition;

// Every empty cell of every position, with either code as Black: the
// forbidden cells and their kinds are exactly the adjudicated ones.
TEST(ForbiddenAdjudicated, AgreesOnEveryCellOfEveryPosition) {
  const std::vector<AdjudicatedPosition> positions = test_support::ReadAdjudicatedPositions();
  // The file's header: 2581 positions, 364 double threes, 42 double fours,
  // 7 overlines.
  std::map<int, int> kinds;
  for (const AdjudicatedPosition& position : positions)
    for (const auto& [cell, kind] : position.forbidden) ++kinds[kind];
  ASSERT_EQ(positions.size(), 2581u);
  ASSERT_EQ(kinds, (std::map<int, int>{{3, 364}, {4, 42}, {6, 7}}));

  ASSERT_TRUE(StartGame(17));
  int wrongCells = 0;
  for (const std::uint8_t black : {CellOwn, CellOther}) {
    for (const AdjudicatedPosition& position : positions) {
      RemoveStonesAbove(0);
      for (std::size_t i = 0; i < position.stones.size(); ++i) {
        PutStone(static_cast<std::uint16_t>(position.stones[i].first + 1),
                 static_cast<std::uint16_t>(position.stones[i].second + 1),
                 i % 2 == 0 ? black : Opponent(black));
      }
      const PositionSnapshot before = PositionSnapshot::Take();
      for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
          const Cell cell = CellAt(x + 1, y + 1);
          if (Board[cell] != CellEmpty) continue;
          const auto found = position.forbidden.find({x, y});
          const int expected = found == position.forbidden.end() ? 0 : found->second;
          const int kind = static_cast<int>(ForbiddenMove(cell, black));
          if (kind == expected) continue;
          if (++wrongCells <= 10) {
            ADD_FAILURE() << "line " << position.line << ", Black code " << int{black} << ": cell "
                          << x << "," << y << " judged " << kind << ", adjudicated " << expected;
          }
        }
      }
      ASSERT_TRUE(before.Matches()) << "line " << position.line;
    }
  }
  EXPECT_EQ(wrongCells, 0);
}

// Random crowded boards of every size, either code as Black: the screen
// never turns away a cell that the full judgement forbids, the two
// judgements agree, and the board is left as it was.
TEST(ForbiddenScreen, PassesEveryForbiddenCell) {
  std::uint32_t random = 12345;
  const auto next = [&random] {
    random = random * 1103515245u + 12345u;
    return random >> 16;
  };
  int forbidden = 0;
  for (int size = MinBoardSize; size <= MaxBoardSize; ++size) {
    ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(size + 2)));
    for (int round = 0; round < 40; ++round) {
      const auto black = static_cast<std::uint8_t>(CellOwn + round % 2);
      // From 3 to 7 Black stones in 16 cells, 1 to 3 White: plenty of
      // threes, fours and sixes.
      const std::uint32_t blackShare = 3 + round % 5, whiteShare = 1 + round % 3;
      RemoveStonesAbove(0);
      for (int y = 1; y <= size; ++y) {
        for (int x = 1; x <= size; ++x) {
          const std::uint32_t draw = next() % 16;
          const auto column = static_cast<std::uint16_t>(x), row = static_cast<std::uint16_t>(y);
          if (draw < blackShare)
            PutStone(column, row, black);
          else if (draw < blackShare + whiteShare)
            PutStone(column, row, Opponent(black));
        }
      }
      const PositionSnapshot before = PositionSnapshot::Take();
      for (int y = 1; y <= size; ++y) {
        for (int x = 1; x <= size; ++x) {
          const Cell cell = CellAt(x, y);
          if (Board[cell] != CellEmpty) continue;
          const ForbiddenKind kind = ForbiddenMoveUnscreened(cell, black);
          if (kind != ForbiddenKind::None) {
            ++forbidden;
            ASSERT_TRUE(MayBeForbidden(cell, black))
                << "size " << size << " round " << round << " cell " << x << "," << y;
          }
          ASSERT_EQ(ForbiddenMove(cell, black), kind);
        }
      }
      ASSERT_TRUE(before.Matches()) << "size " << size << " round " << round;
    }
  }
  // The boards are crowded enough to test something.
  EXPECT_GT(forbidden, 3000) << forbidden;
}

}  // namespace
}  // namespace tarvik
