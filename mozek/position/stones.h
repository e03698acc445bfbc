// Putting stones on and taking them off the board, keeping MoveList,
// MoveCount and the hash keys in step with Board.
//
// These are the position's part of placing and taking back a stone; the
// engine-wide PlaceStone and TakeBack (mozek/game.h) add the search's step.
// The search places and removes its own stones with them too: it puts a
// stone on for every move of every descent, so that one is inline, and takes
// stones off with RemoveStonesAbove where a descent leaves the previous one
// and at its end.
#pragma once

#include <cstdint>

#include "bcrt/checks.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"

namespace tarvik {

// Puts a stone of code 1 or 2 on a cell, board-internal, and appends it to
// MoveList. Trusts its arguments.
inline void PutStoneOnCell(std::uint16_t cell, std::uint8_t code) {
  TARVIK_CHECK(MoveCount < MoveListCapacity, "MoveList has room for every stone");
  Board[cell] = code;
  ++MoveCount;
  MoveList[MoveCount] = cell;
  ToggleStoneKeys(code, cell);
}

// The same on (column, row), board-internal.
void PutStone(std::uint16_t column, std::uint16_t row, std::uint8_t code);

// The stones of code 1 or 2 on the board.
int StonesOf(std::uint8_t code);

// Removes the stone placed last. Trusts that there is one.
void RemoveLastStone();

// Takes off the stones placed after the first count, last first: the board
// goes back to the position after stone count. Trusts that count is at most
// MoveCount.
void RemoveStonesAbove(std::uint16_t count);

}  // namespace tarvik
