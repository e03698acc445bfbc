// The threat filter: prunes a node's candidate list to forced answers and
// threats, puts the threat moves first and recognises decided positions.
#pragma once

#include <cstdint>

namespace tarvik {

// Written into CellScoreSum to mark a threat move; never a real value (real
// values are multiples of 4).
constexpr std::uint32_t ThreatMark = 65535;

// Outcome codes: positive proves the node for its side to move, negative
// disproves it; the magnitude is the plies to the expected end.
constexpr std::int16_t OutcomeUndecided = 0;
constexpr std::int16_t OutcomeFiveNow = 1;
constexpr std::int16_t OutcomeDoubleFour = 3;
constexpr std::int16_t OutcomeTwoFives = -2;
constexpr std::int16_t OutcomeCannotHold = -4;

// count: in, the list length; out, the number of threat moves (first in the
// list). own / other: the per-cell values of the side to move and of its
// opponent. outcome: out. threatFlag: LastMoveThreat of the side to move.
// Gives the new list length.
std::uint16_t ThreatFilter(std::uint16_t& count, std::uint16_t* list, const std::uint32_t* own,
                           const std::uint32_t* other, std::int16_t& outcome,
                           std::uint8_t threatFlag);

}  // namespace tarvik
