// What the search for a win by fours needs of one position: the moves the
// rule's threat filter would leave the side to move there, as far as that
// search plays them, read straight from the threat map.
//
// The filter's verdict on a list depends only on the cells where either
// side's value is at least a four: those decide every rule of it that the
// search follows, and the fours it tries are among them. When every such
// cell is on the candidate list (no more than CandidateLimit cells are
// worth a four to the two sides together), the reading decides from those
// cells alone, by the filter's rules in the filter's order, and asks the
// renju judge only about the cells a verdict turns on. Otherwise, and where
// the defender's answer is anything but a block of a five, it builds the
// list and runs the filter.
//
// Both read the threat map as it stands: the caller refreshes it.
#pragma once

#include <cstdint>

#include "mozek/types.h"

namespace tarvik {

enum class FourVerdict : std::uint8_t {
  Won,    // the attacker wins here
  Lost,   // the attacker's fours end here
  Moves,  // cell[0 .. count - 1] go on
};

struct FourMoves {
  FourVerdict verdict = FourVerdict::Lost;
  unsigned count = 0;
  std::uint16_t cell[CandidateCapacity];
};

// The attacker to move. Won: the filter decides the position for it (a
// five, or two fours' worth on one cell). Lost: the filter decides it the
// other way, or the filtered list holds no four of the attacker's. Moves:
// the attacker's fours in the order the filter lists them (the block of
// the defender's five, when the attacker must block and the block is a
// four), at least one.
void ReadAttack(std::uint8_t attacker, FourMoves& out);

// After the attacker's four, the defender to move. Won: the defender
// cannot hold (two fives against it, more fours than it can answer, or
// under renju a block forbidden to Black). Lost: its answer is anything
// but the one block of a five (a five of its own, say). Moves: the block,
// in cell[0].
void ReadDefence(std::uint8_t attacker, FourMoves& out);

// The same from the candidate list and the rule's threat filter: the
// fallback of the readings above, and their reference.
void ReadAttackByFilter(std::uint8_t attacker, FourMoves& out);
void ReadDefenceByFilter(std::uint8_t attacker, FourMoves& out);

}  // namespace tarvik
