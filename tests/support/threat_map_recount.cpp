/*
 * Recomputes both players' score at every empty cell from the stones on the board and compares the
 * result with the live map. The comparison fills a recount, which sums four directional table
 * entries per cell and player, plus the lifts requested by adjacent windows. Each entry is looked
 * up by a window code built afresh from coordinates, so an error in the map's incremental updates
 * is not repeated here. The board and the map must both be up to date before the call.
 */
#include "tests/support/threat_map_recount.h"

#include "dyno/pattern_classes.h"
#include "dyno/pattern_tables.h"
#include "dyno/window_code.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "support/cells.h"

namespace tarvik::test_support {
namespace {

bool Inside(int column, int row) {
  const int n = BoardSize();
  return column >= 1 && column <= n && row >= 1 && row <= n;
}

// Value of one player at an empty cell: its four entries without flags,
// plus a lift for every neighbour window that points at the cell.
std::uint32_t CellValue(PatternVariant variant, int player, int column, int row, int* lifts) {
  // The neighbours' windows are read for the same player as the cell's own, so one player's flags
  // never lift the other's score.
  const auto entry = [variant, player](int c, int r, int d) {
    return VariantEntry(variant, RecountWindowCode(c, r, d), player);
  };
  std::uint32_t value = 0;
  for (int d = 0; d < 4; ++d) {
    // The flags are requests to neighbouring cells; left in, they would corrupt the sum.
    value += entry(column, row, d) & ~LiftFlagMask;
    const int dc = DirectionColumnStep[d];
    const int dr = DirectionRowStep[d];
    // The neighbour on the before side must point forward to reach this cell, the one on the after
    // side backward. The bounds test comes first, so no window is centred on a border cell.
    if (Inside(column - dc, row - dr) &&
        (entry(column - dc, row - dr, d) & LiftFlagMask) == LiftAfter) {
      value += LiftBonus;
      ++*lifts;
    }
    if (Inside(column + dc, row + dr) &&
        (entry(column + dc, row + dr, d) & LiftFlagMask) == LiftBefore) {
      value += LiftBonus;
      ++*lifts;
    }
  }
  return value;
}

}  // namespace

std::uint32_t RecountWindowCode(int column, int row, int direction) {
  const int dc = DirectionColumnStep[direction];
  const int dr = DirectionRowStep[direction];
  // The cells where the line leaves the board, before and after the cell.
  int c = column, r = row;
  while (Inside(c - dc, r - dr)) c -= dc, r -= dr;
  // For (3,5) in direction 1 the walk back ends at (7,1), giving before = (8,0); the walk forward
  // ends at (1,7), giving after = (0,8).
  const int before = CellAt(c - dc, r - dr);
  for (c = column, r = row; Inside(c + dc, r + dr);) c += dc, r += dr;
  const int after = CellAt(c + dc, r + dr);
  const int step = CellAt(column + dc, row + dr) - CellAt(column, row);
  return ReadWindowCode(Board, before, after, CellAt(column, row), step);
}

void RecountThreatMap(ThreatMapRecount& recount, PatternVariant variant) {
  recount.lifts = 0;
  // Stones and border cells are skipped below, so without this a reused recount would keep their
  // old scores.
  for (int i = 0; i < CellArraySize; ++i) {
    recount.score1[i] = 0;
    recount.score2[i] = 0;
  }
  for (int row = 1; row <= BoardSize(); ++row) {
    for (int column = 1; column <= BoardSize(); ++column) {
      const int cell = CellAt(column, row);
      if (Board[cell] != CellEmpty) continue;
      recount.score1[cell] = CellValue(variant, CellOwn, column, row, &recount.lifts);
      recount.score2[cell] = CellValue(variant, CellOther, column, row, &recount.lifts);
    }
  }
}

::testing::AssertionResult ThreatMapMatchesBoard(int* lifts) {
  return ThreatMapMatchesBoard(ActivePatternVariant, lifts);
}

::testing::AssertionResult ThreatMapMatchesBoard(PatternVariant variant, int* lifts) {
  static ThreatMapRecount recount;
  RecountThreatMap(recount, variant);
  // Stored ahead of the comparison, so the caller gets the count even on a mismatch.
  if (lifts != nullptr) *lifts = recount.lifts;
  const int w = BoardWidth;
  // Index w + 1 is column 1, row 1.
  for (int i = w + 1; i <= LastCell; ++i) {
    const std::uint32_t sum = recount.score1[i] + recount.score2[i];
    if (CellScore1[i] != recount.score1[i] || CellScore2[i] != recount.score2[i] ||
        CellScoreSum[i] != sum) {
      return ::testing::AssertionFailure()
             << "cell " << i << " (column " << i % w << ", row " << i / w << ", board code "
             << int{Board[i]} << "): map " << CellScore1[i] << " / " << CellScore2[i] << " / "
             << CellScoreSum[i] << ", recount " << recount.score1[i] << " / " << recount.score2[i]
             << " / " << sum;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tarvik::test_support
