#include "mozek/engine.h"

#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/node_store.h"
#include "mozek/search/think.h"

namespace tarvik::engine {

// Check refuses occupied cells, so every inside cell holds at most one stone
// and the stone list never needs more entries than the largest board has
// cells.
static_assert(MaxBoardSize * MaxBoardSize <= MoveListCapacity);

void Prepare() { InitHashKeys(); }

StartResult Start(std::int64_t size) {
  if (size < MinBoardSize || size > MaxBoardSize) return StartResult::SizeRefused;
  return StartGameKeepingStore(static_cast<std::uint16_t>(size + 2)) ? StartResult::Started
                                                                     : StartResult::SizeRefused;
}

void Restart() { ResetGame(); }

void SetRule(GameRule rule) { SetGameRule(rule); }

CellCheck Check(Point cell) {
  const std::int64_t n = BoardSize();
  if (cell.x < 0 || cell.x >= n || cell.y < 0 || cell.y >= n) return CellCheck::Outside;
  const std::uint16_t index = CellAt(static_cast<int>(cell.x + 1), static_cast<int>(cell.y + 1));
  return Board[index] == CellEmpty ? CellCheck::Empty : CellCheck::Occupied;
}

void Place(Point cell, std::uint8_t code) {
  PlaceStone(static_cast<std::uint16_t>(cell.x + 1), static_cast<std::uint16_t>(cell.y + 1), code);
}

int StoneCount() { return MoveCount; }

void TakeBack() { tarvik::TakeBack(); }

bool BoardIsFull() { return MoveCount >= BoardSize() * BoardSize(); }

int ForbiddenToBlack(Point* cells) {
  if (!EvaluationRules.IsRenju() || BoardWidth == 0) return 0;
  if (StonesOf(CellOwn) * 2 != MoveCount) return 0;
  int count = 0;
  const int n = BoardSize();
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const std::uint16_t cell = CellAt(x + 1, y + 1);
      if (Board[cell] == CellEmpty && IsForbidden(cell, CellOwn)) cells[count++] = {x, y};
    }
  }
  return count;
}

namespace {

// The match's budget, less the time the stores took to size.
std::uint32_t (*MatchBudget)();
std::uint32_t SizingMs;

std::uint32_t BudgetAfterSizing() {
  constexpr std::uint32_t Least = 10;
  const std::uint32_t budget = MatchBudget();
  return budget > SizingMs + Least ? budget - SizingMs : Least;
}

}  // namespace

Point Think(const SearchLimits& limits) {
  SearchLimits run = limits;
  if (limits.poolNodes != 0) {
    const std::uint64_t start = limits.clock();
    SizeSearchStore(limits.poolNodes, false);
    SizingMs = static_cast<std::uint32_t>(limits.clock() - start);
    MatchBudget = limits.timeBudget;
    run.timeBudget = BudgetAfterSizing;
  }
  EnsureSearchStore();
  // The match sets no node cap of its own (NodeCap, the default pool's):
  // the search stops at the cap of the pool in effect, whatever its size.
  if (run.nodeLimit == NodeCap) run.nodeLimit = NoNewNodeLimit;
  const MovePair move = tarvik::Think(run);
  return {std::int64_t{move.column} - 1, std::int64_t{move.row} - 1};
}

}  // namespace tarvik::engine
