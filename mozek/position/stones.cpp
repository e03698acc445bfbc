#include "mozek/position/stones.h"

#include "mozek/position/board.h"
#include "mozek/position/keys.h"

namespace tarvik {

void PutStone(std::uint16_t column, std::uint16_t row, std::uint8_t code) {
  PutStoneOnCell(CellAt(column, row), code);
}

void PutStoneOnCell(std::uint16_t cell, std::uint8_t code) {
  Board[cell] = code;
  ++MoveCount;
  MoveList[MoveCount] = cell;
  ToggleStoneKeys(code, cell);
}

void RemoveLastStone() {
  const std::uint16_t cell = MoveList[MoveCount];
  ToggleStoneKeys(Board[cell], cell);
  Board[cell] = CellEmpty;
  --MoveCount;
}

}  // namespace tarvik
