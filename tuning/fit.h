// The fit of the weights to labelled positions: logistic regression of the
// game's result on the score (the Texel method). The model is
//   P(the side to move wins) = 1 / (1 + exp(-score / scale)),
// score = the features' dot product with the weights, plus the sample's
// offset. The scale ties the
// score's units to a probability: it is fitted first, to the starting
// weights, and then held, so that the fitted weights stay in the engine's
// units (a four on the board, the search's margins).
#pragma once

#include <array>
#include <vector>

#include "tuning/features.h"

namespace tarvik::tuning {

struct Sample {
  Features features;
  double result;  // for the side to move: 1 a win, 0 a loss, 0.5 a draw
  // Added to the score: what the search adds to the evaluation there (a
  // win by fours of the side that waits).
  double offset = 0;
};

// The mean log loss of the samples under the weights and scale.
double LogLoss(const std::vector<Sample>& samples, const WeightVector& weights, double scale);

// The scale under which the weights fit the samples best.
double FitScale(const std::vector<Sample>& samples, const WeightVector& weights);

struct FitOptions {
  int steps = 30;  // Newton steps, each with a backtracking line search
  // Added to the mean loss: ridge times the sum over the free weights of
  // ((w - start) / scale) squared, a pull toward the starting weights.
  double ridge = 0;
  // Weights held at their starting value (shapes that the samples never
  // hold, or hold only in decided positions).
  std::array<bool, FeatureCount> frozen{};
  // No shape's weight below 0 (a shape never costs its owner): a weight
  // that the fit takes below 0 is held at 0. The pairs of threat levels'
  // and the colour's may take either sign.
  bool nonNegative = false;
  // Score differences that must stay above 0 (order_facts.h): the fit keeps
  // each fact's dot product with the weights at its margin or more, the
  // margin 1 plus what rounding the weights to whole numbers could take off.
  // Held by a penalty on the shortfall, raised tenfold until none is short.
  std::vector<Features> orders;
};

// The least dot product with the fitted weights that keeps a fact above 0
// once the weights are rounded.
double OrderMargin(const Features& fact);

struct FitResult {
  WeightVector weights;
  double lossBefore = 0;
  double lossAfter = 0;
  int steps = 0;        // steps that lowered the loss
  int ordersShort = 0;  // facts of FitOptions::orders the weights do not keep
};

// Fits the free weights from `start` with the scale held.
FitResult FitWeights(const std::vector<Sample>& samples, const WeightVector& start, double scale,
                     const FitOptions& options);

}  // namespace tarvik::tuning
