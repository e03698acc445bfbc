// A from-scratch check that Board, MoveList, MoveCount and the hash keys
// describe one and the same position, for the tests that feed the command
// loop bad input.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "mozek/position/board.h"
#include "mozek/position/keys.h"

namespace tarvik {

inline testing::AssertionResult PositionIsConsistent() {
  const int w = BoardWidth;
  const int n = w - 2;
  if (n < MinBoardSize || n > MaxBoardSize) {
    return testing::AssertionFailure() << "board width " << w;
  }
  if (MoveCount > n * n) return testing::AssertionFailure() << "MoveCount " << MoveCount;

  std::set<int> listed;
  std::uint32_t index = 0;
  std::uint64_t key = 0;
  for (int k = 1; k <= MoveCount; ++k) {
    const int cell = MoveList[k];
    const int code = Board[cell];
    if (!IsInsideCell(CellColumn(cell), CellRow(cell)) || (code != CellOwn && code != CellOther)) {
      return testing::AssertionFailure() << "MoveList[" << k << "] = " << cell << " holds " << code;
    }
    if (!listed.insert(cell).second) {
      return testing::AssertionFailure() << "cell " << cell << " listed twice";
    }
    index ^= IndexKeys[code][cell];
    key ^= VerifyKeys[code][cell];
  }
  for (int i = BoardLowIndex; i <= BoardHighIndex; ++i) {
    const bool inside = i >= 0 && i < w * w && IsInsideCell(CellColumn(i), CellRow(i));
    const bool ring = i >= 0 && i < w * w && !inside;
    const bool margin = i >= -(4 * w + 3) && i <= w * w + 4 * w + 3 && !inside && !ring;
    if (ring && Board[i] != CellBorder) return testing::AssertionFailure() << "ring cell " << i;
    if (margin && Board[i] != CellEmpty) return testing::AssertionFailure() << "margin cell " << i;
    if (inside && Board[i] > CellOther) return testing::AssertionFailure() << "inside cell " << i;
    if (inside && Board[i] != CellEmpty && !listed.count(i)) {
      return testing::AssertionFailure() << "stone on " << i << " is not in MoveList";
    }
  }
  if (index != PositionIndex || key != PositionKey) {
    return testing::AssertionFailure() << "hash keys do not match the stones";
  }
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
