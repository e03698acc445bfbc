// A from-scratch recount of the threat map from the board alone, for tests.
//
// It works on coordinates, not on the incremental machinery: for every empty
// inside cell and each of the four directions it finds the line's ends by
// walking the coordinates, reads the eleven cells of the window along the
// line (the border cell where the line leaves the board, empty cells beyond
// it), looks the code up in both players' entries of a variant of the
// pattern tables and adds the lifts that the windows of the two neighbours on
// that line ask for. The entries come through RuleIndex, not through the
// active tables that the map reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "dyno/pattern_tables.h"
#include "mozek/types.h"

namespace tarvik::test_support {

// Column and row steps of the four line directions, in the order of
// DirectionStep: along a row, anti-diagonal, along a column, diagonal.
inline constexpr int DirectionColumnStep[4] = {1, -1, 0, 1};
inline constexpr int DirectionRowStep[4] = {0, 1, 1, 1};

// Window code of the inside cell (column, row) along direction d of the
// current board: offset +5 is the lowest base-4 digit.
std::uint32_t RecountWindowCode(int column, int row, int direction);

struct ThreatMapRecount {
  std::uint32_t score1[CellArraySize];
  std::uint32_t score2[CellArraySize];
  int lifts;  // lifts applied, both players together
};

// The map the contract asks for on the current board with the tables of a
// variant, for every index from BoardWidth + 1 to LastCell (0 for stones and
// border cells).
void RecountThreatMap(ThreatMapRecount& recount, PatternVariant variant);

// Compares CellScore1, CellScore2 and CellScoreSum with a recount with the
// tables of a variant (the active one unless given) over BoardWidth + 1 ..
// LastCell and names the first cell that differs. When lifts is given, the
// number of lifts in the recount is stored there.
::testing::AssertionResult ThreatMapMatchesBoard(PatternVariant variant, int* lifts = nullptr);
::testing::AssertionResult ThreatMapMatchesBoard(int* lifts = nullptr);

}  // namespace tarvik::test_support
