// Position hash keys and the engine's pseudo-random generator.
//
// PositionIndex (22 bits, the transposition slot) and PositionKey (64 bits,
// compared in full) are exclusive-or sums of per-cell keys over the stones on
// the board, so they depend only on which stones stand where.
#pragma once

#include <cstdint>

#include "bcrt/checks.h"
#include "mozek/types.h"

namespace tarvik {

// Linear congruential generator, seeded once per process by InitHashKeys.
extern std::uint32_t RandomState;
constexpr std::uint32_t RandomSeed = 11879625;

// One step of the generator, then a value below range (the high half of
// state * range).
std::uint32_t DrawRandom(std::uint32_t range);

// Per-cell keys for player codes 1 and 2 and cells 8 .. 460 (the inside cells
// of every board size). Indexed [code][cell]; other entries stay 0.
constexpr int KeyFirstCell = 8;
constexpr int KeyLastCell = 460;
extern std::uint32_t IndexKeys[3][KeyLastCell + 1];   // below 2^22
extern std::uint64_t VerifyKeys[3][KeyLastCell + 1];  // lowest bit always 0

extern std::uint32_t PositionIndex;
extern std::uint64_t PositionKey;

// Seeds the generator and fills the key tables: 2718 draws, player 2's keys
// of each cell before player 1's.
void InitHashKeys();

// Adds or removes (the same operation) a stone of code 1 or 2 on a cell.
inline void ToggleStoneKeys(std::uint8_t code, unsigned cell) {
  TARVIK_CHECK(code - 1u < 2u && cell - KeyFirstCell <= KeyLastCell - KeyFirstCell,
               "a stone has code 1 or 2 and stands on an inside cell");
  PositionIndex ^= IndexKeys[code][cell];
  PositionKey ^= VerifyKeys[code][cell];
}

// The key of the stones of positionKey with `player` (1 or 2) to move, for
// the tables whose entries hold for one side to move: the same stones with
// the other side to move are another entry.
inline std::uint64_t KeyWithPlayerToMove(std::uint64_t positionKey, std::uint8_t player) {
  return positionKey ^ (player == CellOwn ? 0 : 0x9E3779B97F4A7C15ull);
}

// Hash values for the empty board.
inline void ClearPositionKeys() {
  PositionIndex = 0;
  PositionKey = 0;
}

}  // namespace tarvik
