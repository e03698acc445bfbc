// Shared types and constants of the engine: cell codes, board limits and
// list capacities. The pattern classes are in dyno/pattern_classes.h.
#pragma once

#include <cstdint>

namespace tarvik {

// Cell index into the bordered board: inside cell (x, y) is y * BoardWidth + x,
// columns and rows counted from 1.
using Cell = std::uint16_t;

// Cell codes; the two players are always named by the codes 1 and 2.
constexpr std::uint8_t CellEmpty = 0;
constexpr std::uint8_t CellOwn = 1;    // a stone of the engine (player 1)
constexpr std::uint8_t CellOther = 2;  // a stone of the opponent (player 2)
constexpr std::uint8_t CellBorder = 3;

// The other player: 1 for 2, 2 for 1.
constexpr std::uint8_t Opponent(std::uint8_t player) {
  return static_cast<std::uint8_t>(CellOwn + CellOther - player);
}

// Board sizes from 5 to 20; BoardWidth is the size plus the border ring.
constexpr int MinBoardSize = 5;
constexpr int MaxBoardSize = 20;
constexpr int MinBoardWidth = MinBoardSize + 2;
constexpr int MaxBoardWidth = MaxBoardSize + 2;

// Board storage covers -(4w + 3) .. w*w + 4w + 3 for the largest width, so
// that five steps along any line from an inside cell stay in storage.
constexpr int BoardLowIndex = -(4 * MaxBoardWidth + 3);                                // -91
constexpr int BoardHighIndex = MaxBoardWidth * MaxBoardWidth + 4 * MaxBoardWidth + 3;  // 575
constexpr int BoardStorageSize = BoardHighIndex - BoardLowIndex + 1;                   // 667

// Per-cell score arrays cover indices 0 .. 22*22 - 1.
constexpr int CellArraySize = MaxBoardWidth * MaxBoardWidth;  // 484

// MoveList holds entries 1 .. 401 (entry 0 unused).
constexpr int MoveListCapacity = 401;

// Candidate lists count from entry 1 (entry 0 unused). CandidateLimit is
// the most entries any candidate source writes and the threat filter takes;
// a search node's list holds entries 1 .. CandidateLimit. CandidateCapacity
// is the room of a list that stands on its own (benchmarks, tests): entries
// 1 .. 50, more than any source writes, so a write past CandidateLimit
// shows.
constexpr std::uint16_t CandidateLimit = 28;
constexpr int CandidateCapacity = 50;
static_assert(CandidateCapacity > CandidateLimit);

}  // namespace tarvik
