// Placeholder until the pattern-table build lands.
#include "dyno/pattern_tables.h"

namespace tarvik {

std::uint32_t PatternTable1[WindowCount];
std::uint32_t PatternTable2[WindowCount];
std::uint8_t TablesPending = 1;

void BuildPatternTables() { TablesPending = 0; }

}  // namespace tarvik
