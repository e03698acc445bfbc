// A from-scratch recount of the position: do Board, MoveList, MoveCount,
// PositionIndex and PositionKey describe one and the same set of stones?
//
// Everything that keeps these in step works incrementally (PutStone,
// RemoveLastStone, the search's temporary stones), so a fault in any of them
// shows only as a disagreement between them. The check recomputes what each
// one says and names the first disagreement. It reads about a thousand bytes
// and writes nothing, so it can run after every command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "mozek/types.h"

namespace tarvik {

// Nothing when the position is consistent; otherwise a short description of
// the first disagreement found. What is checked, in this order:
//   - Before the first START (BoardWidth 0) nothing may have been written:
//     no stones, hash values 0 and every byte of Board 0.
//   - BoardWidth is 7 .. 22, and LastCell and DirectionStep follow from it.
//   - MoveCount is at most n * n; every stone MoveList[1 .. MoveCount] is
//     on an inside cell that holds code 1 or 2, no cell twice.
//   - Every other inside cell is empty, the border ring (indices 0 ..
//     w*w - 1 outside the inside cells) is all 3, and the margins
//     -(4w + 3) .. -1 and w*w .. w*w + 4w + 3 are all 0. Storage beyond the
//     margins of the current width is not read by anything and not checked.
//   - PositionIndex and PositionKey equal the exclusive-or of the keys of
//     the listed stones.
std::optional<std::string> FindPositionFault();

// The position as it stands: all of Board's storage, the listed stones,
// MoveCount, BoardWidth and the hash values. What a refused command must
// leave exactly as it was.
struct PositionSnapshot {
  std::uint8_t board[BoardStorageSize];
  std::uint16_t moves[MoveListCapacity + 1];  // entries 1 .. count
  std::uint16_t count;
  std::uint16_t width;
  std::uint32_t index;
  std::uint64_t key;

  static PositionSnapshot Take();
  // The position on the board is still the one taken.
  bool Matches() const;
  // Same board, same listed stones (entries past count are not compared).
  bool operator==(const PositionSnapshot& other) const;
};

}  // namespace tarvik
