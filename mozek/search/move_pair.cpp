#include "mozek/search/move_pair.h"

#include "mozek/position/board.h"
#include "mozek/types.h"

namespace tarvik {

MovePair CellMove(std::uint16_t cell) {
  // A root without any candidate (a full board) has no cell to give.
  const int column = CellColumn(cell), row = CellRow(cell);
  if (!IsInsideCell(column, row) || Board[cell] != CellEmpty) return {0, 0};
  return {static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row)};
}

}  // namespace tarvik
