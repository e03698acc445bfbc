#include "mozek/candidates/renju_filter.h"

#include <cstring>

#include "bcrt/checks.h"
#include "dyno/pattern_classes.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/types.h"

namespace tarvik {

namespace {

// Black's values with its forbidden cells of the current list read as 0;
// rewritten for every node that has such a cell.
std::uint32_t BlackValuesWithoutForbidden[CellArraySize];

// The forbidden cells of the list as it came in.
struct ForbiddenCells {
  unsigned count = 0;
  std::uint16_t cell[CandidateLimit];

  bool Holds(std::uint16_t c) const {
    for (unsigned i = 0; i < count; ++i)
      if (cell[i] == c) return true;
    return false;
  }
};

// Takes the forbidden cells out of entries 1 .. result.length, keeping the
// order of the threat moves and of the rest.
void DropForbidden(std::uint16_t* list, ThreatFilterResult& result,
                   const ForbiddenCells& forbidden) {
  unsigned kept = 0, threats = 0;
  for (unsigned i = 1; i <= result.length; ++i) {
    if (forbidden.Holds(list[i])) continue;
    list[++kept] = list[i];
    if (i <= result.threats) ++threats;
  }
  result.length = static_cast<std::uint16_t>(kept);
  result.threats = static_cast<std::uint16_t>(threats);
}

// Under renju Black's values come from the exact-five tables, where every
// line through a cell in which Black's stone would make a four is worth at
// least a four, one with a three at least an open three, and one with two
// fours at least two open threes (the pattern-table tests check all three
// over every window). A double three or double four therefore needs at
// least two open threes' worth at the cell. An overline shows in no value:
// it needs five Black stones next to the cell along one line.
constexpr std::uint32_t LeastForbiddenValue = 2 * OpenThree;

bool MayMakeOverline(std::uint16_t c, std::uint8_t black) {
  const std::uint8_t* at = Board + c;
  for (int d = 0; d < 4; ++d) {
    const int step = DirectionStep[d];
    // Five stones next to the cell have three in a row on one side of it.
    const bool after = at[step] == black && at[2 * step] == black && at[3 * step] == black;
    const bool before = at[-step] == black && at[-2 * step] == black && at[-3 * step] == black;
    if (!after && !before) continue;
    int run = 0;  // the border stops both walks
    for (int k = step; at[k] == black; k += step) ++run;
    for (int k = -step; at[k] == black; k -= step) ++run;
    if (run >= 5) return true;
  }
  return false;
}

// White to move: Black's values count only from a four up (the filter
// compares the opponent's values with a four and more), and a five is never
// forbidden, so only Black's fours are judged. The filter reads the
// opponent's values at the listed cells alone: those are all the copy holds.
//
// A forbidden cell is no threat of Black's, but it is still a cell of
// Black's line, and a White stone there blocks it: .XXX. whose left end is
// forbidden to Black is still an open three by its right end, and White may
// answer at either. So when the filter cuts White's list down to answers
// to Black's threats short of a five, the forbidden cells it lost go back
// at its end.
ThreatFilterResult WhiteToMove(std::uint16_t* list, std::uint16_t length,
                               const std::uint32_t* blackValues, const std::uint32_t* whiteValues,
                               std::uint8_t black, std::uint8_t threatFlag) {
  ForbiddenCells forbidden;
  std::uint32_t blackMax = 0;
  for (unsigned i = 1; i <= length; ++i) {
    const std::uint16_t c = list[i];
    const std::uint32_t v = blackValues[c];
    if (v > blackMax) blackMax = v;
    const bool taken = v >= Four && v < Five && IsForbidden(c, black);
    BlackValuesWithoutForbidden[c] = taken ? 0 : v;
    if (taken) forbidden.cell[forbidden.count++] = c;
  }
  if (forbidden.count == 0) return ThreatFilter(list, length, whiteValues, blackValues, threatFlag);
  ThreatFilterResult result =
      ThreatFilter(list, length, whiteValues, BlackValuesWithoutForbidden, threatFlag);
  if (result.outcome != OutcomeUndecided || blackMax >= Five) return result;
  for (unsigned i = 0; i < forbidden.count; ++i) {
    const std::uint16_t c = forbidden.cell[i];
    bool kept = false;
    for (unsigned k = 1; k <= result.length && !kept; ++k) kept = list[k] == c;
    if (!kept) list[++result.length] = c;
  }
  return result;
}

}  // namespace

bool BlackMayNotPlay(std::uint16_t c, std::uint32_t value, std::uint8_t black) {
  if (value < LeastForbiddenValue && !MayMakeOverline(c, black)) return false;
  return IsForbidden(c, black);
}

std::uint16_t FirstLegalBlackCell(Player player) {
  const auto black = static_cast<std::uint8_t>(player);
  for (std::uint16_t c = static_cast<std::uint16_t>(BoardWidth + 1); c <= LastCell; ++c) {
    if (Board[c] == CellEmpty && !IsForbidden(c, black)) return c;
  }
  return 0;
}

ThreatFilterResult RenjuThreatFilter(std::uint16_t* list, std::uint16_t length, std::uint8_t mover,
                                     Player player, std::uint8_t threatFlag) {
  const auto black = static_cast<std::uint8_t>(player);
  const std::uint32_t* blackValues = black == CellOwn ? CellScore1 : CellScore2;
  const std::uint32_t* whiteValues = black == CellOwn ? CellScore2 : CellScore1;
  TARVIK_CHECK(length <= CandidateLimit, "a renju filter list holds at most 28 entries");
  if (mover != black) return WhiteToMove(list, length, blackValues, whiteValues, black, threatFlag);
  ForbiddenCells forbidden;
  for (unsigned i = 1; i <= length; ++i) {
    const std::uint16_t c = list[i];
    if (BlackMayNotPlay(c, blackValues[c], black)) forbidden.cell[forbidden.count++] = c;
  }
  if (forbidden.count == 0) return ThreatFilter(list, length, blackValues, whiteValues, threatFlag);
  // The line check reads Black's values around the listed cells too: the
  // copy is whole.
  std::memcpy(BlackValuesWithoutForbidden, blackValues, sizeof BlackValuesWithoutForbidden);
  for (unsigned i = 0; i < forbidden.count; ++i) BlackValuesWithoutForbidden[forbidden.cell[i]] = 0;
  // White's strongest threat on the list, before the filter reorders it.
  std::uint32_t whiteMax = 0;
  for (unsigned i = 1; i <= length; ++i) {
    if (whiteValues[list[i]] > whiteMax) whiteMax = whiteValues[list[i]];
  }
  ThreatFilterResult result =
      ThreatFilter(list, length, BlackValuesWithoutForbidden, whiteValues, threatFlag);
  // White's five, two fours in a line or open four leave Black only the
  // answers the filter kept.
  const bool forced =
      result.outcome == OutcomeUndecided && result.length > 0 && whiteMax >= OpenFour;
  DropForbidden(list, result, forbidden);
  if (result.length > 0) return result;
  if (forced) {
    // Every answer to White's five or open four is forbidden to Black.
    result.outcome = whiteMax >= Five ? OutcomeTwoFives : OutcomeCannotHold;
  }
  // Entry 1 is the move of a decided root, and the only entry of a list that
  // lost all its cells: a legal one.
  if (forbidden.Holds(list[1]) || result.outcome == OutcomeUndecided) {
    const std::uint16_t legal = FirstLegalBlackCell(player);
    if (legal != 0) list[1] = legal;
  }
  if (result.outcome == OutcomeUndecided) result.length = 1;
  return result;
}

}  // namespace tarvik
