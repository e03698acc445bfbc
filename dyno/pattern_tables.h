// Line-pattern tables: the value, for each player, of every content of an
// 11-cell window of a line centred on an empty cell.
//
// Window code: sum of code(k) * 4^(5 - k) for offsets k = -5 .. +5, so the
// cell at +5 is the lowest base-4 digit and the centre sits in bits 10-11.
// Entry layout: bits 2.. the value (a multiple of 4), bits 0-1 the lift flag
// (1: lift the cell at offset -1, 2: lift the cell at offset +1).
#pragma once

#include <cstdint>

namespace tarvik {

constexpr std::uint32_t WindowCount = 1u << 22;  // 4^11 codes
constexpr std::uint32_t LiftFlagMask = 3;
constexpr std::uint32_t LiftBefore = 1;  // lift offset -1
constexpr std::uint32_t LiftAfter = 2;   // lift offset +1

// PatternTable1: values for player 1 (own stone 1, blockers 2 and 3).
// PatternTable2: the same for player 2: PatternTable2[swap(code)] ==
// PatternTable1[code], swap exchanging the digits 1 and 2.
extern std::uint32_t PatternTable1[WindowCount];
extern std::uint32_t PatternTable2[WindowCount];

// 1 until BuildPatternTables has filled both tables.
extern std::uint8_t TablesPending;

// Fills both tables and clears TablesPending. Run once per process, by the
// first evaluation refresh.
void BuildPatternTables();

// Huge pages for both tables where granted, then the build if it is still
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
