// The engine's move choice.
#pragma once

#include <cstdint>

namespace tarvik {

// Node allowance of the current search; 0 after ResetGame.
extern std::uint32_t SearchBudget;

// Board-internal column and row of a cell.
struct MovePair {
  std::uint16_t column;
  std::uint16_t row;
};

// Searches the position on the board and gives the empty cell the engine
// plays. Leaves Board, MoveList, MoveCount and the hash keys as it found them.
MovePair Think();

}  // namespace tarvik
