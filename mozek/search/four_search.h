// The search for a win by continuous fours: the attacker plays only moves
// that make a four, the defender only the block the threat filter leaves
// it, until the attacker wins (a five, two fives at once, or a four the
// defender may not block) or runs out of fours. A counter-four of the
// defender forces the attacker to block in turn, and it goes on only when
// that block is a four too.
//
// Each position's moves are read from the threat map by the filter's rules
// (mozek/search/four_reading.h), and what a search found from a position
// is kept in the four table (mozek/search/four_table.h), which answers the
// same position again for one position's count.
//
// It works on the position on the board and leaves it as it found it; the
// threat map follows every stone (RefreshEvaluation at each position).
#pragma once

#include <cstdint>

namespace tarvik {

// Whether `attacker`, to move, wins by at most maxFours fours of its own.
// Every position it reaches adds one to nodes, one the table answers too;
// it gives up (false) once nodes reaches nodeCap.
bool FindFourWin(std::uint8_t attacker, int maxFours, std::uint32_t& nodes, std::uint32_t nodeCap);

}  // namespace tarvik
