#include "mozek/candidates/threat_filter.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "bcrt/checks.h"
#include "dyno/pattern_classes.h"
#include "dyno/pattern_tables.h"
#include "dyno/window_code.h"
#include "mozek/position/board.h"
#include "mozek/types.h"

namespace tarvik {

namespace {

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

// The list's entries with both values of each, in list order (index i is
// list entry i + 1), read once. The pruned list is a mask over them (bit i
// for index i), in index order; a block that the pruning appends after the
// kept entries is copied to index length.
struct Entries {
  unsigned length = 0;
  std::uint16_t cell[CandidateLimit + 1];
  std::uint32_t mine[CandidateLimit + 1];
  std::uint32_t theirs[CandidateLimit + 1];
};

// The maxima of the list as it came in. The cells that hold them, and the
// opponent's fives and fours, are looked up only by the rules that need
// them.
struct Survey {
  std::uint32_t ownMax = 0;
  std::uint32_t otherMax = 0;
};

Survey ReadEntries(unsigned length, const std::uint16_t* list, const std::uint32_t* own,
                   const std::uint32_t* other, Entries& entries) {
  Survey survey;
  entries.length = length;
  for (unsigned i = 0; i < length; ++i) {
    const std::uint16_t cell = list[i + 1];
    const std::uint32_t mine = own[cell];
    const std::uint32_t theirs = other[cell];
    entries.cell[i] = cell;
    entries.mine[i] = mine;
    entries.theirs[i] = theirs;
    survey.ownMax = std::max(survey.ownMax, mine);
    survey.otherMax = std::max(survey.otherMax, theirs);
  }
  return survey;
}

std::uint32_t Bit(unsigned i) { return 1u << i; }

std::uint32_t AllEntries(unsigned length) {
  return static_cast<std::uint32_t>((std::uint64_t{1} << length) - 1);
}

// The first entry that holds a value: for a maximum above 0, the first
// entry that takes it over with a strictly greater value.
unsigned FirstWith(const std::uint32_t* values, std::uint32_t value) {
  unsigned i = 0;
  while (values[i] != value) ++i;
  return i;
}

// The opponent's fives, and its pressure: 2 per open four, 1 per edge four
// (a five counts in neither).
struct Fours {
  unsigned fives = 0;
  unsigned pressure = 0;
};

Fours CountFours(const Entries& entries) {
  unsigned fives = 0, open = 0, edge = 0;  // values of at least Five, OpenFour, EdgeFour
  for (unsigned i = 0; i < entries.length; ++i) {
    const std::uint32_t theirs = entries.theirs[i];
    if (theirs < EdgeFour) continue;  // most entries
    fives += theirs >= Five;
    open += theirs >= OpenFour;
    ++edge;
  }
  return {fives, open + edge - 2 * fives};
}

// The entries with own(c) >= ownAtLeast or other(c) >= otherAtLeast.
std::uint32_t EntriesWith(const Entries& entries, std::uint32_t ownAtLeast,
                          std::uint32_t otherAtLeast) {
  std::uint32_t kept = 0;
  for (unsigned i = 0; i < entries.length; ++i) {
    if (entries.mine[i] >= ownAtLeast || entries.theirs[i] >= otherAtLeast) kept |= Bit(i);
  }
  return kept;
}

// An other-value bound no cell reaches (cell values stay below 10,000,000).
constexpr std::uint32_t NoOtherBound = 0xFFFFFFFFu;

// The fours of the side to move, then the block at entry i unless it was
// kept among them.
std::uint32_t FoursThenBlock(Entries& entries, unsigned i) {
  const std::uint32_t fours = EntriesWith(entries, Four, NoOtherBound);
  if (entries.mine[i] >= Four) return fours;
  const unsigned end = entries.length;
  entries.cell[end] = entries.cell[i];
  entries.mine[end] = entries.mine[i];
  entries.theirs[end] = entries.theirs[i];
  return fours | Bit(end);
}

// What the verdict makes of the list: the entries it keeps and the outcome.
struct Pruning {
  std::uint32_t kept;
  std::int16_t outcome = OutcomeUndecided;
};

// The verdict, by the first of these that holds, in this order.
// - The side to move completes five: it plays that cell and wins.
// - The opponent completes five: with two such cells the side to move
//   loses; with one, it must block there, and it cannot hold when the
//   opponent has open and edge fours besides (pressure 4 or more), the five
//   has no backing bits and the block makes no four of its own. The list's
//   entries stay as they are when the pruned list is empty.
// - The side to move makes two fours at once: it wins on its move after
//   next.
// - The opponent has two edge fours' worth at a cell: the side to move's
//   fours, then the block.
// - The opponent has an open four: with pressure 8 or more only fours of
//   the side to move (none: it cannot hold, and entry 1 is the block);
//   otherwise fours of the side to move and the opponent's edge fours.
// - The opponent has two fours at a cell: the fours of either side.
// - Otherwise the list stays as it is.
Pruning Verdict(Entries& entries, std::uint16_t* list, const Survey& survey) {
  if (survey.ownMax >= Five) {
    return {Bit(FirstWith(entries.mine, survey.ownMax)), OutcomeFiveNow};
  }
  if (survey.otherMax >= Five) {
    const Fours fours = CountFours(entries);
    if (fours.fives >= 2) return {0, OutcomeTwoFives};
    const unsigned block = FirstWith(entries.theirs, survey.otherMax);
    if (fours.pressure >= 4 && (survey.otherMax & FiveBackingBits) == 0 &&
        entries.mine[block] < Four) {
      return {0, OutcomeCannotHold};
    }
    return {Bit(block)};
  }
  if (survey.ownMax >= TwoFours) {
    return {Bit(FirstWith(entries.mine, survey.ownMax)), OutcomeDoubleFour};
  }
  if (survey.otherMax >= TwoEdgeFours) {
    return {FoursThenBlock(entries, FirstWith(entries.theirs, survey.otherMax))};
  }
  if (survey.otherMax >= OpenFour) {
    if (CountFours(entries).pressure >= 8) {
      const std::uint32_t fours = EntriesWith(entries, Four, NoOtherBound);
      if (fours != 0) return {fours};
      list[1] = entries.cell[FirstWith(entries.theirs, survey.otherMax)];
      return {0, OutcomeCannotHold};
    }
    return {EntriesWith(entries, Four, EdgeFour)};
  }
  if (survey.otherMax >= TwoFours) return {EntriesWith(entries, Four, Four)};
  return {AllEntries(entries.length)};
}

// The window code of cell c along step, read from Board; cells outside its
// storage (one below it on the largest board) read as empty. The indices
// (at most five steps of at most 23 from a cell below 461) never leave
// signed 16-bit range.
std::uint32_t WindowCode(std::uint16_t c, int step) {
  return ReadWindowCode(Board, BoardLowIndex, BoardHighIndex, c, step);
}

// The line check, for a cell c with a four and an open two but no open
// three: marks the cells that would turn the open two through c into a
// three, for the player to move by the board (the one who did not place the
// last stone), by the active pattern tables.
void LineCheck(std::uint16_t c, const std::uint32_t* own) {
  const int player = Board[MoveList[MoveCount]] == CellOther ? CellOwn : CellOther;
  for (int d = 0; d < 4; ++d) {
    const std::int16_t step = static_cast<std::int16_t>(DirectionStep[d]);
    const std::uint32_t code = WindowCode(c, step);
    if (ActivePatternEntry(code, player) != OpenTwo) continue;
    const std::uint8_t marks = LineShapeMarks(code, player);
    for (int j = -3; j <= 3; ++j) {
      if ((marks & StepBit(j)) == 0) continue;
      const std::uint16_t cell = static_cast<std::uint16_t>(c + j * step);
      if (own[cell] >= TwoOpenTwos && own[cell] < OpenThree) Mark(cell);
    }
  }
}

// The kept entries that are threat moves: a cell worth at least an open
// three and an open two (a lone four or edge four is not); after a threat
// move of its own, the defences that keep a threat going: an open three
// (or, with a four and three somewhere in the list, any block) against a
// five, and an open three on a cell of the opponent's edge four; and the
// cells the line check marks. The maxima are those of the list as it came
// in. Every marked cell is also marked in the stamps, as are the line
// check's cells off the list.
std::uint32_t MarkThreats(const Entries& entries, std::uint32_t kept, const std::uint32_t* own,
                          const Survey& survey, std::uint8_t threatFlag) {
  const bool answersFive = threatFlag != 0 && survey.otherMax >= Five;
  const bool anyBlock = answersFive && survey.ownMax >= FourAndOpenThree;
  const bool lineChecks = survey.otherMax < OpenFour;
  std::uint32_t marks = 0;
  bool lineChecked = false;
  for (std::uint32_t k = kept; k != 0; k &= k - 1) {
    const unsigned i = static_cast<unsigned>(std::countr_zero(k));
    const std::uint32_t mine = entries.mine[i];
    const bool keepsGoing =
        mine >= OpenThree && (answersFive || (threatFlag != 0 && entries.theirs[i] >= EdgeFour));
    const bool marked = (mine & ~MarkIgnoredBits) >= OpenThreeAndTwo || anyBlock || keepsGoing;
    marks |= static_cast<std::uint32_t>(marked) << i;
    if (lineChecks && mine - FourAndOpenTwo < FourAndOpenThree - FourAndOpenTwo) {
      LineCheck(entries.cell[i], own);
      lineChecked = true;
    }
  }
  for (std::uint32_t m = marks; m != 0; m &= m - 1) Mark(entries.cell[std::countr_zero(m)]);
  if (lineChecked) {
    for (std::uint32_t k = kept & ~marks; k != 0; k &= k - 1) {
      const unsigned i = static_cast<unsigned>(std::countr_zero(k));
      if (IsMarked(entries.cell[i])) marks |= Bit(i);
    }
  }
  return marks;
}

// Writes the entries of a mask to the list from entry `at` on, in index
// order; gives the entry after the last written.
unsigned WriteEntries(const Entries& entries, std::uint32_t mask, std::uint16_t* list,
                      unsigned at) {
  for (; mask != 0; mask &= mask - 1) list[at++] = entries.cell[std::countr_zero(mask)];
  return at;
}

}  // namespace

ThreatFilterResult ThreatFilter(std::uint16_t* list, std::uint16_t length, const std::uint32_t* own,
                                const std::uint32_t* other, std::uint8_t threatFlag) {
  TARVIK_CHECK(length <= CandidateLimit,
               "a threat filter list holds at most CandidateLimit entries");
  NewMarks();
  Entries entries;
  const Survey survey = ReadEntries(length, list, own, other, entries);
  const Pruning pruning = Verdict(entries, list, survey);
  const std::uint32_t marks = MarkThreats(entries, pruning.kept, own, survey, threatFlag);
  // The pruned list, its threat moves first, each group in its present
  // order; a whole list whose threat moves stand first already stays.
  if (pruning.kept == AllEntries(length) && (marks & (marks + 1)) == 0) {
    return {length, static_cast<std::uint16_t>(std::countr_zero(~marks)), pruning.outcome};
  }
  const unsigned threatsEnd = WriteEntries(entries, marks, list, 1);
  const unsigned end = WriteEntries(entries, pruning.kept & ~marks, list, threatsEnd);
  return {static_cast<std::uint16_t>(end - 1), static_cast<std::uint16_t>(threatsEnd - 1),
          pruning.outcome};
}

bool ThreatMarked(std::uint16_t cell) { return CallStamp != 0 && IsMarked(cell); }

}  // namespace tarvik
