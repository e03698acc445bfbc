#include "mozek/candidates/opening_moves.h"

#include <limits>

#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/types.h"

namespace tarvik {

// The open-area rating sums in x87 extended precision (64-bit significand)
// and rounds to double at fixed points; with any other format the engine
// would play different first moves, so refuse to build instead.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the open-area rating needs long double with a 64-bit significand");
static_assert(std::numeric_limits<double>::digits == 53, "double must be IEEE binary64");

namespace {

// The centre of the board: for an even width the upper left of the four
// central cells.
unsigned BoardCentre(unsigned w) { return (w % 2 == 1) ? (w * w) / 2 : (w * w) / 2 - w / 2 - 1; }

int Distance(int a, int b) { return a > b ? a - b : b - a; }

// An empty inside neighbour of the stone (the 3 by 3 block around it).
bool IsReplyCell(unsigned cell, unsigned stone) {
  if (Board[cell] != CellEmpty) return false;
  return Distance(CellColumn(cell), CellColumn(stone)) <= 1 &&
         Distance(CellRow(cell), CellRow(stone)) <= 1;
}

}  // namespace

// Walks squares of growing radius around the centre, by columns and within
// a column by rows, and draws among the neighbours of the stone found on the
// first square that holds any.
std::uint16_t RandomReplyMove(std::uint16_t* list) {
  const unsigned w = BoardWidth;
  const unsigned stone = MoveList[1];
  const int centre = static_cast<int>(BoardCentre(w));
  const int radius = static_cast<int>((w + 1) / 2 - 1);
  std::uint16_t found[8];
  for (int r = 1; r <= radius; ++r) {
    unsigned collected = 0;
    for (int dx = -r; dx <= r; ++dx) {
      for (int dy = -r; dy <= r; ++dy) {
        const unsigned cell = static_cast<unsigned>(centre + dx + dy * static_cast<int>(w));
        if (collected < 8 && IsReplyCell(cell, stone)) {
          found[collected++] = static_cast<std::uint16_t>(cell);
        }
      }
    }
    if (collected > 0) {
      list[1] = found[DrawRandom(collected)];
      return 1;
    }
  }
  return 0;
}

namespace {

// Steps from m along -step (or +step) up to and including the first cell
// that is not empty.
unsigned FreeRun(int m, int step) {
  unsigned steps = 1;
  while (Board[m + static_cast<int>(steps) * step] == CellEmpty) ++steps;
  return steps;
}

long double InverseCube(unsigned steps) {
  const unsigned cube = steps * steps * steps;  // at most 22^3, exact
  return 1.0L / static_cast<long double>(cube);
}

}  // namespace

// The order of the additions, the extended precision of each pair and the
// rounding to double after it are part of the result: they decide ties
// between cells that are equal in exact arithmetic, and so the first move.
double OpenAreaRating(int c) {
  const int w = BoardWidth;
  double sum = 0.0;
  unsigned count = 0;
  for (int dx = -2; dx <= 2; ++dx) {
    for (int dy = -2; dy <= 2; ++dy) {
      const int m = static_cast<std::int16_t>(c + dx + dy * w);
      if (m <= 0 || m >= w * w - w || Board[m] != CellEmpty) continue;
      ++count;
      for (int d = 0; d < 4; ++d) {
        const int step = DirectionStep[d];
        long double x = InverseCube(FreeRun(m, -step)) + static_cast<long double>(sum);
        x = x + InverseCube(FreeRun(m, step));
        sum = static_cast<double>(x);
      }
    }
  }
  return static_cast<double>(static_cast<long double>(sum) / static_cast<long double>(count));
}

// Keeps the CandidateLimit smallest ratings, smallest first; a cell goes
// behind every listed cell of an equal rating, so ties keep index order.
// A rating is at most 8, so while slots are free every cell gets one.
std::uint16_t OpenAreaCandidates(std::uint16_t* list) {
  double slots[CandidateLimit + 1];
  unsigned filled = 0;
  const unsigned n = static_cast<unsigned>(BoardSize());
  for (unsigned row = 1; row <= n; ++row) {
    for (unsigned column = 1; column <= n; ++column) {
      const unsigned c = CellAt(static_cast<int>(column), static_cast<int>(row));
      if (Board[c] != CellEmpty) continue;
      const double average = OpenAreaRating(static_cast<int>(c));
      unsigned k = 1;
      while (k <= filled && !(slots[k] > average)) ++k;
      if (k > CandidateLimit) continue;
      if (filled < CandidateLimit) ++filled;
      for (unsigned j = filled; j > k; --j) {
        slots[j] = slots[j - 1];
        list[j] = list[j - 1];
      }
      slots[k] = average;
      list[k] = static_cast<std::uint16_t>(c);
    }
  }
  return static_cast<std::uint16_t>(filled);
}

}  // namespace tarvik
