/*
 * Turns the root's history into a start limit for the next iteration. Note folds each finished
 * iteration into the trend, AimPercent multiplies the factors that apply, and NextIterationStart
 * scales the span by the result. Note relies on values kept from earlier calls, so it must run
 * once per iteration, in order.
 */
#include "mozek/search/iteration_time.h"

#include <algorithm>

namespace tarvik {

namespace {

// Each factor in percent.
constexpr unsigned PerBestChange = 160;
constexpr unsigned OnFall = 150;
constexpr unsigned OnSettled = 60;
constexpr unsigned OnWideLead = 35;
constexpr unsigned OnFewMoves = 40;
// The scaled share stays above this: a forced move still deepens a little.
constexpr unsigned LeastPercent = 15;

unsigned Scale(unsigned percent, unsigned factor) { return percent * factor / 100; }

}  // namespace

void RootWatch::Note(bool changed, int score, int lead) {
  ++iterations_;
  trend_.bestChanges = unsigned{changed} + unsigned{changedBefore_};
  trend_.sameBest = changed ? 1 : trend_.sameBest + 1;
  // Read before the shift below, scoreTwoBefore_ still holds the score from two calls ago.
  trend_.scoreFall = iterations_ >= 3 ? scoreTwoBefore_ - score : 0;
  trend_.lead = lead;
  changedBefore_ = changed;
  scoreTwoBefore_ = scoreBefore_;
  scoreBefore_ = score;
}

unsigned AimPercent(const RootTrend& trend) {
  unsigned percent = 100;
  for (unsigned k = 0; k < trend.bestChanges; ++k) percent = Scale(percent, PerBestChange);
  if (trend.scoreFall >= FallMargin) percent = Scale(percent, OnFall);
  if (trend.sameBest >= SettledIterations) percent = Scale(percent, OnSettled);
  if (trend.lead >= WideLead) percent = Scale(percent, OnWideLead);
  if (trend.rootMoves <= FewRootMoves) percent = Scale(percent, OnFewMoves);
  // Factors compound, rounding down each time: settled, wide lead and few moves give 60, 21, then
  // 8, raised here to 15.
  return std::max(percent, LeastPercent);
}

std::uint32_t NextIterationStart(const RootTrend& trend, std::uint32_t beganMs, std::uint32_t aimMs,
                                 std::uint32_t latestMs) {
  if (aimMs <= beganMs) return std::min(beganMs, latestMs);
  // Widened because the product can exceed 32 bits; the test above keeps the subtraction from
  // wrapping.
  const std::uint64_t span = static_cast<std::uint64_t>(aimMs - beganMs) * AimPercent(trend) / 100;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(beganMs + span, latestMs));
}

}  // namespace tarvik
