// RefreshEvaluation after one change on a mid-game board, against a full
// recomputation of the map.
//
// Incremental: each iteration puts one stone on (or takes one off) a cell of
// the position and times only the refresh that follows; the cells rotate
// over empty cells among the stones, so the windows read are not all in the
// cache. Full: the scores are cleared, the snapshot is reset to the empty
// board and every line a refresh reads is marked dirty, so the timed refresh
// rebuilds the whole map from the board (its windows stay cached from one
// iteration to the next, which favours the full path). The counter "lines"
// gives the lines evaluated per refresh.
//
// The counter "allocations" counts operator new calls inside the timed
// loops; it must be 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"

namespace {

std::size_t Allocations = 0;

}  // namespace

// Counting replacements, all out of line so that the compiler does not
// pair the malloc inside with a delete outside.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++Allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tarvik {
namespace {

constexpr int MidGameStones = 40;
constexpr int ProbeCells = 32;

std::uint16_t Probe[ProbeCells];  // empty cells near the stones

// A fixed mid-game position: stones of both players alternating around the
// centre, in a square of side about two thirds of the board, refreshed.
void SetUpMidGame(int size) {
  InitHashKeys();
  StartGame(static_cast<std::uint16_t>(size + 2));
  std::mt19937 rng(2024);
  const int low = size / 6 + 1;
  const int span = size - 2 * (low - 1);
  for (int k = 0; k < MidGameStones; ++k) {
    std::uint16_t column, row;
    do {
      column = static_cast<std::uint16_t>(low + rng() % span);
      row = static_cast<std::uint16_t>(low + rng() % span);
    } while (Board[row * BoardWidth + column] != CellEmpty);
    PutStone(column, row, static_cast<std::uint8_t>(1 + k % 2));
  }
  RefreshEvaluation();
  int found = 0;
  while (found < ProbeCells) {
    const auto column = static_cast<std::uint16_t>(low + rng() % span);
    const auto row = static_cast<std::uint16_t>(low + rng() % span);
    const auto cell = static_cast<std::uint16_t>(row * BoardWidth + column);
    if (Board[cell] == CellEmpty) Probe[found++] = cell;
  }
}

void MarkEveryLineDirty() {
  const int n = BoardSize();
  for (int k = 1; k <= n; ++k) RowDirty[k] = ColumnDirty[k] = 1;
  for (int c = 6; c <= 2 * n - 4; ++c) AntiDiagonalDirty[c] = DiagonalDirty[c] = 1;
}

void Report(benchmark::State& state, std::uint32_t lines, std::size_t allocations,
            int refreshes_per_iteration) {
  const auto refreshes = static_cast<double>(state.iterations()) * refreshes_per_iteration;
  state.counters["lines"] = static_cast<double>(lines) / refreshes;
  state.counters["allocations"] = static_cast<double>(allocations);
  // Seconds per refresh.
  state.counters["per_refresh"] = benchmark::Counter(
      refreshes_per_iteration,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PlaceProbes() {
  for (std::uint16_t cell : Probe) {
    PutStone(cell % BoardWidth, cell / BoardWidth, CellOwn);
    RefreshEvaluation();
  }
}

void TakeBackProbes() {
  for (int k = 0; k < ProbeCells; ++k) {
    RemoveLastStone();
    RefreshEvaluation();
  }
}

// Each iteration puts the probe stones on one after another, refreshing
// after each; taking them back again is not timed.
void BM_RefreshAfterPlace(benchmark::State& state) {
  SetUpMidGame(static_cast<int>(state.range(0)));
  std::uint32_t lines = 0;
  const std::size_t allocations = Allocations;
  for (auto _ : state) {
    const std::uint32_t before = EvaluatedLineCount;
    PlaceProbes();
    lines += EvaluatedLineCount - before;
    state.PauseTiming();
    TakeBackProbes();
    state.ResumeTiming();
  }
  Report(state, lines, Allocations - allocations, ProbeCells);
}

// Each iteration takes the probe stones back one after another, refreshing
// after each; putting them on is not timed.
void BM_RefreshAfterRemove(benchmark::State& state) {
  SetUpMidGame(static_cast<int>(state.range(0)));
  std::uint32_t lines = 0;
  const std::size_t allocations = Allocations;
  for (auto _ : state) {
    state.PauseTiming();
    PlaceProbes();
    state.ResumeTiming();
    const std::uint32_t before = EvaluatedLineCount;
    TakeBackProbes();
    lines += EvaluatedLineCount - before;
  }
  Report(state, lines, Allocations - allocations, ProbeCells);
}

// The whole recomputation is timed: clearing the scores, resetting the
// snapshot to the empty board, marking every line and the refresh.
void BM_FullRecount(benchmark::State& state) {
  SetUpMidGame(static_cast<int>(state.range(0)));
  const int w = BoardWidth;
  const std::uint32_t lines = EvaluatedLineCount;
  const std::size_t allocations = Allocations;
  for (auto _ : state) {
    ClearCellScores();
    TakeBoardSnapshot();
    for (int i = w + 1; i <= LastCell; ++i) {
      if (BoardSnapshot[i] != CellBorder) BoardSnapshot[i] = CellEmpty;
    }
    MarkEveryLineDirty();
    RefreshEvaluation();
  }
  Report(state, EvaluatedLineCount - lines, Allocations - allocations, 1);
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(15)->Arg(20)->Unit(benchmark::kNanosecond);
}

BENCHMARK(BM_RefreshAfterPlace)->Apply(Sizes);
BENCHMARK(BM_RefreshAfterRemove)->Apply(Sizes);
BENCHMARK(BM_FullRecount)->Apply(Sizes);

}  // namespace
}  // namespace tarvik

BENCHMARK_MAIN();
