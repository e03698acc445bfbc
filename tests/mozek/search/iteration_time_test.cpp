// When the evaluation search starts another iteration: the share of the
// span up to the aim by the root's trend, the trend gathered from the
// iterations, and the start bound it gives.
#include "mozek/search/iteration_time.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace tarvik {
namespace {

struct ShareCase {
  const char* name;
  RootTrend trend;
  unsigned percent;
};

void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.name; }

// {rootMoves, bestChanges, sameBest, scoreFall, lead}
const ShareCase ShareCases[] = {
    {"AverageRoot", {20, 0, 2, 0, 0}, 100},
    {"OneChange", {20, 1, 1, 0, 0}, 160},
    {"TwoChanges", {20, 2, 1, 0, 0}, 256},
    {"ScoreFell", {20, 0, 2, FallMargin, 0}, 150},
    {"ScoreFellJustTooLittle", {20, 0, 2, FallMargin - 1, 0}, 100},
    {"ScoreRose", {20, 0, 2, -2000, 0}, 100},
    {"ChangesAndFall", {20, 2, 1, 900, 0}, 384},
    {"Settled", {20, 0, SettledIterations, 0, 0}, 60},
    {"NotYetSettled", {20, 0, SettledIterations - 1, 0, 0}, 100},
    {"WideLead", {20, 0, 2, 0, WideLead}, 35},
    {"LeadJustTooNarrow", {20, 0, 2, 0, WideLead - 1}, 100},
    {"FewRootMoves", {FewRootMoves, 0, 2, 0, 0}, 40},
    {"OneMoreRootMove", {FewRootMoves + 1, 0, 2, 0, 0}, 100},
    {"SettledAndWideLead", {20, 0, 6, 0, 5000}, 21},
    {"ForcedEverywayStillDeepens", {2, 0, 6, 0, 5000}, 15},
    {"ChangeWithWideLead", {20, 1, 1, 0, 5000}, 56},
};

class AimShare : public testing::TestWithParam<ShareCase> {};

TEST_P(AimShare, ScalesByTheTrend) { EXPECT_EQ(AimPercent(GetParam().trend), GetParam().percent); }

INSTANTIATE_TEST_SUITE_P(IterationTime, AimShare, testing::ValuesIn(ShareCases),
                         [](const testing::TestParamInfo<ShareCase>& info) {
                           return std::string(info.param.name);
                         });

// An unsettled root may start later than a settled one, and that later
// than a forced one, from the same start and aim.
TEST(IterationTime, UnsettledRootsStartLaterThanSettledOnesAndForcedOnesEarliest) {
  const RootTrend unsettled{20, 1, 1, 0, 0}, average{20, 0, 2, 0, 0},
      settled{20, 0, SettledIterations, 0, 0}, forced{20, 0, SettledIterations, 0, WideLead};
  const auto start = [](const RootTrend& t) { return NextIterationStart(t, 1000, 11000, 90000); };
  EXPECT_GT(start(unsettled), start(average));
  EXPECT_EQ(start(average), 11000u);
  EXPECT_GT(start(average), start(settled));
  EXPECT_GT(start(settled), start(forced));
}

// The bound is the search's start plus the scaled span, at most the
// latest start; with the aim at or before the start, the start itself.
TEST(IterationTime, TheStartBoundScalesTheSpanFromTheSearchsStart) {
  struct Row {
    RootTrend trend;
    std::uint32_t began, aim, latest, bound;
  } rows[] = {
      {{20, 0, 2, 0, 0}, 400, 2400, 5000, 2400},                  // 100%
      {{20, 0, SettledIterations, 0, 0}, 400, 2400, 5000, 1600},  // 60%
      {{20, 2, 1, 0, 0}, 400, 2400, 5000, 5000},                  // 256%, capped
      {{20, 2, 1, 0, 0}, 400, 2400, 9000, 5520},                  // 256%
      {{20, 0, 2, 0, 0}, 400, 2400, 1000, 1000},                  // the latest start binds
      {{20, 1, 1, 0, 0}, 3000, 2400, 5000, 3000},                 // the aim already passed
      {{20, 1, 1, 0, 0}, 3000, 2400, 2000, 2000},
      // A budget of no limit: no overflow.
      {{20, 2, 1, 0, 0}, 0, 0xFFFFFFF0u, 0xFFFFFFFFu, 0xFFFFFFFFu},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(NextIterationStart(r.trend, r.began, r.aim, r.latest), r.bound)
        << r.began << " " << r.aim << " " << r.latest;
  }
}

// The trend after each of a series of iterations, each given as (best
// move, score, lead).
TEST(IterationTime, TheWatchGathersTheTrendFromTheIterations) {
  struct Step {
    int best, score, lead;
    RootTrend trend;  // after it
  };
  const std::vector<Step> steps = {
      {5, 100, 40, {9, 0, 1, 0, 40}},  // depth 1: no change counts
      {5, 2000, 30, {9, 0, 2, 0, 30}},
      {7, 300, 10, {9, 1, 1, -200, 10}},  // against depth 1's 100
      {7, 1500, 10, {9, 1, 2, 500, 10}},  // against depth 2's 2000
      {7, 300, 10, {9, 0, 3, 0, 10}},     // depth 3's 300
      {7, 1200, 2000, {9, 0, 4, 300, 2000}},
      {2, 1200, 0, {9, 1, 1, -900, 0}},
      {5, 1000, 0, {9, 2, 1, 200, 0}},
  };
  RootWatch watch(9);
  int before = steps.front().best;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    watch.Note(i > 0 && s.best != before, s.score, s.lead);
    before = s.best;
    const RootTrend& got = watch.Trend();
    EXPECT_EQ(got.rootMoves, s.trend.rootMoves) << "iteration " << i + 1;
    EXPECT_EQ(got.bestChanges, s.trend.bestChanges) << "iteration " << i + 1;
    EXPECT_EQ(got.sameBest, s.trend.sameBest) << "iteration " << i + 1;
    EXPECT_EQ(got.scoreFall, s.trend.scoreFall) << "iteration " << i + 1;
    EXPECT_EQ(got.lead, s.trend.lead) << "iteration " << i + 1;
  }
}

}  // namespace
}  // namespace tarvik
