// The bordered board, its geometry and the list of stones.
//
// Board is one byte per index over the fixed range -91 .. 575, whatever the
// board size: the inside cells, the border ring (code 3) of indices 0 ..
// w*w - 1, and empty margins beyond it, so that a window of five steps along
// any line from an inside cell never leaves storage.
#pragma once

#include <cstdint>

#include "mozek/types.h"

namespace tarvik {

extern std::uint8_t BoardStorage[BoardStorageSize];
// Board[i] for i in BoardLowIndex .. BoardHighIndex.
inline constexpr std::uint8_t* Board = BoardStorage - BoardLowIndex;

extern std::uint16_t BoardWidth;  // board size + 2; 0 until the first START
extern std::uint16_t LastCell;    // w*w - w - 2: the inside cell (n, n)
// Line steps: along a row, anti-diagonal, along a column, diagonal.
extern std::uint16_t DirectionStep[4];

// First (lowest) and last (highest) inside cell of every line of five cells
// or more. Rows and columns 1 .. n; diagonals c = 6 .. 2n - 4, where an
// anti-diagonal holds the cells with x + y = c and a diagonal those with
// y - x = c - (n + 1).
constexpr int LineTableSize = 21;      // entries 1 .. 20
constexpr int DiagonalTableSize = 43;  // entries 1 .. 42
extern std::uint16_t RowFirst[LineTableSize];
extern std::uint16_t RowLast[LineTableSize];
extern std::uint16_t ColumnFirst[LineTableSize];
extern std::uint16_t ColumnLast[LineTableSize];
extern std::uint16_t AntiDiagonalFirst[DiagonalTableSize];
extern std::uint16_t AntiDiagonalLast[DiagonalTableSize];
extern std::uint16_t DiagonalFirst[DiagonalTableSize];
extern std::uint16_t DiagonalLast[DiagonalTableSize];

// Stones in the order of placing: MoveList[1] .. MoveList[MoveCount].
extern std::uint16_t MoveList[MoveListCapacity + 1];
extern std::uint16_t MoveCount;

// Board size n of the current game (BoardWidth - 2), 0 before the first START.
inline int BoardSize() { return BoardWidth >= 2 ? BoardWidth - 2 : 0; }

inline bool IsValidWidth(std::uint16_t width) {
  return width >= MinBoardWidth && width <= MaxBoardWidth;
}

// Sets up the geometry of a board of the given width (7 .. 22, checked by
// the caller): steps, line tables, margins cleared and the border ring laid.
// The inside cells are left as border; ClearBoardCells empties them.
void BuildBoardGeometry(std::uint16_t width);

// Empties every inside cell of the current board.
void ClearBoardCells();

// The cell of board-internal column and row: the one place that knows the
// formula.
inline std::uint16_t CellAt(int column, int row) {
  return static_cast<std::uint16_t>(row * BoardWidth + column);
}

// Board-internal column and row of a cell.
inline int CellColumn(int cell) { return cell % BoardWidth; }
inline int CellRow(int cell) { return cell / BoardWidth; }

// True when (column, row), board-internal, is an inside cell of the board.
inline bool IsInsideCell(int column, int row) {
  int n = BoardSize();
  return column >= 1 && column <= n && row >= 1 && row <= n;
}

}  // namespace tarvik
