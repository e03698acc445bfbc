// Candidate lists where the threat map has nothing to say: the reply to a
// single stone and the most open cells of a quiet board.
#pragma once

#include <cstdint>

namespace tarvik {

// Exactly one stone on the board: list[1] := an empty neighbour of it,
// chosen at random among those nearest the board centre. Gives 1 (one draw
// of the generator), or 0.
std::uint16_t RandomReplyMove(std::uint16_t* list);

// The CandidateLimit (28) empty cells with the most open surroundings, most
// open first, into list[1 ..]; gives their number.
std::uint16_t OpenAreaCandidates(std::uint16_t* list);

// The open-area rating of an empty inside cell (smaller is more open): the
// average over the empty cells m of its 5 by 5 block of the sum of 1/a^3 +
// 1/b^3 for the free runs a and b of m in the four directions.
double OpenAreaRating(int cell);

}  // namespace tarvik
