// Window code: the content of the 11 cells of a line around a centre cell,
// two bits per cell (0 empty, 1 and 2 the players' stones, 3 border).
//
// The code is the sum of cell(k) * 4^(5 - k) for offsets k = -5 .. +5: the
// cell at +5 is the lowest digit, the centre sits in bits 10-11 and the cell
// at -5 in bits 20-21. Reading a line in the direction of increasing cell
// index, each further cell is shifted in at the bottom. Written from offset
// -5 to +5 with '.' empty, X stone 1, O stone 2 and # border, a window is
// its code in base 4: ".....+X...." is 256.
//
// This is the one place that builds window codes: the pattern tables index
// by them, the threat map slides them along the lines, and the threat
// filter's line check reads them around single cells.
#pragma once

#include <cstdint>

namespace tarvik {

constexpr std::uint32_t WindowCount = 1u << 22;          // 4^11 codes
constexpr std::uint32_t WindowDigitLowBits = 0x155555u;  // bit 0 of every digit
constexpr std::uint32_t WindowCentreShift = 10;
constexpr std::uint32_t WindowCentreMask = 3u << WindowCentreShift;
// Every digit but the one of offset -5, which drops out as a cell is shifted in.
constexpr std::uint32_t WindowKeepMask = 0xFFFFFu;

// The cell at offset k (-5 .. +5) of a window code.
constexpr std::uint32_t WindowDigit(std::uint32_t code, int k) {
  return code >> (2 * (5 - k)) & 3u;
}

// The window one cell further along the line: `cell` enters at offset +5,
// every other cell moves one offset down and the one at -5 drops out.
inline std::uint32_t ShiftIntoWindow(std::uint32_t code, std::uint32_t cell) {
  return (code & WindowKeepMask) * 4 + cell;
}

// The window code of `centre` along a line of index step `step` whose first
// `cut` cells (0 .. 11, from offset -5 on) read as empty; the others are
// read from cells[centre + k * step], each without a test of its own.
// Indices are signed; `cells` may be a pointer into the middle of its
// storage.
[[gnu::always_inline]] inline std::uint32_t ReadWindowCodeAfterCut(const std::uint8_t* cells,
                                                                   int centre, int step, int cut) {
  int i = centre + (cut - 5) * step;  // the first cell read
  std::uint32_t code = 0;
  const auto next = [cells, step, &i, &code] {
    code = code * 4 + cells[i];
    i += step;
  };
  // clang-format off
  switch (cut) {
    case 0: next(); [[fallthrough]];
    case 1: next(); [[fallthrough]];
    case 2: next(); [[fallthrough]];
    case 3: next(); [[fallthrough]];
    case 4: next(); [[fallthrough]];
    case 5: next(); [[fallthrough]];
    case 6: next(); [[fallthrough]];
    case 7: next(); [[fallthrough]];
    case 8: next(); [[fallthrough]];
    case 9: next(); [[fallthrough]];
    case 10: next(); [[fallthrough]];
    default: return code;
  }
  // clang-format on
}

// The window code of `centre` along a line of index step `step` (> 0): the
// cells cells[centre + k * step] for k = -5 .. +5, where an index outside
// low .. high reads as empty. Indices are signed; `cells` may be a pointer
// into the middle of its storage.
inline std::uint32_t ReadWindowCode(const std::uint8_t* cells, int low, int high, int centre,
                                    int step) {
  int i = centre - 5 * step, cut = 0;  // cut: the cells before `low`
  for (; cut < 11 && i < low; ++cut) i += step;
  if (centre + 5 * step <= high) [[likely]]
    return ReadWindowCodeAfterCut(cells, centre, step, cut);
  std::uint32_t code = 0;
  int k = cut;
  for (; k < 11 && i <= high; ++k, i += step) code = code * 4 + cells[i];
  return code << (2 * (11 - k));
}

// The start of a slide along a line: the window code of the cell before
// `from`, without its digit of offset -5, which the first shift-in drops.
// The line's cells are `step` apart from `first` on, and the cell before
// `first` is its border cell; cells before that border cell read as empty.
// `from` is a cell of the line at least four steps before the border cell
// after it, so the window ends on the line or on that border cell. Without
// a loop: at the line's first cell the six cells from the border on are
// read, further on the ten from five steps before `from` (at most four
// steps before `first`, which must be readable) with those before the
// border masked off.
inline std::uint32_t SlideStartCode(const std::uint8_t* cells, unsigned first, unsigned step,
                                    unsigned from) {
  const int s = static_cast<int>(step);
  const std::uint8_t* c = cells + from;
  const auto at = [c, s](int k) { return static_cast<std::uint32_t>(c[k * s]); };
  const std::uint32_t tail = at(0) << 8 | at(1) << 6 | at(2) << 4 | at(3) << 2 | at(4);
  if (from == first) return at(-1) << 10 | tail;
  const std::uint32_t head = at(-4) << 16 | at(-3) << 14 | at(-2) << 12 | at(-1) << 10;
  // Cells of the line before `from`: 1, 2, 3, or 4 and more.
  const unsigned before =
      1u + (from >= first + 2 * step) + (from >= first + 3 * step) + (from >= first + 4 * step);
  const std::uint32_t code = at(-5) << 18 | head | tail;
  return code & (WindowKeepMask >> (8 - 2 * before));
}

// The code of the reversed window: offset k moved to offset -k.
constexpr std::uint32_t MirrorWindow(std::uint32_t code) {
  std::uint32_t x = code;
  x = ((x >> 2) & 0x33333333u) | ((x & 0x33333333u) << 2);
  x = ((x >> 4) & 0x0F0F0F0Fu) | ((x & 0x0F0F0F0Fu) << 4);
  x = ((x >> 8) & 0x00FF00FFu) | ((x & 0x00FF00FFu) << 8);
  x = (x >> 16) | (x << 16);
  return x >> 10;  // 16 digits reversed; the window's 11 are the top ones
}

// The code of the same window seen by the other player: digits 1 and 2
// exchanged, 0 and 3 kept.
constexpr std::uint32_t SwapWindowColours(std::uint32_t code) {
  const std::uint32_t differ = (code ^ (code >> 1)) & WindowDigitLowBits;
  return code ^ (differ | (differ << 1));
}

// --- Line shapes --------------------------------------------------------------
// The shapes of own stones that an open-two window shows in its seven middle
// cells (offsets -3 .. +3) when they hold no other stone and no border, and
// for each the cells that would lie within four consecutive cells together
// with the centre and one of the stones: the cells whose stone would turn
// the two into a three. A set of steps is a 7-bit mask, bit j + 3 for step j.
//
// A shape is bits 4-17 of the window code with the player's stones reading
// 01 in their pairs (player 2's code shifted right by one bit): any other
// stone or a border leaves an odd bit set and matches no shape.
struct LineShape {
  std::uint32_t code;
  std::uint8_t marks;
};

constexpr std::uint8_t StepBit(int step) { return static_cast<std::uint8_t>(1u << (step + 3)); }

constexpr std::uint32_t MiddleCellsMask = 0x3FFF0;  // offsets -3 .. +3

inline constexpr LineShape LineShapes[] = {
    {256, StepBit(-2) | StepBit(-1) | StepBit(2) | StepBit(3)},    // +1
    {64, StepBit(-1) | StepBit(1) | StepBit(3)},                   // +2
    {16, StepBit(1) | StepBit(2)},                                 // +3
    {4096, StepBit(-3) | StepBit(-2) | StepBit(1) | StepBit(2)},   // -1
    {16384, StepBit(-3) | StepBit(-1) | StepBit(1)},               // -2
    {65536, StepBit(-2) | StepBit(-1)},                            // -3
    {16400, StepBit(-3) | StepBit(-1) | StepBit(1) | StepBit(2)},  // -2, +3
    {65600, StepBit(-2) | StepBit(-1) | StepBit(1) | StepBit(3)},  // -3, +2
    {65552, StepBit(-2) | StepBit(-1) | StepBit(1) | StepBit(2)},  // -3, +3
};

// The steps of the shape of player 1 or 2 in a window; 0 for no shape.
inline std::uint8_t LineShapeMarks(std::uint32_t code, int player) {
  std::uint32_t shape = code & MiddleCellsMask;
  if (player != 1) shape >>= 1;
  std::uint8_t marks = 0;
  for (const LineShape& candidate : LineShapes) {
    if (candidate.code == shape) marks = candidate.marks;
  }
  return marks;
}

}  // namespace tarvik
