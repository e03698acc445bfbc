// The position checks of the tests that feed the command loop bad input:
// the from-scratch consistency check as a GoogleTest assertion, and a
// snapshot of everything a refused command must leave as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/position_check.h"

namespace tarvik {

// Board, MoveList, MoveCount and the hash keys describe one position.
inline testing::AssertionResult PositionIsConsistent() {
  if (const auto fault = FindPositionFault()) return testing::AssertionFailure() << *fault;
  return testing::AssertionSuccess();
}

// Everything a refused command must leave exactly as it was.
struct PositionSnapshot {
  std::uint8_t board[BoardStorageSize];
  std::uint16_t moves[MoveListCapacity + 1];
  std::uint16_t count;
  std::uint16_t width;
  std::uint32_t index;
  std::uint64_t key;

  static PositionSnapshot Take() {
    PositionSnapshot s;
    std::memcpy(s.board, BoardStorage, sizeof s.board);
    std::memcpy(s.moves, MoveList, sizeof s.moves);
    s.count = MoveCount;
    s.width = BoardWidth;
    s.index = PositionIndex;
    s.key = PositionKey;
    return s;
  }

  bool operator==(const PositionSnapshot& other) const {
    return std::memcmp(board, other.board, sizeof board) == 0 && count == other.count &&
           std::memcmp(moves + 1, other.moves + 1, count * sizeof moves[0]) == 0 &&
           width == other.width && index == other.index && key == other.key;
  }
};

}  // namespace tarvik
