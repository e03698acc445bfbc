// The threat filter: prunes a node's candidate list to forced answers and
// threats, puts the threat moves first and recognises decided positions.
#pragma once

#include <cstdint>

#include "dyno/pattern_classes.h"

namespace tarvik {

// Outcome codes: positive proves the node for its side to move, negative
// disproves it; the magnitude is the plies to the expected end.
constexpr std::int16_t OutcomeUndecided = 0;
constexpr std::int16_t OutcomeFiveNow = 1;
constexpr std::int16_t OutcomeDoubleFour = 3;
constexpr std::int16_t OutcomeTwoFives = -2;
constexpr std::int16_t OutcomeCannotHold = -4;

// The verdict's thresholds, in cell-value units: sums of pattern classes
// over the four lines of a cell. Public for readers that must agree with
// the filter.
constexpr std::uint32_t TwoEdgeFours = 2 * EdgeFour;            // 168520
constexpr std::uint32_t TwoFours = 2 * Four;                    // 4680
constexpr std::uint32_t FourAndOpenThree = Four + OpenThree;    // 2632
constexpr std::uint32_t FourAndOpenTwo = Four + OpenTwo;        // 2344
constexpr std::uint32_t OpenThreeAndTwo = OpenThree + OpenTwo;  // 296
constexpr std::uint32_t TwoOpenTwos = 2 * OpenTwo;              // 8

// The classes in bits: from the open three (0x124) up, each class is the
// open three plus its own bits: a four adds 0x800, an edge four 0x14800, an
// open four 0x24800 and a five 0x84800. So a mask can ask what a value holds.
//
// MarkIgnoredBits (bits 11, 14 and 16) is what a four and an edge four add
// to an open three. With them cleared, a lone four or edge four reads as an
// open three (292), below the open three and open two (296) that makes a
// threat move; a four with more on its other lines, two fours (which carry
// into bit 12), an open four (bit 17) or a five (bit 19) still reaches it.
constexpr std::uint32_t MarkIgnoredBits = 0x14800;
static_assert((Four & ~MarkIgnoredBits) == OpenThree && (EdgeFour & ~MarkIgnoredBits) == OpenThree);
// FiveBackingBits (bits 15 to 17) of the opponent's five cell tell whether
// the five comes with an edge four or an open four on another line through
// the same cell (0x99248, 0xA9248) or with a second five (0x109248). A five
// alone, or with fours and threes on its other lines, sets none of them. It
// is a bit test, not a threshold.
constexpr std::uint32_t FiveBackingBits = 0x38000;
static_assert((Five & FiveBackingBits) == 0 && ((Five + Four) & FiveBackingBits) == 0);
static_assert(((Five + EdgeFour) & FiveBackingBits) != 0 &&
              ((Five + OpenFour) & FiveBackingBits) != 0);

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
