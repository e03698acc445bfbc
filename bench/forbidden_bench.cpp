// The renju forbidden-point judgement of Black's candidate cells, as the
// search asks it: every cell of the candidate list of a position with Black
// to move.
//
// The positions are middle-game positions (16 to 46 stones) of recorded
// renju games on 15 by 15, Black to move. The "Common" set is spread evenly
// over those games (one of its positions has a forbidden cell, as in the
// games at large); the "Tactical" set holds positions with forbidden cells
// only. For each position the threat map is refreshed and its candidate
// list drawn once; the timed loop restores each position's board (a 667-byte
// copy) and judges its candidates. The "per_call" counter is the time of one
// judgement, the copies and the loop included: the "Copies" rows, which
// judge nothing, show that share. "screened" counts the candidates that
// pass the screen, "forbidden" the forbidden ones. Every allocation inside
// the timed loops is counted ("allocs", always 0).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <sstream>

#include "bench/allocation_counter.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/types.h"

namespace tarvik {
namespace {

// Stones in play order, Black first, as protocol x,y.
const char* const CommonPositions[] = {
    "5,5 5,7 7,8 6,7 4,7 4,6 6,8 4,8 7,5 7,6 8,5 6,5 8,7 3,9 6,6 9,6 8,6 8,8 8,4 8,3 9,5 7,7 "
    "11,5 10,5 10,4 2,10 1,11 9,3 11,4 9,4 11,3 12,2 11,2 11,6",
    "5,7 6,7 5,9 7,8 5,6 5,8 4,8 4,9 3,10 6,6 3,7 6,10 6,8 7,7 7,9 7,6 8,5 4,6 3,8 3,9 2,9 "
    "7,5 7,4 2,7 1,10 4,7",
    "5,8 7,6 8,6 7,7 7,8 8,8 6,6 9,7 6,7 6,5 8,7 6,9 4,8 3,8 4,9 4,10 4,6 4,5 5,5 5,6 4,7 5,7 "
    "3,7 2,8 7,3 6,4 10,6 5,11 3,9 6,10 7,9 6,11 6,12 7,10 5,10 4,11 3,11 8,9",
    "6,6 9,5 7,9 7,5 7,7 9,7 6,4 8,8 6,5 6,7 7,4 9,4 9,6 8,5 7,6 11,5 10,5 10,6 12,4 8,7 8,6 "
    "5,6 4,4 8,4 7,3 11,7 12,8 12,7 10,7 3,3",
    "6,7 9,7 6,6 6,8 5,7 7,7 7,5 4,8 8,6 7,6 7,8 4,5 5,5 8,4 8,7 5,6 9,5 6,9 6,4 4,7 4,6 7,3 "
    "3,8 6,5 8,3 5,9 3,7 2,8 4,10 3,6 5,8 6,10 8,9 8,8 7,9 2,7 1,8 2,5 2,6 3,4 5,4 4,3 5,3 "
    "4,2",
    "6,8 8,8 5,9 7,7 6,6 5,7 6,7 6,9 4,8 7,6 3,7 2,6 4,10 7,8 7,9 4,11 5,10 3,10 3,8 7,4 7,5 "
    "4,9 5,11 5,8 6,10 7,11",
    "6,9 5,9 7,7 5,10 5,7 4,7 6,6 6,10 4,8 7,5 6,8 8,10 7,10 8,8 7,9 7,8 5,5 4,6 5,4 5,6 6,5 "
    "6,7 8,9 3,4 4,5 3,6",
    "7,6 5,6 8,5 6,7 7,8 7,4 6,5 8,7 7,7 7,5 7,9 7,10 8,8 9,8 9,9 10,10 10,6 6,10 8,6 9,6 9,5 "
    "10,4 8,4 8,10 9,10 7,3 11,5 9,7 10,9 8,9 10,5 12,5 10,7 10,8",
    "7,6 9,6 7,7 7,5 6,6 8,8 6,4 6,5 4,6 5,6 4,7 5,5 4,5 8,5 9,5 4,8 4,4 4,3 5,4 3,4 5,7 6,7",
    "7,8 9,7 6,8 9,9 7,7 9,8 9,6 8,7 5,8 8,8 8,6 5,9 7,5 7,6 6,5 10,9",
    "8,5 8,6 8,9 9,7 10,8 10,6 9,6 11,7 10,7 11,8 11,6 9,8 9,5 7,4 10,9 7,5 9,9 7,9 10,10 "
    "10,11 8,8 7,7 7,6 6,7 11,11 12,12 8,7 6,4 5,3 5,4 8,10 8,11 8,4 6,5 11,9 12,9 6,8 5,6 "
    "7,11 6,12 8,3 3,4 4,4 4,5 7,8 2,3",
    "8,9 8,6 8,7 9,5 7,7 9,7 9,6 10,5 8,5 10,7 10,6 11,6 12,7 12,5 9,8 11,5",
    "9,5 5,7 6,6 5,5 5,4 6,7 8,4 4,6 6,4 7,4 6,5 7,3 8,7 7,6 6,3 6,2 7,5 8,5 9,4 9,3 9,6 9,7 "
    "10,5 11,4 11,6 8,3 10,6 12,6 10,7 10,3 11,3 10,8 12,5 13,4 8,9 9,8",
    "9,5 9,7 8,7 8,5 7,6 9,8 9,6 8,6 7,5 7,3 10,5 7,8 11,4 12,3 9,4 10,8 8,8 9,2",
    "9,8 5,6 8,9 10,7 9,9 9,10 10,9 7,9 8,7 11,10 8,8 8,10 10,10 7,7 8,6 8,5 10,8 11,8 9,6 "
    "11,9 7,6 6,5 10,6 11,6",
    "9,8 8,7 5,6 9,6 7,8 8,8 8,6 8,9 7,9 8,10 8,11 7,7 9,9 9,7 10,7 6,5 9,12 5,5 6,6 4,5 4,6 "
    "7,6 3,5 5,7",
};

// Positions where Black has at least one forbidden cell.
const char* const TacticalPositions[] = {
    "5,5 5,7 7,8 6,7 4,7 4,6 6,8 4,8 7,5 7,6 8,5 6,5 8,7 3,9 6,6 9,6 8,6 8,8 8,4 8,3 9,5 7,7 "
    "11,5 10,5 10,4 2,10 1,11 9,3 11,4 9,4",
    "6,5 7,5 9,6 7,6 7,4 8,3 10,5 8,7 8,4 9,4 9,7 8,5 10,3 8,8 10,6 10,4 8,6 7,8 5,8 10,9 9,8 "
    "9,9 7,9 10,10 11,11 8,9 11,7 12,8 11,9 7,7 6,6 8,11 8,10 9,10 11,8 11,10 12,10 10,8 11,5 "
    "11,6 9,5 7,3 13,5 12,5 13,3 12,4",
    "6,7 9,7 6,6 6,8 5,7 7,7 7,5 4,8 8,6 7,8 5,8 7,9 8,4 9,3 7,10 8,8",
    "6,9 8,9 6,5 9,8 4,7 7,10 6,11 9,10 6,10 6,8 3,8 5,6 6,7 7,8 5,8 8,10",
    "7,7 6,5 7,6 8,6 6,7 5,7 7,8 7,9 8,7 8,5 10,7 9,7 8,9 5,6 9,8 7,10 10,8 8,8",
    "8,9 7,6 6,9 6,6 7,10 5,6 8,6 9,8 7,9 4,6 3,6 5,9 7,11 7,8 5,8 4,7 8,10 10,9 8,11 9,12",
    "9,5 9,7 8,7 8,5 7,6 9,8 9,6 8,6 7,5 7,3 10,5 7,8 11,4 12,3 9,4 10,8 8,8 9,2 8,4 10,4 6,6 "
    "5,7 6,5 5,4 5,6 4,7 4,4 5,5 11,6 12,7 11,5 11,3 6,4 6,7 3,7 9,10 3,6 4,6 11,7 11,8 12,8 "
    "10,6 10,9 7,10 12,5 13,5 6,2 6,3 10,7 7,9",
    "9,8 5,9 6,8 5,7 7,8 5,8 5,10 6,9 4,9 4,7 3,6 5,6 5,5 3,7 2,7 3,8 10,8 8,8 6,5 4,8 2,6 "
    "6,7 7,7 6,6",
};

constexpr int MaxPositions = 16;

struct Judged {
  std::uint8_t board[BoardStorageSize];
  std::uint16_t cells[CandidateCapacity + 1];
  std::uint16_t count;
};

Judged Prepared[MaxPositions];
int PreparedCount = 0;

// Sets up every position of the set, refreshes the threat map and keeps
// its board and its candidate list.
template <std::size_t N>
void Prepare(const char* const (&positions)[N]) {
  InitHashKeys();
  StartGame(17);
  PreparedCount = static_cast<int>(N);
  for (std::size_t p = 0; p < N; ++p) {
    RemoveStonesAbove(0);
    std::istringstream stones(positions[p]);
    int x = 0, y = 0;
    char comma = 0;
    for (int i = 0; stones >> x >> comma >> y; ++i) {
      PutStone(static_cast<std::uint16_t>(x + 1), static_cast<std::uint16_t>(y + 1),
               i % 2 == 0 ? CellOwn : CellOther);
    }
    RefreshEvaluation();
    Judged& judged = Prepared[p];
    judged.count = SelectCandidates(judged.cells, CellScoreSum);
    std::memcpy(judged.board, BoardStorage, sizeof judged.board);
  }
}

using Judge = ForbiddenKind (*)(Cell, std::uint8_t);

ForbiddenKind NoJudgement(Cell, std::uint8_t) { return ForbiddenKind::None; }

ForbiddenKind ScreenOnly(Cell cell, std::uint8_t black) {
  return MayBeForbidden(cell, black) ? ForbiddenKind::DoubleThree : ForbiddenKind::None;
}

// One iteration judges every candidate of every prepared position.
template <Judge judge>
void JudgeAll(benchmark::State& state) {
  int calls = 0, screened = 0, forbidden = 0;
  for (int p = 0; p < PreparedCount; ++p) {
    std::memcpy(BoardStorage, Prepared[p].board, sizeof Prepared[p].board);
    for (int i = 1; i <= Prepared[p].count; ++i) {
      ++calls;
      screened += MayBeForbidden(Prepared[p].cells[i], CellOwn) ? 1 : 0;
      forbidden += ForbiddenMove(Prepared[p].cells[i], CellOwn) != ForbiddenKind::None ? 1 : 0;
    }
  }
  const std::size_t before = Allocations;
  for (auto _ : state) {
    for (int p = 0; p < PreparedCount; ++p) {
      std::memcpy(BoardStorage, Prepared[p].board, sizeof Prepared[p].board);
      for (int i = 1; i <= Prepared[p].count; ++i) {
        benchmark::DoNotOptimize(judge(Prepared[p].cells[i], CellOwn));
      }
    }
  }
  state.counters["allocs"] = static_cast<double>(Allocations - before);
  state.counters["calls"] = calls;
  state.counters["screened"] = screened;
  state.counters["forbidden"] = forbidden;
  state.counters["per_call"] = benchmark::Counter(
      calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <Judge judge>
void BM_Common(benchmark::State& state) {
  Prepare(CommonPositions);
  JudgeAll<judge>(state);
}

template <Judge judge>
void BM_Tactical(benchmark::State& state) {
  Prepare(TacticalPositions);
  JudgeAll<judge>(state);
}

BENCHMARK(BM_Common<NoJudgement>)->Name("Copies/Common");
BENCHMARK(BM_Common<ForbiddenMove>)->Name("ForbiddenMove/Common");
BENCHMARK(BM_Common<ScreenOnly>)->Name("ScreenOnly/Common");
BENCHMARK(BM_Common<ForbiddenMoveUnscreened>)->Name("Unscreened/Common");
BENCHMARK(BM_Tactical<NoJudgement>)->Name("Copies/Tactical");
BENCHMARK(BM_Tactical<ForbiddenMove>)->Name("ForbiddenMove/Tactical");
BENCHMARK(BM_Tactical<ScreenOnly>)->Name("ScreenOnly/Tactical");
BENCHMARK(BM_Tactical<ForbiddenMoveUnscreened>)->Name("Unscreened/Tactical");

}  // namespace
}  // namespace tarvik

BENCHMARK_MAIN();
