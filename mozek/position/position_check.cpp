/*
 * Recounts the position from MoveList and compares the result with the board and the stored hash
 * values, and also takes and compares whole copies of the position. FindPositionFault runs its
 * tests in an order where each one makes the next one's indexing valid: width first, then the
 * stone count, then the listed cells. Each helper returns a message at the first mismatch and
 * nothing when its part agrees.
 */
#include "mozek/position/position_check.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mozek/position/board.h"
#include "mozek/position/keys.h"

namespace tarvik {

namespace {

std::string Text(int value) { return std::to_string(value); }

std::string Hex(std::uint64_t value) {
  // Room for 0x, sixteen digits and the closing zero.
  char text[19];
  std::snprintf(text, sizeof text, "0x%" PRIX64, value);
  return text;
}

// Before the first START: the board as the process started it.
std::optional<std::string> FaultOfNoBoard() {
  if (MoveCount != 0) return "no board yet, but MoveCount is " + Text(MoveCount);
  if (PositionIndex != 0 || PositionKey != 0) return "no board yet, but the hash values are not 0";
  for (int i = BoardLowIndex; i <= BoardHighIndex; ++i) {
    if (Board[i] != CellEmpty) {
      return "no board yet, but index " + Text(i) + " holds code " + Text(Board[i]);
    }
  }
  return std::nullopt;
}

std::optional<std::string> FaultOfGeometry(int w) {
  if (!IsValidWidth(static_cast<std::uint16_t>(w))) return "BoardWidth is " + Text(w);
  // The last inside cell lies at row w - 2, column w - 2: for width 7 that is 5 * 7 + 5 = 40, the
  // same as 49 - 7 - 2.
  if (LastCell != w * w - w - 2) return "LastCell is " + Text(LastCell) + " for width " + Text(w);
  // One step along the row, then into the next row: one column back, straight, one column on.
  const int steps[4] = {1, w - 1, w, w + 1};
  for (int d = 0; d < 4; ++d) {
    if (DirectionStep[d] != steps[d]) {
      return "DirectionStep[" + Text(d) + "] is " + Text(DirectionStep[d]) + " for width " +
             Text(w);
    }
  }
  return std::nullopt;
}

// Board-internal (column, row) of an index 0 .. w*w - 1 is an inside cell.
bool IsInside(int i, int w) {
  const int column = i % w;
  const int row = i / w;
  return column >= 1 && column <= w - 2 && row >= 1 && row <= w - 2;
}

// Every index of the margins -(4w + 3) .. -1 and w*w .. w*w + 4w + 3 is 0.
std::optional<std::string> FaultOfMargins(int w) {
  // For width 7 the reach is 31, so the ranges are -31 .. -1 and 49 .. 80.
  const int reach = 4 * w + 3;
  const int ranges[2][2] = {{-reach, -1}, {w * w, w * w + reach}};
  for (const auto& range : ranges) {
    for (int i = range[0]; i <= range[1]; ++i) {
      if (Board[i] != CellEmpty) return "margin index " + Text(i) + " holds code " + Text(Board[i]);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindPositionFault() {
  const int w = BoardWidth;
  if (w == 0) return FaultOfNoBoard();
  // Everything below takes its bounds from w, so a wrong width has to end the check here.
  if (auto fault = FaultOfGeometry(w)) return fault;
  const int n = w - 2;
  // This also limits how far the loop below reads MoveList.
  if (MoveCount > n * n) return "MoveCount is " + Text(MoveCount) + " on a board of " + Text(n * n);

  // The stones of the list, recounted into the hash values; listedAt[i] is
  // the list entry that names cell i, or 0.
  std::uint16_t listedAt[MaxBoardWidth * MaxBoardWidth] = {};
  std::uint32_t index = 0;
  std::uint64_t key = 0;
  for (int k = 1; k <= MoveCount; ++k) {
    const int cell = MoveList[k];
    const auto entry = [&] { return "MoveList[" + Text(k) + "] = " + Text(cell); };
    // IsInside expects an index below w * w; past both tests, cell can index Board and listedAt.
    if (cell >= w * w || !IsInside(cell, w)) return entry() + " is not an inside cell";
    const int code = Board[cell];
    if (code != CellOwn && code != CellOther) return entry() + " holds code " + Text(code);
    // List entries count from 1, which leaves 0 free to mean not listed.
    if (listedAt[cell] != 0) return entry() + " is also MoveList[" + Text(listedAt[cell]) + "]";
    listedAt[cell] = static_cast<std::uint16_t>(k);
    index ^= IndexKeys[code][cell];
    key ^= VerifyKeys[code][cell];
  }

  // The ring and the inside cells, row by row; then the margins.
  for (int row = 0; row < w; ++row) {
    for (int column = 0; column < w; ++column) {
      const int i = row * w + column;
      const int code = Board[i];
      const bool inside = row >= 1 && row <= n && column >= 1 && column <= n;
      if (!inside && code != CellBorder) {
        return "border cell " + Text(i) + " holds code " + Text(code);
      }
      // Listed cells were already found to hold code 1 or 2, so only a stone missing from the list
      // is left to catch.
      if (inside && code != CellEmpty && listedAt[i] == 0) {
        return "inside cell " + Text(i) + " holds code " + Text(code) + " but is not in MoveList";
      }
    }
  }
  if (auto fault = FaultOfMargins(w)) return fault;

  // Compared last: a difference here means board and list agree and the hash value has drifted.
  if (index != PositionIndex) {
    return "PositionIndex is " + Hex(PositionIndex) + ", the stones give " + Hex(index);
  }
  if (key != PositionKey) {
    return "PositionKey is " + Hex(PositionKey) + ", the stones give " + Hex(key);
  }
  return std::nullopt;
}

PositionSnapshot PositionSnapshot::Take() {
  PositionSnapshot s;
  std::memcpy(s.board, BoardStorage, sizeof s.board);
  // Copies entries past count as well; the comparisons skip those and entry 0.
  std::memcpy(s.moves, MoveList, sizeof s.moves);
  s.count = MoveCount;
  s.width = BoardWidth;
  s.index = PositionIndex;
  s.key = PositionKey;
  return s;
}

bool PositionSnapshot::Matches() const {
  // The counts are compared before the lists, so both lists have the same length when read. With
  // count 0 the list comparison covers no bytes and holds.
  return std::memcmp(board, BoardStorage, sizeof board) == 0 && count == MoveCount &&
         std::memcmp(moves + 1, MoveList + 1, count * sizeof moves[0]) == 0 &&
         width == BoardWidth && index == PositionIndex && key == PositionKey;
}

bool PositionSnapshot::operator==(const PositionSnapshot& other) const {
  return std::memcmp(board, other.board, sizeof board) == 0 && count == other.count &&
         std::memcmp(moves + 1, other.moves + 1, count * sizeof moves[0]) == 0 &&
         width == other.width && index == other.index && key == other.key;
}

}  // namespace tarvik
