// The static evaluation: shapes rank in their order under every rule, both
// players are scored alike, and renju's forbidden cells change what shapes
// are worth.
#include "mozek/evaluation/position_score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dyno/pattern_classes.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/search/search_support.h"
#include "mozek/search/think.h"
#include "mozek/types.h"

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

// A cell value decodes into its shapes: each weight counts once per shape.
TEST(PositionScore, CellWorthCountsEachShape) {
  const ShapeWeights w{1000000, 100000, 10000, 5000, 3000, 700, 50, 9, 1};
  struct Case {
    std::uint32_t value;
    int worth;
  } cases[] = {
      {0, 0},
      {OpenTwo * 3, 3},
      {ClosedThree + 2 * OpenTwo, 11},
      {WideOpenThree, 59},
      {2 * OpenThree, 100 + 3000},
      {Four, 700},
      {EdgeFour + ClosedThree, 709},
      {Four + OpenThree, 750 + 5000},
      {2 * Four, 1400 + 10000},
      {OpenFour, 100000},
      {Five + Four, 1000000},
  };
  for (const Case& c : cases) EXPECT_EQ(CellWorth(c.value, w), c.worth) << c.value;
}

}  // namespace
}  // namespace tarvik
