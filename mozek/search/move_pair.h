// A move as the search gives it: the board-internal column and row of a
// cell.
#pragma once

#include <cstdint>

namespace tarvik {

// Board-internal column and row of a cell.
struct MovePair {
  std::uint16_t column;
  std::uint16_t row;
};

// The move of a cell index; (0, 0) for a cell that is no empty inside cell.
MovePair CellMove(std::uint16_t cell);

}  // namespace tarvik
