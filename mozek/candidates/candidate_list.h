// The candidate list: the best cells of a position by their threat value.
#pragma once

#include <cstdint>

namespace tarvik {

// Fills list[1 .. count] with the cells from BoardWidth + 1 to LastCell
// with the greatest non-zero value (unsigned), best first, ties to the
// lower index: at most CandidateLimit (28) of them, so the list needs room
// for entries 1 .. CandidateLimit, as a search node's has. Gives count;
// the list is untouched when no cell qualifies.
std::uint16_t SelectCandidates(std::uint16_t* list, const std::uint32_t* values);

}  // namespace tarvik
