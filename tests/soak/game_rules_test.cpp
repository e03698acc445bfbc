// The referee's rules: what a move does under each rule on small drawn
// boards, and its renju forbidden points for Black against adjudicated
// positions of real games.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/adjudicated_positions.h"
#include "support/game_referee.h"

namespace tarvik {
namespace {

TEST(GameRules, TheRuleOfAnInfoValue) {
  const struct {
    int info;
    referee::GameRule rule;
  } cases[] = {
      {0, referee::GameRule::Freestyle}, {2, referee::GameRule::Freestyle},
      {8, referee::GameRule::Freestyle}, {1, referee::GameRule::ExactFive},
      {3, referee::GameRule::ExactFive}, {9, referee::GameRule::ExactFive},
      {4, referee::GameRule::Renju},     {5, referee::GameRule::Renju},
      {6, referee::GameRule::Renju},     {12, referee::GameRule::Renju},
  };
  for (const auto& c : cases) EXPECT_EQ(referee::RuleOfInfo(c.info), c.rule) << c.info;
}

// A board drawn as rows: X and O stones, * the cell to play, . empty; it
// lies at the top left of a square board as large as its longest side. The
// X stones go first, so that X is Black, with the seat `xSeat`.
Referee Drawn(const std::vector<const char*>& rows, referee::GameRule rule, int xSeat, int& x,
              int& y) {
  int size = static_cast<int>(rows.size());
  for (const char* row : rows) size = std::max(size, static_cast<int>(std::string(row).size()));
  Referee referee;
  referee.Clear(size, rule);
  for (const char stone : {'X', 'O'}) {
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      const std::string line = rows[static_cast<std::size_t>(row)];
      for (int column = 0; column < static_cast<int>(line.size()); ++column) {
        const char c = line[static_cast<std::size_t>(column)];
        if (c == stone) referee.Place({column, row, stone == 'X' ? xSeat : 3 - xSeat});
        if (c == '*') x = column, y = row;
      }
    }
  }
  return referee;
}

std::string Described(const MoveVerdict& verdict) {
  switch (verdict.outcome) {
    case MoveOutcome::GoesOn:
      return "goes on";
    case MoveOutcome::Wins:
      return "wins";
    case MoveOutcome::Overline:
      return "overline, goes on";
    case MoveOutcome::Forbidden:
      return std::string("forbidden: ") + referee::ForbiddenName(verdict.forbidden);
  }
  return "?";
}

// A move on * by X (Black) or O (White), under each rule. Both seats take
// a turn as Black: the colours follow from the first stone, not the seat.
TEST(GameReferee, JudgesAMoveByTheRule) {
  const struct {
    const char* name;
    char mover;
    std::vector<const char*> rows;
    const char *freestyle, *exactFive, *renju;
  } cases[] = {
      {"five", 'X', {"XX*XX...."}, "wins", "wins", "wins"},
      {"six", 'X', {"XXX*XX..."}, "wins", "overline, goes on", "forbidden: overline"},
      {"six of white", 'O', {"OOO*OO...", "X"}, "wins", "overline, goes on", "wins"},
      {"five and six at once",
       'X',
       {"....X....", "....X....", "....X....", "..XX*XX..", "....X....", "....X...."},
       "wins",
       "wins",
       "wins"},
      {"five with a double four",
       'X',
       {".........", ".X..X....", "..X.X....", "...XX....", "..XX*XX.."},
       "wins",
       "wins",
       "wins"},
      {"open threes crossing",
       'X',
       {".........", ".........", "....X....", "....X....", "..XX*....", "........."},
       "goes on",
       "goes on",
       "forbidden: double three"},
      {"open threes crossing, of white",
       'O',
       {"X........", ".........", "....O....", "....O....", "..OO*....", "........."},
       "goes on",
       "goes on",
       "goes on"},
      {"a split three and an open three",
       'X',
       {".........", ".........", "....X....", "....X....", ".X.X*....", "........."},
       "goes on",
       "goes on",
       "forbidden: double three"},
      // The straight-four point of the split three on row 5 would make
      // seven in its column: that three is false.
      {"a false three and an open three",
       'X',
       {".........", ".........", "...X.....", "...X.X...", "...X.X...", "..X.X*...", "...X.....",
        "...X.....", "...X....."},
       "goes on",
       "goes on",
       "goes on"},
      // Each straight four of X..XXX..X on row 4 would make six: no three.
      {"a three whose fours all make six, and an open three",
       'X',
       {".........", ".........", ".....X...", ".....X...", "X..XX*..X", "........."},
       "goes on",
       "goes on",
       "goes on"},
      {"a three blocked at one end and an open three",
       'X',
       {".........", ".........", "....X....", "....X....", ".OXX*....", "........."},
       "goes on",
       "goes on",
       "goes on"},
      {"a three against the border and an open three",
       'X',
       {".........", ".........", "..X......", "..X......", "XX*......", "........."},
       "goes on",
       "goes on",
       "goes on"},
      {"a three one cell from the border and an open three",
       'X',
       {".........", ".........", "...X.....", "...X.....", ".XX*.....", "........."},
       "goes on",
       "goes on",
       "forbidden: double three"},
      {"two fours on one line", 'X', {".X.X*X.X."}, "goes on", "goes on", "forbidden: double four"},
      {"two fours on one line, by pairs",
       'X',
       {"XX.*X.XX."},
       "goes on",
       "goes on",
       "forbidden: double four"},
      {"a straight four is one four",
       'X',
       {".........", "....X....", "....X....", "....X....", "....*....", "........."},
       "goes on",
       "goes on",
       "goes on"},
      {"fours on two lines",
       'X',
       {".........", "....X....", "....X....", "....X....", "OXXX*....", "........."},
       "goes on",
       "goes on",
       "forbidden: double four"},
      {"a four and a three",
       'X',
       {".........", ".........", "....X....", "....X....", "OXXX*....", "........."},
       "goes on",
       "goes on",
       "goes on"},
      {"a straight four and a three",
       'X',
       {".........", "....X....", "....X....", "....X....", "..XX*....", "........."},
       "goes on",
       "goes on",
       "goes on"},
      // XXXX.XX: the gap makes seven, so the row holds no four.
      {"a four whose completion makes six is no four",
       'X',
       {".........", "..X......", "..X......", "..X......", "XX*X.XX..", "........."},
       "goes on",
       "goes on",
       "goes on"},
  };
  const referee::GameRule rules[] = {referee::GameRule::Freestyle, referee::GameRule::ExactFive,
                                     referee::GameRule::Renju};
  for (const auto& c : cases) {
    const char* expected[] = {c.freestyle, c.exactFive, c.renju};
    for (int r = 0; r < 3; ++r) {
      for (const int xSeat : {1, 2}) {
        int x = -1, y = -1;
        const Referee referee = Drawn(c.rows, rules[r], xSeat, x, y);
        ASSERT_GE(x, 0) << c.name;
        const int seat = c.mover == 'X' ? xSeat : 3 - xSeat;
        EXPECT_EQ(Described(referee.Judge(x, y, seat)), expected[r])
            << c.name << ", " << referee::RuleName(rules[r]) << ", X has seat " << xSeat;
      }
    }
  }
}

// A false win: six or more in a row that the rule does not count, on a
// cell where the other seat would make neither a five nor a four. X moves;
// both seats take a turn as X.
TEST(GameReferee, AFalseWinIsASixThatNeitherWinsNorBlocksAFiveOrAFour) {
  const std::vector<const char*> six = {"XXX*XX..."};
  // O's column of four ends on *: O makes five there.
  const std::vector<const char*> sixOnAFive = {"XXX*XX...", "...O.....", "...O.....", "...O.....",
                                               "...O....."};
  // O's broken three on the diagonal through *: O there makes a four that
  // 6,3 completes.
  const std::vector<const char*> sixOnAFour = {"XXX*XX...", "....O....", ".....O...", ".........",
                                               ".......O."};
  // O's three on the column through * is closed by X: O there makes a
  // four that no cell completes.
  const std::vector<const char*> sixOnADeadFour = {"XXX*XX...", "...O.....", "...O.....",
                                                   "...O.....", "...X....."};
  const struct {
    const char* name;
    const std::vector<const char*>& rows;
    referee::GameRule rule;
    bool falseWin;
  } cases[] = {
      {"a six under exact five", six, referee::GameRule::ExactFive, true},
      {"a six that blocks a five", sixOnAFive, referee::GameRule::ExactFive, false},
      {"a six that blocks a four", sixOnAFour, referee::GameRule::ExactFive, false},
      {"a six on a dead four of the other", sixOnADeadFour, referee::GameRule::ExactFive, true},
      {"a six under freestyle wins", six, referee::GameRule::Freestyle, false},
      {"a six of Black under renju is forbidden", six, referee::GameRule::Renju, false},
  };
  for (const auto& c : cases) {
    for (const int xSeat : {1, 2}) {
      int x = -1, y = -1;
      const Referee referee = Drawn(c.rows, c.rule, xSeat, x, y);
      EXPECT_EQ(referee.FalseWin(x, y, xSeat), c.falseWin) << c.name << ", X has seat " << xSeat;
    }
  }
}

// Black is the seat of the first stone; on an empty board, the seat to move.
TEST(GameReferee, BlackIsTheSeatOfTheFirstStone) {
  Referee referee;
  referee.Clear(15, referee::GameRule::Renju);
  EXPECT_TRUE(referee.IsBlack(1));
  EXPECT_TRUE(referee.IsBlack(2));
  referee.Place({7, 7, 2});
  EXPECT_TRUE(referee.IsBlack(2));
  EXPECT_FALSE(referee.IsBlack(1));
  referee.Place({8, 8, 1});
  EXPECT_TRUE(referee.IsBlack(2));
  referee.TakeBackLast();
  referee.TakeBackLast();
  EXPECT_TRUE(referee.IsBlack(1));
}

TEST(ForbiddenPoints, MatchTheAdjudicatedPositions) {
  int positions = 0, cells = 0, mismatches = 0;
  std::map<referee::Forbidden, int> kinds;
  for (const test_support::AdjudicatedPosition& position :
       test_support::ReadAdjudicatedPositions()) {
    Referee referee;
    referee.Clear(15, referee::GameRule::Renju);
    int seat = 1;
    for (const auto& [x, y] : position.stones) {
      ASSERT_EQ(referee.At(x, y), 0) << "line " << position.line << ": " << x << "," << y;
      referee.Place({x, y, seat});
      seat = 3 - seat;
    }
    ASSERT_EQ(referee.History().size() % 2, 0u) << "line " << position.line << ": Black is to move";
    ++positions;
    for (int y = 0; y < 15; ++y) {
      for (int x = 0; x < 15; ++x) {
        if (referee.At(x, y) != 0) continue;
        ++cells;
        const auto found = position.forbidden.find({x, y});
        const referee::Forbidden want = found == position.forbidden.end()
                                            ? referee::Forbidden::None
                                            : static_cast<referee::Forbidden>(found->second);
        const MoveVerdict verdict = referee.Judge(x, y, 1);
        const referee::Forbidden got = verdict.outcome == MoveOutcome::Forbidden
                                           ? verdict.forbidden
                                           : referee::Forbidden::None;
        ++kinds[want];
        if (got != want && ++mismatches <= 20) {
          ADD_FAILURE() << "line " << position.line << ": " << x << "," << y << " is "
                        << referee::ForbiddenName(got) << ", adjudicated "
                        << referee::ForbiddenName(want);
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << cells << " cells";
  // The file's header gives these counts: the whole file was read.
  EXPECT_EQ(positions, 2581);
  EXPECT_EQ(kinds[referee::Forbidden::DoubleThree], 364);
  EXPECT_EQ(kinds[referee::Forbidden::DoubleFour], 42);
  EXPECT_EQ(kinds[referee::Forbidden::Overline], 7);
}

}  // namespace
}  // namespace tarvik
