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

// How deep the judge follows threes, and so what forbidden means here.
// Level 1 is the move; the open-four cell of a three found on level k is
// judged on level k + 1, with the stones of levels 1 .. k on the board.
// Levels 1 .. ForbiddenDepth look at threes; the level below looks only at
// fives, overlines and double fours, so a three found on the last level is
// real unless its open-four cell makes a double four or an overline. In the
// positions of real games two levels decide every cell and none needs a
// sixth; four bound the worst case (at most 8 open-four cells a level).
// Drawn positions show a double three that needs level 3 and a cell that
// is allowed only by level 4.
constexpr int ForbiddenDepth = 4;

// The cheap screen, true for every cell that can be forbidden. A line
// that holds a five, a four or a three through the cell has a Black stone
// within two cells of it and two within three; an overline or two fours
// on one line need two and three. The screen counts Black stones along the
// four lines in the 7 by 7 square around the cell (seven 8-byte loads, the
// outer two only when two Black stones lie within two cells) and is true
// when two lines pass, or one that may hold two fours.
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
