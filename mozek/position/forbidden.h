// Renju forbidden points: the cells where a Black stone is not allowed.
//
// Black wins only with exactly five in a row. A Black move that makes
// exactly five (along any line) always stands; otherwise it is forbidden
// when it makes
//   - an overline: six or more in a row;
//   - a double four: two or more fours, also two on one line (the middle
//     stone of X.XXX.X);
//   - a double three: two or more threes.
// A four is a line that one more stone turns into exactly five with the new
// stone; an open four (two such cells at either end of four in a row) is
// one four. A three is a line, holding no four, that one more stone turns
// into an open four with the new stone, where that stone is itself not
// forbidden (else the three is false). That last question is asked again
// with the stone on the board, down to ForbiddenDepth stones.
//
// The judge reads Board only, along the four lines through the cell: the
// border ends a line, White stones block it. It writes its temporary stones
// straight into Board and takes them off again; it never touches MoveList,
// the keys or the threat map, and allocates nothing.
#pragma once

#include <cstdint>

#include "mozek/types.h"

namespace tarvik {

// Why a cell is forbidden to Black; the values are the usual shorthands
// (3-3, 4-4, six).
enum class ForbiddenKind : std::uint8_t {
  None = 0,
  DoubleThree = 3,
  DoubleFour = 4,
  Overline = 6,
};

// How deep the judge follows threes. Level 1 is the move; the open-four
// cell of a three found on level k is judged on level k + 1, with the
// stones of levels 1 .. k on the board. Levels 1 .. ForbiddenDepth look at
// threes, the level below only at fives, overlines and double fours. Real
// game positions need two levels and seldom reach a fifth; four keeps the
// worst case small (at most 8 open-four cells a level).
constexpr int ForbiddenDepth = 4;

// The cheap screen, true for every cell that can be forbidden: at least two
// Black stones within two cells of it, along its four lines. Any three or
// four through the cell has a Black stone within two cells of it on that
// line, and an overline or a double four on one line has two, so a cell
// where the count is below two is never forbidden. Reads 16 cells.
bool MayBeForbidden(Cell cell, std::uint8_t black);

// What a Black stone (code black, 1 or 2; White is the other code) on this
// empty inside cell would be: None when it is allowed, else why it is
// forbidden. Overline goes before double four before double three. Runs the
// screen first.
ForbiddenKind ForbiddenMove(Cell cell, std::uint8_t black);

// The same judgement without the screen, for callers that have screened
// the cell already (by threat values, say).
ForbiddenKind ForbiddenMoveUnscreened(Cell cell, std::uint8_t black);

inline bool IsForbidden(Cell cell, std::uint8_t black) {
  return ForbiddenMove(cell, black) != ForbiddenKind::None;
}

}  // namespace tarvik
