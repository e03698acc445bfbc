// The evaluation search alone: positions per second over the root moves of
// fixed middle-game positions, to a fixed number of positions (the clock
// is far away). Counter "positions/s": positions the search evaluated, its
// four searches included, per second; "depth": the last depth it finished.
// SolverCall: one bounded solver call after a root move, from its own base
// count (no clear), and the clear that one call would need without them.
#include <benchmark/benchmark.h>

#include <vector>

#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/keys.h"
#include "mozek/search/alphabeta.h"
#include "mozek/search/four_table.h"
#include "mozek/search/node_store.h"
#include "mozek/search/score_table.h"
#include "mozek/search/search_limits.h"
#include "mozek/search/threat_solver.h"
#include "mozek/types.h"

namespace tarvik {
namespace {

struct Stone {
  int column, row, code;
};

// Board-internal columns and rows, engine to move.
const std::vector<Stone> Fight15 = {{7, 7, 1}, {8, 8, 2}, {7, 8, 1}, {7, 9, 2},
                                    {8, 7, 1}, {9, 6, 2}, {6, 9, 1}, {9, 8, 2}};
const std::vector<Stone> Quiet15 = {{8, 8, 2}, {9, 9, 1},   {9, 6, 2},   {7, 10, 1},
                                    {6, 9, 2}, {11, 7, 1},  {11, 10, 2}, {4, 7, 1},
                                    {5, 5, 2}, {12, 11, 1}, {10, 12, 2}, {8, 12, 1}};

// The root moves of the position on the board, as the filter leaves them.
unsigned SetUpPosition(const std::vector<Stone>& stones, std::uint16_t* cells) {
  InitHashKeys();
  StartGame(17);
  for (const Stone& s : stones) {
    PlaceStone(static_cast<std::uint16_t>(s.column), static_cast<std::uint16_t>(s.row),
               static_cast<std::uint8_t>(s.code));
  }
  RefreshEvaluation();
  std::uint16_t list[CandidateCapacity + 1];
  const std::uint16_t count = SelectCandidates(list, CellScoreSum);
  const ThreatFilterResult filtered = FilterForRule(list, count, CellOwn, 1);
  for (unsigned i = 0; i < filtered.length; ++i) cells[i] = list[i + 1];
  return filtered.length;
}

std::uint64_t NoClock() { return 0; }

void EvaluationSearch(benchmark::State& state, const std::vector<Stone>& stones) {
  std::uint16_t cells[CandidateCapacity];
  const unsigned count = SetUpPosition(stones, cells);
  const auto positions = static_cast<std::uint32_t>(state.range(0));
  std::uint64_t total = 0;
  int depth = 0;
  for (auto _ : state) {
    ClearScoreTable();
    ClearFourTable();
    AlphaBetaNodes = 0;
    const AlphaBetaBounds bounds{NoClock, 0, NoTimeLimit(), NoTimeLimit(), positions};
    depth = SearchRootMoves(cells, count, 0, bounds).depth;
    total += AlphaBetaNodes;
  }
  state.counters["positions/s"] =
      benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["depth"] = depth;
}

void SolverCall(benchmark::State& state) {
  std::uint16_t cells[CandidateCapacity];
  SetUpPosition(Quiet15, cells);
  ClearSearchGraph();
  StartSolverCalls(MoveCount);
  std::uint32_t used = 0;
  for (auto _ : state) {
    SolveForMover(CellOther, static_cast<std::uint32_t>(state.range(0)), SearchLimits{},
                  NoTimeLimit(), used);
  }
  state.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(used), benchmark::Counter::kIsRate);
}

void FreshGraph(benchmark::State& state) {
  std::uint16_t cells[CandidateCapacity];
  SetUpPosition(Quiet15, cells);
  for (auto _ : state) ClearSearchGraph();
}

BENCHMARK_CAPTURE(EvaluationSearch, fight_15, Fight15)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EvaluationSearch, quiet_15, Quiet15)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(SolverCall)->Arg(600)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FreshGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik

BENCHMARK_MAIN();
