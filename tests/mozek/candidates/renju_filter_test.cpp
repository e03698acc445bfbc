#include "mozek/candidates/renju_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "dyno/pattern_classes.h"
#include "dyno/pattern_tables.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/position/stones.h"
#include "mozek/search/think.h"
#include "mozek/types.h"
#include "support/adjudicated_positions.h"

namespace tarvik {
namespace {

using List = std::array<std::uint16_t, CandidateCapacity + 1>;

// A drawn 15x15 board: X Black, O White, * the cell the case is about.
// Black's stones go on first, so that the first stone is Black's.
struct Drawn {
  std::uint16_t marked = 0;
};

Drawn SetUp15(const char* board, std::uint8_t black) {
  std::vector<std::string> rows;
  std::istringstream lines(board);
  for (std::string row; std::getline(lines, row);)
    if (!row.empty()) rows.push_back(row);
  EXPECT_EQ(rows.size(), 15u);
  EXPECT_TRUE(StartGame(17));
  Drawn drawn;
  for (const char stone : {'X', 'O'}) {
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 15; ++x) {
        const auto column = static_cast<std::uint16_t>(x + 1),
                   row = static_cast<std::uint16_t>(y + 1);
        if (rows[y][x] == stone) PutStone(column, row, stone == 'X' ? black : Opponent(black));
        if (stone == 'X' && rows[y][x] == '*') drawn.marked = CellAt(column, row);
      }
    }
  }
  EXPECT_NE(drawn.marked, 0);
  return drawn;
}

class RenjuFilter : public testing::TestWithParam<std::uint8_t> {
 protected:
  void SetUp() override {
    if (TablesPending) BuildPatternTables();
    SetGameRules({GameRule::Renju, PlayerOfCode(GetParam())});
  }
  void TearDown() override { SetGameRules({}); }

  // The candidate list of the position, as the search makes it.
  static std::uint16_t Candidates(List& list) {
    RefreshEvaluation();
    return SelectCandidates(list.data(), CellScoreSum);
  }

  // The plain filter of `mover` on a copy of the list, as freestyle sees it.
  static ThreatFilterResult PlainFilter(List& copy, std::uint16_t count, std::uint8_t mover) {
    const bool one = mover == CellOwn;
    return ThreatFilter(copy.data(), count, one ? CellScore1 : CellScore2,
                        one ? CellScore2 : CellScore1, 0);
  }

  static bool Holds(const List& list, unsigned length, std::uint16_t cell) {
    return std::find(list.begin() + 1, list.begin() + 1 + length, cell) !=
           list.begin() + 1 + length;
  }
};

// * makes two fours for Black: forbidden.
constexpr const char* FourFour = R"(
...............
......O........
......X........
......X........
......X........
..OXXX*........
...............
...............
...............
...............
...............
...............
...............
...............
O.............O
)";

// * makes two open threes for Black, and is the only cell where White's
// four becomes five.
constexpr const char* BlockOnAForbiddenCell = R"(
...............
...............
....X.X........
.....XX........
......*OOOOX...
...............
...............
...............
...............
...............
...............
...............
...............
...............
O..............
)";

// Black to move does not claim the win of its double four, and the cell
// leaves its list; the rest of the list stays.
TEST_P(RenjuFilter, BlackDropsItsForbiddenCells) {
  const std::uint8_t black = GetParam();
  const Drawn drawn = SetUp15(FourFour, black);
  PutStone(1, 1, Opponent(black));  // Black to move
  ASSERT_TRUE(IsForbidden(drawn.marked, black));
  List list{};
  const std::uint16_t count = Candidates(list);
  ASSERT_TRUE(Holds(list, count, drawn.marked));
  List plain = list;
  EXPECT_GT(PlainFilter(plain, count, black).outcome, 0);  // freestyle's view

  const ThreatFilterResult r = RenjuThreatFilter(list.data(), count, black, PlayerOfCode(black), 0);
  EXPECT_EQ(r.outcome, OutcomeUndecided);
  EXPECT_EQ(r.length, count - 1);
  EXPECT_FALSE(Holds(list, r.length, drawn.marked));
  for (unsigned i = 1; i <= r.length; ++i) EXPECT_FALSE(IsForbidden(list[i], black)) << i;
}

// White to move sees no threat in Black's forbidden double four: its list
// is not cut down to answers.
TEST_P(RenjuFilter, WhiteDoesNotAnswerAForbiddenThreat) {
  const std::uint8_t black = GetParam();
  const Drawn drawn = SetUp15(FourFour, black);
  ASSERT_TRUE(IsForbidden(drawn.marked, black));
  List list{};
  const std::uint16_t count = Candidates(list);
  List plain = list;
  EXPECT_LT(PlainFilter(plain, count, Opponent(black)).length, count);

  const ThreatFilterResult r =
      RenjuThreatFilter(list.data(), count, Opponent(black), PlayerOfCode(black), 0);
  EXPECT_EQ(r.outcome, OutcomeUndecided);
  EXPECT_EQ(r.length, count);
}

// White's four whose only blocking cell is forbidden to Black wins.
TEST_P(RenjuFilter, AFourBlockedOnlyOnAForbiddenCellWins) {
  const std::uint8_t black = GetParam();
  const Drawn drawn = SetUp15(BlockOnAForbiddenCell, black);
  ASSERT_TRUE(IsForbidden(drawn.marked, black));
  List list{};
  const std::uint16_t count = Candidates(list);
  List plain = list;
  const ThreatFilterResult freestyle = PlainFilter(plain, count, black);
  EXPECT_EQ(freestyle.outcome, OutcomeUndecided);
  EXPECT_EQ(plain[1], drawn.marked);  // freestyle blocks there

  const ThreatFilterResult r = RenjuThreatFilter(list.data(), count, black, PlayerOfCode(black), 0);
  EXPECT_LT(r.outcome, 0);
  EXPECT_EQ(r.length, 0);
  EXPECT_EQ(Board[list[1]], CellEmpty);
  EXPECT_FALSE(IsForbidden(list[1], black));  // the move of a lost root is still legal
}

// Black's open three .XXX. whose left end * is a double four of Black's:
// the right end + still makes an open four, and White may block at either.
constexpr const char* ThreeWithAForbiddenEnd = R"(
...............
...............
...............
....O..........
....X..........
....X..........
....X..........
....*XXX+......
...............
...............
...............
...............
...............
...............
...............
)";

// White answers the open three at both ends: Black cannot play the
// forbidden one, but a White stone there blocks the line all the same.
TEST_P(RenjuFilter, WhiteMayBlockAThreeOnBlacksForbiddenCell) {
  const std::uint8_t black = GetParam();
  const Drawn drawn = SetUp15(ThreeWithAForbiddenEnd, black);
  PutStone(15, 15, black);                  // White to move
  const std::uint16_t open = CellAt(9, 8);  // the + of the drawing
  ASSERT_EQ(ForbiddenMove(drawn.marked, black), ForbiddenKind::DoubleFour);
  ASSERT_FALSE(IsForbidden(open, black));
  List list{};
  const std::uint16_t count = Candidates(list);
  List plain = list;
  const ThreatFilterResult freestyle = PlainFilter(plain, count, Opponent(black));
  ASSERT_TRUE(Holds(plain, freestyle.length, drawn.marked));

  const ThreatFilterResult r =
      RenjuThreatFilter(list.data(), count, Opponent(black), PlayerOfCode(black), 0);
  EXPECT_EQ(r.outcome, OutcomeUndecided);
  EXPECT_LT(r.length, count);  // cut down to answers
  EXPECT_TRUE(Holds(list, r.length, open));
  EXPECT_TRUE(Holds(list, r.length, drawn.marked));
}

// A list of forbidden cells alone leaves Black a legal cell from the board.
TEST_P(RenjuFilter, AListOfForbiddenCellsGivesALegalOne) {
  const std::uint8_t black = GetParam();
  const Drawn drawn = SetUp15(FourFour, black);
  PutStone(1, 1, Opponent(black));
  RefreshEvaluation();
  List list{};
  list[1] = drawn.marked;
  const ThreatFilterResult r = RenjuThreatFilter(list.data(), 1, black, PlayerOfCode(black), 0);
  EXPECT_EQ(r.outcome, OutcomeUndecided);
  EXPECT_EQ(r.length, 1);
  EXPECT_NE(list[1], drawn.marked);
  EXPECT_EQ(Board[list[1]], CellEmpty);
  EXPECT_FALSE(IsForbidden(list[1], black));
}

// The filter judges only the cells whose value or Black neighbours leave
// room for a forbidden shape: over every cell of the adjudicated positions
// it still takes out exactly the forbidden ones.
TEST_P(RenjuFilter, TakesOutExactlyTheAdjudicatedCells) {
  const std::uint8_t black = GetParam();
  ASSERT_TRUE(StartGame(17));
  int wrong = 0, forbiddenSeen = 0;
  for (const test_support::AdjudicatedPosition& position :
       test_support::ReadAdjudicatedPositions()) {
    ResetGame();
    std::uint8_t code = black;
    for (const auto& [x, y] : position.stones) {
      PutStone(static_cast<std::uint16_t>(x + 1), static_cast<std::uint16_t>(y + 1), code);
      code = Opponent(code);
    }
    RefreshEvaluation();
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 15; ++x) {
        const std::uint16_t cell = CellAt(x + 1, y + 1);
        if (Board[cell] != CellEmpty) continue;
        const bool forbidden = position.forbidden.count({x, y}) != 0;
        forbiddenSeen += forbidden;
        List list{};
        list[1] = cell;
        const ThreatFilterResult r =
            RenjuThreatFilter(list.data(), 1, black, PlayerOfCode(black), 0);
        const bool kept = r.length == 1 && list[1] == cell;
        if (kept == forbidden && ++wrong <= 10) {
          ADD_FAILURE() << "line " << position.line << ": " << x << "," << y
                        << (forbidden ? " kept" : " taken out");
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(forbiddenSeen, 364 + 42 + 7);
}

// A cell between five Black stones of one line makes an overline, which the
// exact-five values do not show: the filter takes it out however the five
// split around it, along each of the four lines.
TEST_P(RenjuFilter, TakesOutAnOverlineOfEverySplitAlongEveryLine) {
  const std::uint8_t black = GetParam();
  constexpr int Steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  ASSERT_TRUE(StartGame(17));
  for (const auto& [dx, dy] : Steps) {
    for (int before = 1; before <= 4; ++before) {
      SCOPED_TRACE(testing::Message()
                   << "step " << dx << "," << dy << ", " << before << " stones before the cell");
      ResetGame();
      constexpr int Centre = 8;
      for (int k = -before; k <= 5 - before; ++k) {
        if (k == 0) continue;
        PutStone(static_cast<std::uint16_t>(Centre + k * dx),
                 static_cast<std::uint16_t>(Centre + k * dy), black);
      }
      RefreshEvaluation();
      const std::uint16_t cell = CellAt(Centre, Centre);
      ASSERT_EQ(ForbiddenMove(cell, black), ForbiddenKind::Overline);
      List list{};
      list[1] = cell;
      const ThreatFilterResult r = RenjuThreatFilter(list.data(), 1, black, PlayerOfCode(black), 0);
      EXPECT_EQ(r.length, 1);
      EXPECT_NE(list[1], cell);
      EXPECT_FALSE(IsForbidden(list[1], black));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EitherPlayerBlack, RenjuFilter, testing::Values(CellOwn, CellOther));

}  // namespace
}  // namespace tarvik
