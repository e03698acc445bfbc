/*
 * Takes stones back by walking MoveList from its end; the list holds cells only, so colours come
 * from Board.
 */
#include "mozek/position/stones.h"

namespace tarvik {

void PutStone(std::uint16_t column, std::uint16_t row, std::uint8_t code) {
  PutStoneOnCell(CellAt(column, row), code);
}

void RemoveStonesAbove(std::uint16_t count) {
  TARVIK_CHECK(count <= MoveCount, "no more stones are taken off than are on the board");
  for (unsigned k = MoveCount; k > count; --k) {
    const std::uint16_t cell = MoveList[k];
    // Must come before the cell is emptied: the key to remove is chosen by the code still on
    // Board.
    ToggleStoneKeys(Board[cell], cell);
    Board[cell] = CellEmpty;
  }
  MoveCount = count;
}

int StonesOf(std::uint8_t code) {
  int stones = 0;
  // Entries past MoveCount may be left from removed stones, so the count stops there.
  for (int k = 1; k <= MoveCount; ++k) stones += Board[MoveList[k]] == code;
  return stones;
}

void RemoveLastStone() { RemoveStonesAbove(static_cast<std::uint16_t>(MoveCount - 1)); }

}  // namespace tarvik
