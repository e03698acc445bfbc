// The features are the evaluation taken apart: the score is linear in its
// weights, so the features' dot product with a rule's weights is the
// engine's score; and a game's positions carry its result for the side to
// move.
#include "tuning/features.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "mozek/engine.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/search/think.h"
#include "mozek/types.h"
#include "tuning/games.h"

namespace tarvik::tuning {
namespace {

constexpr GameRule AllRules[] = {GameRule::Freestyle, GameRule::ExactFive, GameRule::Renju};

// Positions of many shapes: stones dropped at random, Black first, in the
// 9x9 square at the centre of a 15x15 board; the threat map is refreshed
// after each stone and `check` called with the side to move.
template <class Check>
void RandomPositions(std::uint64_t seed, GameRule rule, const Check& check) {
  std::mt19937_64 random(seed);
  engine::Prepare();
  engine::Start(15);
  SetGameRules({rule, Player::One});
  for (int stone = 0; stone < 36; ++stone) {
    engine::Point cell{};
    do {
      cell = {3 + static_cast<int>(random() % 9), 3 + static_cast<int>(random() % 9)};
    } while (engine::Check(cell) != engine::CellCheck::Empty);
    engine::Place(cell, stone % 2 == 0 ? CellOwn : CellOther);
    RefreshEvaluation();
    check(stone % 2 == 0 ? CellOther : CellOwn);
  }
  SetGameRules({});
}

// White's four on row 3 has its five cell at 7,3, where Black's stone would
// make two open threes: forbidden under renju, so White's five there is
// worth more than a four.
void FourOntoAForbiddenBlock(GameRule rule, std::uint8_t mover) {
  engine::Prepare();
  engine::Start(15);
  SetGameRules({rule, Player::One});
  const engine::Point black[] = {{2, 3}, {7, 5}, {7, 6}, {8, 4}, {9, 5}};
  const engine::Point white[] = {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {13, 13}};
  for (int i = 0; i < 5; ++i) {
    engine::Place(black[i], CellOwn);
    engine::Place(white[i], CellOther);
  }
  RefreshEvaluation();
  const std::uint8_t restricted = rule == GameRule::Renju ? CellOwn : 0;
  EXPECT_EQ(Dot(PositionFeatures(mover, restricted), VectorOf(WeightsOf(rule))),
            PositionScore(mover, restricted))
      << "rule " << static_cast<int>(rule) << ", mover " << int{mover};
  SetGameRules({});
}

TEST(Features, DotWithTheRuleWeightsIsThePositionScore) {
  for (const GameRule rule : AllRules)
    for (const std::uint8_t mover : {CellOwn, CellOther}) FourOntoAForbiddenBlock(rule, mover);
  for (const GameRule rule : AllRules) {
    const std::uint8_t restricted = rule == GameRule::Renju ? CellOwn : 0;
    const WeightVector weights = VectorOf(WeightsOf(rule));
    int forbiddenPositions = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      RandomPositions(seed, rule, [&](std::uint8_t mover) {
        for (const std::uint8_t side : {mover, static_cast<std::uint8_t>(3 - mover)}) {
          const Features features = PositionFeatures(side, restricted);
          EXPECT_EQ(Dot(features, weights), PositionScore(side, restricted))
              << "rule " << static_cast<int>(rule) << ", seed " << seed << ", mover " << int{side};
        }
        // Positions where a forbidden cell changed the count: Black's
        // shapes there count for nothing, so the sum over the cells of
        // every shape differs from the features.
        const Features all = PositionFeatures(mover, 0);
        if (restricted != 0 && all != PositionFeatures(mover, restricted)) ++forbiddenPositions;
      });
    }
    // The renju positions include forbidden cells, or the comparison would
    // not have tested their rule.
    if (rule == GameRule::Renju) {
      EXPECT_GT(forbiddenPositions, 0);
    }
  }
}

// Black makes five on a row while White plays along the edge.
GameRecord BlackFiveGame(int winner) {
  GameRecord game;
  game.moves = {{7, 7}, {0, 0}, {8, 7}, {0, 2}, {9, 7}, {0, 4}, {10, 7}, {0, 6}, {11, 7}};
  game.winner = winner;
  return game;
}

TEST(Features, PositionsCarryTheResultForTheSideToMove) {
  const std::vector<Sample> samples = PositionsOf(BlackFiveGame(1), GameRule::Freestyle, 15);
  // Before stones 0 to 5 and 7. Before stone 6 Black, to move, makes an
  // open four of its open three, a win by fours that decides the position
  // at the search's horizon; before stone 8 Black, to move, has a four.
  const std::size_t before[] = {0, 1, 2, 3, 4, 5, 7};
  ASSERT_EQ(samples.size(), std::size(before));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool blackMoves = before[i] % 2 == 0;
    EXPECT_EQ(samples[i].result, blackMoves ? 1.0 : 0.0) << before[i];
    EXPECT_EQ(samples[i].features[ColourFeature], blackMoves ? 1 : -1) << before[i];
  }
  // Before stone 7 White faces Black's open four: its two five cells count
  // against White, and so does Black's win.
  EXPECT_EQ(samples[6].features[ShapeCount], -2);
  EXPECT_LT(samples[6].offset, 0);
  // Before stone 5, White to move faces Black's open three: the waiting
  // side's open-four cells count against the mover, and Black's win by
  // fours costs White the horizon's penalty.
  EXPECT_EQ(samples[5].features[ShapeCount + 1], -2);
  EXPECT_EQ(samples[5].features[1], 0);
  EXPECT_LT(samples[5].offset, 0);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(samples[i].offset, 0) << i;
  // Before stone 4 Black, to move, has the open two of 7,7 and 8,7: its
  // open-three cells count for it.
  EXPECT_GT(samples[4].features[6], 0);
  // The empty board holds no shape, and neither side a threat level.
  for (int i = 0; i < TableWeightCount; ++i)
    EXPECT_EQ(samples[0].features[i], i == LevelFeature ? 1 : 0) << FeatureName(i);
  // Each position holds one pair of levels; before stone 5 the waiting
  // side, Black, has an open three on the board, the highest level.
  for (const Sample& sample : samples) {
    double pairs = 0;
    for (int i = 0; i < LevelPairCount; ++i) pairs += sample.features[LevelFeature + i];
    EXPECT_EQ(pairs, 1);
  }
  double waitingOnBoard = 0;
  for (int m = 0; m < ThreatLevelCount; ++m)
    waitingOnBoard +=
        samples[5].features[LevelFeature + m * ThreatLevelCount + ThreatLevelCount - 1];
  EXPECT_EQ(waitingOnBoard, 1);

  for (const Sample& sample : PositionsOf(BlackFiveGame(0), GameRule::Freestyle, 15))
    EXPECT_EQ(sample.result, 0.5);
  // The opening's positions are left out.
  GameRecord opened = BlackFiveGame(2);
  opened.openingStones = 3;
  const std::vector<Sample> after = PositionsOf(opened, GameRule::Freestyle, 15);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0].result, 1.0);  // White to move before stone 3, and White won
  EXPECT_EQ(after[0].features, samples[3].features);
}

}  // namespace
}  // namespace tarvik::tuning
