#include "mozek/candidates/threat_filter.h"

#include <algorithm>
#include <iterator>

#include "dyno/pattern_classes.h"
#include "dyno/pattern_tables.h"
#include "mozek/position/board.h"
#include "mozek/types.h"

namespace tarvik {

namespace {

// Thresholds, in cell-value units: sums of pattern classes over the four
// lines of a cell.
constexpr std::uint32_t TwoEdgeFours = 2 * EdgeFour;            // 168520
constexpr std::uint32_t TwoFours = 2 * Four;                    // 4680
constexpr std::uint32_t FourAndOpenThree = Four + OpenThree;    // 2632
constexpr std::uint32_t FourAndOpenTwo = Four + OpenTwo;        // 2344
constexpr std::uint32_t OpenThreeAndTwo = OpenThree + OpenTwo;  // 296
constexpr std::uint32_t TwoOpenTwos = 2 * OpenTwo;              // 8

// The classes in bits: from the open three (0x124) up, each class is the
// open three plus its own bits: a four adds 0x800, an edge four 0x14800, an
// open four 0x24800 and a five 0x84800. So a mask can ask what a value holds.
//
// MarkIgnoredBits (bits 11, 14 and 16) is what a four and an edge four add
// to an open three. With them cleared, a lone four or edge four reads as an
// open three (292), below the open three and open two (296) that makes a
// threat move; a four with more on its other lines, two fours (which carry
// into bit 12), an open four (bit 17) or a five (bit 19) still reaches it.
constexpr std::uint32_t MarkIgnoredBits = 0x14800;
static_assert((Four & ~MarkIgnoredBits) == OpenThree && (EdgeFour & ~MarkIgnoredBits) == OpenThree);
// FiveBackingBits (bits 15 to 17) of the opponent's five cell tell whether
// the five comes with an edge four or an open four on another line through
// the same cell (0x99248, 0xA9248) or with a second five (0x109248). A five
// alone, or with fours and threes on its other lines, sets none of them. It
// is a bit test, not a threshold.
constexpr std::uint32_t FiveBackingBits = 0x38000;
static_assert((Five & FiveBackingBits) == 0 && ((Five + Four) & FiveBackingBits) == 0);
static_assert(((Five + EdgeFour) & FiveBackingBits) != 0 &&
              ((Five + OpenFour) & FiveBackingBits) != 0);

// The threat marks of the latest call, kept apart from the cell values: a
// cell is marked when its stamp equals CallStamp. Every call takes a new
// stamp, so no mark has to be cleared; the stamps are cleared only when
// CallStamp wraps, once in 65535 calls.
std::uint16_t MarkStamp[CellArraySize];
std::uint16_t CallStamp = 0;

void NewMarks() {
  if (++CallStamp == 0) {
    std::fill(std::begin(MarkStamp), std::end(MarkStamp), std::uint16_t{0});
    CallStamp = 1;
  }
}

void Mark(std::uint16_t cell) { MarkStamp[cell] = CallStamp; }

bool IsMarked(std::uint16_t cell) { return MarkStamp[cell] == CallStamp; }

// What the survey of the list finds.
struct Survey {
  std::uint32_t ownMax = 0;
  std::uint32_t otherMax = 0;
  std::uint16_t ownCell = 0;
  std::uint16_t otherCell = 0;
  unsigned fives = 0;
  unsigned pressure = 0;  // 2 per open four, 1 per edge four of the opponent
};

Survey SurveyList(unsigned length, const std::uint16_t* list, const std::uint32_t* own,
                  const std::uint32_t* other) {
  Survey survey;
  for (unsigned i = 1; i <= length; ++i) {
    const std::uint16_t cell = list[i];
    const std::uint32_t mine = own[cell];
    const std::uint32_t theirs = other[cell];
    if (mine > survey.ownMax) {
      survey.ownMax = mine;
      survey.ownCell = cell;
    }
    if (theirs > survey.otherMax) {
      survey.otherMax = theirs;
      survey.otherCell = cell;
    }
    if (theirs >= Five) {
      ++survey.fives;
    } else if (theirs >= OpenFour) {
      survey.pressure += 2;
    } else if (theirs >= EdgeFour) {
      survey.pressure += 1;
    }
  }
  return survey;
}

// Keeps, in order, the entries with own(c) >= ownAtLeast or other(c) >=
// otherAtLeast; gives their number.
unsigned KeepEntries(unsigned length, std::uint16_t* list, const std::uint32_t* own,
                     const std::uint32_t* other, std::uint32_t ownAtLeast,
                     std::uint32_t otherAtLeast) {
  unsigned kept = 0;
  for (unsigned i = 1; i <= length; ++i) {
    const std::uint16_t cell = list[i];
    if (own[cell] >= ownAtLeast || other[cell] >= otherAtLeast) list[++kept] = cell;
  }
  return kept;
}

// An other-value bound no cell reaches (cell values stay below 10,000,000).
constexpr std::uint32_t NoOtherBound = 0xFFFFFFFFu;

// The length and outcome of a verdict; threat moves are counted later.
constexpr ThreatFilterResult Pruned(unsigned length, std::int16_t outcome = OutcomeUndecided) {
  return {static_cast<std::uint16_t>(length), 0, outcome};
}

// The verdict: the first of these that holds decides, in this order.
// - The side to move completes five: it plays that cell and wins.
// - The opponent completes five: with two such cells the side to move
//   loses; with one, it must block there, and it cannot hold when the
//   opponent has open and edge fours besides (pressure 4 or more), the five
//   has no backing bits and the block makes no four of its own. The entries
//   stay as they are when the list becomes empty.
// - The side to move makes two fours at once: it wins on its move after
//   next.
// - The opponent has two edge fours' worth at a cell: the side to move's
//   fours, then the block.
// - The opponent has an open four: with pressure 8 or more only fours of
//   the side to move (none: it cannot hold, and entry 1 is the block);
//   otherwise fours of the side to move and the opponent's edge fours.
// - The opponent has two fours at a cell: the fours of either side.
// - Otherwise the list stays as it is.
ThreatFilterResult Verdict(unsigned length, std::uint16_t* list, const std::uint32_t* own,
                           const std::uint32_t* other, const Survey& survey) {
  if (survey.ownMax >= Five) {
    list[1] = survey.ownCell;
    return Pruned(1, OutcomeFiveNow);
  }
  if (survey.otherMax >= Five) {
    if (survey.fives >= 2) return Pruned(0, OutcomeTwoFives);
    if (survey.pressure >= 4 && (survey.otherMax & FiveBackingBits) == 0 &&
        own[survey.otherCell] < Four) {
      return Pruned(0, OutcomeCannotHold);
    }
    list[1] = survey.otherCell;
    return Pruned(1);
  }
  if (survey.ownMax >= TwoFours) {
    list[1] = survey.ownCell;
    return Pruned(1, OutcomeDoubleFour);
  }
  if (survey.otherMax >= TwoEdgeFours) {
    unsigned kept = 0;
    bool blockKept = false;
    for (unsigned i = 1; i <= length; ++i) {
      const std::uint16_t cell = list[i];
      if (own[cell] >= Four) {
        list[++kept] = cell;
        blockKept = blockKept || cell == survey.otherCell;
      }
    }
    if (!blockKept) list[++kept] = survey.otherCell;
    return Pruned(kept);
  }
  if (survey.otherMax >= OpenFour) {
    if (survey.pressure >= 8) {
      const unsigned kept = KeepEntries(length, list, own, other, Four, NoOtherBound);
      if (kept > 0) return Pruned(kept);
      list[1] = survey.otherCell;
      return Pruned(0, OutcomeCannotHold);
    }
    return Pruned(KeepEntries(length, list, own, other, Four, EdgeFour));
  }
  if (survey.otherMax >= TwoFours) {
    return Pruned(KeepEntries(length, list, own, other, Four, Four));
  }
  return Pruned(length);
}

// The cells at steps -3 .. +3 (bit j + 3 for step j) that the line check
// marks for each shape of own stones around an open-two window. The shape
// is bits 4-17 of the window code with the player's stones reading 01 in
// their pairs; a stone of the other player or a border leaves an odd bit set
// and matches no shape.
struct LineShape {
  std::uint32_t code;
  std::uint8_t marks;
};

constexpr std::uint8_t StepBit(int step) { return static_cast<std::uint8_t>(1u << (step + 3)); }

constexpr LineShape LineShapes[] = {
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

constexpr std::uint32_t MiddleCellsMask = 0x3FFF0;  // steps -3 .. +3 of a window code

// Cell code at a window position; positions outside the board storage (one
// below it on the largest board) read as empty.
std::uint32_t WindowCell(int index) {
  if (index < BoardLowIndex || index > BoardHighIndex) return CellEmpty;
  return Board[index];
}

// The line check, for a cell c with a four and an open two but no open
// three: marks the cells that would turn the open two through c into a
// three, for the player to move by the board (the one who did not place the
// last stone).
void LineCheck(std::uint16_t c, const std::uint32_t* own) {
  const bool playerOne = Board[MoveList[MoveCount]] == CellOther;
  const int player = playerOne ? CellOwn : CellOther;
  for (int d = 0; d < 4; ++d) {
    const std::int16_t step = static_cast<std::int16_t>(DirectionStep[d]);
    std::uint32_t code = 0;
    for (int k = -5; k <= 5; ++k) {
      const std::int16_t index = static_cast<std::int16_t>(c + k * step);
      code = code * 4 + WindowCell(index);
    }
    if (PatternEntry(code, player) != OpenTwo) continue;
    std::uint32_t shape = code & MiddleCellsMask;
    if (!playerOne) shape >>= 1;
    std::uint8_t marks = 0;
    for (const LineShape& candidate : LineShapes) {
      if (candidate.code == shape) marks = candidate.marks;
    }
    for (int j = -3; j <= 3; ++j) {
      if ((marks & StepBit(j)) == 0) continue;
      const std::uint16_t cell = static_cast<std::uint16_t>(c + j * step);
      if (own[cell] >= TwoOpenTwos && own[cell] < OpenThree) Mark(cell);
    }
  }
}

// After a threat move of its own, the side to move also counts
// defences that keep a threat going: an open three (or, with a four and
// three somewhere in the list, any block) against a five, and an open three
// on a cell of the opponent's edge four.
bool KeepsThreatGoing(std::uint32_t mine, std::uint32_t theirs, const Survey& survey) {
  if (survey.otherMax >= Five && (mine >= OpenThree || survey.ownMax >= FourAndOpenThree)) {
    return true;
  }
  return theirs >= EdgeFour && mine >= OpenThree;
}

// Marks the threat moves of the pruned list: a cell worth at least an open
// three and an open two (a lone four or edge four is not), the defences of
// KeepsThreatGoing after a threat move, and the cells of the line check.
// The maxima are those of the list as it came in.
void MarkThreats(unsigned length, const std::uint16_t* list, const std::uint32_t* own,
                 const std::uint32_t* other, const Survey& survey, std::uint8_t threatFlag) {
  for (unsigned i = 1; i <= length; ++i) {
    const std::uint16_t cell = list[i];
    const std::uint32_t mine = own[cell];
    if ((mine & ~MarkIgnoredBits) >= OpenThreeAndTwo ||
        (threatFlag != 0 && KeepsThreatGoing(mine, other[cell], survey))) {
      Mark(cell);
    }
    if (survey.otherMax < OpenFour && mine >= FourAndOpenTwo && mine < FourAndOpenThree) {
      LineCheck(cell, own);
    }
  }
}

// The marked entries first, each group in its present order; gives
// the number of marked entries. The list holds at most CandidateLimit.
unsigned ThreatsFirst(unsigned length, std::uint16_t* list) {
  std::uint16_t quiet[CandidateLimit];
  unsigned marked = 0;
  unsigned unmarked = 0;
  for (unsigned i = 1; i <= length; ++i) {
    const std::uint16_t cell = list[i];
    if (IsMarked(cell)) {
      list[++marked] = cell;
    } else {
      quiet[unmarked++] = cell;
    }
  }
  for (unsigned i = 0; i < unmarked; ++i) list[marked + 1 + i] = quiet[i];
  return marked;
}

}  // namespace

ThreatFilterResult ThreatFilter(std::uint16_t* list, std::uint16_t length, const std::uint32_t* own,
                                const std::uint32_t* other, std::uint8_t threatFlag) {
  NewMarks();
  const Survey survey = SurveyList(length, list, own, other);
  ThreatFilterResult result = Verdict(length, list, own, other, survey);
  MarkThreats(result.length, list, own, other, survey, threatFlag);
  result.threats = static_cast<std::uint16_t>(ThreatsFirst(result.length, list));
  return result;
}

bool ThreatMarked(std::uint16_t cell) { return CallStamp != 0 && IsMarked(cell); }

}  // namespace tarvik
