#include "mozek/position/forbidden.h"

#include <bit>

#include "mozek/position/board.h"

namespace tarvik {
namespace {

// One line through the cell as two bit masks over the offsets -5 .. +5
// (bit 5 + offset): Black stones, with the cell itself taken as Black, and
// empty cells. A White stone, the border and anything beyond the border
// are in neither: they block.
struct LineBits {
  std::uint32_t black;
  std::uint32_t empty;
};

constexpr int Centre = 5;
constexpr std::uint32_t CentreBit = 1u << Centre;
// Offsets -4 .. +4 but the cell: where the stones of a four or three lie.
constexpr std::uint32_t NearBits = 0x3DEu;

LineBits ReadLine(Cell cell, int step, std::uint8_t black) {
  LineBits line{CentreBit, 0};
  const std::uint8_t* centre = Board + cell;
  for (int k = 1; k <= 5; ++k) {
    const std::uint8_t code = centre[k * step];
    if (code == CellBorder) break;
    line.black |= std::uint32_t{code == black} << (Centre + k);
    line.empty |= std::uint32_t{code == CellEmpty} << (Centre + k);
  }
  for (int k = 1; k <= 5; ++k) {
    const std::uint8_t code = centre[-k * step];
    if (code == CellBorder) break;
    line.black |= std::uint32_t{code == black} << (Centre - k);
    line.empty |= std::uint32_t{code == CellEmpty} << (Centre - k);
  }
  return line;
}

// Length of the run of Black stones through the cell.
int RunLength(const LineBits& line) {
  const int up = std::countr_one(line.black >> Centre);
  const int down = std::countl_one(line.black << (31 - Centre));
  return up + down - 1;
}

// The one missing cell of a stretch when it is the only non-Black cell of
// the stretch and empty; else 0.
std::uint32_t SingleEmptyGap(const LineBits& line, std::uint32_t stretch) {
  const std::uint32_t gap = stretch & ~line.black;
  const bool single = gap != 0 && (gap & (gap - 1)) == 0;
  return single && (gap & line.empty) != 0 ? gap : 0;
}

bool IsBlack(const LineBits& line, int bit) { return (line.black >> bit & 1u) != 0; }
bool IsEmpty(const LineBits& line, int bit) { return (line.empty >> bit & 1u) != 0; }

// The empty cells that make exactly five with the cell: the gap of a stretch
// of five through the cell that holds four Black stones, with no Black
// stone just outside it.
std::uint32_t FivePoints(const LineBits& line) {
  std::uint32_t points = 0;
  for (int first = Centre - 4; first <= Centre; ++first) {
    if (IsBlack(line, first - 1) || IsBlack(line, first + 5)) continue;
    points |= SingleEmptyGap(line, 0x1Fu << first);
  }
  return points;
}

// Four Black stones in a row through the cell with a five point at either
// end: an open four, one four for all its two five points.
bool IsOpenFour(const LineBits& line, std::uint32_t fivePoints) {
  for (int first = Centre - 3; first <= Centre; ++first) {
    const std::uint32_t ends = 1u << (first - 1) | 1u << (first + 4);
    if ((line.black & 0xFu << first) == 0xFu << first && (fivePoints & ends) == ends) return true;
  }
  return false;
}

int FourCount(const LineBits& line) {
  const std::uint32_t points = FivePoints(line);
  return std::popcount(points) - (IsOpenFour(line, points) ? 1 : 0);
}

// The empty cells that turn the line into an open four through the cell:
// the gap of a stretch of four through the cell that holds three Black
// stones, with empty cells at both ends and no Black stone just beyond
// them (so that both ends make exactly five).
std::uint32_t OpenFourPoints(const LineBits& line) {
  std::uint32_t points = 0;
  for (int first = Centre - 3; first <= Centre; ++first) {
    if (!IsEmpty(line, first - 1) || !IsEmpty(line, first + 4)) continue;
    if (IsBlack(line, first - 2) || IsBlack(line, first + 5)) continue;
    points |= SingleEmptyGap(line, 0xFu << first);
  }
  return points;
}

ForbiddenKind Judge(Cell cell, std::uint8_t black, int level);

// True when one of the open-four points of a line (offsets from the cell
// along step) is allowed with the cell taken: the line is a real three.
bool HasAllowedPoint(Cell cell, int step, std::uint32_t points, std::uint8_t black, int level) {
  Board[cell] = black;
  bool allowed = false;
  for (; points != 0 && !allowed; points &= points - 1) {
    const int offset = std::countr_zero(points) - Centre;
    const Cell point = static_cast<Cell>(cell + offset * step);
    allowed =
        !MayBeForbidden(point, black) || Judge(point, black, level + 1) == ForbiddenKind::None;
  }
  Board[cell] = CellEmpty;
  return allowed;
}

ForbiddenKind Judge(Cell cell, std::uint8_t black, int level) {
  LineBits lines[4];
  bool overline = false;
  for (int d = 0; d < 4; ++d) {
    lines[d] = ReadLine(cell, DirectionStep[d], black);
    const int run = RunLength(lines[d]);
    if (run == 5) return ForbiddenKind::None;
    overline |= run > 5;
  }
  if (overline) return ForbiddenKind::Overline;

  // A line with fewer than two other Black stones within four cells holds
  // no four and no three.
  int fours = 0;
  std::uint32_t threePoints[4] = {};
  int threeLines = 0;
  for (int d = 0; d < 4; ++d) {
    if (std::popcount(lines[d].black & NearBits) < 2) continue;
    const int count = FourCount(lines[d]);
    fours += count;
    if (count == 0) {
      threePoints[d] = OpenFourPoints(lines[d]);
      threeLines += threePoints[d] != 0 ? 1 : 0;
    }
  }
  if (fours >= 2) return ForbiddenKind::DoubleFour;
  if (level > ForbiddenDepth || threeLines < 2) return ForbiddenKind::None;

  // Count the real threes until two are found or too few lines are left.
  int threes = 0;
  for (int d = 0; d < 4 && threes < 2 && threes + threeLines >= 2; ++d) {
    if (threePoints[d] == 0) continue;
    --threeLines;
    if (HasAllowedPoint(cell, DirectionStep[d], threePoints[d], black, level)) ++threes;
  }
  return threes >= 2 ? ForbiddenKind::DoubleThree : ForbiddenKind::None;
}

}  // namespace

bool MayBeForbidden(Cell cell, std::uint8_t black) {
  const std::uint8_t* centre = Board + cell;
  int count = 0;
  for (int d = 0; d < 4; ++d) {
    const int step = DirectionStep[d];
    count += (centre[step] == black) + (centre[2 * step] == black) + (centre[-step] == black) +
             (centre[-2 * step] == black);
  }
  return count >= 2;
}

ForbiddenKind ForbiddenMove(Cell cell, std::uint8_t black) {
  return MayBeForbidden(cell, black) ? Judge(cell, black, 1) : ForbiddenKind::None;
}

ForbiddenKind ForbiddenMoveUnscreened(Cell cell, std::uint8_t black) {
  return Judge(cell, black, 1);
}

}  // namespace tarvik
