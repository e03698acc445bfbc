#include "mozek/position/position_check.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "mozek/position/board.h"
#include "mozek/position/keys.h"

namespace tarvik {

namespace {

std::string Text(int value) { return std::to_string(value); }

std::string Hex(std::uint64_t value) {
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
  if (LastCell != w * w - w - 2) return "LastCell is " + Text(LastCell) + " for width " + Text(w);
  const int steps[4] = {1, w - 1, w, w + 1};
  for (int d = 0; d < 4; ++d) {
    if (DirectionStep[d] != steps[d]) {
      return "DirectionStep[" + Text(d) + "] is " + Text(DirectionStep[d]) + " for width " +
             Text(w);
    }
  }
  return std::nullopt;
}

// Index ranges of the board for width w: the inside cells, the border ring
// around them and the margins beyond it.
enum class Zone { Inside, Ring, Margin, Beyond };

Zone ZoneOf(int i, int w) {
  const int n = w - 2;
  if (i >= 0 && i < w * w) {
    const int column = i % w;
    const int row = i / w;
    const bool inside = column >= 1 && column <= n && row >= 1 && row <= n;
    return inside ? Zone::Inside : Zone::Ring;
  }
  return i >= -(4 * w + 3) && i <= w * w + 4 * w + 3 ? Zone::Margin : Zone::Beyond;
}

}  // namespace

std::optional<std::string> FindPositionFault() {
  const int w = BoardWidth;
  if (w == 0) return FaultOfNoBoard();
  if (auto fault = FaultOfGeometry(w)) return fault;
  const int n = w - 2;
  if (MoveCount > n * n) return "MoveCount is " + Text(MoveCount) + " on a board of " + Text(n * n);

  // The stones of the list, recounted into the hash values; listedAt[i] is
  // the list entry that names cell i, or 0.
  std::uint16_t listedAt[MaxBoardWidth * MaxBoardWidth] = {};
  std::uint32_t index = 0;
  std::uint64_t key = 0;
  for (int k = 1; k <= MoveCount; ++k) {
    const int cell = MoveList[k];
    const auto entry = [&] { return "MoveList[" + Text(k) + "] = " + Text(cell); };
    if (cell >= w * w || ZoneOf(cell, w) != Zone::Inside) return entry() + " is not an inside cell";
    const int code = Board[cell];
    if (code != CellOwn && code != CellOther) return entry() + " holds code " + Text(code);
    if (listedAt[cell] != 0) return entry() + " is also MoveList[" + Text(listedAt[cell]) + "]";
    listedAt[cell] = static_cast<std::uint16_t>(k);
    index ^= IndexKeys[code][cell];
    key ^= VerifyKeys[code][cell];
  }

  for (int i = BoardLowIndex; i <= BoardHighIndex; ++i) {
    const int code = Board[i];
    switch (ZoneOf(i, w)) {
      case Zone::Inside:
        if (code != CellEmpty && listedAt[i] == 0) {
          return "inside cell " + Text(i) + " holds code " + Text(code) + " but is not in MoveList";
        }
        break;
      case Zone::Ring:
        if (code != CellBorder) return "border cell " + Text(i) + " holds code " + Text(code);
        break;
      case Zone::Margin:
        if (code != CellEmpty) return "margin index " + Text(i) + " holds code " + Text(code);
        break;
      case Zone::Beyond:
        break;
    }
  }

  if (index != PositionIndex) {
    return "PositionIndex is " + Hex(PositionIndex) + ", the stones give " + Hex(index);
  }
  if (key != PositionKey) {
    return "PositionKey is " + Hex(PositionKey) + ", the stones give " + Hex(key);
  }
  return std::nullopt;
}

}  // namespace tarvik
