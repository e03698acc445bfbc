// The incremental threat map: for every empty cell, what a stone of each
// player there would make along the four lines through it.
//
// After every RefreshEvaluation, for an empty inside cell x, with the
// pattern tables of the evaluation rule active (dyno/pattern_tables.h):
//   CellScore1[x] = sum over the four directions of player 1's entry of x's
//                   window (flag bits cleared), plus 81920 for every
//                   neighbour window along the line that lifts x;
//   CellScore2[x] = the same with player 2's entries;
//   CellScoreSum[x] = CellScore1[x] + CellScore2[x].
// Occupied inside cells and border cells from w + 1 to LastCell hold 0.
// The refresh re-evaluates only the lines through cells that changed since
// the snapshot of the previous refresh, and in them only the windows whose
// code changed; what a window added before is known by the pair number kept
// for it, so only its new entries are looked up.
#pragma once

#include <cstdint>

#include "dyno/game_rule.h"
#include "mozek/position/board.h"
#include "mozek/types.h"

namespace tarvik {

extern std::uint32_t CellScore1[CellArraySize];
extern std::uint32_t CellScore2[CellArraySize];
extern std::uint32_t CellScoreSum[CellArraySize];

// The board as it was at the last refresh (or ResetGame); same index range
// as Board.
extern std::uint8_t BoardSnapshotStorage[BoardStorageSize];
inline constexpr std::uint8_t* BoardSnapshot = BoardSnapshotStorage - BoardLowIndex;

// Dirty-line flags, 1 = re-evaluate at the next refresh. Rows and columns by
// number 1 .. n, diagonals by the numbering c of the line tables (board.h).
extern std::uint8_t RowDirty[LineTableSize];
extern std::uint8_t ColumnDirty[LineTableSize];
extern std::uint8_t AntiDiagonalDirty[DiagonalTableSize];
extern std::uint8_t DiagonalDirty[DiagonalTableSize];

// Number of EvaluateLine calls since the process started: the work of the
// refreshes, for tests and benchmarks.
extern std::uint32_t EvaluatedLineCount;

// The engine's rule state: the rule and which player is Black
// (dyno/game_rule.h), the one value that the threat map evaluates by and
// that the renju filter and the move choice read. Only SetGameRules
// (mozek/search/search_rules.h) writes it: the search fixes Black from the stone
// counts at its root, the game layer sets the rule, and a change of either
// drops the kept search graph, which was evaluated by the old one. A refresh
// that finds the variant of the tables changed re-evaluates the whole map
// with the new one.
extern GameRules EvaluationRules;

// Brings the map up to date with Board (building the pattern tables first
// at the first call of the process). Trusts that a game has been started.
void RefreshEvaluation();

// Re-evaluates every cell of one line from first to last (inside cells) with
// the given index step.
void EvaluateLine(std::uint16_t first, std::uint16_t last, std::uint16_t step);

// Per-game clears, run by ResetGame in its order.
void ClearCellScores();    // CellScore1/2 := 0 from w + 1 to LastCell, kept pairs := 0
void ClearDirtyFlags();    // flags of every evaluated line := 0
void TakeBoardSnapshot();  // BoardSnapshot := Board

}  // namespace tarvik
