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
  BoardWidth = width;
  DirectionStep[1] = static_cast<std::uint16_t>(w - 1);
  DirectionStep[2] = static_cast<std::uint16_t>(w);
  DirectionStep[3] = static_cast<std::uint16_t>(w + 1);
  LastCell = static_cast<std::uint16_t>(w * w - w - 2);

  for (int k = 1; k <= n; ++k) {
    RowFirst[k] = static_cast<std::uint16_t>(k * w + 1);
    RowLast[k] = static_cast<std::uint16_t>(k * w + n);
    ColumnFirst[k] = static_cast<std::uint16_t>(w + k);
    ColumnLast[k] = static_cast<std::uint16_t>(n * w + k);
  }
  for (int c = 6; c <= 2 * w - 8; ++c) {
    if (c <= n + 1) {
      AntiDiagonalFirst[c] = static_cast<std::uint16_t>(w + c - 1);       // (c-1, 1)
      AntiDiagonalLast[c] = static_cast<std::uint16_t>((c - 1) * w + 1);  // (1, c-1)
      DiagonalFirst[c] = static_cast<std::uint16_t>(2 * w - c);           // (n+2-c, 1)
      DiagonalLast[c] = static_cast<std::uint16_t>(c * w - 2);            // (n, c-1)
    } else {
      AntiDiagonalFirst[c] = static_cast<std::uint16_t>((c - n) * w + n);   // (n, c-n)
      AntiDiagonalLast[c] = static_cast<std::uint16_t>(n * w + c - n);      // (c-n, n)
      DiagonalFirst[c] = static_cast<std::uint16_t>((c - n) * w + 1);       // (1, c-n)
      DiagonalLast[c] = static_cast<std::uint16_t>(n * w + 2 * n + 1 - c);  // (2n+1-c, n)
    }
  }

  // Margins and ring: everything from -(4w + 3) to w*w + 4w + 3 empty, then
  // 0 .. w*w - 1 border; the inside is emptied by ClearBoardCells.
  const int low = -(4 * w + 3);
  const int high = w * w + 4 * w + 3;
  std::memset(Board + low, CellEmpty, static_cast<std::size_t>(high - low + 1));
  std::memset(Board, CellBorder, static_cast<std::size_t>(w * w));
}

void ClearBoardCells() {
  const int w = BoardWidth;
  const int n = w - 2;
  for (int y = 1; y <= n; ++y)
    std::memset(Board + y * w + 1, CellEmpty, static_cast<std::size_t>(n));
}

}  // namespace tarvik
