// Drawn renju positions, each with the kind of the marked cell for Black:
// one table that both the engine's judge and the tests' referee must give.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "support/game_rules.h"

namespace tarvik::test_support {

// A square board, one line a row, top row first: X a Black stone, O a
// White stone, * the empty cell judged, . empty.
struct DrawnForbidden {
  const char* name;
  const char* board;
  referee::Forbidden expected;
};

std::span<const DrawnForbidden> DrawnForbiddenCases();

// The rows of a drawing, blank lines left out.
std::vector<std::string> DrawnRows(const char* board);

void PrintTo(const DrawnForbidden& drawn, std::ostream* out);

}  // namespace tarvik::test_support
