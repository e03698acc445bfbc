// Proof and disproof numbers of the search.
//
// A number is an unsigned 32-bit value, always compared as a whole:
//
//   bit 31  30  29 ........................ 0
//      [ I | Q |          count            ]
//
//   count  bits 0-29: the number of positions still to settle.
//   Q      bit 30, the quiet flag: the value depends on a quiet move (a
//          candidate after the threat moves) at the node or below it.
//   I + Q  bits 31 and 30 together mark infinity; written as 0xC0000001.
//          Any value with bit 31 set counts as infinite.
//
// So every flagged value ranks above every plain one, and every infinite
// value above both: the search follows threats first. A ProofNumber of 0
// proves the statement "the node's Mover wins", a DisproofNumber of 0
// disproves it.
#pragma once

#include <cstdint>

namespace tarvik {

constexpr std::uint32_t CountMask = 0x3FFFFFFF;
constexpr std::uint32_t QuietFlag = 0x40000000;
constexpr std::uint32_t FlagMask = 0xC0000000;
constexpr std::uint32_t InfiniteBit = 0x80000000;
constexpr std::uint32_t Infinity = 0xC0000001;
constexpr std::uint32_t QuietOne = QuietFlag | 1;  // a quiet move not tried yet

// Sums saturate at this count, one below the full mask: a count never runs
// into the flag bits, and no value ever reaches 0xFFFFFFFF, the start value
// of a minimum, so every option can take the minimum.
constexpr std::uint32_t CountLimit = CountMask - 1;

inline bool IsInfinite(std::uint32_t number) { return (number & InfiniteBit) != 0; }

}  // namespace tarvik
