#include "mozek/position/forbidden.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "mozek/position/board.h"

namespace tarvik {
namespace {

// Judging a line, once for every content it can have
// ---------------------------------------------------
// A line through the cell matters up to five cells on either side, and on
// each side only up to the first White stone or border cell: nothing beyond
// a blocker can join a five through the cell. So a side is a short string
// of Black and empty cells, and its side code is (1 << length) | black bits
// (bit k - 1 for the k-th cell out), 1 .. 63. Two tables, both built at
// compile time, do the work: SideCodes from the five cells of a side to the
// side code, and LineTallies from the two side codes to what the line holds.

// One line through the cell as two bit masks over the offsets -5 .. +5
// (bit 5 + offset): Black stones, with the cell itself taken as Black, and
// empty cells. Blocking cells and whatever lies beyond them are in neither.
struct LineBits {
  std::uint32_t black;
  std::uint32_t empty;
};

constexpr int Centre = 5;
constexpr std::uint32_t CentreBit = 1u << Centre;

constexpr LineBits FromSides(int up, int down) {
  LineBits line{CentreBit, 0};
  const int upLength = std::bit_width(static_cast<unsigned>(up)) - 1;
  const int downLength = std::bit_width(static_cast<unsigned>(down)) - 1;
  for (int k = 1; k <= upLength; ++k) {
    const std::uint32_t bit = 1u << (Centre + k);
    if ((up >> (k - 1) & 1) != 0)
      line.black |= bit;
    else
      line.empty |= bit;
  }
  for (int k = 1; k <= downLength; ++k) {
    const std::uint32_t bit = 1u << (Centre - k);
    if ((down >> (k - 1) & 1) != 0)
      line.black |= bit;
    else
      line.empty |= bit;
  }
  return line;
}

// Length of the run of Black stones through the cell.
constexpr int RunLength(const LineBits& line) {
  const int up = std::countr_one(line.black >> Centre);
  const int down = std::countl_one(line.black << (31 - Centre));
  return up + down - 1;
}

// The one missing cell of a stretch when it is the only non-Black cell of
// the stretch and empty; else 0.
constexpr std::uint32_t SingleEmptyGap(const LineBits& line, std::uint32_t stretch) {
  const std::uint32_t gap = stretch & ~line.black;
  const bool single = gap != 0 && (gap & (gap - 1)) == 0;
  return single && (gap & line.empty) != 0 ? gap : 0;
}

constexpr bool IsBlack(const LineBits& line, int bit) { return (line.black >> bit & 1u) != 0; }
constexpr bool IsEmpty(const LineBits& line, int bit) { return (line.empty >> bit & 1u) != 0; }

// The empty cells that make exactly five with the cell: the gap of a stretch
// of five through the cell that holds four Black stones, with no Black
// stone just outside it.
constexpr std::uint32_t FivePoints(const LineBits& line) {
  std::uint32_t points = 0;
  for (int first = Centre - 4; first <= Centre; ++first) {
    if (IsBlack(line, first - 1) || IsBlack(line, first + 5)) continue;
    points |= SingleEmptyGap(line, 0x1Fu << first);
  }
  return points;
}

// Four Black stones in a row through the cell with a five point at either
// end: an open four, one four for all its two five points.
constexpr bool IsOpenFour(const LineBits& line, std::uint32_t fivePoints) {
  for (int first = Centre - 3; first <= Centre; ++first) {
    const std::uint32_t ends = 1u << (first - 1) | 1u << (first + 4);
    if ((line.black & 0xFu << first) == 0xFu << first && (fivePoints & ends) == ends) return true;
  }
  return false;
}

constexpr int FourCount(const LineBits& line) {
  const std::uint32_t points = FivePoints(line);
  return std::popcount(points) - (IsOpenFour(line, points) ? 1 : 0);
}

// The empty cells that turn the line into an open four through the cell:
// the gap of a stretch of four through the cell that holds three Black
// stones, with empty cells at both ends and no Black stone just beyond
// them (so that both ends make exactly five).
constexpr std::uint32_t OpenFourPoints(const LineBits& line) {
  std::uint32_t points = 0;
  for (int first = Centre - 3; first <= Centre; ++first) {
    if (!IsEmpty(line, first - 1) || !IsEmpty(line, first + 4)) continue;
    if (IsBlack(line, first - 2) || IsBlack(line, first + 5)) continue;
    points |= SingleEmptyGap(line, 0xFu << first);
  }
  return points;
}

// What a line holds with the cell Black, in fields that add up over the
// four lines without carrying into each other:
//   Fours      bits 0-3    its fours (0 .. 2)
//   Threes     bits 4-6    1 when it is a three, unless an open-four cell is forbidden
//   Fives      bits 7-9    1 for exactly five through the cell
//   Overlines  bits 10-12  1 for six or more through the cell
// The open-four cells of a three are apart, in ThreeCells.
using LineTally = std::uint16_t;

struct TallyField {
  int shift;
  LineTally mask;  // of the field once shifted down

  constexpr LineTally Of(int count) const { return static_cast<LineTally>(count << shift); }
  constexpr int In(unsigned sum) const { return static_cast<int>(sum >> shift & mask); }
};
constexpr TallyField Fours{0, 0xF};
constexpr TallyField Threes{4, 0x7};
constexpr TallyField Fives{7, 0x7};
constexpr TallyField Overlines{10, 0x7};

constexpr LineTally TallyOf(const LineBits& line) {
  const int run = RunLength(line);
  if (run == 5) return Fives.Of(1);
  if (run > 5) return Overlines.Of(1);
  const int fours = FourCount(line);
  if (fours > 0) return Fours.Of(fours);
  return Threes.Of(OpenFourPoints(line) != 0 ? 1 : 0);
}

// The cells that make a three an open four, offsets -3 .. +3 at bits 0 .. 6.
constexpr std::uint8_t ThreeCellsOf(const LineBits& line) {
  return TallyOf(line) == Threes.Of(1)
             ? static_cast<std::uint8_t>(OpenFourPoints(line) >> (Centre - 3))
             : 0;
}
constexpr int ThreeCellCentre = 3;

constexpr int SideCodeCount = 64;
constexpr int LineIndexCount = SideCodeCount * SideCodeCount;

// Both indexed by up << 6 | down, the side codes of the line.
constexpr std::array<LineTally, LineIndexCount> LineTallies = [] {
  std::array<LineTally, LineIndexCount> tallies{};
  for (int up = 1; up < SideCodeCount; ++up) {
    for (int down = 1; down < SideCodeCount; ++down)
      tallies[up << 6 | down] = TallyOf(FromSides(up, down));
  }
  return tallies;
}();
constexpr std::array<std::uint8_t, LineIndexCount> ThreeCells = [] {
  std::array<std::uint8_t, LineIndexCount> cells{};
  for (int up = 1; up < SideCodeCount; ++up) {
    for (int down = 1; down < SideCodeCount; ++down) {
      cells[up << 6 | down] = ThreeCellsOf(FromSides(up, down));
    }
  }
  return cells;
}();

// SideCodes[black - 1][key]: the side code of five cells, the k-th cell out
// holding code (key >> 2 (k - 1)) & 3.
constexpr int SideKeyCount = 1024;
constexpr std::array<std::array<std::uint8_t, SideKeyCount>, 2> SideCodes = [] {
  std::array<std::array<std::uint8_t, SideKeyCount>, 2> codes{};
  for (int black = CellOwn; black <= CellOther; ++black) {
    for (int key = 0; key < SideKeyCount; ++key) {
      int length = 0, bits = 0;
      for (; length < 5; ++length) {
        const int code = key >> (2 * length) & 3;
        if (code == black)
          bits |= 1 << length;
        else if (code != CellEmpty)
          break;
      }
      codes[black - 1][key] = static_cast<std::uint8_t>(1 << length | bits);
    }
  }
  return codes;
}();

// The LineTallies index of the line through the cell along step: the side
// codes of the five cells on either side. A fifth cell before the start of
// storage (on one diagonal of the largest board) is read from the first
// cell of storage instead: the line meets the border ring before it, where
// a side ends, so what it holds never counts.
inline unsigned LineIndex(Cell cell, std::ptrdiff_t step, const std::uint8_t* sideCodes) {
  const std::uint8_t* centre = Board + cell;
  const std::ptrdiff_t back = -step;
  const std::ptrdiff_t fifthBack = std::max<std::ptrdiff_t>(5 * back, BoardLowIndex - cell);
  const unsigned up = centre[step] | centre[2 * step] << 2 | centre[3 * step] << 4 |
                      centre[4 * step] << 6 | centre[5 * step] << 8;
  const unsigned down = centre[back] | centre[2 * back] << 2 | centre[3 * back] << 4 |
                        centre[4 * back] << 6 | centre[fifthBack] << 8;
  return static_cast<unsigned>(sideCodes[up]) << 6 | sideCodes[down];
}

// The screen
// ----------
// Every line that holds a five, a four or a three through the cell has a
// Black stone within two cells of it and two within three; a line with an
// overline or two fours has two within two and three within three (checked
// over every line below). So the screen counts Black stones along the four
// lines in the 7 by 7 square around the cell, blockers or not: the lines
// short of those counts hold nothing, and a cell with fewer than two lines
// that may hold something, and no line that may hold two fours, is never
// forbidden.

// Black stones of a side code within two and within three cells.
constexpr int SideCount(int code, int reach) {
  const int length = std::bit_width(static_cast<unsigned>(code)) - 1;
  return std::popcount(static_cast<unsigned>(code & ((1 << std::min(length, reach)) - 1)));
}

constexpr bool ScreenHoldsForEveryLine() {
  for (int up = 1; up < SideCodeCount; ++up) {
    for (int down = 1; down < SideCodeCount; ++down) {
      const LineTally tally = LineTallies[up << 6 | down];
      const int two = SideCount(up, 2) + SideCount(down, 2);
      const int three = SideCount(up, 3) + SideCount(down, 3);
      if (tally != 0 && (two < 1 || three < 2)) return false;
      const bool twoFours = Fours.In(tally) >= 2 || Overlines.In(tally) != 0;
      if (twoFours && (two < 2 || three < 3)) return false;
    }
  }
  return true;
}
static_assert(ScreenHoldsForEveryLine());

// The screen reads the square one 8-byte row at a time, from three columns
// left of the cell (the engine is built for little-endian machines: byte k
// of a load is the k-th cell). It packs rows -2 .. 1 as 2-bit fields of one
// word and rows 2, -3, 3 of another, and keeps one bit a Black stone: row
// offset y of column offset x at bit 8 (x + 3) + RowBit(y).
static_assert(std::endian::native == std::endian::little);

constexpr int RowBit(int y) {
  constexpr int Bits[7] = {3, 0, 2, 4, 6, 1, 5};  // y = -3 .. 3
  return Bits[y + 3];
}

constexpr std::uint64_t SquareBits(int dx, int dy, int reach) {
  std::uint64_t bits = 0;
  for (int k = -reach; k <= reach; ++k) {
    if (k != 0) bits |= std::uint64_t{1} << (8 * (3 + dx * k) + RowBit(dy * k));
  }
  return bits;
}

// Each line's cells of the square: near, one and two cells out; within, one
// to three out. In the order of DirectionStep: row, anti-diagonal, column,
// diagonal.
struct ScreenMask {
  std::uint64_t near;
  std::uint64_t within;
};
constexpr ScreenMask ScreenMasks[4] = {
    {SquareBits(1, 0, 2), SquareBits(1, 0, 3)},
    {SquareBits(-1, 1, 2), SquareBits(-1, 1, 3)},
    {SquareBits(0, 1, 2), SquareBits(0, 1, 3)},
    {SquareBits(1, 1, 2), SquareBits(1, 1, 3)},
};
constexpr std::uint64_t NearMask =
    ScreenMasks[0].near | ScreenMasks[1].near | ScreenMasks[2].near | ScreenMasks[3].near;

std::uint64_t LoadRow(const std::uint8_t* left, int w, int y) {
  std::uint64_t bytes;
  std::memcpy(&bytes, left + y * w, sizeof bytes);
  return bytes;
}

// The Black fields of a word of 2-bit codes: bit 0 of a field set and bit
// 1 clear once the codes 1 and 2 are swapped (flip all ones) when Black is 2.
std::uint64_t BlackFields(std::uint64_t codes, std::uint64_t flip) {
  codes ^= flip;
  return codes & ~(codes >> 1) & 0x5555555555555555u;
}

struct Screened {
  unsigned lines;  // bit d: the line along DirectionStep[d] may hold something
  bool mayBeForbidden;
};

Screened Screen(Cell cell, std::uint8_t black) {
  const std::uint64_t flip = black == CellOwn ? 0 : ~std::uint64_t{0};
  const std::uint8_t* left = Board + cell - 3;
  const int w = BoardWidth;
  // Most cells have fewer than two Black stones two cells out: the inner
  // five rows decide them.
  const std::uint64_t inner = LoadRow(left, w, -2) | LoadRow(left, w, -1) << 2 |
                              LoadRow(left, w, 0) << 4 | LoadRow(left, w, 1) << 6;
  std::uint64_t found = BlackFields(inner, flip) | BlackFields(LoadRow(left, w, 2), flip) << 1;
  const std::uint64_t near = found & NearMask;
  if ((near & (near - 1)) == 0) return {0, false};
  const std::uint64_t outer = LoadRow(left, w, -3) << 2 | LoadRow(left, w, 3) << 4;
  found |= BlackFields(outer, flip) << 1;

  unsigned lines = 0;
  for (int d = 0; d < 4; ++d) {
    const std::uint64_t within = found & ScreenMasks[d].within;
    if ((found & ScreenMasks[d].near) != 0 && (within & (within - 1)) != 0) lines |= 1u << d;
  }
  if ((lines & (lines - 1)) != 0) return {lines, true};
  if (lines == 0) return {0, false};
  // One line: forbidden only by two fours or six on it.
  const ScreenMask& masks = ScreenMasks[std::countr_zero(lines)];
  const std::uint64_t lineNear = found & masks.near;
  const std::uint64_t withinLessOne = (found & masks.within) & ((found & masks.within) - 1);
  const bool twoFoursPossible =
      (lineNear & (lineNear - 1)) != 0 && (withinLessOne & (withinLessOne - 1)) != 0;
  return {lines, twoFoursPossible};
}

// The judgement
// -------------

ForbiddenKind Judge(Cell cell, std::uint8_t black, int level, unsigned lines);

// True when one of the open-four cells of a three (bits of ThreeCells) is
// allowed with the cell taken: the line is a real three.
bool HasAllowedCell(Cell cell, int step, unsigned cells, std::uint8_t black, int level) {
  Board[cell] = black;
  bool allowed = false;
  for (; cells != 0 && !allowed; cells &= cells - 1) {
    const int offset = std::countr_zero(cells) - ThreeCellCentre;
    const Cell point = static_cast<Cell>(cell + offset * step);
    const Screened screened = Screen(point, black);
    allowed = !screened.mayBeForbidden ||
              Judge(point, black, level + 1, screened.lines) == ForbiddenKind::None;
  }
  Board[cell] = CellEmpty;
  return allowed;
}

// Two threes or fewer, of the threes of the judged lines (their LineTallies
// indices), once the false ones are dropped.
[[gnu::noinline]] ForbiddenKind FollowThrees(Cell cell, std::uint8_t black, int level,
                                             unsigned lines, const unsigned* indices,
                                             int threeLines) {
  int threes = 0;
  for (; lines != 0 && threes < 2 && threes + threeLines >= 2; lines &= lines - 1) {
    const int d = std::countr_zero(lines);
    const unsigned cells = ThreeCells[indices[d]];
    if (cells == 0) continue;
    --threeLines;
    if (HasAllowedCell(cell, DirectionStep[d], cells, black, level)) ++threes;
  }
  return threes >= 2 ? ForbiddenKind::DoubleThree : ForbiddenKind::None;
}

// The kind of the cell on the given level, looking only at the given lines
// (the others hold nothing).
ForbiddenKind Judge(Cell cell, std::uint8_t black, int level, unsigned lines) {
  const std::uint8_t* codes = SideCodes[black - 1].data();
  unsigned indices[4];
  unsigned sum = 0;
  for (unsigned rest = lines; rest != 0; rest &= rest - 1) {
    const int d = std::countr_zero(rest);
    indices[d] = LineIndex(cell, DirectionStep[d], codes);
    sum += LineTallies[indices[d]];
  }
  if (Fives.In(sum) != 0) return ForbiddenKind::None;
  if (Overlines.In(sum) != 0) return ForbiddenKind::Overline;
  if (Fours.In(sum) >= 2) return ForbiddenKind::DoubleFour;
  const int threeLines = Threes.In(sum);
  if (level > ForbiddenDepth || threeLines < 2) return ForbiddenKind::None;
  return FollowThrees(cell, black, level, lines, indices, threeLines);
}

constexpr unsigned AllLines = 0xF;

}  // namespace

bool MayBeForbidden(Cell cell, std::uint8_t black) { return Screen(cell, black).mayBeForbidden; }

ForbiddenKind ForbiddenMove(Cell cell, std::uint8_t black) {
  const Screened screened = Screen(cell, black);
  return screened.mayBeForbidden ? Judge(cell, black, 1, screened.lines) : ForbiddenKind::None;
}

ForbiddenKind ForbiddenMoveUnscreened(Cell cell, std::uint8_t black) {
  return Judge(cell, black, 1, AllLines);
}

}  // namespace tarvik
