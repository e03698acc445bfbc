// The threat filter of the rule in force, for searches that work on the
// position on the board: under renju the one that keeps Black off its
// forbidden cells, else the plain one.
#pragma once

#include <cstdint>

#include "mozek/candidates/threat_filter.h"

namespace tarvik {

// The player whose moves the rule restricts: Black under renju, 0 under
// the other rules. The one place these searches read the rule state.
std::uint8_t RestrictedPlayer();

// ThreatFilter or RenjuThreatFilter on list[1 .. count] for `mover`, with
// the threat map's values of both players.
ThreatFilterResult FilterForRule(std::uint16_t* list, std::uint16_t count, std::uint8_t mover,
                                 std::uint8_t threatFlag);

}  // namespace tarvik
