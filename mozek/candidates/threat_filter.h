// The threat filter: prunes a node's candidate list to forced answers and
// threats, puts the threat moves first and recognises decided positions.
#pragma once

#include <cstdint>

namespace tarvik {

// Outcome codes: positive proves the node for its side to move, negative
// disproves it; the magnitude is the plies to the expected end.
constexpr std::int16_t OutcomeUndecided = 0;
constexpr std::int16_t OutcomeFiveNow = 1;
constexpr std::int16_t OutcomeDoubleFour = 3;
constexpr std::int16_t OutcomeTwoFives = -2;
constexpr std::int16_t OutcomeCannotHold = -4;

// What the filter makes of a list.
struct ThreatFilterResult {
  std::uint16_t length;   // entries 1 .. length are the pruned list
  std::uint16_t threats;  // entries 1 .. threats of it are the threat moves
  std::int16_t outcome;   // one of the outcome codes
};

// Filters list[1 .. length], length at most CandidateLimit (28), in place;
// the list only shrinks. own / other: the per-cell values of the side to move and of its
// opponent. threatFlag: LastMoveThreat of the side to move, non-zero when
// its latest move on the line of play was a threat move. Entry 1 is defined
// for every outcome, also when the pruned list is empty: it is the move the
// search plays when the root is decided.
ThreatFilterResult ThreatFilter(std::uint16_t* list, std::uint16_t length, const std::uint32_t* own,
                                const std::uint32_t* other, std::uint8_t threatFlag);

// Whether the latest ThreatFilter call marked the cell as a threat move.
// The line check also marks cells off the list; those marks change nothing
// in the call.
bool ThreatMarked(std::uint16_t cell);

}  // namespace tarvik
