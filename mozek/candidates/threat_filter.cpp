#include "mozek/candidates/threat_filter.h"

#include "dyno/pattern_classes.h"
#include "dyno/pattern_tables.h"
#include "mozek/evaluation/threat_map.h"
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

// Bits of an own value that step 3.1 ignores: 0x14800 (bits 11, 14, 16), so
// that an edge four (84260) alone counts as an open three (292).
constexpr std::uint32_t MarkIgnoredBits = 0x14800;
// A five threat backed by an edge four or more (bits 15-17 of the value)
// is not counted as hopeless by rule 2.2.
constexpr std::uint32_t FiveBackingBits = 0x38000;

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

// Step 2: applies the first rule that holds; gives the new length.
unsigned Verdict(unsigned length, std::uint16_t* list, const std::uint32_t* own,
                 const std::uint32_t* other, const Survey& survey, std::int16_t& outcome) {
  if (survey.ownMax >= Five) {
    list[1] = survey.ownCell;
    outcome = OutcomeFiveNow;
    return 1;
  }
  if (survey.otherMax >= Five) {
    if (survey.fives >= 2) {
      outcome = OutcomeTwoFives;
      return 0;
    }
    if (survey.pressure >= 4 && (survey.otherMax & FiveBackingBits) == 0 &&
        own[survey.otherCell] < Four) {
      outcome = OutcomeCannotHold;
      return 0;
    }
    list[1] = survey.otherCell;
    return 1;
  }
  if (survey.ownMax >= TwoFours) {
    list[1] = survey.ownCell;
    outcome = OutcomeDoubleFour;
    return 1;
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
    return kept;
  }
  if (survey.otherMax >= OpenFour) {
    if (survey.pressure >= 8) {
      const unsigned kept = KeepEntries(length, list, own, other, Four, NoOtherBound);
      if (kept == 0) {
        list[1] = survey.otherCell;
        outcome = OutcomeCannotHold;
      }
      return kept;
    }
    return KeepEntries(length, list, own, other, Four, EdgeFour);
  }
  if (survey.otherMax >= TwoFours) return KeepEntries(length, list, own, other, Four, Four);
  return length;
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

// Step 3.3: marks the cells that would turn an open two through c into a
// three, for the player to move by the board.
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
      if (own[cell] >= TwoOpenTwos && own[cell] < OpenThree) CellScoreSum[cell] = ThreatMark;
    }
  }
}

// Step 3.2: after a threat move of its own, the side to move also counts
// defences that keep a threat going: an open three (or, with a four and
// three somewhere in the list, any block) against a five, and an open three
// on a cell of the opponent's edge four.
bool KeepsThreatGoing(std::uint32_t mine, std::uint32_t theirs, const Survey& survey) {
  if (survey.otherMax >= Five && (mine >= OpenThree || survey.ownMax >= FourAndOpenThree)) {
    return true;
  }
  return theirs >= EdgeFour && mine >= OpenThree;
}

// Step 3: marks the threat moves of the pruned list.
void MarkThreats(unsigned length, const std::uint16_t* list, const std::uint32_t* own,
                 const std::uint32_t* other, const Survey& survey, std::uint8_t threatFlag) {
  for (unsigned i = 1; i <= length; ++i) {
    const std::uint16_t cell = list[i];
    const std::uint32_t mine = own[cell];
    if ((mine & ~MarkIgnoredBits) >= OpenThreeAndTwo ||
        (threatFlag != 0 && KeepsThreatGoing(mine, other[cell], survey))) {
      CellScoreSum[cell] = ThreatMark;
    }
    if (survey.otherMax < OpenFour && mine >= FourAndOpenTwo && mine < FourAndOpenThree) {
      LineCheck(cell, own);
    }
  }
}

// Step 4: the marked entries first, each group in its present order; gives
// the number of marked entries.
unsigned ThreatsFirst(unsigned length, std::uint16_t* list) {
  std::uint16_t quiet[CandidateCapacity];
  unsigned marked = 0;
  unsigned unmarked = 0;
  for (unsigned i = 1; i <= length; ++i) {
    const std::uint16_t cell = list[i];
    if (CellScoreSum[cell] == ThreatMark) {
      list[++marked] = cell;
    } else {
      quiet[unmarked++] = cell;
    }
  }
  for (unsigned i = 0; i < unmarked; ++i) list[marked + 1 + i] = quiet[i];
  return marked;
}

}  // namespace

std::uint16_t ThreatFilter(std::uint16_t& count, std::uint16_t* list, const std::uint32_t* own,
                           const std::uint32_t* other, std::int16_t& outcome,
                           std::uint8_t threatFlag) {
  outcome = OutcomeUndecided;
  const Survey survey = SurveyList(count, list, own, other);
  const unsigned length = Verdict(count, list, own, other, survey, outcome);
  MarkThreats(length, list, own, other, survey, threatFlag);
  count = static_cast<std::uint16_t>(ThreatsFirst(length, list));
  return static_cast<std::uint16_t>(length);
}

}  // namespace tarvik
