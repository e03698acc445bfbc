// The threat-map refresh after one change on a mid-game board: the
// incremental RefreshEvaluation against a full recomputation of the map.
//
// Each iteration changes the board one stone at a time and brings the map up
// to date after every stone: Place puts the probe stones on one after
// another, Remove takes them back one after another (the opposite half of
// the cycle runs untimed). The probe cells are empty cells among the stones
// of a fixed mid-game position, so the windows a refresh reads differ from
// one stone to the next, as in a search.
//
// FullRecount is the full recomputation: it clears the scores, resets the
// snapshot to the empty board and marks every line dirty before refreshing,
// so the refresh rebuilds the whole map from the board.
//
// Counters: per_refresh is the time of one refresh, lines the lines
// evaluated per refresh, and allocations the operator new calls inside the
// timed loops (it must be 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <random>

#include "bench/allocation_counter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"

namespace tarvik {
namespace {

constexpr int MidGameStones = 40;
constexpr int ProbeCells = 32;

std::uint16_t Probe[ProbeCells];  // distinct empty cells among the stones

// A fixed mid-game position: 40 stones of both players in turn in the middle
// two thirds of the board, refreshed; then the probe cells.
void SetUpMidGame(int size) {
  InitHashKeys();
  StartGame(static_cast<std::uint16_t>(size + 2));
  std::mt19937 rng(2024);
  const int low = size / 6 + 1;
  const int span = size - 2 * (low - 1);
  auto random_empty_cell = [&] {
    std::uint16_t cell;
    do {
      const int column = low + static_cast<int>(rng() % span);
      const int row = low + static_cast<int>(rng() % span);
      cell = CellAt(column, row);
    } while (Board[cell] != CellEmpty);
    return cell;
  };
  for (int k = 0; k < MidGameStones; ++k) {
    const std::uint16_t cell = random_empty_cell();
    PutStone(cell % BoardWidth, cell / BoardWidth, static_cast<std::uint8_t>(1 + k % 2));
  }
  RefreshEvaluation();
  for (std::uint16_t& probe : Probe) {
    probe = random_empty_cell();
    Board[probe] = CellOwn;  // keeps the probes distinct
  }
  for (std::uint16_t probe : Probe) Board[probe] = CellEmpty;
}

void FullRecount() {
  const int w = BoardWidth;
  const int n = w - 2;
  ClearCellScores();
  TakeBoardSnapshot();
  for (int i = w + 1; i <= LastCell; ++i) {
    if (BoardSnapshot[i] != CellBorder) BoardSnapshot[i] = CellEmpty;
  }
  for (int k = 1; k <= n; ++k) RowDirty[k] = ColumnDirty[k] = 1;
  for (int c = 6; c <= 2 * n - 4; ++c) AntiDiagonalDirty[c] = DiagonalDirty[c] = 1;
  RefreshEvaluation();
}

template <void (*Refresh)()>
void PlaceProbes() {
  for (std::uint16_t cell : Probe) {
    PutStone(cell % BoardWidth, cell / BoardWidth, CellOwn);
    Refresh();
  }
}

template <void (*Refresh)()>
void TakeBackProbes() {
  for (int k = 0; k < ProbeCells; ++k) {
    RemoveLastStone();
    Refresh();
  }
}

void Report(benchmark::State& state, std::uint32_t lines, std::size_t allocations) {
  const double refreshes = static_cast<double>(state.iterations()) * ProbeCells;
  state.counters["lines"] = lines / refreshes;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["per_refresh"] = benchmark::Counter(
      ProbeCells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <void (*Refresh)()>
void BM_Place(benchmark::State& state) {
  SetUpMidGame(static_cast<int>(state.range(0)));
  std::uint32_t lines = 0;
  const std::size_t allocations = Allocations;
  for (auto _ : state) {
    const std::uint32_t before = EvaluatedLineCount;
    PlaceProbes<Refresh>();
    lines += EvaluatedLineCount - before;
    state.PauseTiming();
    TakeBackProbes<RefreshEvaluation>();
    state.ResumeTiming();
  }
  Report(state, lines, Allocations - allocations);
}

template <void (*Refresh)()>
void BM_Remove(benchmark::State& state) {
  SetUpMidGame(static_cast<int>(state.range(0)));
  std::uint32_t lines = 0;
  const std::size_t allocations = Allocations;
  for (auto _ : state) {
    state.PauseTiming();
    PlaceProbes<RefreshEvaluation>();
    state.ResumeTiming();
    const std::uint32_t before = EvaluatedLineCount;
    TakeBackProbes<Refresh>();
    lines += EvaluatedLineCount - before;
  }
  Report(state, lines, Allocations - allocations);
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(15)->Arg(20)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_TEMPLATE(BM_Place, RefreshEvaluation)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Place, FullRecount)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Remove, RefreshEvaluation)->Apply(Sizes);
BENCHMARK_TEMPLATE(BM_Remove, FullRecount)->Apply(Sizes);

}  // namespace
}  // namespace tarvik

BENCHMARK_MAIN();
