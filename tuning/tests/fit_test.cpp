// The fit recovers the weights that made a synthetic data set, holds its
// frozen weights, its ridge pulls toward the start, and it keeps the order
// facts it is given even where the data would break them.
#include "tuning/fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace tarvik::tuning {
namespace {

// Weights in the engine's units: the mover's shapes count for, the waiting
// side's against (the features hold them negative). The two fives never
// occur, as in real positions; then the pairs of threat levels; the last is
// the first move's edge.
WeightVector MakeTruth() {
  // Each side's nine shapes, then its seven combinations.
  const double shapes[2 * ShapeCount] = {5000, 900, 700, 500, 300, 80,  50,  12,  6,   90,  70,
                                         60,   45,  30,  20,  10,  150, 600, 400, 300, 200, 40,
                                         30,   8,   4,   70,  50,  40,  30,  20,  15,  8};
  WeightVector truth{};
  for (int i = 0; i < 2 * ShapeCount; ++i) truth[i] = shapes[i];
  // Distinct pair weights of either sign: the mover's level counts for,
  // the waiting side's against.
  for (int m = 0; m < ThreatLevelCount; ++m)
    for (int w = 0; w < ThreatLevelCount; ++w)
      truth[LevelFeature + m * ThreatLevelCount + w] = 100 * m - 80 * w + (m == w ? 50 : 0);
  truth[ColourFeature] = 400;
  return truth;
}
const WeightVector Truth = MakeTruth();
constexpr double TrueScale = 300;

// A uniform draw in [0, 1) from the generator's raw output, the same on
// every library (the distributions of <random> are not).
double Uniform(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1p-53; }

// Samples whose features are random shape counts, common shapes often and
// winning combinations rarely, labelled by drawing the result from the
// model's probability under Truth.
std::vector<Sample> SyntheticSamples(int count) {
  std::mt19937_64 random(20270103);
  // The chance that a position holds one more of each shape.
  const double rate[ShapeCount] = {0,   0.08, 0.04, 0.06, 0.1, 0.5, 0.5, 0.7,
                                   0.8, 0.3,  0.3,  0.3,  0.3, 0.3, 0.4, 0.5};
  std::vector<Sample> samples;
  for (int n = 0; n < count; ++n) {
    Sample sample{};
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k < ShapeCount; ++k) {
        int shapes = 0;
        while (shapes < 12 && Uniform(random) < rate[k]) ++shapes;
        sample.features[side * ShapeCount + k] = side == 0 ? shapes : -shapes;
      }
    }
    // One pair of levels a position, any pair alike.
    const int pair = static_cast<int>(Uniform(random) * LevelPairCount);
    sample.features[LevelFeature + pair] = 1;
    sample.features[ColourFeature] = Uniform(random) < 0.5 ? 1 : -1;
    const double p = 1 / (1 + std::exp(-Dot(sample.features, Truth) / TrueScale));
    sample.result = Uniform(random) < p ? 1 : 0;
    samples.push_back(sample);
  }
  return samples;
}

// A start with every shape alike, so that only the data can tell them
// apart; the fives at the truth, which the fits below hold.
WeightVector AlikeStart() {
  WeightVector start{};
  start.fill(100);
  start[0] = Truth[0];
  start[ShapeCount] = Truth[ShapeCount];
  return start;
}

FitOptions FivesFrozen() {
  FitOptions options;
  options.frozen[0] = options.frozen[ShapeCount] = true;
  return options;
}

TEST(Fit, RecoversKnownWeightsFromSyntheticData) {
  const std::vector<Sample> samples = SyntheticSamples(200000);
  const WeightVector start = AlikeStart();
  FitOptions options = FivesFrozen();
  const FitResult result = FitWeights(samples, start, TrueScale, options);
  EXPECT_LT(result.lossAfter, result.lossBefore);
  EXPECT_GT(result.steps, 0);
  for (int i = 0; i < FeatureCount; ++i) {
    if (options.frozen[i]) {
      EXPECT_EQ(result.weights[i], start[i]) << FeatureName(i);
      continue;
    }
    // Within a tenth of the weight, or 6 units for the small ones; a pair of
    // levels, which a 49th of the positions hold, within 60 (their error
    // here is up to about 35).
    const double margin = i >= LevelFeature && i < TableWeightCount ? 60.0 : 6.0;
    EXPECT_NEAR(result.weights[i], Truth[i], std::max(margin, 0.1 * std::fabs(Truth[i])))
        << FeatureName(i);
  }
}

TEST(Fit, ScaleFitsTheWeightsThatMadeTheData) {
  const std::vector<Sample> samples = SyntheticSamples(30000);
  EXPECT_NEAR(FitScale(samples, Truth), TrueScale, 0.1 * TrueScale);
  // Twice the weights need twice the scale for the same probabilities.
  WeightVector doubled = Truth;
  for (double& w : doubled) w *= 2;
  EXPECT_NEAR(FitScale(samples, doubled), 2 * TrueScale, 0.2 * TrueScale);
}

TEST(Fit, RidgeHoldsTheFitNearItsStart) {
  const std::vector<Sample> samples = SyntheticSamples(20000);
  WeightVector start{};
  start.fill(100);
  FitOptions loose, pulled;
  pulled.ridge = 1000;
  const FitResult free = FitWeights(samples, start, TrueScale, loose);
  const FitResult held = FitWeights(samples, start, TrueScale, pulled);
  // Open threes: 50 in truth, 100 at the start.
  const int openThree = 6;
  EXPECT_NEAR(free.weights[openThree], Truth[openThree], 10);
  EXPECT_NEAR(held.weights[openThree], start[openThree], 5);
}

// Data made with a negative weight: held at 0, the others fitted around it;
// let free, the fit finds it below 0. The pairs of levels keep their sign.
TEST(Fit, NonNegativeHoldsAShapeAtZero) {
  std::vector<Sample> samples = SyntheticSamples(30000);
  const int closedThree = 7;
  WeightVector truth = Truth;
  truth[closedThree] = -40;
  std::mt19937_64 random(7);
  for (Sample& sample : samples) {
    const double p = 1 / (1 + std::exp(-Dot(sample.features, truth) / TrueScale));
    sample.result = Uniform(random) < p ? 1 : 0;
  }
  WeightVector start = Truth;
  FitOptions options;
  options.frozen[0] = options.frozen[ShapeCount] = true;
  const FitResult free = FitWeights(samples, start, TrueScale, options);
  EXPECT_NEAR(free.weights[closedThree], -40, 10);
  options.nonNegative = true;
  const FitResult held = FitWeights(samples, start, TrueScale, options);
  EXPECT_EQ(held.weights[closedThree], 0);
  for (int i = 0; i < LevelFeature; ++i) EXPECT_GE(held.weights[i], 0) << FeatureName(i);
  // A pair of levels may cost the mover: the waiting side's open three on
  // the board against none of its own.
  EXPECT_LT(held.weights[LevelFeature + ThreatLevelCount - 1], 0);
  EXPECT_GT(held.lossAfter, free.lossAfter);
  EXPECT_LT(held.lossAfter, held.lossBefore);
}

// Two facts the data break (in truth an open three is worth 50, a closed
// three 12, the waiting side's four 40 and open three 30): closed threes
// above open threes, and the waiting side's four above two of its open
// threes. Free, the fit finds the truth; held,
// it keeps both facts, rounded to whole numbers, at a little cost in loss,
// and leaves the weights no fact names near the truth.
TEST(Fit, KeepsTheOrderFactsTheDataWouldBreak) {
  const std::vector<Sample> samples = SyntheticSamples(30000);
  const int openThree = 6, closedThree = 7, waitingFour = ShapeCount + 5,
            waitingOpenThree = ShapeCount + 6;
  Features threes{}, four{};
  threes[closedThree] = 1;
  threes[openThree] = -1;
  four[waitingFour] = 1;
  four[waitingOpenThree] = -2;
  const WeightVector start = AlikeStart();
  FitOptions options = FivesFrozen();
  const FitResult free = FitWeights(samples, start, TrueScale, options);
  EXPECT_LT(Dot(threes, free.weights), 0);
  EXPECT_LT(Dot(four, free.weights), 0);
  EXPECT_EQ(free.ordersShort, 0) << "no facts given";
  options.orders = {threes, four};
  const FitResult held = FitWeights(samples, start, TrueScale, options);
  EXPECT_EQ(held.ordersShort, 0);
  const WeightVector rounded = VectorOf(RoundedWeights(held.weights));
  EXPECT_GT(held.weights[closedThree], held.weights[openThree]);
  EXPECT_GT(rounded[closedThree], rounded[openThree]);
  EXPECT_GE(Dot(threes, held.weights), OrderMargin(threes));
  EXPECT_GE(Dot(four, held.weights), OrderMargin(four));
  EXPECT_GT(held.lossAfter, free.lossAfter);
  EXPECT_LT(held.lossAfter, held.lossBefore);
  // The mover's four and open two are named by no fact.
  EXPECT_NEAR(held.weights[5], Truth[5], 0.15 * Truth[5]);
  EXPECT_NEAR(held.weights[8], Truth[8], 6);
}

}  // namespace
}  // namespace tarvik::tuning
