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

}  // namespace tarvik
