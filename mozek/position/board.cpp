/*
 * Turns a board width into the steps, line ends and border cells that scans along lines rely on.
 * BuildBoardGeometry has to run first, since ClearBoardCells takes its size from the BoardWidth
 * set there. Neither touches MoveList or MoveCount, so a new game resets the count separately.
 */
#include "mozek/position/board.h"

#include <cstring>

namespace tarvik {

std::uint8_t BoardStorage[BoardStorageSize];
std::uint16_t BoardWidth;
std::uint16_t LastCell;
std::uint16_t DirectionStep[4] = {1, 0, 0, 0};

std::uint16_t RowFirst[LineTableSize];
std::uint16_t RowLast[LineTableSize];
std::uint16_t ColumnFirst[LineTableSize];
std::uint16_t ColumnLast[LineTableSize];
std::uint16_t AntiDiagonalFirst[DiagonalTableSize];
std::uint16_t AntiDiagonalLast[DiagonalTableSize];
std::uint16_t DiagonalFirst[DiagonalTableSize];
std::uint16_t DiagonalLast[DiagonalTableSize];

std::uint16_t MoveList[MoveListCapacity + 1];
std::uint16_t MoveCount;

void BuildBoardGeometry(std::uint16_t width) {
  const int w = width;
  const int n = w - 2;
  // Must precede the table loops: CellAt multiplies by BoardWidth.
  BoardWidth = width;
  DirectionStep[1] = static_cast<std::uint16_t>(w - 1);
  DirectionStep[2] = static_cast<std::uint16_t>(w);
  DirectionStep[3] = static_cast<std::uint16_t>(w + 1);
  LastCell = static_cast<std::uint16_t>(w * w - w - 2);

  for (int k = 1; k <= n; ++k) {
    RowFirst[k] = CellAt(1, k);
    RowLast[k] = CellAt(n, k);
    ColumnFirst[k] = CellAt(k, 1);
    ColumnLast[k] = CellAt(k, n);
  }
  for (int c = 6; c <= 2 * w - 8; ++c) {
    // Up to the longest diagonal, c = n + 1, lines start in row 1; later ones start at a side
    // column. With n = 15, c = 6 gives the anti-diagonal (5,1) to (1,5).
    if (c <= n + 1) {
      AntiDiagonalFirst[c] = CellAt(c - 1, 1);
      AntiDiagonalLast[c] = CellAt(1, c - 1);
      DiagonalFirst[c] = CellAt(n + 2 - c, 1);
      DiagonalLast[c] = CellAt(n, c - 1);
    } else {
      AntiDiagonalFirst[c] = CellAt(n, c - n);
      AntiDiagonalLast[c] = CellAt(c - n, n);
      DiagonalFirst[c] = CellAt(1, c - n);
      DiagonalLast[c] = CellAt(2 * n + 1 - c, n);
    }
  }

  // Margins and ring: everything from -(4w + 3) to w*w + 4w + 3 empty, then
  // 0 .. w*w - 1 border; the inside is emptied by ClearBoardCells.
  const int low = -(4 * w + 3);
  // Five diagonal steps past LastCell; 575 at w = 22.
  const int high = w * w + 4 * w + 3;
  std::memset(Board + low, CellEmpty, static_cast<std::size_t>(high - low + 1));
  std::memset(Board, CellBorder, static_cast<std::size_t>(w * w));
}

void ClearBoardCells() {
  const int w = BoardWidth;
  const int n = w - 2;
  // Row by row, so the border cells between rows survive.
  for (int y = 1; y <= n; ++y)
    std::memset(Board + CellAt(1, y), CellEmpty, static_cast<std::size_t>(n));
}

}  // namespace tarvik
