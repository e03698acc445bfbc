// Pattern classes: the values of the shapes a stone on an empty cell would
// complete along one line. Every pattern-table entry is one class or the sum
// of two (one stone making two shapes in the same line), and a cell's value
// for a player is the sum of the entries of its four lines plus the lifts its
// neighbours give it. Readers compare cell values with these numbers and
// their sums.
//
// Why these numbers:
// - Every class is a multiple of 4, so the two low bits of a table entry are
//   free for its lift flag.
// - The classes up to a four grow as 8v + 4 (4, 36, 292, 2340): eight shapes
//   of one class stay below a single shape of the next. A cell holds at most
//   eight shapes (two in each of its four lines), so a sum ranks by its best
//   shape first, `value >= Four` asks whether some line makes a four whatever
//   else the cell holds, and the numbers of shapes of each class stay
//   distinguishable in the sum.
// - A wide open three (an open three with two empty cells beyond each end)
//   is worth an open three and a closed three together, so it ranks above a
//   plain open three and, four of them at most, below a four.
// - An edge four is a four plus LiftBonus, the value that the lift of an open
//   four's empty neighbour adds: a four there becomes an edge four. It ranks
//   above every sum of fours a cell can hold.
// - An open four ranks above an edge four but below two edge fours in one
//   line (168520, which wins as surely). A five is larger than the entries of
//   any three lines without a five together (3 x 168520).
#pragma once

#include <cstdint>

namespace tarvik {

constexpr std::uint32_t OpenTwo = 4;
constexpr std::uint32_t ClosedThree = 36;
constexpr std::uint32_t OpenThree = 292;
constexpr std::uint32_t WideOpenThree = 328;
constexpr std::uint32_t Four = 2340;
constexpr std::uint32_t EdgeFour = 84260;
constexpr std::uint32_t OpenFour = 149796;
constexpr std::uint32_t Five = 543012;
// A lift turns a four (2340) at the neighbour of an open four into an edge four.
constexpr std::uint32_t LiftBonus = EdgeFour - Four;  // 81920

// The shapes a cell can hold: two per line, four lines.
constexpr std::uint32_t MaxShapesPerCell = 8;

static_assert(OpenTwo % 4 == 0 && ClosedThree % 4 == 0 && OpenThree % 4 == 0 &&
                  WideOpenThree % 4 == 0 && Four % 4 == 0 && EdgeFour % 4 == 0 &&
                  OpenFour % 4 == 0 && Five % 4 == 0 && LiftBonus % 4 == 0,
              "the low two bits of an entry hold its lift flag");
static_assert(ClosedThree == 8 * OpenTwo + 4 && OpenThree == 8 * ClosedThree + 4 &&
              Four == 8 * OpenThree + 4);
static_assert(MaxShapesPerCell * OpenThree < Four);
static_assert(WideOpenThree == OpenThree + ClosedThree && 4 * WideOpenThree < Four);
static_assert(MaxShapesPerCell * Four < EdgeFour);
static_assert(EdgeFour < OpenFour && OpenFour < 2 * EdgeFour && 3 * (2 * EdgeFour) < Five);

}  // namespace tarvik
