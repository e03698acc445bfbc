// The threat filter under renju: Black may not play its forbidden points.
//
// Black's value at a forbidden cell is read as 0, so that neither side
// counts on a Black threat that Black cannot make, and the forbidden cells
// leave Black's list. A forced Black answer that is forbidden is no answer:
// White's five or open four then wins.
#pragma once

#include <cstdint>

#include "dyno/game_rule.h"
#include "mozek/candidates/threat_filter.h"

namespace tarvik {

// ThreatFilter for a node of `mover` (a stone code, 1 or 2) under renju,
// where Black is the player `black`. list[1 .. length] as ThreatFilter takes
// it. When Black is to move, the result holds no forbidden cell, and entry 1
// is a legal cell whenever the board has one.
ThreatFilterResult RenjuThreatFilter(std::uint16_t* list, std::uint16_t length, std::uint8_t mover,
                                     Player black, std::uint8_t threatFlag);

// Whether Black (code black) may not play the empty cell c, where its value
// is `value`: judged only where the value or the neighbours leave room for
// a forbidden shape. The filter's judgement, for readers that must agree
// with it.
bool BlackMayNotPlay(std::uint16_t c, std::uint32_t value, std::uint8_t black);

// The first empty inside cell that Black may play, or 0 when there is none.
std::uint16_t FirstLegalBlackCell(Player black);

}  // namespace tarvik
