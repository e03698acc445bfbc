// The static evaluation: shapes rank in their order under every rule, both
// players are scored alike, named positions lean to the side that stands
// better, shapes that cross on a winning cell are worth more than their
// parts, a position scores the same in each of its eight images, and
// renju's forbidden cells change what shapes are worth. The facts hold for
// any sensible weights; a figure is pinned only where the weights give it.
#include "mozek/evaluation/position_score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dyno/pattern_classes.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/search/search_support.h"
#include "mozek/search/think.h"
#include "mozek/types.h"
#include "support/drawn_forbidden.h"
#include "support/game_rules.h"

namespace tarvik {
namespace {

using At = test_support::Spot;

// A position: Black's stones (player 1, placed first) and White's.
struct Shape {
  const char* name;
  std::vector<At> black;
  std::vector<At> white;
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      {"open three", {{5, 7}, {6, 7}, {7, 7}}, {{0, 14}, {14, 14}, {14, 0}}},
      {"closed three", {{5, 7}, {6, 7}, {7, 7}}, {{4, 7}, {14, 14}, {14, 0}}},
      {"open two", {{5, 7}, {6, 7}, {11, 11}}, {{0, 14}, {14, 14}, {14, 0}}},
      {"closed four", {{5, 7}, {6, 7}, {7, 7}, {8, 7}}, {{4, 7}, {0, 14}, {14, 14}, {14, 0}}},
      {"open three and closed three",
       {{5, 7}, {6, 7}, {7, 7}, {5, 11}, {6, 11}, {7, 11}},
       {{0, 14}, {14, 14}, {14, 0}, {4, 11}, {0, 0}}},
      // White's four on row 3 has its five cell at 7,3, where Black's stone
      // would make two open threes (forbidden under renju); the same four
      // with Black's diagonal pair moved away has a block Black may play.
      {"white four onto a forbidden block",
       {{2, 3}, {7, 5}, {7, 6}, {8, 4}, {9, 5}},
       {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {13, 13}}},
      {"white four onto a legal block",
       {{2, 3}, {7, 5}, {7, 6}, {11, 10}, {12, 11}},
       {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {13, 13}}},
  };
  return shapes;
}

const Shape& Named(const std::string& name) {
  for (const Shape& shape : Shapes())
    if (name == shape.name) return shape;
  ADD_FAILURE() << "no shape " << name;
  return Shapes().front();
}

// The score for `mover` of a shape, its colours swapped when asked, under a
// rule (Black is the player of the first stone, restricted under renju).
int Score(const Shape& shape, GameRule rule, std::uint8_t mover, bool swapped = false) {
  test_support::NewGame(15);
  const std::uint8_t black = swapped ? CellOther : CellOwn;
  SetGameRules({rule, PlayerOfCode(black)});
  test_support::PlaceAlternately(black, shape.black, shape.white);
  RefreshEvaluation();
  const int score = PositionScore(mover, rule == GameRule::Renju ? black : std::uint8_t{0});
  SetGameRules({});
  return score;
}

constexpr GameRule AllRules[] = {GameRule::Freestyle, GameRule::ExactFive, GameRule::Renju};

// Better for `player` than worse, under the rule, with either side to move.
struct Ranking {
  const char* better;
  const char* worse;
  std::uint8_t player;
  bool allRules;  // else renju alone
};

TEST(PositionScore, ShapesRankInTheirOrder) {
  const Ranking rankings[] = {
      {"open three", "closed three", CellOwn, true},
      {"closed four", "closed three", CellOwn, true},
      {"open three", "open two", CellOwn, true},
      {"open three and closed three", "open three", CellOwn, true},
      {"white four onto a forbidden block", "white four onto a legal block", CellOther, false},
  };
  for (const Ranking& r : rankings) {
    for (const GameRule rule : AllRules) {
      if (!r.allRules && rule != GameRule::Renju) continue;
      for (const std::uint8_t mover : {CellOwn, CellOther}) {
        // Scores for r.player: the mover's score, or its negation.
        const int sign = mover == r.player ? 1 : -1;
        EXPECT_GT(sign * Score(Named(r.better), rule, mover),
                  sign * Score(Named(r.worse), rule, mover))
            << r.better << " over " << r.worse << ", rule " << static_cast<int>(rule) << ", mover "
            << int{mover};
      }
    }
  }
}

// Under renju Black's forbidden cell is worth nothing to Black: the shape
// that is forbidden there scores below what freestyle makes of it.
TEST(PositionScore, ForbiddenCellsCountForNothingToBlack) {
  const Shape& shape = Named("white four onto a forbidden block");
  for (const std::uint8_t mover : {CellOwn, CellOther}) {
    const int sign = mover == CellOwn ? 1 : -1;
    EXPECT_LT(sign * Score(shape, GameRule::Renju, mover),
              sign * Score(shape, GameRule::Freestyle, mover));
  }
}

// The same shapes for the other player: the same score for it, and the
// sign follows whose shape it is.
TEST(PositionScore, BothPlayersAreScoredAlike) {
  for (const Shape& shape : Shapes()) {
    for (const GameRule rule : AllRules) {
      for (const std::uint8_t mover : {CellOwn, CellOther}) {
        EXPECT_EQ(Score(shape, rule, mover), Score(shape, rule, Opponent(mover), true))
            << shape.name << ", rule " << static_cast<int>(rule);
      }
    }
  }
  for (const GameRule rule : AllRules) {
    const Shape& three = Named("open three");
    for (const std::uint8_t mover : {CellOwn, CellOther}) {
      const int sign = mover == CellOwn ? 1 : -1;
      EXPECT_GT(sign * Score(three, rule, mover), 0);
      EXPECT_LT(sign * Score(three, rule, mover, true), 0);
    }
  }
}

// A cell value decodes into its shapes: each weight counts once per shape,
// and the cell's highest combination adds its bonus once.
TEST(PositionScore, CellWorthCountsEachShape) {
  const ShapeWeights w{1000000, 100000, 10000, 5000,  3000,  700,   50,    9,
                       1,       90000,  80000, 70000, 60000, 40000, 30000, 20000};
  struct Case {
    std::uint32_t value;
    int worth;
  } cases[] = {
      {0, 0},
      {OpenTwo, 1},
      {ClosedThree, 9},
      {OpenThree, 50},
      {Four, 700},
      {OpenTwo * 3, 3 + 20000},
      {ClosedThree + 2 * OpenTwo, 11 + 30000},
      {2 * ClosedThree, 18 + 40000},
      {2 * ClosedThree + OpenTwo, 19 + 40000},
      {OpenThree + OpenTwo, 51 + 60000},
      {WideOpenThree, 59 + 70000},
      {OpenThree + ClosedThree + OpenTwo, 60 + 70000},
      {Four + OpenTwo, 701 + 80000},
      {EdgeFour + ClosedThree, 709 + 90000},
      {Four + ClosedThree + OpenTwo, 710 + 90000},
      {2 * OpenThree, 100 + 3000},
      {2 * OpenThree + ClosedThree, 109 + 3000},
      {Four + OpenThree, 750 + 5000},
      {2 * Four, 1400 + 10000},
      // An edge four is a four like any other once its lift is off.
      {EdgeFour + Four, 1400 + 10000},
      {EdgeFour + OpenThree, 750 + 5000},
      // One bonus a cell, the best combination's.
      {2 * Four + OpenThree, 1450 + 10000},
      {Four + 2 * OpenThree, 800 + 5000},
      {3 * OpenThree, 150 + 3000},
      {OpenFour, 100000},
      {Five + Four, 1000000},
  };
  for (const Case& c : cases) EXPECT_EQ(CellWorth(c.value, w), c.worth) << c.value;
}

// Each side's threat level is its best cell's; the pair of the two levels
// adds its weight once. Under renju a cell forbidden to Black gives Black
// no level.
TEST(PositionScore, ThreatLevelsPairTheBestCellsOfBothSides) {
  RuleWeights weights{};
  for (int m = 0; m < ThreatLevelCount; ++m)
    for (int w = 0; w < ThreatLevelCount; ++w) weights.levels[m][w] = 1000 + 10 * m + w;
  const std::vector<At> corners = {{0, 14}, {14, 14}, {14, 0}, {0, 0}};
  const auto padded = [&](std::vector<At> white, std::size_t count) {
    for (std::size_t i = 0; white.size() < count; ++i) white.push_back(corners[i]);
    return white;
  };
  struct Case {
    const char* name;
    std::vector<At> black;
    std::vector<At> white;
    GameRule rule;
    int blackLevel, whiteLevel;
  };
  const Case cases[] = {
      {"lone stones", {{7, 7}}, {}, GameRule::Freestyle, 0, 0},
      // White's stone two cells off leaves the open three cells no closed
      // three on the same line.
      {"a cramped open two", {{5, 7}, {6, 7}}, {{3, 7}}, GameRule::Freestyle, 1, 0},
      {"closed three", {{5, 7}, {6, 7}, {7, 7}}, {{4, 7}}, GameRule::Freestyle, 2, 0},
      {"closed three and a cramped open two apart",
       {{5, 7}, {6, 7}, {7, 7}, {5, 11}, {6, 11}},
       {{4, 7}, {3, 11}},
       GameRule::Freestyle,
       3,
       0},
      // With room on both sides the cells next to it make a wide open three,
      // an open three and a closed three at once.
      {"an open two", {{5, 7}, {6, 7}}, {}, GameRule::Freestyle, 4, 0},
      {"a double three cell", {{5, 7}, {6, 7}, {7, 5}, {7, 6}}, {}, GameRule::Freestyle, 5, 0},
      // 7,7 is forbidden to Black; the cells beside its twos still make
      // wide open threes.
      {"a double three cell, forbidden",
       {{5, 7}, {6, 7}, {7, 5}, {7, 6}},
       {},
       GameRule::Renju,
       4,
       0},
      {"an open three", {{5, 7}, {6, 7}, {7, 7}}, {}, GameRule::Freestyle, 6, 0},
      {"both sides",
       {{5, 7}, {6, 7}, {7, 7}},
       {{4, 7}, {10, 3}, {11, 3}},
       GameRule::Freestyle,
       2,
       4},
  };
  for (const Case& c : cases) {
    for (const std::uint8_t mover : {CellOwn, CellOther}) {
      test_support::NewGame(15);
      SetGameRules({c.rule, PlayerOfCode(CellOwn)});
      test_support::PlaceAlternately(CellOwn, c.black, padded(c.white, c.black.size()));
      RefreshEvaluation();
      const std::uint8_t restricted = c.rule == GameRule::Renju ? CellOwn : std::uint8_t{0};
      const int own = mover == CellOwn ? c.blackLevel : c.whiteLevel;
      const int other = mover == CellOwn ? c.whiteLevel : c.blackLevel;
      EXPECT_EQ(PositionScore(mover, restricted, weights), 1000 + 10 * own + other)
          << c.name << ", mover " << int{mover};
      SetGameRules({});
    }
  }
}

// Drawn positions, scored for the side to move.

// A drawing, top row first, one line a row: X a Black stone, O a White
// stone, any other mark an empty cell. The board is as wide as the drawing
// has rows.
struct Drawing {
  const char* name;
  const char* board;
};

// Named positions. Each keeps renju's count, so the side to move follows
// from the stones: as many each puts Black on move, one Black stone more
// White. A lone stone in a corner stands for a move that made nothing.
const std::vector<Drawing>& NamedPositions() {
  static const std::vector<Drawing> positions = {
      {"black open three, black to move", R"(
O.............O
...............
...............
...............
...............
...............
...............
......XXX......
...............
...............
...............
...............
...............
...............
O..............
)"},
      {"black open three, white to move", R"(
O.............O
...............
...............
...............
...............
...............
...............
......XXX......
...............
...............
...............
...............
...............
...............
...............
)"},
      {"white open three, white to move", R"(
X.............X
...............
...............
...............
...............
...............
...............
......OOO......
...............
...............
...............
...............
...............
...............
X.............X
)"},
      {"white open three, black to move", R"(
X.............X
...............
...............
...............
...............
...............
...............
......OOO......
...............
...............
...............
...............
...............
...............
X..............
)"},
      {"black four against white open three, black to move", R"(
...............
...............
...............
...............
...............
...OXXXX.......
...............
...............
...............
.....OOO.......
...............
...............
...............
...............
...............
)"},
      {"white four against black open three, black to move", R"(
...............
...............
...............
...............
...............
...XOOOO.......
...............
...............
...............
.....XXX.......
...............
...............
...............
...............
...............
)"},
      {"white four against black open three, white to move", R"(
...............
...............
...............
...............
...............
...XOOOO.......
...............
...............
...............
.....XXX.......
...............
...............
...............
...............
..............X
)"},
      {"black four against white open three, white to move", R"(
...............
...............
...............
...............
...............
...OXXXX.......
...............
...............
...............
.....OOO.......
...............
...............
...............
...............
..............X
)"},
      {"black double-three point, black to move", R"(
O.............O
...............
...............
...............
...............
.......X.......
.......X.......
.....XX........
...............
...............
...............
...............
...............
...............
O.............O
)"},
      {"white double-three point, white to move", R"(
X......X......X
...............
...............
...............
...............
.......O.......
.......O.......
.....OO........
...............
...............
...............
...............
...............
...............
X.............X
)"},
      {"black four-three point, black to move", R"(
O.............O
...............
...............
...............
...............
.......X.......
.......X.......
...OXXX........
...............
...............
...............
...............
...............
...............
O.............O
)"},
      {"black double-four point, black to move", R"(
O.............O
...............
...............
.......O.......
.......X.......
.......X.......
.......X.......
...OXXX........
...............
...............
...............
...............
...............
...............
O.............O
)"},
      {"white double-four point, white to move", R"(
X......X......X
...............
...............
.......X.......
.......O.......
.......O.......
.......O.......
...XOOO........
...............
...............
...............
...............
...............
...............
X.............X
)"},
      {"white four onto a forbidden block, black to move", R"(
...............
...............
...............
..XOOOO........
........X......
.......X.X.....
.......X.......
...............
...............
...............
...............
...............
...............
.............O.
...............
)"},
      {"white four onto an overline block, black to move", R"(
..............O
...............
...............
...............
.......X.......
.......X.......
.......X.......
..XOOOO........
.......X.......
.......X.......
...............
...............
...............
...............
O..............
)"},
  };
  return positions;
}

// Positions whose shapes reach the last inside cell, the bottom right
// corner, and the first, the top left.
const std::vector<Drawing>& CornerPositions() {
  static const std::vector<Drawing> positions = {
      {"black four into the last cell", R"(
.XX......
X.....O..
X....O...
.........
....O...O
..O.....O
........O
.........
...OXXXX.
)"},
      {"black double-four point in the last cell", R"(
X........
...O.....
..O......
.O..O....
........O
........X
........X
........X
....OXXX.
)"},
  };
  return positions;
}

const char* NamedBoard(const std::string& name) {
  for (const Drawing& drawing : NamedPositions())
    if (name == drawing.name) return drawing.board;
  ADD_FAILURE() << "no position " << name;
  return NamedPositions().front().board;
}

// One of the square's eight symmetries: rows and columns swapped first when
// transposed, then mirrored left to right, then top to bottom.
struct Symmetry {
  bool transpose, mirrorX, mirrorY;
};

constexpr Symmetry Identity{false, false, false};

struct StoneCount {
  int black = 0;
  int white = 0;
};

// A fresh board with the stones of a drawing under a rule, Black's of code
// black, and the threat map refreshed.
StoneCount SetUpDrawing(const char* board, GameRule rule, std::uint8_t black,
                        Symmetry symmetry = Identity) {
  const std::vector<std::string> rows = test_support::DrawnRows(board);
  const int n = static_cast<int>(rows.size());
  test_support::NewGame(n);
  SetGameRules({rule, PlayerOfCode(black)});
  std::vector<test_support::Stone> stones;
  StoneCount count;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const char mark = rows[y][x];
      if (mark != 'X' && mark != 'O') continue;
      int column = symmetry.transpose ? y : x;
      int row = symmetry.transpose ? x : y;
      if (symmetry.mirrorX) column = n - 1 - column;
      if (symmetry.mirrorY) row = n - 1 - row;
      ++(mark == 'X' ? count.black : count.white);
      stones.push_back({static_cast<std::uint16_t>(column + 1), static_cast<std::uint16_t>(row + 1),
                        mark == 'X' ? black : Opponent(black)});
    }
  }
  test_support::PlaceStones(stones);
  RefreshEvaluation();
  return count;
}

class PositionScoreUnderRules : public ::testing::Test {
 protected:
  void TearDown() override { SetGameRules({}); }

  // The score for the side to move, which must be the same with the
  // engine's stones Black and with them White.
  static int ScoreToMove(const char* board, GameRule rule, Symmetry symmetry = Identity) {
    return Scored(board, rule, symmetry).forMover;
  }

  // The score for Black (the mover's, or its negation when White moves).
  static int ScoreForBlack(const char* board, GameRule rule) {
    const Score score = Scored(board, rule, Identity);
    return score.blackMoves ? score.forMover : -score.forMover;
  }

 private:
  struct Score {
    int forMover;
    bool blackMoves;
  };

  static Score Scored(const char* board, GameRule rule, Symmetry symmetry) {
    Score scores[2] = {};
    for (const std::uint8_t black : {CellOwn, CellOther}) {
      const StoneCount count = SetUpDrawing(board, rule, black, symmetry);
      EXPECT_TRUE(count.black == count.white || count.black == count.white + 1)
          << "no side to move under renju";
      const bool blackMoves = count.black == count.white;
      const std::uint8_t mover = blackMoves ? black : Opponent(black);
      scores[black - 1] = {PositionScore(mover, rule == GameRule::Renju ? black : std::uint8_t{0}),
                           blackMoves};
    }
    EXPECT_EQ(scores[0].forMover, scores[1].forMover) << "the engine Black, then White";
    return scores[0];
  }
};

// The rules a fact holds under.
enum class Under { AllRules, Renju, FiveRules };  // FiveRules: freestyle and exact five

bool Holds(Under under, GameRule rule) {
  if (under == Under::AllRules) return true;
  return (under == Under::Renju) == (rule == GameRule::Renju);
}

const char* RuleName(GameRule rule) {
  return rule == GameRule::Freestyle   ? "freestyle"
         : rule == GameRule::ExactFive ? "exact five"
                                       : "renju";
}

// Whether the side to move stands better (above 0) or worse (below 0).
TEST_F(PositionScoreUnderRules, NamedPositionsLeanToTheSideThatStandsBetter) {
  struct Standing {
    const char* position;
    int sign;
    Under under;
  } standings[] = {
      {"black open three, black to move", 1, Under::AllRules},
      {"black open three, white to move", -1, Under::AllRules},
      {"white open three, white to move", 1, Under::AllRules},
      {"white open three, black to move", -1, Under::AllRules},
      // The four makes five at once.
      {"black four against white open three, black to move", 1, Under::AllRules},
      {"white four against black open three, white to move", 1, Under::AllRules},
      // Black may not play the one cell that blocks: lost.
      {"white four onto a forbidden block, black to move", -1, Under::Renju},
      {"white four onto an overline block, black to move", -1, Under::Renju},
  };
  for (const Standing& s : standings) {
    for (const GameRule rule : AllRules) {
      if (!Holds(s.under, rule)) continue;
      EXPECT_GT(s.sign * ScoreToMove(NamedBoard(s.position), rule), 0)
          << s.position << ", " << RuleName(rule);
    }
  }
}

// Of two positions, the one a player stands better in.
TEST_F(PositionScoreUnderRules, NamedPositionsRankForTheirPlayer) {
  struct Preference {
    const char* better;
    const char* worse;
    bool forBlack;  // else for White
  } preferences[] = {
      // The same shapes, on move and off move: on move the four makes five,
      // off move it is blocked while the open three becomes an open four.
      {"black four against white open three, black to move",
       "black four against white open three, white to move", true},
      {"white four against black open three, white to move",
       "white four against black open three, black to move", false},
  };
  for (const Preference& p : preferences) {
    for (const GameRule rule : AllRules) {
      const int sign = p.forBlack ? 1 : -1;
      EXPECT_GT(sign * ScoreForBlack(NamedBoard(p.better), rule),
                sign * ScoreForBlack(NamedBoard(p.worse), rule))
          << p.better << " over " << p.worse << ", " << RuleName(rule);
    }
  }
}

// The score for `owner` (code 1 or 2) of its stones and the other
// player's on an empty 15 by 15 board, under a rule with Black of code
// black, with `mover` to move: the mover's score, or its negation.
int ScoreFor(std::uint8_t owner, const std::vector<At>& own, const std::vector<At>& others,
             GameRule rule, std::uint8_t black, std::uint8_t mover) {
  test_support::NewGame(15);
  SetGameRules({rule, PlayerOfCode(black)});
  std::vector<test_support::Stone> stones;
  for (const At at : own)
    stones.push_back(
        {static_cast<std::uint16_t>(at.x + 1), static_cast<std::uint16_t>(at.y + 1), owner});
  for (const At at : others)
    stones.push_back({static_cast<std::uint16_t>(at.x + 1), static_cast<std::uint16_t>(at.y + 1),
                      Opponent(owner)});
  test_support::PlaceStones(stones);
  RefreshEvaluation();
  const int score = PositionScore(mover, rule == GameRule::Renju ? black : std::uint8_t{0});
  return mover == owner ? score : -score;
}

std::vector<At> Joined(std::vector<At> first, const std::vector<At>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Two shapes of one player whose lines cross on an empty cell, a cell that
// wins: no line holds stones of both, so every other cell takes its shapes
// from one of them alone. Together they are worth more than each alone (the
// empty board scores 0), unless the cell is forbidden to their owner, who
// then has lost the cell that both shapes counted on.
TEST_F(PositionScoreUnderRules, CrossingShapesAreWorthMoreThanTheirParts) {
  struct Crossing {
    const char* name;
    std::vector<At> first, firstBlocks, second, secondBlocks;
    bool forbiddenToBlack;
  } crossings[] = {
      // Crossing on 7,7 (x, y).
      {"double three", {{5, 7}, {6, 7}}, {}, {{8, 8}, {9, 9}}, {}, true},
      {"four-three", {{4, 7}, {5, 7}, {6, 7}}, {{3, 7}}, {{8, 8}, {9, 9}}, {}, false},
      {"double four",
       {{4, 7}, {5, 7}, {6, 7}},
       {{3, 7}},
       {{8, 8}, {9, 9}, {10, 10}},
       {{11, 11}},
       true},
  };
  for (const Crossing& c : crossings) {
    referee::RuleBoard judge;
    judge.Clear(15);
    for (const At at : Joined(c.first, c.second)) judge.Set(at.x, at.y, 1);
    for (const At at : Joined(c.firstBlocks, c.secondBlocks)) judge.Set(at.x, at.y, 2);
    EXPECT_EQ(judge.ForbiddenFor(7, 7, 1) != referee::Forbidden::None, c.forbiddenToBlack)
        << c.name;
    for (const GameRule rule : AllRules) {
      for (const bool ownerIsBlack : {true, false}) {
        for (const std::uint8_t black : {CellOwn, CellOther}) {
          const std::uint8_t owner = ownerIsBlack ? black : Opponent(black);
          for (const std::uint8_t mover : {owner, Opponent(owner)}) {
            const int whole = ScoreFor(owner, Joined(c.first, c.second),
                                       Joined(c.firstBlocks, c.secondBlocks), rule, black, mover);
            const int parts = ScoreFor(owner, c.first, c.firstBlocks, rule, black, mover) +
                              ScoreFor(owner, c.second, c.secondBlocks, rule, black, mover);
            const bool lost = rule == GameRule::Renju && ownerIsBlack && c.forbiddenToBlack;
            const auto where = [&] {
              return std::string(c.name) + ", " + RuleName(rule) +
                     (ownerIsBlack ? ", Black's" : ", White's") +
                     (mover == owner ? ", on move" : ", waiting") + ", Black " +
                     std::to_string(int{black});
            };
            if (lost) {
              EXPECT_LT(whole, parts) << where();
            } else {
              EXPECT_GT(whole, parts) << where();
            }
          }
        }
      }
    }
  }
}

// Rotated or mirrored, a position keeps its score: a shape on an edge, in a
// corner or on the last inside cell counts as it does anywhere else.
TEST_F(PositionScoreUnderRules, EveryImageScoresTheSame) {
  std::vector<Drawing> drawings = CornerPositions();
  drawings.insert(drawings.end(), NamedPositions().begin(), NamedPositions().end());
  for (const Drawing& drawing : drawings) {
    for (const GameRule rule : AllRules) {
      const int score = ScoreToMove(drawing.board, rule);
      for (int image = 1; image < 8; ++image) {
        const Symmetry symmetry{(image & 4) != 0, (image & 2) != 0, (image & 1) != 0};
        EXPECT_EQ(ScoreToMove(drawing.board, rule, symmetry), score)
            << drawing.name << ", " << RuleName(rule) << ", image " << image;
      }
    }
  }
}

// Under renju what the forbidden cells change, on one map: the score with
// Black restricted less the score with no one restricted. Every cell the
// referee (written apart from the engine) forbids loses Black's worth there,
// exactly as the weights of Black's role give it; where White has a five on
// such a cell, White's five there (a four Black cannot block) is worth more
// still than a plain five. Allowed cells change nothing.
TEST_F(PositionScoreUnderRules, ForbiddenCellsAreWorthNothingToBlack) {
  std::vector<Drawing> drawings = NamedPositions();
  drawings.insert(drawings.end(), CornerPositions().begin(), CornerPositions().end());
  for (const test_support::DrawnForbidden& drawn : test_support::DrawnForbiddenCases())
    drawings.push_back({drawn.name, drawn.board});
  int forbiddenSeen = 0;
  int whiteFivesSeen = 0;
  for (const Drawing& drawing : drawings) {
    for (const std::uint8_t black : {CellOwn, CellOther}) {
      SetUpDrawing(drawing.board, GameRule::Renju, black);
      const std::uint32_t* blackValues = black == CellOwn ? CellScore1 : CellScore2;
      const std::uint32_t* whiteValues = black == CellOwn ? CellScore2 : CellScore1;
      referee::RuleBoard judge;
      judge.Clear(BoardSize());
      for (int y = 0; y < BoardSize(); ++y)
        for (int x = 0; x < BoardSize(); ++x) judge.Set(x, y, Board[CellAt(x + 1, y + 1)]);
      for (const std::uint8_t mover : {black, Opponent(black)}) {
        // The cells' part of the score: a forbidden cell also takes its
        // flags off Black's threat level (ThreatLevelsPairTheBestCellsOfBothSides).
        RuleWeights renju = WeightsOf(GameRule::Renju);
        for (auto& row : renju.levels)
          for (int& level : row) level = 0;
        const ShapeWeights& blackWeights = mover == black ? renju.mover : renju.waiting;
        int blackWorth = 0;
        bool whiteFive = false;
        for (int y = 0; y < BoardSize(); ++y) {
          for (int x = 0; x < BoardSize(); ++x) {
            if (judge.At(x, y) != 0) continue;
            const referee::Forbidden kind = judge.ForbiddenFor(x, y, black);
            if (kind == referee::Forbidden::None) continue;
            const Cell cell = CellAt(x + 1, y + 1);
            // An overline adds nothing to Black's value of the cell, and the
            // evaluation judges a cell only where that value holds two open
            // threes or more or White has a five there: an overline cell
            // beside less keeps the worth of its other shapes.
            if (kind == referee::Forbidden::Overline && blackValues[cell] < 2 * OpenThree &&
                whiteValues[cell] < Five)
              continue;
            blackWorth += CellWorth(blackValues[cell], blackWeights);
            whiteFive = whiteFive || whiteValues[cell] >= Five;
            ++forbiddenSeen;
            if (whiteValues[cell] >= Five) ++whiteFivesSeen;
          }
        }
        // From Black's side: the mover's score, or its negation.
        const int sign = mover == black ? 1 : -1;
        const int change =
            sign * (PositionScore(mover, black, renju) - PositionScore(mover, 0, renju));
        if (whiteFive) {
          EXPECT_LT(change, -blackWorth)
              << drawing.name << ", Black " << int{black} << ", mover " << int{mover};
        } else {
          EXPECT_EQ(change, -blackWorth)
              << drawing.name << ", Black " << int{black} << ", mover " << int{mover};
        }
      }
    }
  }
  // The drawings hold forbidden cells, some under a White five.
  EXPECT_GT(forbiddenSeen, 0);
  EXPECT_GT(whiteFivesSeen, 0);
}

}  // namespace
}  // namespace tarvik
