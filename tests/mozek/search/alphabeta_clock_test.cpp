// The evaluation search on a clock the test drives: one ms for every
// position the search evaluates, so that each bound falls at a known node
// count and the search runs the same on any machine. It stops soon after the
// hard bound, starts no iteration once the soft bound has passed, leaves the
// table as it was at the stop, and orders the root moves of each iteration
// by the one before. With an aim, each iteration starts only before the
// point its root's trend allows: later where the best move or the score
// moves, sooner where the root has settled or one move is forced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "alphabeta_support.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/search/alphabeta.h"
#include "mozek/search/iteration_time.h"
#include "mozek/search/score_table.h"
#include "search_support.h"

namespace tarvik {
namespace {

using test_support::FromGame;
using test_support::GameMiddle;
using test_support::Quiet;
using test_support::SetUpRoot;
using test_support::Spots;
using test_support::TwoSides;

// Where the clock stands when the search starts: not 0, so that a bound
// read from 0 shows.
constexpr std::uint64_t StartMs = 5000;
constexpr std::uint32_t NoBound = 1u << 30;

// Called at every read of the clock with the ms since the start.
void (*Watch)(std::uint64_t elapsed) = nullptr;

std::uint64_t NodeClock() {
  const std::uint64_t now = StartMs + AlphaBetaNodes;
  if (Watch != nullptr) Watch(now - StartMs);
  return now;
}

struct TimedRun {
  AlphaBetaResult result;
  std::uint64_t elapsed;  // ms on the clock when the search returned
};

TimedRun SearchOnClock(const std::uint16_t* cells, unsigned count, std::uint32_t hardMs,
                       std::uint32_t softMs, std::uint32_t aimMs = NoAim) {
  AlphaBetaNodes = 0;
  const AlphaBetaBounds bounds{NodeClock, StartMs, hardMs, softMs, NoBound, aimMs, 0};
  const AlphaBetaResult result = SearchRootMoves(cells, count, RestrictedPlayer(), bounds);
  return {result, AlphaBetaNodes};
}

// Positions past the hard bound before the search notices: it reads the
// clock once in 128 positions, and a horizon in between may add its two
// four searches of up to 80 positions each.
constexpr std::uint64_t StopSlack = 128 + 2 * 80;

TEST(AlphaBetaClock, StopsSoonAfterTheHardBound) {
  for (const GameRule rule : test_support::AllGameRules) {
    for (const TwoSides* position : {&Quiet, &GameMiddle}) {
      for (const std::uint32_t hardMs : {900u, 2500u, 7000u}) {
        std::uint16_t cells[CandidateCapacity];
        const unsigned count = SetUpRoot(rule, *position, cells);
        const std::uint64_t key = PositionKey;
        const TimedRun run = SearchOnClock(cells, count, hardMs, NoBound);
        EXPECT_GE(run.elapsed, hardMs) << static_cast<int>(rule);
        EXPECT_LE(run.elapsed, hardMs + StopSlack) << static_cast<int>(rule);
        EXPECT_EQ(PositionKey, key);
        EXPECT_NE(std::find(cells, cells + count, run.result.cell), cells + count);
        EXPECT_EQ(test_support::CheckLine(run.result), "");
      }
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// The iterations end at clock times T1 < T2 < ...: with the soft bound just
// below Tn the search ends with iteration n, and just above it it starts
// iteration n + 1 (and, on a clock of nodes, ends it at Tn+1).
TEST(AlphaBetaClock, StartsNoIterationPastTheSoftBound) {
  for (const GameRule rule : test_support::AllGameRules) {
    for (const TwoSides* position : {&Quiet, &GameMiddle}) {
      std::uint16_t cells[CandidateCapacity];
      const unsigned count = SetUpRoot(rule, *position, cells);
      TimedRun last = SearchOnClock(cells, count, NoBound, 1);
      ASSERT_EQ(last.result.depth, 1);
      for (int iteration = 1; iteration <= 4; ++iteration) {
        const std::uint32_t end = static_cast<std::uint32_t>(last.elapsed);
        SetUpRoot(rule, *position, cells);
        const TimedRun before = SearchOnClock(cells, count, NoBound, end - 1);
        EXPECT_EQ(before.result.depth, iteration) << static_cast<int>(rule);
        EXPECT_EQ(before.elapsed, end) << static_cast<int>(rule);
        SetUpRoot(rule, *position, cells);
        const TimedRun after = SearchOnClock(cells, count, NoBound, end + 1);
        ASSERT_EQ(after.result.depth, iteration + 1) << static_cast<int>(rule);
        ASSERT_GT(after.elapsed, end);
        last = after;
      }
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// The table as it stood at the clock read that stopped the search.
std::vector<ScoreEntry> AtStop;
std::uint32_t StopMs;

void KeepTableAtStop(std::uint64_t elapsed) {
  if (elapsed >= StopMs) AtStop.assign(ScoreTable, ScoreTable + ScoreTableSize);
}

// A stopped search has not finished the positions it was in: whatever it
// would store for them stands on moves it never searched, and a later search
// would trust it. So nothing is stored once the clock has said stop.
TEST(AlphaBetaClock, AStopLeavesTheTableAsItWas) {
  for (const GameRule rule : test_support::AllGameRules) {
    for (const std::uint32_t hardMs : {333u, 1200u, 4100u, 9999u}) {
      std::uint16_t cells[CandidateCapacity];
      const unsigned count = SetUpRoot(rule, Quiet, cells);
      AtStop.clear();
      StopMs = hardMs;
      Watch = KeepTableAtStop;
      SearchOnClock(cells, count, hardMs, NoBound);
      Watch = nullptr;
      ASSERT_EQ(AtStop.size(), ScoreTableSize) << "the clock stopped the search";
      EXPECT_EQ(std::memcmp(AtStop.data(), ScoreTable, sizeof ScoreTable), 0)
          << "rule " << static_cast<int>(rule) << ", stop at " << hardMs;
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// The root move being searched at each read of the clock, and when.
struct Sample {
  std::uint64_t elapsed;
  std::uint16_t cell;
};
std::vector<Sample> Samples;
std::uint16_t RootStones;

void SampleRootMove(std::uint64_t elapsed) {
  if (MoveCount > RootStones) Samples.push_back({elapsed, MoveList[RootStones + 1]});
}

// Each iteration searches the previous one's best move first, then the
// others in the order that iteration searched them: what earlier iterations
// found stays in the order. The clock's reads sample which root move is
// being searched; within each iteration the samples follow that order. An
// iteration that ends at time T has made its last read before T, and the
// next may read at T itself, on its first root move.
TEST(AlphaBetaClock, SearchesThePreviousBestFirstThenTheRestInTheirOrder) {
  for (const GameRule rule : test_support::AllGameRules) {
    for (const TwoSides* position : {&Quiet, &GameMiddle}) {
      std::uint16_t cells[CandidateCapacity];
      const unsigned count = SetUpRoot(rule, *position, cells);
      // The end and the best move of each iteration, from searches that
      // stop after it.
      std::vector<std::uint64_t> ends;
      std::vector<std::uint16_t> bests;
      std::uint32_t soft = 1;
      for (int iteration = 1; iteration <= 5; ++iteration) {
        SetUpRoot(rule, *position, cells);
        const TimedRun run = SearchOnClock(cells, count, NoBound, soft);
        ASSERT_EQ(run.result.depth, iteration);
        ends.push_back(run.elapsed);
        bests.push_back(run.result.cell);
        soft = static_cast<std::uint32_t>(run.elapsed) + 1;
      }
      SetUpRoot(rule, *position, cells);
      RootStones = MoveCount;
      Samples.clear();
      Watch = SampleRootMove;
      SearchOnClock(cells, count, NoBound, static_cast<std::uint32_t>(ends.back()));
      Watch = nullptr;
      std::vector<std::uint16_t> order(cells, cells + count);
      std::size_t next = 0;
      for (std::size_t iteration = 1; iteration < ends.size(); ++iteration) {
        const auto best = std::find(order.begin(), order.end(), bests[iteration - 1]);
        std::rotate(order.begin(), best, best + 1);
        std::ptrdiff_t reached = 0;
        for (; next < Samples.size() && Samples[next].elapsed < ends[iteration]; ++next) {
          if (Samples[next].elapsed < ends[iteration - 1]) continue;
          const std::ptrdiff_t at =
              std::find(order.begin(), order.end(), Samples[next].cell) - order.begin();
          EXPECT_GE(at, reached) << "rule " << static_cast<int>(rule) << ", iteration "
                                 << iteration + 1 << ", sample at " << Samples[next].elapsed;
          reached = std::max(reached, at);
        }
      }
    }
  }
  SetGameRule(GameRule::Freestyle);
}

// What each iteration of a search gave, and when it ended.
struct Iteration {
  std::uint16_t cell;
  int score, lead;
  std::uint64_t end;
};
std::vector<Iteration> Iterations;

void RecordIteration(const AlphaBetaResult& result) {
  Iterations.push_back({result.cell, result.score, result.lead, NodeClock() - StartMs});
}

std::vector<Iteration> IterationsOf(const std::uint16_t* cells, unsigned count,
                                    std::uint32_t hardMs, std::uint32_t softMs, std::uint32_t aimMs,
                                    TimedRun* run = nullptr) {
  Iterations.clear();
  IterationDone = RecordIteration;
  const TimedRun done = SearchOnClock(cells, count, hardMs, softMs, aimMs);
  IterationDone = nullptr;
  if (run != nullptr) *run = done;
  return Iterations;
}

// The test's own reading of the trend after iteration n (from 0) of a
// search, and the latest start it allows the next one.
std::uint32_t AllowedStart(const std::vector<Iteration>& its, std::size_t n, unsigned count,
                           std::uint32_t aimMs, std::uint32_t softMs) {
  const auto changed = [&](std::size_t i) { return i > 0 && its[i].cell != its[i - 1].cell; };
  RootTrend trend{count, 0, 1, 0, its[n].lead};
  trend.bestChanges = unsigned{changed(n)} + unsigned{n > 0 && changed(n - 1)};
  for (std::size_t i = n; i > 0 && !changed(i); --i) ++trend.sameBest;
  trend.scoreFall = n >= 2 ? its[n - 2].score - its[n].score : 0;
  return NextIterationStart(trend, 0, aimMs, softMs);
}

bool Decided(int score) { return score > WinBound || score < -WinBound; }

// Quiet middle games of self-play, a settled and an unsettled one, and a
// root with one move far ahead: the block of the opponent's four.
const TwoSides SettledGame = FromGame(
    Spots("9,7 7,7 8,6 7,5 7,6 9,6 8,7 8,8 6,5 5,4 10,9 9,8 10,8 10,7 11,9 12,10 9,9 8,9 11,6 "
          "11,7"));
const TwoSides UnsettledGame = FromGame(
    Spots("9,8 8,6 10,7 11,6 10,8 10,6 9,6 11,7 9,5 9,4 11,5 10,5 8,3 11,10 11,9 12,9 10,11 12,8"));
const TwoSides OtherFour = {{{10, 2}, {3, 3}, {5, 10}, {12, 12}},
                            {{10, 3}, {10, 4}, {10, 5}, {10, 6}}};

constexpr std::uint32_t AimMs = 20000;
constexpr std::uint32_t LatestStartMs = 50000;
constexpr std::uint32_t CapMs = 80000;

// A search without an aim shows what each iteration gives and when it
// ends; with an aim the same search must end with the first iteration
// that ends past the start its trend allows (or is decided, or is the
// last), and not one earlier. Across the positions, an unsettled root
// starts an iteration past the aim, and a settled one stops short of it.
TEST(AlphaBetaClock, WithAnAimStopsAtTheFirstIterationPastTheStartItsTrendAllows) {
  int pastTheAim = 0, shortOfTheAim = 0;
  for (const GameRule rule : test_support::AllGameRules) {
    for (const TwoSides* position : {&Quiet, &GameMiddle, &SettledGame, &UnsettledGame}) {
      for (const unsigned taken : {0u, 2u}) {
        std::uint16_t cells[CandidateCapacity];
        const unsigned listed = SetUpRoot(rule, *position, cells);
        const unsigned count = taken == 0 ? listed : taken;
        TimedRun plain;
        const std::vector<Iteration> its =
            IterationsOf(cells, count, CapMs, NoBound, NoAim, &plain);
        ASSERT_GE(its.size(), 2u);
        const auto goesOn = [&](std::size_t n) {
          return !Decided(its[n].score) &&
                 its[n].end < AllowedStart(its, n, count, AimMs, LatestStartMs);
        };
        std::size_t last = 0;
        while (last + 1 < its.size() && goesOn(last)) ++last;
        SetUpRoot(rule, *position, cells);
        const TimedRun aimed = SearchOnClock(cells, count, CapMs, LatestStartMs, AimMs);
        const std::string name = "rule " + std::to_string(static_cast<int>(rule)) + ", " +
                                 std::to_string(count) + " moves";
        EXPECT_EQ(aimed.result.depth, static_cast<int>(last) + 1) << name;
        // Where the search without an aim stopped in an iteration that has
        // not finished a move, the aimed one may go on into it too.
        EXPECT_EQ(aimed.elapsed, goesOn(last) ? plain.elapsed : its[last].end) << name;
        EXPECT_LE(aimed.elapsed, CapMs + StopSlack) << name;
        if (last > 0 && its[last - 1].end > AimMs) ++pastTheAim;
        if (last + 1 < its.size() && its[last].end < AimMs) ++shortOfTheAim;
      }
    }
  }
  EXPECT_GT(pastTheAim, 0);
  EXPECT_GT(shortOfTheAim, 0);
}

// Where one move stands far ahead of every other, or only two are left,
// the search starts no iteration past the forced share of the span to the
// aim, and ends no later than a search with the aim as its soft bound
// (with growing iterations, sooner for some aims).
TEST(AlphaBetaClock, AForcedMoveEndsEarly) {
  int sooner = 0;
  for (const GameRule rule : test_support::AllGameRules) {
    for (const bool twoMoves : {false, true}) {
      for (const std::uint32_t aimMs : {AimMs, 2 * AimMs}) {
        std::uint16_t cells[CandidateCapacity];
        const unsigned listed = SetUpRoot(rule, twoMoves ? Quiet : OtherFour, cells);
        const unsigned count = twoMoves ? 2 : listed;
        TimedRun aimed;
        const std::vector<Iteration> its =
            IterationsOf(cells, count, CapMs, LatestStartMs, aimMs, &aimed);
        const std::string name = "rule " + std::to_string(static_cast<int>(rule)) +
                                 (twoMoves ? ", two moves" : "") + ", aim " + std::to_string(aimMs);
        ASSERT_GE(its.size(), 2u) << name;
        if (!twoMoves) {
          for (const Iteration& it : its) EXPECT_GE(it.lead, WideLead) << name;
        }
        const std::uint32_t forcedShare = aimMs * (twoMoves ? 40 : 35) / 100;
        EXPECT_LT(its[its.size() - 2].end, forcedShare) << name << ": the last iteration's start";
        SetUpRoot(rule, twoMoves ? Quiet : OtherFour, cells);
        const TimedRun plain = SearchOnClock(cells, count, CapMs, aimMs);
        EXPECT_LE(aimed.elapsed, plain.elapsed) << name;
        if (aimed.elapsed < plain.elapsed) ++sooner;
      }
    }
  }
  EXPECT_GT(sooner, 0);
  SetGameRule(GameRule::Freestyle);
}

// An unsettled root may start its iterations late, but the hard bound
// stops the running one all the same.
TEST(AlphaBetaClock, WithAnAimStopsSoonAfterTheHardBound) {
  for (const GameRule rule : test_support::AllGameRules) {
    for (const std::uint32_t hardMs : {3000u, 9000u, 30000u}) {
      std::uint16_t cells[CandidateCapacity];
      const unsigned count = SetUpRoot(rule, UnsettledGame, cells);
      const TimedRun run = SearchOnClock(cells, count, hardMs, NoBound, 2 * hardMs);
      EXPECT_GE(run.elapsed, hardMs) << static_cast<int>(rule);
      EXPECT_LE(run.elapsed, hardMs + StopSlack) << static_cast<int>(rule);
    }
  }
  SetGameRule(GameRule::Freestyle);
}

}  // namespace
}  // namespace tarvik
