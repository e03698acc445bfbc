// Line-pattern tables: the value, for each player, of every content of an
// 11-cell window of a line centred on an empty cell.
//
// Window code: sum of code(k) * 4^(5 - k) for offsets k = -5 .. +5, so the
// cell at +5 is the lowest base-4 digit and the centre sits in bits 10-11.
// Entry layout: bits 2.. the value (a multiple of 4), bits 0-1 the lift flag
// (1: lift the cell at offset -1, 2: lift the cell at offset +1).
#pragma once

#include <cstdint>

#include "dyno/pattern_classes.h"

namespace tarvik {

constexpr std::uint32_t WindowCount = 1u << 22;  // 4^11 codes
constexpr std::uint32_t LiftFlagMask = 3;
constexpr std::uint32_t LiftBefore = 1;  // lift offset -1
constexpr std::uint32_t LiftAfter = 2;   // lift offset +1

// The tables of both players, one byte per window code. A window's entry
// for player 1 (own stone 1, blockers 2 and 3) and its entry for player 2
// (the same with the digits 1 and 2 exchanged: the entry of player 2 at
// swap(code) is the entry of player 1 at code) form a pair. Only
// PatternPairCount distinct pairs occur over all codes, so PatternIndex
// holds the number of each code's pair and PatternPairs the pairs: one
// cache line of the 4 MiB index per window, and a pair list that stays in
// the first-level cache. The build stops the process if the window rule
// ever gives a different number of pairs.
//
// A pair packs both entries, lift flags included: player 1's entry in bits
// 0-31, player 2's in bits 32-63. Masked with PairValueMask it holds the two
// values; masked with PairLiftMask, the two lift flags.
constexpr int PatternPairCount = 79;
static_assert(PatternPairCount <= 256, "a pair number must fit its byte");
constexpr std::uint64_t PairLiftMask = std::uint64_t{LiftFlagMask} << 32 | LiftFlagMask;
constexpr std::uint64_t PairValueMask = ~PairLiftMask;

extern std::uint8_t PatternIndex[WindowCount];
extern std::uint64_t PatternPairs[PatternPairCount];

// Both entries of a window code, packed as above.
inline std::uint64_t PatternPair(std::uint32_t code) { return PatternPairs[PatternIndex[code]]; }

// The entry of a window code for player 1 or 2 (the player's cell code).
inline std::uint32_t PatternEntry(std::uint32_t code, int player) {
  return static_cast<std::uint32_t>(PatternPair(code) >> (player == 1 ? 0 : 32));
}

// 1 until BuildPatternTables has filled both tables.
extern std::uint8_t TablesPending;

// Fills PatternIndex and PatternPairs and clears TablesPending. Run once per
// process, by the first evaluation refresh.
void BuildPatternTables();

// Huge pages for the index table where granted, then the build if it is still
// pending: run once per process, before the first search.
void PreparePatternTables();

// The code of the reversed window: offset k moved to offset -k.
constexpr std::uint32_t MirrorWindow(std::uint32_t code) {
  std::uint32_t x = code;
  x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
  x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
  x = ((x >> 8) & 0x00FF00FFu) | ((x & 0x00FF00FFu) << 8);
  x = (x >> 16) | (x << 16);
  return x >> 10;  // 16 digits reversed; the window's 11 are the top ones
}

// The code of the same window seen by the other player: digits 1 and 2
// exchanged, 0 and 3 kept.
constexpr std::uint32_t SwapWindowColours(std::uint32_t code) {
  const std::uint32_t differ = (code ^ (code >> 1)) & 0x155555u;
  return code ^ (differ | (differ << 1));
}

// An entry with lift flags 1 and 2 exchanged (the entry of the mirror).
constexpr std::uint32_t ExchangeLiftFlags(std::uint32_t entry) {
  return (entry & ~LiftFlagMask) | ((entry & 1) << 1) | ((entry >> 1) & 1);
}

// The value of one window for player 1 by the window rule alone (0 for an
// occupied centre).
std::uint32_t EvaluateWindow(std::uint32_t code);

// The entry PatternTable1 holds for a window: its own value, or, when the
// mirror code is smaller, the mirror's value with lift flags exchanged.
std::uint32_t WindowEntry(std::uint32_t code);

}  // namespace tarvik
