// Candidate moves of one node expansion: SelectCandidates on CellScoreSum,
// then ThreatFilter on the list, on mid-game positions. The ...Plain
// benchmarks run the plain scan that the fast selection falls back to, on
// the same positions, for comparison.
//
// The positions are prefixes of one recorded game (a self-play of the
// candidate lists, each side playing an early entry of its filtered list),
// taken before either side has a five, on 15 by 15 and, shifted by two
// cells, on 20 by 20; the threat map is refreshed for each. Every
// allocation inside the timed loops is counted ("allocs", always 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bench/allocation_counter.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/types.h"

namespace tarvik {
namespace {

std::uint8_t ToMove() { return Board[MoveList[MoveCount]] == CellOther ? CellOwn : CellOther; }

// Board-internal (column, row) on 15 by 15; the opponent (code 2) began.
constexpr int RecordedGame[][2] = {
    {8, 8}, {9, 7}, {8, 6},  {8, 7}, {7, 7},  {6, 6},  {6, 8},  {9, 5},
    {7, 8}, {9, 8}, {9, 9},  {7, 6}, {6, 5},  {9, 4},  {9, 6},  {5, 8},
    {8, 5}, {5, 9}, {10, 7}, {7, 4}, {12, 9}, {11, 8}, {10, 9}, {11, 9},
};
constexpr int RecordedStones = sizeof RecordedGame / sizeof RecordedGame[0];

// Sets up the first `stones` stones of the game on a board of the given
// size and refreshes the threat map for it.
void SetUpPosition(int size, int stones) {
  InitHashKeys();
  StartGame(static_cast<std::uint16_t>(size + 2));
  const int shift = (size - 15) / 2;
  for (int i = 0; i < stones && i < RecordedStones; ++i) {
    PlaceStone(static_cast<std::uint16_t>(RecordedGame[i][0] + shift),
               static_cast<std::uint16_t>(RecordedGame[i][1] + shift),
               i % 2 == 0 ? CellOther : CellOwn);
  }
  RefreshEvaluation();
}

struct Expansion {
  const std::uint32_t* own;
  const std::uint32_t* other;
  std::uint16_t list[CandidateCapacity + 1];
  std::uint16_t count;
};

Expansion SelectForPosition() {
  Expansion e{};
  const bool engineMoves = ToMove() == CellOwn;
  e.own = engineMoves ? CellScore1 : CellScore2;
  e.other = engineMoves ? CellScore2 : CellScore1;
  e.count = SelectCandidates(e.list, CellScoreSum);
  return e;
}

using Select = std::uint16_t (*)(std::uint16_t*, const std::uint32_t*);

template <Select select>
void BM_Select(benchmark::State& state) {
  SetUpPosition(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::uint16_t list[CandidateCapacity + 1];
  std::uint16_t count = 0;
  const std::size_t before = Allocations;
  for (auto _ : state) {
    count = select(list, CellScoreSum);
    benchmark::DoNotOptimize(list);
    benchmark::DoNotOptimize(count);
  }
  state.counters["allocs"] = static_cast<double>(Allocations - before);
  state.counters["candidates"] = count;
}

void BM_SelectCandidates(benchmark::State& state) { BM_Select<SelectCandidates>(state); }
void BM_SelectCandidatesPlain(benchmark::State& state) { BM_Select<SelectCandidatesPlain>(state); }

// One call for each of the positions after 6 to 24 stones in turn, so that
// no branch predictor learns a single position (as in a search, where every
// node brings other values).
constexpr int MixedFirst = 6;
constexpr int MixedPositions = RecordedStones - MixedFirst + 1;
std::uint32_t MixedValues[MixedPositions][CellArraySize];

template <Select select>
void BM_SelectMixed(benchmark::State& state) {
  for (int i = 0; i < MixedPositions; ++i) {
    SetUpPosition(static_cast<int>(state.range(0)), MixedFirst + i);
    std::memcpy(MixedValues[i], CellScoreSum, sizeof CellScoreSum);
  }
  std::uint16_t list[CandidateCapacity + 1];
  std::uint16_t count = 0;
  int next = 0;
  const std::size_t before = Allocations;
  for (auto _ : state) {
    count = select(list, MixedValues[next]);
    next = next + 1 == MixedPositions ? 0 : next + 1;
    benchmark::DoNotOptimize(list);
    benchmark::DoNotOptimize(count);
  }
  state.counters["allocs"] = static_cast<double>(Allocations - before);
}

void BM_SelectMixed(benchmark::State& state) { BM_SelectMixed<SelectCandidates>(state); }
void BM_SelectMixedPlain(benchmark::State& state) { BM_SelectMixed<SelectCandidatesPlain>(state); }

// Every call filters the same list afresh: its marks are its own.
void BM_ThreatFilter(benchmark::State& state) {
  SetUpPosition(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const Expansion e = SelectForPosition();
  std::uint16_t list[CandidateCapacity + 1];
  ThreatFilterResult result{};
  const std::size_t before = Allocations;
  for (auto _ : state) {
    std::memcpy(list, e.list, sizeof list);
    result = ThreatFilter(list, e.count, e.own, e.other, 1);
    benchmark::DoNotOptimize(list);
    benchmark::DoNotOptimize(result);
  }
  state.counters["allocs"] = static_cast<double>(Allocations - before);
  state.counters["candidates"] = e.count;
  state.counters["kept"] = result.length;
  state.counters["threats"] = result.threats;
}

// Board sizes and stone counts of the positions.
void Positions(benchmark::internal::Benchmark* b) {
  for (int size : {15, 20}) {
    for (int stones : {12, 20, 24}) b->Args({size, stones});
  }
}

BENCHMARK(BM_SelectCandidates)->Apply(Positions);
BENCHMARK(BM_SelectCandidatesPlain)->Apply(Positions);
BENCHMARK(BM_SelectMixed)->Arg(15)->Arg(20);
BENCHMARK(BM_SelectMixedPlain)->Arg(15)->Arg(20);
BENCHMARK(BM_ThreatFilter)->Apply(Positions);

}  // namespace
}  // namespace tarvik

BENCHMARK_MAIN();
