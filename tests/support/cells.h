// Cells of the current board for the tests, through the engine's own CellAt
// (the one place that knows the formula), as plain ints.
#pragma once

#include "mozek/position/board.h"

namespace tarvik::test_support {

// The cell of board-internal column and row (1 .. n on a board of size n;
// 0 and n + 1 are the border ring) on the current board.
inline int CellAt(int column, int row) { return tarvik::CellAt(column, row); }

// The cell of protocol coordinates x, y (counted from 0).
inline int ProtocolCell(int x, int y) { return CellAt(x + 1, y + 1); }

}  // namespace tarvik::test_support
