// Shared types and constants of the engine: cell codes, board limits and the
// pattern classes every reader of the threat values compares against.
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

// Candidate lists: at most CandidateLimit entries are written, from entry 1;
// a node's list has room for CandidateCapacity entries.
constexpr std::uint16_t CandidateLimit = 28;
constexpr int CandidateCapacity = 50;

// Pattern classes: every window entry and every cell value is a sum of these.
constexpr std::uint32_t OpenTwo = 4;
constexpr std::uint32_t ClosedThree = 36;
constexpr std::uint32_t OpenThree = 292;
constexpr std::uint32_t WideOpenThree = 328;
constexpr std::uint32_t Four = 2340;
constexpr std::uint32_t EdgeFour = 84260;
constexpr std::uint32_t OpenFour = 149796;
constexpr std::uint32_t Five = 543012;
// A lift turns a four (2340) at the neighbour of an open four into an edge four.
constexpr std::uint32_t LiftBonus = EdgeFour - Four;  // 81920

}  // namespace tarvik
