#include "tuning/fit.h"

#include <cmath>
#include <utility>

namespace tarvik::tuning {
namespace {

using Matrix = std::array<std::array<double, FeatureCount>, FeatureCount>;

// The probability of a win and its log loss, for a score in scale units;
// stable at either end.
double LossOf(double z, double result) {
  // log(1 + exp(-z)) * result + log(1 + exp(z)) * (1 - result)
  const double softPlus = z > 0 ? z + std::log1p(std::exp(-z)) : std::log1p(std::exp(z));
  return softPlus - result * z;
}

double Probability(double z) { return 1 / (1 + std::exp(-z)); }

// A fact's shortfall, in scale units (0 when it holds), below a unit more
// than its margin: the penalty leaves a shortfall that shrinks as it grows,
// which the unit takes up.
double Shortfall(const Features& fact, const WeightVector& weights, double scale) {
  const double gap = (OrderMargin(fact) + 1 - Dot(fact, weights)) / scale;
  return gap > 0 ? gap : 0;
}

// The ridge, and `orderWeight` times the facts' squared shortfalls.
double Penalty(const WeightVector& weights, const WeightVector& start, double scale,
               const FitOptions& options, double orderWeight) {
  double sum = 0;
  for (int i = 0; i < FeatureCount; ++i) {
    if (options.frozen[i]) continue;
    const double d = (weights[i] - start[i]) / scale;
    sum += d * d;
  }
  double shortfalls = 0;
  if (orderWeight > 0) {
    for (const Features& fact : options.orders) {
      const double gap = Shortfall(fact, weights, scale);
      shortfalls += gap * gap;
    }
  }
  return options.ridge * sum + orderWeight * shortfalls;
}

int OrdersShort(const std::vector<Features>& orders, const WeightVector& weights) {
  int count = 0;
  for (const Features& fact : orders) count += Dot(fact, weights) < OrderMargin(fact);
  return count;
}

// Solves a * x = b by Gaussian elimination with partial pivoting; a pivot
// near zero (a feature the samples never hold) leaves its unknown at 0.
WeightVector Solve(Matrix a, WeightVector b) {
  for (int col = 0; col < FeatureCount; ++col) {
    int pivot = col;
    for (int row = col + 1; row < FeatureCount; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    if (std::fabs(a[col][col]) < 1e-12) continue;
    for (int row = col + 1; row < FeatureCount; ++row) {
      const double f = a[row][col] / a[col][col];
      if (f == 0) continue;
      for (int k = col; k < FeatureCount; ++k) a[row][k] -= f * a[col][k];
      b[row] -= f * b[col];
    }
  }
  WeightVector x{};
  for (int col = FeatureCount - 1; col >= 0; --col) {
    if (std::fabs(a[col][col]) < 1e-12) continue;
    double sum = b[col];
    for (int k = col + 1; k < FeatureCount; ++k) sum -= a[col][k] * x[k];
    x[col] = sum / a[col][col];
  }
  return x;
}

}  // namespace

double OrderMargin(const Features& fact) {
  double sum = 0;
  for (int i = 0; i < TableWeightCount; ++i) sum += std::fabs(fact[i]);
  return 1 + 0.5 * sum;
}

double LogLoss(const std::vector<Sample>& samples, const WeightVector& weights, double scale) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (const Sample& sample : samples)
    sum += LossOf((Dot(sample.features, weights) + sample.offset) / scale, sample.result);
  return sum / static_cast<double>(samples.size());
}

double FitScale(const std::vector<Sample>& samples, const WeightVector& weights) {
  // Golden-section search over log(scale), from 1 to 1e6 score units.
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double low = 0, high = std::log(1e6);
  double a = high - ratio * (high - low), b = low + ratio * (high - low);
  double lossA = LogLoss(samples, weights, std::exp(a));
  double lossB = LogLoss(samples, weights, std::exp(b));
  for (int i = 0; i < 80; ++i) {
    if (lossA <= lossB) {
      high = b;
      b = a;
      lossB = lossA;
      a = high - ratio * (high - low);
      lossA = LogLoss(samples, weights, std::exp(a));
    } else {
      low = a;
      a = b;
      lossA = lossB;
      b = low + ratio * (high - low);
      lossB = LogLoss(samples, weights, std::exp(b));
    }
  }
  return std::exp((low + high) / 2);
}

namespace {

// Newton's steps from `initial`; the ridge pulls toward `start`, and the
// facts short of their margins cost orderWeight times the square.
FitResult Newton(const std::vector<Sample>& samples, const WeightVector& initial,
                 const WeightVector& start, double scale, const FitOptions& options,
                 double orderWeight) {
  FitResult result;
  result.weights = initial;
  const auto objective = [&](const WeightVector& weights) {
    return LogLoss(samples, weights, scale) + Penalty(weights, start, scale, options, orderWeight);
  };
  double current = objective(initial);
  const double count = samples.empty() ? 1 : static_cast<double>(samples.size());
  for (int step = 0; step < options.steps; ++step) {
    // Gradient and Hessian in scale units (theta = w / scale).
    WeightVector gradient{};
    Matrix hessian{};
    for (const Sample& sample : samples) {
      const double p = Probability((Dot(sample.features, result.weights) + sample.offset) / scale);
      const double residual = p - sample.result;
      const double curvature = p * (1 - p);
      for (int i = 0; i < FeatureCount; ++i) {
        const double xi = sample.features[i];
        if (xi == 0) continue;
        gradient[i] += residual * xi;
        for (int k = 0; k < FeatureCount; ++k) hessian[i][k] += curvature * xi * sample.features[k];
      }
    }
    for (int i = 0; i < FeatureCount; ++i) {
      gradient[i] /= count;
      for (int k = 0; k < FeatureCount; ++k) hessian[i][k] /= count;
    }
    if (orderWeight > 0) {
      for (const Features& fact : options.orders) {
        const double gap = Shortfall(fact, result.weights, scale);
        if (gap == 0) continue;
        for (int i = 0; i < FeatureCount; ++i) {
          gradient[i] -= 2 * orderWeight * gap * fact[i];
          for (int k = 0; k < FeatureCount; ++k)
            hessian[i][k] += 2 * orderWeight * fact[i] * fact[k];
        }
      }
    }
    for (int i = 0; i < FeatureCount; ++i) {
      if (options.frozen[i]) {
        // A frozen weight takes no step: its row and column drop out.
        gradient[i] = 0;
        for (int k = 0; k < FeatureCount; ++k) hessian[i][k] = hessian[k][i] = 0;
        continue;
      }
      gradient[i] += 2 * options.ridge * (result.weights[i] - start[i]) / scale;
      hessian[i][i] += 2 * options.ridge;
    }
    for (int i = 0; i < FeatureCount; ++i)
      if (!options.frozen[i]) hessian[i][i] += 1e-9;
    const WeightVector delta = Solve(hessian, gradient);
    // Backtracking: halve the Newton step until the objective drops.
    bool lowered = false;
    for (double length = 1; length > 1e-6; length /= 2) {
      WeightVector trial = result.weights;
      for (int i = 0; i < FeatureCount; ++i) trial[i] -= length * delta[i] * scale;
      const double value = objective(trial);
      if (value < current) {
        result.weights = trial;
        current = value;
        lowered = true;
        break;
      }
    }
    if (!lowered) break;
    ++result.steps;
  }
  return result;
}

}  // namespace

FitResult FitWeights(const std::vector<Sample>& samples, const WeightVector& start, double scale,
                     const FitOptions& options) {
  FitResult result;
  result.weights = start;
  // The facts' penalty from none up, tenfold a round, until every fact keeps
  // its margin; each round fits from the last one's weights, with the
  // weights that were held at 0 free again (a fact may need one).
  for (double orderWeight = 0; orderWeight <= 1e12;
       orderWeight = orderWeight == 0 ? 1 : 10 * orderWeight) {
    FitOptions held = options;
    const int before = result.steps;
    result = Newton(samples, result.weights, start, scale, held, orderWeight);
    result.steps += before;
    // A shape's weight that comes out below 0 is held at 0 and the rest
    // fitted again, until none does.
    for (int round = 0; options.nonNegative && round < LevelFeature; ++round) {
      WeightVector clipped = result.weights;
      bool any = false;
      for (int i = 0; i < LevelFeature; ++i) {
        if (held.frozen[i] || clipped[i] >= 0) continue;
        clipped[i] = 0;
        held.frozen[i] = true;
        any = true;
      }
      if (!any) break;
      const int steps = result.steps;
      result = Newton(samples, clipped, start, scale, held, orderWeight);
      result.steps += steps;
    }
    if (OrdersShort(options.orders, result.weights) == 0) break;
  }
  result.ordersShort = OrdersShort(options.orders, result.weights);
  result.lossBefore = LogLoss(samples, start, scale);
  result.lossAfter = LogLoss(samples, result.weights, scale);
  return result;
}

}  // namespace tarvik::tuning
