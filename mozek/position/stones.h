// Putting stones on and taking them off the board, keeping MoveList,
// MoveCount and the hash keys in step with Board.
//
// These are the position's part of placing and taking back a stone; the
// engine-wide PlaceStone and TakeBack (mozek/game.h) add the search's step.
#pragma once

#include <cstdint>

namespace tarvik {

// Puts a stone of code 1 or 2 on (column, row), board-internal, and appends
// it to MoveList. Trusts its arguments.
void PutStone(std::uint16_t column, std::uint16_t row, std::uint8_t code);

// The same on a cell index: the search's own stones.
void PutStoneOnCell(std::uint16_t cell, std::uint8_t code);

// Removes the stone placed last. Trusts that there is one.
void RemoveLastStone();

}  // namespace tarvik
