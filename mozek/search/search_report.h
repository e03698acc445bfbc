// The report of one move request (SearchLimits::report): the clock it
// counts its ms on, and the parts every search type writes alike.
#pragma once

#include <cstdint>

#include "mozek/search/search_limits.h"

namespace tarvik {

// Where a move's reports go, and when the move started on the limits'
// clock. A search without a report gets none and reads no clock for one.
struct MoveReport {
  const SearchLimits* limits;
  std::uint64_t start;
};

// A report of the type with the node count and the ms since the start.
SearchReport StartReport(const MoveReport& move, SearchType type, std::uint32_t nodes);

// Adds the cell to the report's line, while there is room.
void AppendMove(SearchReport& report, std::uint16_t cell);

}  // namespace tarvik
