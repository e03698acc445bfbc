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

namespace tarvik {
namespace {

// A drawn board: one string a row, top row first, as many rows as columns.
// X a Black stone, O a White stone, * the empty cell judged, . empty.
struct DrawnCase {
  const char* name;
  std::vector<std::string> rows;
  ForbiddenKind expected;
};

void PrintTo(const DrawnCase& c, std::ostream* out) {
  *out << c.name << ", expected kind " << static_cast<int>(c.expected);
  for (const std::string& row : c.rows) *out << "\n  " << row;
}

// Sets up the drawn board with Black as code black and gives the marked cell.
Cell SetUpDrawn(const std::vector<std::string>& rows, std::uint8_t black) {
  const int n = static_cast<int>(rows.size());
  EXPECT_TRUE(StartGame(static_cast<std::uint16_t>(n + 2)));
  Cell marked = 0;
  for (int y = 0; y < n; ++y) {
    EXPECT_EQ(static_cast<int>(rows[y].size()), n) << "row " << y;
    for (int x = 0; x < n; ++x) {
      const auto column = static_cast<std::uint16_t>(x + 1);
      const auto row = static_cast<std::uint16_t>(y + 1);
      switch (rows[y][x]) {
        case 'X':
          PutStone(column, row, black);
          break;
        case 'O':
          PutStone(column, row, Opponent(black));
          break;
        case '*':
          marked = CellAt(column, row);
          break;
        default:
          break;
      }
    }
  }
  EXPECT_NE(marked, 0) << "no marked cell";
  return marked;
}

const DrawnCase DrawnCases[] = {
    {"TwoOpenThreesCrossing",
     {".........", ".........", "....X....", "....X....", "..XX*....", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::DoubleThree},
    {"ThreeBlockedAtOneEnd",
     {".........", ".........", "....X....", "....X....", ".OXX*....", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    // White two cells beyond the three: .XXXX.O is still an open four.
    {"WhiteTwoCellsBeyondStillAThree",
     {"...........", "...........", "...........", "......X....", "......X....", "....XX*.O..",
      "...........", "...........", "...........", "...........", "..........."},
     ForbiddenKind::DoubleThree},
    // A Black stone two cells beyond: the open four would make six at one end.
    {"BlackTwoCellsBeyondNoThree",
     {"...........", "...........", "...........", "......X....", "......X....", ".X..XX*.O..",
      "...........", "...........", "...........", "...........", "..........."},
     ForbiddenKind::None},
    {"SplitThree",
     {".........", ".........", ".....X...", ".....X...", "..X.X*...", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::DoubleThree},
    {"SplitThreeBlocked",
     {".........", ".........", ".....X...", ".....X...", ".OX.X*...", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    // The horizontal three touches the border: it can never open.
    {"ThreeAgainstTheBorder",
     {".........", ".........", "..X......", "..X......", "XX*......", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    // One empty cell before the border is room enough: .XXXX. on columns 0 .. 5.
    {"ThreeOneCellOffTheBorder",
     {".........", ".........", "...X.....", "...X.....", ".XX*.....", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::DoubleThree},
    // X.X*: its only open-four cell (the gap) makes six in the column.
    {"FalseThreeByOverlinePoint",
     {"...........", "...........", "...........", "....X.X....", "....X.X....", "...X.X*....",
      "....X......", "....X......", "....X......", "...........", "..........."},
     ForbiddenKind::None},
    // X.X*: its only open-four cell (the gap) is a double three itself.
    {"FalseThreeByDoubleThreePoint",
     {"...........", "...........", "...........", "...........", "..X...X....", "...X..X....",
      "...X.X*....", "....X......", "....X......", "...........", "..........."},
     ForbiddenKind::None},
    {"FourFourOnOneLine",
     {".........", ".........", ".........", ".........", ".X.X*X.X.", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::DoubleFour},
    // XXX.*.XXX: a five cell on either side of the stone.
    {"FourFourOnOneLineThreeEachSide",
     {"...........", "...........", "...........", "...........", "...........", ".XXX.*.XXX.",
      "...........", "...........", "...........", "...........", "..........."},
     ForbiddenKind::DoubleFour},
    {"FourFourOnTwoLines",
     {"....O....", "....X....", "....X....", "....X....", "OXXX*....", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::DoubleFour},
    {"OpenFourIsOneFour",
     {".........", ".........", ".........", ".........", "..XXX*...", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    // OXXX*.X: its only completion makes six, so it is no four.
    {"FourCompletedOnlyBySixIsNoFour",
     {"....O....", "....X....", "....X....", "....X....", "OXXX*.X..", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    {"FourThree",
     {".........", ".........", "....X....", "....X....", "OXXX*....", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    // A four and two threes is a double three all the same.
    {"FourThreeThree",
     {".........", ".........", "..X.X....", "...XX....", "OXXX*....", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::DoubleThree},
    {"Overline",
     {".........", ".........", ".........", ".........", ".XXX*XX..", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::Overline},
    {"FiveWithOverline",
     {"....X....", "....X....", "....X....", "....X....", "XXXX*....", "....X....", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    {"FiveWithDoubleFour",
     {".........", ".X..X....", "..X.X....", "...XX....", "XXXX*....", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    {"DoubleFourWithoutTheFive",
     {".........", ".X..X....", "..X.X....", "...XX....", "OXX.*....", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::DoubleFour},
    // The same shapes in White stones forbid Black nothing.
    {"WhiteDoubleThree",
     {".........", ".........", "....O....", "....O....", "..OO*....", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    {"WhiteDoubleFour",
     {".........", ".........", ".........", ".........", ".O.O*O.O.", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
    {"WhiteOverline",
     {".........", ".........", ".........", ".........", ".OOO*OO..", ".........", ".........",
      ".........", "........."},
     ForbiddenKind::None},
};

class ForbiddenDrawn : public testing::TestWithParam<DrawnCase> {};

// Both player codes as Black; the judgement leaves the position as it was.
TEST_P(ForbiddenDrawn, GivesTheKindAtTheMarkedCell) {
  for (const std::uint8_t black : {CellOwn, CellOther}) {
    SCOPED_TRACE(testing::Message() << "Black is code " << int{black});
    const Cell cell = SetUpDrawn(GetParam().rows, black);
    const PositionSnapshot before = PositionSnapshot::Take();
    EXPECT_EQ(ForbiddenMove(cell, black), GetParam().expected);
    EXPECT_EQ(IsForbidden(cell, black), GetParam().expected != ForbiddenKind::None);
    EXPECT_TRUE(before.Matches());
  }
}

INSTANTIATE_TEST_SUITE_P(Forbidden, ForbiddenDrawn, testing::ValuesIn(DrawnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Adjudicated positions of real renju games on 15 by 15: the stones in play
// order (Black first) and every forbidden cell with its kind.
struct AdjudicatedPosition {
  int line;
  std::vector<std::pair<int, int>> stones;  // protocol x, y
  std::map<std::pair<int, int>, int> forbidden;
};

std::vector<AdjudicatedPosition> ReadAdjudicated() {
  std::ifstream file(TARVIK_TEST_DATA_DIR "/forbidden15.txt");
  EXPECT_TRUE(file) << "cannot open the adjudicated positions";
  std::vector<AdjudicatedPosition> positions;
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    AdjudicatedPosition position{line, {}, {}};
    const std::size_t semicolon = text.find(';');
    std::istringstream moves(text.substr(0, semicolon));
    std::istringstream cells(text.substr(semicolon + 1));
    int x = 0, y = 0, kind = 0;
    char comma = 0, colon = 0;
    while (moves >> x >> comma >> y) position.stones.emplace_back(x, y);
    while (cells >> x >> comma >> y >> colon >> kind) position.forbidden[{x, y}] = kind;
    positions.push_back(std::move(position));
  }
  return positions;
}

// Every empty cell of every position, with either code as Black: the
// forbidden cells and their kinds are exactly the adjudicated ones.
TEST(ForbiddenAdjudicated, AgreesOnEveryCellOfEveryPosition) {
  const std::vector<AdjudicatedPosition> positions = ReadAdjudicated();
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

// Random crowded boards of every size: the screen never turns away a cell
// that the full judgement forbids, and the two judgements agree.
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
      RemoveStonesAbove(0);
      // Mostly Black, a few White: plenty of threes, fours and sixes.
      for (int y = 1; y <= size; ++y) {
        for (int x = 1; x <= size; ++x) {
          const std::uint32_t draw = next() % 16;
          if (draw < 5) PutStone(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 1);
          if (draw == 5) PutStone(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 2);
        }
      }
      for (int y = 1; y <= size; ++y) {
        for (int x = 1; x <= size; ++x) {
          const Cell cell = CellAt(x, y);
          if (Board[cell] != CellEmpty) continue;
          const ForbiddenKind kind = ForbiddenMoveUnscreened(cell, 1);
          forbidden += kind != ForbiddenKind::None ? 1 : 0;
          if (kind != ForbiddenKind::None) {
            ASSERT_TRUE(MayBeForbidden(cell, 1)) << "size " << size << " cell " << x << "," << y;
          }
          ASSERT_EQ(ForbiddenMove(cell, 1), kind);
        }
      }
    }
  }
  // The boards are crowded enough to test something.
  EXPECT_GT(forbidden, 1000);
}

}  // namespace
}  // namespace tarvik
