// Candidate moves of one node expansion: SelectCandidates on CellScoreSum,
// then ThreatFilter on the list, on mid-game positions.
//
// The positions come from a deterministic self-play: from a stone at the
// centre, each side plays entry 1 of its own filtered list (the threat moves
// first), with a refresh of the threat map before every move. The benchmark
// takes the position after a fixed number of stones on 15 by 15 and 20 by 20.
// Every allocation inside the timed loops is counted ("allocs", always 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/opening_moves.h"
#include "mozek/candidates/threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/types.h"

namespace {

std::size_t Allocations = 0;

}  // namespace

// Out of line, so that the compiler does not pair the malloc inside with a
// delete outside.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++Allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tarvik {
namespace {

std::uint8_t ToMove() { return Board[MoveList[MoveCount]] == CellOther ? CellOwn : CellOther; }

// One move of the self-play: the side to move plays entry 1 of its list.
void PlaySelfMove() {
  RefreshEvaluation();
  std::uint16_t list[CandidateCapacity + 1];
  const std::uint8_t mover = ToMove();
  std::uint16_t count = SelectCandidates(list, CellScoreSum);
  if (count == 0) {
    count = OpenAreaCandidates(list);
  } else {
    const std::uint32_t* own = mover == CellOwn ? CellScore1 : CellScore2;
    const std::uint32_t* other = mover == CellOwn ? CellScore2 : CellScore1;
    std::int16_t outcome = 0;
    ThreatFilter(count, list, own, other, outcome, 0);
  }
  PlaceStone(static_cast<std::uint16_t>(CellColumn(list[1])),
             static_cast<std::uint16_t>(CellRow(list[1])), mover);
}

// Sets up the position after `stones` stones on a board of the given size
// and refreshes the threat map for it.
void SetUpPosition(int size, int stones) {
  InitHashKeys();
  StartGame(static_cast<std::uint16_t>(size + 2));
  const int centre = (size + 1) / 2;
  PlaceStone(static_cast<std::uint16_t>(centre), static_cast<std::uint16_t>(centre), CellOther);
  // A second stone off the diagonal, so that the game does not mirror itself.
  PlaceStone(static_cast<std::uint16_t>(centre + 1), static_cast<std::uint16_t>(centre - 1),
             CellOwn);
  while (MoveCount < stones) PlaySelfMove();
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

void BM_SelectCandidates(benchmark::State& state) {
  SetUpPosition(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::uint16_t list[CandidateCapacity + 1];
  std::uint16_t count = 0;
  const std::size_t before = Allocations;
  for (auto _ : state) {
    count = SelectCandidates(list, CellScoreSum);
    benchmark::DoNotOptimize(list);
    benchmark::DoNotOptimize(count);
  }
  state.counters["allocs"] = static_cast<double>(Allocations - before);
  state.counters["candidates"] = count;
}

// The filter writes its marks into CellScoreSum; they are the same marks at
// every call, so the repeated calls see the same state as the first.
void BM_ThreatFilter(benchmark::State& state) {
  SetUpPosition(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const Expansion e = SelectForPosition();
  std::uint16_t list[CandidateCapacity + 1];
  std::uint16_t threats = 0;
  std::uint16_t length = 0;
  const std::size_t before = Allocations;
  for (auto _ : state) {
    std::memcpy(list, e.list, sizeof list);
    threats = e.count;
    std::int16_t outcome = 0;
    length = ThreatFilter(threats, list, e.own, e.other, outcome, 1);
    benchmark::DoNotOptimize(list);
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["allocs"] = static_cast<double>(Allocations - before);
  state.counters["candidates"] = e.count;
  state.counters["kept"] = length;
  state.counters["threats"] = threats;
}

// Board sizes and stone counts of the positions.
void Positions(benchmark::internal::Benchmark* b) {
  for (int stones : {12, 24, 36}) b->Args({15, stones});
  for (int stones : {12, 24, 36}) b->Args({20, stones});
}

BENCHMARK(BM_SelectCandidates)->Apply(Positions);
BENCHMARK(BM_ThreatFilter)->Apply(Positions);

}  // namespace
}  // namespace tarvik

BENCHMARK_MAIN();
