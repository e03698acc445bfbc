#include "mozek/position/stones.h"

namespace tarvik {

void PutStone(std::uint16_t column, std::uint16_t row, std::uint8_t code) {
  PutStoneOnCell(CellAt(column, row), code);
}

void RemoveLastStone() { RemoveStonesAbove(static_cast<std::uint16_t>(MoveCount - 1)); }

}  // namespace tarvik
