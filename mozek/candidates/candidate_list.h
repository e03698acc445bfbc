// The candidate list: the best cells of a position by their threat value.
#pragma once

#include <cstdint>

namespace tarvik {

// Fills list[1 .. count] with the cells from BoardWidth + 1 to LastCell
// with the greatest non-zero value (unsigned), best first, ties to the
// lower index: at most CandidateLimit (28) of them, so the list needs room
// for entries 1 .. CandidateLimit, as a search node's has. Gives count;
// the list is untouched when no cell qualifies. values has CellArraySize
// entries: the scan reads a few entries past LastCell and ignores them.
std::uint16_t SelectCandidates(std::uint16_t* list, const std::uint32_t* values);

// The same result by one plain scan with insertion into the held list: the
// reference of the fast path, which falls back to it for values outside
// the range it packs.
std::uint16_t SelectCandidatesPlain(std::uint16_t* list, const std::uint32_t* values);

}  // namespace tarvik
