// The evaluation as a linear function of its weights: how many of each
// weighted shape a position holds for the side to move and for the side
// that waits, so that PositionScore is the dot product of these features
// with the rule's weights.
#pragma once

#include <array>
#include <cstdint>

#include "mozek/evaluation/position_score.h"

namespace tarvik::tuning {

// ShapeWeights' fields, in their order.
inline constexpr int ShapeCount = 16;
// The side to move's shapes, then the waiting side's (counted negative),
// then the pairs of threat levels (1 for the pair the position holds): the
// table's weights.
inline constexpr int LevelFeature = 2 * ShapeCount;
inline constexpr int LevelPairCount = ThreatLevelCount * ThreatLevelCount;
inline constexpr int TableWeightCount = LevelFeature + LevelPairCount;
// Then one the engine's score does not have, which the fit uses to take the
// first move's advantage out of the shapes' weights: +1 when Black is to
// move, -1 when White is.
inline constexpr int ColourFeature = TableWeightCount;
inline constexpr int FeatureCount = TableWeightCount + 1;

using Features = std::array<double, FeatureCount>;
using WeightVector = std::array<double, FeatureCount>;

// The name of feature i (its side and shape).
const char* FeatureName(int i);

// The weights as one vector, the mover's first (the colour's weight 0), and
// back (rounded to the nearest whole number).
WeightVector VectorOf(const RuleWeights& weights);
RuleWeights RoundedWeights(const WeightVector& vector);

// The features of the position as PositionScore(mover, restricted) reads
// it: the threat map as the last RefreshEvaluation left it (the colour's 0).
Features PositionFeatures(std::uint8_t mover, std::uint8_t restricted);

double Dot(const Features& features, const WeightVector& weights);

// Whether `player` (1 or 2) has a cell that makes five: a four on the board.
bool FourOnBoard(std::uint8_t player);

}  // namespace tarvik::tuning
