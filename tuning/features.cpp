/*
 * Treats the evaluation as a dot product, with one fixed index order shared by names, weights and
 * features: the mover's shapes, the waiting side's shapes, the pairs of threat levels, then the
 * colour. Weights go into a vector for fitting and come back rounded to whole numbers. Features
 * are measured by probing PositionScore with unit weights sent through that same conversion, so
 * both share one mapping. The probing and the search for a four read the global threat map, which
 * has to match the board before either is called.
 */
#include "tuning/features.h"

#include <cmath>
#include <string>

#include "dyno/pattern_classes.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/types.h"

namespace tarvik::tuning {
namespace {

// The position in this list is the shape's index in every vector, so a reordering has to be
// repeated in ShapeNames. OrderFacts also relies on it: it writes index 1 of each side directly as
// the open four.
constexpr int ShapeWeights::*Fields[ShapeCount] = {
    &ShapeWeights::five,           &ShapeWeights::openFour,
    &ShapeWeights::doubleFour,     &ShapeWeights::fourThree,
    &ShapeWeights::doubleThree,    &ShapeWeights::four,
    &ShapeWeights::openThree,      &ShapeWeights::closedThree,
    &ShapeWeights::openTwo,        &ShapeWeights::fourClosedThree,
    &ShapeWeights::fourTwo,        &ShapeWeights::threeClosedThree,
    &ShapeWeights::threeTwo,       &ShapeWeights::twoClosedThrees,
    &ShapeWeights::closedThreeTwo, &ShapeWeights::twoTwos};

// Same order as Fields, twice over: the name of waiting shape k stands at ShapeCount + k.
constexpr const char* ShapeNames[2 * ShapeCount] = {"mover five",
                                                    "mover open four",
                                                    "mover double four",
                                                    "mover four-three",
                                                    "mover double three",
                                                    "mover four",
                                                    "mover open three",
                                                    "mover closed three",
                                                    "mover open two",
                                                    "mover four and closed three",
                                                    "mover four and two",
                                                    "mover three and closed three",
                                                    "mover three and two",
                                                    "mover two closed threes",
                                                    "mover closed three and two",
                                                    "mover two twos",
                                                    "waiting five",
                                                    "waiting open four",
                                                    "waiting double four",
                                                    "waiting four-three",
                                                    "waiting double three",
                                                    "waiting four",
                                                    "waiting open three",
                                                    "waiting closed three",
                                                    "waiting open two",
                                                    "waiting four and closed three",
                                                    "waiting four and two",
                                                    "waiting three and closed three",
                                                    "waiting three and two",
                                                    "waiting two closed threes",
                                                    "waiting closed three and two",
                                                    "waiting two twos"};

// Indexed by threat level, so the order has to follow the level numbers that index
// RuleWeights::levels.
constexpr const char* LevelNames[ThreatLevelCount] = {
    "none", "three", "four", "four and three", "combination", "winning combination", "on board"};

struct NameTable {
  std::string names[FeatureCount];
  NameTable() {
    for (int i = 0; i < 2 * ShapeCount; ++i) names[i] = ShapeNames[i];
    // A pair's index is the mover's level times ThreatLevelCount plus the waiting side's: i =
    // ThreatLevelCount + 2 reads "levels: mover three, waiting four".
    for (int i = 0; i < LevelPairCount; ++i)
      names[LevelFeature + i] = std::string("levels: mover ") + LevelNames[i / ThreatLevelCount] +
                                ", waiting " + LevelNames[i % ThreatLevelCount];
    names[ColourFeature] = "black to move";
  }
};

}  // namespace

const char* FeatureName(int i) {
  // Built on the first call and kept until the program ends, so the returned pointers stay valid.
  // The index is not checked and must lie in 0 to FeatureCount - 1.
  static const NameTable table;
  return table.names[i].c_str();
}

WeightVector VectorOf(const RuleWeights& weights) {
  // Zeroed first because RuleWeights has no colour weight: that last entry is left at 0.
  WeightVector vector{};
  for (int k = 0; k < ShapeCount; ++k) {
    vector[k] = weights.mover.*Fields[k];
    vector[ShapeCount + k] = weights.waiting.*Fields[k];
  }
  for (int i = 0; i < LevelPairCount; ++i)
    vector[LevelFeature + i] = weights.levels[i / ThreatLevelCount][i % ThreatLevelCount];
  return vector;
}

// Halves round away from zero, 2.5 to 3 and -2.5 to -3, so a weight moves by at most 0.5, which is
// what OrderMargin allows for. The colour's entry is dropped.
RuleWeights RoundedWeights(const WeightVector& vector) {
  RuleWeights weights{};
  for (int k = 0; k < ShapeCount; ++k) {
    weights.mover.*Fields[k] = static_cast<int>(std::lround(vector[k]));
    weights.waiting.*Fields[k] = static_cast<int>(std::lround(vector[ShapeCount + k]));
  }
  for (int i = 0; i < LevelPairCount; ++i)
    weights.levels[i / ThreatLevelCount][i % ThreatLevelCount] =
        static_cast<int>(std::lround(vector[LevelFeature + i]));
  return weights;
}

// The score is linear in the weights: under a weight of 1 for one shape of
// one side and 0 for the rest it is that feature.
Features PositionFeatures(std::uint8_t mover, std::uint8_t restricted) {
  Features features{};
  // One PositionScore call per table weight; the loop stops before ColourFeature, which stays 0
  // for the caller to fill.
  for (int i = 0; i < TableWeightCount; ++i) {
    WeightVector unit{};
    // Exactly 1 passes through the rounding unchanged. With two open threes counted for the mover,
    // the probe at index 6 returns 2.
    unit[i] = 1;
    features[i] = PositionScore(mover, restricted, RoundedWeights(unit));
  }
  return features;
}

double Dot(const Features& features, const WeightVector& weights) {
  double sum = 0;
  // Covers the colour's entry too, which adds nothing while that feature is 0.
  for (int i = 0; i < FeatureCount; ++i) sum += features[i] * weights[i];
  return sum;
}

bool FourOnBoard(std::uint8_t player) {
  const std::uint32_t* values = player == CellOwn ? CellScore1 : CellScore2;
  // The range runs over stones and border cells as well; they hold 0 in the map and so cannot
  // reach Five.
  for (unsigned c = BoardWidth + 1u; c <= LastCell; ++c)
    if (values[c] >= Five) return true;
  return false;
}

}  // namespace tarvik::tuning
