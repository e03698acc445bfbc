#include "mozek/candidates/threat_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "dyno/pattern_classes.h"
#include "dyno/pattern_tables.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/types.h"
#include "support/cells.h"

namespace tarvik {
namespace {

using test_support::CellAt;

using Values = std::array<std::uint32_t, CellArraySize>;
using List = std::array<std::uint16_t, CandidateCapacity + 1>;

constexpr std::uint32_t Quiet = 40;  // CellScoreSum before the call; the filter never writes it
constexpr std::uint16_t Filler = 0xBEEF;
constexpr std::uint32_t OpenThreeAndTwoValue = OpenThree + OpenTwo;  // the least value marked

// Board of 15 by 15 (w = 17) with one stone far from every listed cell.
void StartFifteenBoard() {
  ASSERT_TRUE(StartGame(17));
  PlaceStone(15, 15, 2);
}

void FillScoreSum() { std::fill(std::begin(CellScoreSum), std::end(CellScoreSum), Quiet); }

bool Marked(int cell) { return ThreatMarked(static_cast<std::uint16_t>(cell)); }

bool ScoreSumUntouched() {
  return std::all_of(std::begin(CellScoreSum), std::end(CellScoreSum),
                     [](std::uint32_t v) { return v == Quiet; });
}

struct Entry {
  std::uint32_t own;
  std::uint32_t other;
};

// Entries 1, 2, ... of a case stand on cells (1, 4), (2, 4), ...; expected
// lists name entries by number.
struct FilterCase {
  const char* name;
  std::vector<Entry> entries;
  std::uint8_t flag;
  std::vector<int> result;  // the list after the call, entries 1 .. length
  int threats;              // count out: the first `threats` of result are marked
  std::int16_t outcome;
  int entryOne = 0;        // length 0: the entry expected in list[1]
  bool untouched = false;  // length 0: the whole list as it came in
};

int EntryCell(int entry) { return CellAt(entry, 4); }

std::vector<FilterCase> VerdictCases() {
  const std::uint32_t F = Five;
  return {
      // The side to move completes five.
      {"own five beats an other five", {{0, F}, {F, 0}, {0, 600000}}, 0, {2}, 1, 1},
      {"own five tie goes to the earlier entry", {{4, 0}, {F, 0}, {F, 0}}, 0, {2}, 1, 1},
      {"own five taken over only by a strictly greater value", {{F, 0}, {F + 4, 0}}, 0, {2}, 1, 1},
      {"own value just below five is a double four", {{F - 4, 0}}, 0, {1}, 1, 3},
      // The opponent completes five twice.
      {"two other fives", {{4, F}, {0, 4}, {8, F}}, 0, {}, 0, -2, 1, true},
      // One five against: hopeless with pressure, no backing bits and no own four at the block.
      {"five threat with two open fours and no own four",
       {{0, OpenFour}, {2336, F}, {0, OpenFour + 4}},
       0,
       {},
       0,
       -4,
       1,
       true},
      {"five threat, the blocking cell holds a four",
       {{0, OpenFour}, {2340, F}, {0, OpenFour + 4}},
       0,
       {2},
       0,
       0},
      {"five threat with pressure 3", {{0, OpenFour}, {2336, F}, {0, EdgeFour}}, 0, {2}, 0, 0},
      {"pressure 4 at the class limits",
       {{0, F - 4}, {0, OpenFour - 4}, {0, EdgeFour}, {0, F}},
       0,
       {},
       0,
       -4,
       1,
       true},
      {"pressure 3 just below the class limits",
       {{0, F - 4}, {0, OpenFour - 4}, {0, EdgeFour - 4}, {0, F}},
       0,
       {4},
       0,
       0},
      {"five backed by an edge four (627272)",
       {{0, OpenFour}, {0, OpenFour}, {0, F + EdgeFour}},
       0,
       {3},
       0,
       0},
      {"0x38000 is a bit test: 0xC4924 has none of them",
       {{0, OpenFour}, {0, OpenFour}, {0, F + 0x40000}},
       0,
       {},
       0,
       -4,
       1,
       true},
      {"0x38000 is a bit test: bit 15 set",
       {{0, OpenFour}, {0, OpenFour}, {0, F + 0x8000}},
       0,
       {3},
       0,
       0},
      {"other five comes before an own double four", {{4680, 0}, {0, F}}, 0, {2}, 0, 0},
      // A double four of the side to move.
      {"own double four", {{0, 4676}, {4680, 0}, {4680, 0}}, 0, {2}, 1, 3},
      {"own 4676 is no double four", {{4676, 0}, {0, 4676}}, 0, {1, 2}, 1, 0},
      {"own edge four wins but is not marked", {{84260, 0}, {0, 100}}, 0, {1}, 0, 3},
      // Two edge fours against.
      {"two edge fours against: own fours, then the block",
       {{2336, 0}, {2340, 4}, {0, 2 * EdgeFour}, {2340, 8}},
       0,
       {2, 4, 3},
       0,
       0},
      {"two edge fours against: the block kept in place",
       {{0, 8}, {2340, 2 * EdgeFour}, {3000, 0}},
       0,
       {3, 2},
       1,
       0},
      {"other maximum tie goes to the earlier entry",
       {{0, 2 * EdgeFour}, {0, 2 * EdgeFour}},
       0,
       {1},
       0,
       0},
      {"other maximum taken over only by a strictly greater value",
       {{0, 2 * EdgeFour}, {0, 2 * EdgeFour + 4}},
       0,
       {2},
       0,
       0},
      {"just below two edge fours is an open four against",
       {{0, 2 * EdgeFour - 4}, {0, EdgeFour}, {0, 4}},
       0,
       {1, 2},
       0,
       0},
      // An open four against.
      {"open four with pressure 8 and no own four",
       {{0, EdgeFour}, {0, OpenFour}, {0, OpenFour + 4}, {0, OpenFour}, {0, EdgeFour}},
       0,
       {},
       0,
       -4,
       3},
      {"open four with pressure 8 and one own four",
       {{0, EdgeFour}, {0, OpenFour}, {0, OpenFour + 4}, {2340, OpenFour}, {0, EdgeFour}},
       0,
       {4},
       0,
       0},
      {"open four with pressure 7",
       {{0, EdgeFour},
        {0, OpenFour},
        {0, OpenFour + 4},
        {0, OpenFour},
        {2336, EdgeFour - 4},
        {2340, 0}},
       0,
       {1, 2, 3, 4, 6},
       0,
       0},
      // A double four against, and a quiet list.
      {"double four against: fours of either side",
       {{2336, 2336}, {2340, 0}, {0, 2340}, {0, 4680}, {4, 4}},
       0,
       {2, 3, 4},
       0,
       0},
      {"quiet list keeps every entry",
       {{4, 8}, {292, 4}, {296, 0}, {36, 36}},
       0,
       {3, 1, 2, 4},
       1,
       0},
      // Marks that need the threat flag: defences that keep a threat going.
      {"flag: open three blocking a five", {{292, F}}, 1, {1}, 1, 0},
      {"no flag: open three blocking a five", {{292, F}}, 0, {1}, 0, 0},
      {"flag: 288 blocking a five is no open three", {{288, F}}, 1, {1}, 0, 0},
      {"flag: five blocked with ownMax from a pruned entry", {{2632, 0}, {0, F}}, 1, {2}, 1, 0},
      {"flag: pruned ownMax 2628 is not enough", {{2628, 0}, {0, F}}, 1, {2}, 0, 0},
      {"no flag: five blocked with ownMax 2632", {{2632, 0}, {0, F}}, 0, {2}, 0, 0},
      {"flag: open three on the opponent's edge four",
       {{288, EdgeFour}, {292, EdgeFour - 4}, {292, EdgeFour}, {0, 4680}},
       1,
       {3, 1, 2, 4},
       1,
       0},
      {"no flag: open three on the opponent's edge four",
       {{288, EdgeFour}, {292, EdgeFour - 4}, {292, EdgeFour}, {0, 4680}},
       0,
       {1, 2, 3, 4},
       0,
       0},
      {"flag: nothing to mark when the verdict empties the list",
       {{0, EdgeFour}, {292, OpenFour}, {292, OpenFour + 4}, {292, OpenFour}, {0, EdgeFour}},
       1,
       {},
       0,
       -4,
       3},
      // Threat moves first.
      {"threat moves first, both groups in order",
       {{4, 0}, {296, 0}, {8, 0}, {300, 0}, {12, 0}},
       0,
       {2, 4, 1, 3, 5},
       2,
       0},
  };
}

class ThreatFilterTest : public testing::Test {
 protected:
  void SetUp() override { StartFifteenBoard(); }
};

TEST_F(ThreatFilterTest, VerdictCaseTable) {
  for (const FilterCase& c : VerdictCases()) {
    SCOPED_TRACE(c.name);
    Values own{};
    Values other{};
    List list;
    list.fill(Filler);
    const int n = static_cast<int>(c.entries.size());
    for (int i = 1; i <= n; ++i) {
      own[EntryCell(i)] = c.entries[i - 1].own;
      other[EntryCell(i)] = c.entries[i - 1].other;
      list[i] = static_cast<std::uint16_t>(EntryCell(i));
    }
    const List before = list;
    FillScoreSum();

    const ThreatFilterResult r =
        ThreatFilter(list.data(), static_cast<std::uint16_t>(n), own.data(), other.data(), c.flag);

    EXPECT_EQ(r.outcome, c.outcome);
    ASSERT_EQ(r.length, c.result.size());
    EXPECT_EQ(r.threats, c.threats);
    for (std::size_t i = 0; i < c.result.size(); ++i) {
      EXPECT_EQ(list[i + 1], EntryCell(c.result[i])) << "entry " << i + 1;
    }
    if (c.entryOne != 0) {
      EXPECT_EQ(list[1], EntryCell(c.entryOne));
    }
    if (c.untouched) {
      EXPECT_EQ(list, before);
    }
    // Marks: exactly the threat moves, nothing else on the board.
    for (int cell = 0; cell < CellArraySize; ++cell) {
      const auto threat =
          std::find(c.result.begin(), c.result.begin() + c.threats, (cell - CellAt(0, 4)));
      const bool expected = cell / BoardWidth == 4 && threat != c.result.begin() + c.threats;
      EXPECT_EQ(Marked(cell), expected) << "cell " << cell;
    }
    EXPECT_TRUE(ScoreSumUntouched());
  }
}

// Marking ignores bits 11, 14 and 16 of the own value (what a four or an
// edge four adds to an open three) and marks from 296 up.
TEST_F(ThreatFilterTest, MarkIgnoresBits11_14_16) {
  struct MarkCase {
    std::uint32_t own;
    bool marked;
  };
  const MarkCase cases[] = {
      {292, false},          {296, true},
      {2340, false},  // a four alone is 292
      {0x4000 + 292, false}, {0x10000 + 292, false},
      {0x1000, true},        {EdgeFour, false},
      {EdgeFour + 4, true},  {OpenFour, true},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "own " << c.own);
    Values own{};
    Values other{};
    own[EntryCell(1)] = c.own;
    List list;
    list[1] = static_cast<std::uint16_t>(EntryCell(1));
    FillScoreSum();
    const ThreatFilterResult r = ThreatFilter(list.data(), 1, own.data(), other.data(), 0);
    ASSERT_EQ(r.length, 1);
    EXPECT_EQ(Marked(EntryCell(1)), c.marked);
    EXPECT_EQ(r.threats, c.marked ? 1 : 0);
  }
}

TEST_F(ThreatFilterTest, EmptyListChangesNothing) {
  Values own{};
  Values other{};
  own[EntryCell(1)] = Five;
  other[EntryCell(2)] = Five;
  List list;
  list.fill(Filler);
  list[1] = static_cast<std::uint16_t>(EntryCell(1));
  list[2] = static_cast<std::uint16_t>(EntryCell(2));
  const List before = list;
  FillScoreSum();
  const ThreatFilterResult r = ThreatFilter(list.data(), 0, own.data(), other.data(), 1);
  EXPECT_EQ(r.length, 0);
  EXPECT_EQ(r.threats, 0);
  EXPECT_EQ(r.outcome, 0);
  EXPECT_EQ(list, before);
  EXPECT_TRUE(ScoreSumUntouched());
  EXPECT_FALSE(Marked(EntryCell(1)));
  EXPECT_FALSE(Marked(EntryCell(2)));
}

// Marks belong to one call only, also across the 65535 calls after which
// the mark store starts over: a cell marked 65535 calls ago is unmarked now.
TEST_F(ThreatFilterTest, MarksLastOneCallAcrossTheStampCycle) {
  Values own{};
  Values other{};
  const auto marked = static_cast<std::uint16_t>(EntryCell(1));
  const auto quiet = static_cast<std::uint16_t>(EntryCell(2));
  own[marked] = OpenThreeAndTwoValue;
  own[quiet] = OpenTwo;
  List list;
  list[1] = marked;
  ASSERT_EQ(ThreatFilter(list.data(), 1, own.data(), other.data(), 0).threats, 1);
  for (int call = 1; call < 65535; ++call) {
    list[1] = quiet;
    ASSERT_EQ(ThreatFilter(list.data(), 1, own.data(), other.data(), 0).threats, 0);
  }
  own[marked] = OpenTwo;
  list[1] = marked;
  EXPECT_EQ(ThreatFilter(list.data(), 1, own.data(), other.data(), 0).threats, 0);
  EXPECT_FALSE(Marked(marked));
}

// The line check reads the real pattern tables and the board.
class ThreatFilterLineCheck : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (TablesPending) BuildPatternTables();
  }

  // A stone of code `code` at c + j * step for every listed j.
  static void PlaceAlong(int c, int step, const std::vector<int>& steps, std::uint8_t code) {
    for (int j : steps) {
      const int cell = c + j * step;
      PlaceStone(static_cast<std::uint16_t>(CellColumn(cell)),
                 static_cast<std::uint16_t>(CellRow(cell)), code);
    }
  }

  // Runs the filter on the list [cells..] and gives the count out.
  static int Filter(const std::vector<int>& cells, const Values& own, const Values& other) {
    List list;
    for (std::size_t i = 0; i < cells.size(); ++i)
      list[i + 1] = static_cast<std::uint16_t>(cells[i]);
    const ThreatFilterResult r = ThreatFilter(list.data(), static_cast<std::uint16_t>(cells.size()),
                                              own.data(), other.data(), 0);
    EXPECT_EQ(r.outcome, 0);
    EXPECT_EQ(r.length, cells.size());
    last = list;
    return r.threats;
  }

  // The marks on steps -3 .. +3 of c along step, as a list of steps.
  static std::vector<int> MarkedSteps(int c, int step) {
    std::vector<int> steps;
    for (int j = -3; j <= 3; ++j) {
      if (j != 0 && Marked(c + j * step)) steps.push_back(j);
    }
    return steps;
  }

  static int MarksOnBoard() {
    int marks = 0;
    for (int cell = 0; cell < CellArraySize; ++cell) marks += Marked(cell) ? 1 : 0;
    return marks;
  }

  static inline List last{};
};

struct LineShape {
  std::vector<int> stones;
  std::vector<int> marks;
};

const LineShape LineShapes[] = {
    {{1}, {-2, -1, 2, 3}},     {{2}, {-1, 1, 3}},         {{3}, {1, 2}},
    {{-1}, {-3, -2, 1, 2}},    {{-2}, {-3, -1, 1}},       {{-3}, {-2, -1}},
    {{-2, 3}, {-3, -1, 1, 2}}, {{-3, 2}, {-2, -1, 1, 3}}, {{-3, 3}, {-2, -1, 1, 2}},
};

// Every shape, in every direction and for either player to move: the
// listed cells get marked, no others, and the candidate itself for its own value.
TEST_F(ThreatFilterLineCheck, ShapesMarkTheirCells) {
  for (const LineShape& shape : LineShapes) {
    for (int d = 0; d < 4; ++d) {
      for (std::uint8_t player : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "shape at " << shape.stones[0] << " direction " << d
                                        << " player " << int(player));
        ASSERT_TRUE(StartGame(17));
        const int c = CellAt(8, 8);
        const int step = DirectionStep[d];
        PlaceAlong(c, step, shape.stones, player);
        PlaceStone(1, 1, static_cast<std::uint8_t>(3 - player));  // the opponent moved last
        Values own{};
        Values other{};
        own[c] = Four + OpenTwo;
        for (int j = -3; j <= 3; ++j) {
          if (Board[c + j * step] == CellEmpty && j != 0) own[c + j * step] = 8;
        }
        FillScoreSum();
        EXPECT_EQ(Filter({c}, own, other), 1);
        EXPECT_TRUE(Marked(c));
        EXPECT_EQ(MarkedSteps(c, step), shape.marks);
        EXPECT_EQ(MarksOnBoard(), 1 + static_cast<int>(shape.marks.size()));
      }
    }
  }
}

// A marked cell needs 8 <= own < 292.
TEST_F(ThreatFilterLineCheck, MarkedCellValueBounds) {
  ASSERT_TRUE(StartGame(17));
  const int c = CellAt(8, 8);
  PlaceAlong(c, 1, {1}, 1);
  PlaceStone(1, 1, 2);
  Values own{};
  Values other{};
  own[c] = Four + OpenTwo;
  own[c - 2] = 4;
  own[c - 1] = 8;
  own[c + 2] = 288;
  own[c + 3] = 292;
  FillScoreSum();
  Filter({c}, own, other);
  EXPECT_EQ(MarkedSteps(c, 1), (std::vector<int>{-1, 2}));
}

// Cases where the check must not mark anything beyond the candidate.
TEST_F(ThreatFilterLineCheck, NoMarks) {
  struct Setup {
    const char* name;
    int column;
    std::vector<int> own;    // own stones at these steps along the row
    std::vector<int> other;  // opponent stones at these steps
    std::uint8_t lastMover;  // code of the stone placed last (at (1, 15))
    std::uint32_t candidateValue;
  };
  const Setup setups[] = {
      {"opponent stone among the seven cells", 8, {1}, {3}, 2, Four + OpenTwo},
      {"border among the seven cells", 2, {1}, {}, 2, Four + OpenTwo},
      {"seven cells show a shape but the window is a closed three",
       8,
       {1, 4},
       {},
       2,
       Four + OpenTwo},
      {"side to move taken from the board: own stones moved last", 8, {1}, {}, 1, Four + OpenTwo},
      {"candidate value 2340 is below the band", 8, {1}, {}, 2, Four},
      {"candidate value 2632 is above the band", 8, {1}, {}, 2, Four + OpenThree},
  };
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(StartGame(17));
    const int c = CellAt(s.column, 8);
    PlaceAlong(c, 1, s.own, 1);
    PlaceAlong(c, 1, s.other, 2);
    PlaceStone(1, 15, s.lastMover);
    Values own{};
    Values other{};
    own[c] = s.candidateValue;
    for (int j = -3; j <= 3; ++j) {
      if (j != 0 && Board[c + j] == CellEmpty) own[c + j] = 8;
    }
    FillScoreSum();
    Filter({c}, own, other);
    EXPECT_EQ(MarkedSteps(c, 1), std::vector<int>{});
  }
}

// 2628 is the top of the band; an opponent open four in the list stops the
// check.
TEST_F(ThreatFilterLineCheck, BandAndOpenFour) {
  ASSERT_TRUE(StartGame(17));
  const int c = CellAt(8, 8);
  PlaceAlong(c, 1, {2}, 1);
  PlaceStone(1, 15, 2);
  Values own{};
  Values other{};
  own[c] = Four + OpenThree - 4;
  for (int j : {-1, 1, 3}) own[c + j] = 8;
  FillScoreSum();
  Filter({c}, own, other);
  EXPECT_EQ(MarkedSteps(c, 1), (std::vector<int>{-1, 1, 3}));

  own[c] = Four + OpenTwo;
  const int block = CellAt(3, 3);
  other[block] = OpenFour;
  FillScoreSum();
  Filter({c, block}, own, other);
  EXPECT_TRUE(Marked(c));
  EXPECT_EQ(MarkedSteps(c, 1), std::vector<int>{});
}

// A line mark on a listed cell makes it a threat move of this call; one off
// the list changes nothing in it.
TEST_F(ThreatFilterLineCheck, MarkOnAListedCellCounts) {
  ASSERT_TRUE(StartGame(17));
  const int c = CellAt(8, 8);
  PlaceAlong(c, 1, {1}, 1);
  PlaceStone(1, 15, 2);
  Values own{};
  Values other{};
  own[c] = Four + OpenTwo;
  const int quiet = CellAt(2, 2);
  own[quiet] = 4;
  own[c - 1] = 8;  // listed, marked by the line check of c
  own[c + 3] = 8;  // not listed, marked as well
  FillScoreSum();
  EXPECT_EQ(Filter({quiet, c - 1, c}, own, other), 2);
  EXPECT_EQ(last[1], c - 1);
  EXPECT_EQ(last[2], c);
  EXPECT_EQ(last[3], quiet);
  EXPECT_TRUE(Marked(c + 3));
}

// The check reads the active tables: a two whose far stone makes the line
// a six when it grows, . + . . X . X, is an open two under freestyle (the
// cells +1 and +2 are marked) but nothing under exact five, and under
// renju only for White.
TEST_F(ThreatFilterLineCheck, ReadsTheActiveTables) {
  struct Case {
    PatternVariant variant;
    std::uint8_t player;
    bool marks;
  };
  const Case cases[] = {
      {PatternVariant::Freestyle, 1, true},
      {PatternVariant::ExactFive, 1, false},
      {PatternVariant::ExactFive, 2, false},
      {PatternVariant::RenjuPlayerOneBlack, 1, false},
      {PatternVariant::RenjuPlayerOneBlack, 2, true},
      {PatternVariant::RenjuPlayerTwoBlack, 1, true},
      {PatternVariant::RenjuPlayerTwoBlack, 2, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << "variant " << static_cast<int>(test.variant) << " player " << int{test.player});
    ASSERT_TRUE(StartGame(17));
    const int c = CellAt(5, 8);
    PlaceAlong(c, 1, {3, 5}, test.player);
    PlaceStone(1, 1, Opponent(test.player));  // the opponent moved last
    Values own{};
    Values other{};
    own[c] = Four + OpenTwo;
    for (int j : {-3, -2, -1, 1, 2}) own[c + j] = 8;
    SelectPatternVariant(test.variant);
    FillScoreSum();
    Filter({c}, own, other);
    SelectPatternVariant(PatternVariant::Freestyle);
    const std::vector<int> expected = test.marks ? std::vector<int>{1, 2} : std::vector<int>{};
    EXPECT_EQ(MarkedSteps(c, 1), expected);
  }
}

}  // namespace
}  // namespace tarvik
