/*
 * Checks how a value per cell is turned into a ranked list of cells: greatest value first, equal
 * values by lower index, zeros left out, and a fixed limit on the length. The results are compared
 * with a table of written-out cases, with a stable sort, and with the plain scan that the fast
 * path has to match. The scanned range follows from BoardWidth and LastCell, so a game of the
 * right width must be started before values are filled or selected. Lists are filled with a marker
 * beforehand, which shows writes to entries that should be left alone.
 */
#include "mozek/candidates/candidate_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "dyno/pattern_classes.h"
#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/types.h"
#include "support/cells.h"

namespace tarvik {
namespace {

using test_support::CellAt;

// An entry that still holds this after a call counts as not written.
constexpr std::uint16_t Untouched = 0xBEEF;

using Values = std::array<std::uint32_t, CellArraySize>;
using List = std::array<std::uint16_t, CandidateCapacity + 1>;

// Cells that a case does not mention keep the value 0 and so must not be selected.
struct Placed {
  int cell;
  std::uint32_t value;
};

// Cells on a 15 by 15 board (w = 17): LastCell = 270.
constexpr int W = 17;

// The length of expected is also the count that SelectCandidates must return.
struct SelectCase {
  const char* name;
  std::vector<Placed> values;
  std::vector<int> expected;  // the list, best first
};

// Index and value rise together, so in a scan by rising index every cell beats all those before
// it. With base 4 and count 60 the values run from 4 to 240 over rows 2 to 5.
std::vector<Placed> ManyValues(int count, std::uint32_t base) {
  std::vector<Placed> placed;
  for (int i = 0; i < count; ++i) {
    placed.push_back({CellAt(1 + i % 15, 2 + i / 15), base + 4 * static_cast<std::uint32_t>(i)});
  }
  return placed;
}

// 27 cells of distinct large values (the greatest last in the scan) plus two
// cells of value 8 at a lower and a higher index: the 28th and 29th tie.
std::vector<Placed> TieAtTheLimit(bool tiesFirst) {
  std::vector<Placed> placed;
  // The large values fill rows 3 to 5. Ties in row 1 are therefore met before them, and ties in
  // rows 10 and 12 after them, when 27 entries are already taken.
  const int low = tiesFirst ? CellAt(1, 1) : CellAt(1, 10);
  const int high = tiesFirst ? CellAt(2, 1) : CellAt(15, 12);
  placed.push_back({low, 8});
  placed.push_back({high, 8});
  for (int i = 0; i < 27; ++i) placed.push_back({CellAt(1 + i % 9, 3 + i / 9), 1000u + 4u * i});
  return placed;
}

// The 27 large values come in reverse order of placing, 1104 down to 1000, followed by the tied
// cell with the lower index. The other tied cell is the 29th and must be missing.
std::vector<int> TieAtTheLimitExpected(bool tiesFirst) {
  std::vector<int> expected;
  for (int i = 26; i >= 0; --i) expected.push_back(CellAt(1 + i % 9, 3 + i / 9));
  expected.push_back(tiesFirst ? CellAt(1, 1) : CellAt(1, 10));
  return expected;
}

std::vector<SelectCase> SelectCases() {
  std::vector<SelectCase> cases;
  cases.push_back({"every value zero", {}, {}});
  cases.push_back({"one value", {{CellAt(9, 4), 36}}, {CellAt(9, 4)}});
  {
    SelectCase ten{"ten values", {}, {}};
    const std::uint32_t tenValues[10] = {4, 2340, 36, 292, 149796, 8, 543012, 72, 84260, 328};
    // These are positions in tenValues: entry 6 is 543012, entry 4 is 149796, and so on down to
    // entry 0, which is 4. A changed value needs this order changed by hand.
    const int order[10] = {6, 4, 8, 1, 9, 3, 7, 2, 5, 0};  // by value, greatest first
    for (int i = 0; i < 10; ++i) ten.values.push_back({CellAt(2 + i, 5 + i % 3), tenValues[i]});
    for (int i : order) ten.expected.push_back(CellAt(2 + i, 5 + i % 3));
    cases.push_back(ten);
  }
  // The cell at (7, 2) is listed before (1, 1) but has the higher index, so it must come last: the
  // order of placing has no influence.
  cases.push_back({"equal values go by index",
                   {{CellAt(3, 3), 292}, {CellAt(7, 2), 4}, {CellAt(5, 9), 292}, {CellAt(1, 1), 4}},
                   {CellAt(3, 3), CellAt(5, 9), CellAt(1, 1), CellAt(7, 2)}});
  cases.push_back({"tie at the limit, both found after the list is full", TieAtTheLimit(false),
                   TieAtTheLimitExpected(false)});
  cases.push_back(
      {"tie at the limit, both found first", TieAtTheLimit(true), TieAtTheLimitExpected(true)});
  // With W = 17 the range is 18 to 270. The 900s at 17 and 271 would lead the list if they were
  // read, while 34, a border cell in column 0, lies in the range and is selected like any other.
  cases.push_back(
      {"scan range is BoardWidth + 1 to LastCell",
       {{W, 900}, {W + 1, 4}, {2 * W, 8}, {CellAt(15, 15), 12}, {CellAt(15, 15) + 1, 900}},
       {CellAt(15, 15), 2 * W, W + 1}});
  // Compared as signed numbers, 0x80000000 and 0xFFFFFFFC would be negative and 0x7FFFFFFC would
  // wrongly come first.
  cases.push_back(
      {"top bit compares unsigned",
       {{CellAt(4, 4), 0x7FFFFFFCu}, {CellAt(5, 4), 0x80000000u}, {CellAt(6, 4), 0xFFFFFFFCu}},
       {CellAt(6, 4), CellAt(5, 4), CellAt(4, 4)}});
  {
    SelectCase many{"more values than the limit", ManyValues(60, 4), {}};
    // The last cells placed have the greatest values, so the expected list walks back from number
    // 59 and stops after CandidateLimit entries.
    for (int i = 59; i > 59 - CandidateLimit; --i)
      many.expected.push_back(CellAt(1 + i % 15, 2 + i / 15));
    cases.push_back(many);
  }
  return cases;
}

class SelectCandidatesTest : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running with a stale board width.
  void SetUp() override { ASSERT_TRUE(StartGame(W)); }
};

TEST_F(SelectCandidatesTest, CaseTable) {
  for (const SelectCase& c : SelectCases()) {
    SCOPED_TRACE(c.name);
    Values values{};
    for (const Placed& p : c.values) values[p.cell] = p.value;
    List list;
    list.fill(Untouched);
    const std::uint16_t count = SelectCandidates(list.data(), values.data());
    // This has to be fatal: with a wrong count the comparisons below would only report follow-on
    // errors.
    ASSERT_EQ(count, c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      // The list is one-based: the best cell is in entry 1, and entry 0 must stay as the caller
      // left it.
      EXPECT_EQ(list[i + 1], c.expected[i]) << "entry " << i + 1;
    }
    EXPECT_EQ(list[0], Untouched);
    // Nothing beyond the result, and never beyond CandidateLimit.
    const std::size_t firstFree = std::max<std::size_t>(c.expected.size(), CandidateLimit) + 1;
    // For a non-empty result, entries between its end and CandidateLimit are not checked, so the
    // selection may use them as working space. With no value at all, everything from entry 1 on
    // must be untouched.
    for (std::size_t i = c.expected.empty() ? 1 : firstFree; i < list.size(); ++i) {
      EXPECT_EQ(list[i], Untouched) << "entry " << i;
    }
  }
}

// The one-pass scan against the rule itself (stable sort by value, greatest
// first) on value arrays full of ties, for every board width.
TEST_F(SelectCandidatesTest, MatchesSortedOrderOnRandomValues) {
  // The fixed seed gives the same arrays on every run, so a failing width and round can be
  // repeated.
  std::mt19937 random(20240611);
  for (int width = MinBoardWidth; width <= MaxBoardWidth; ++width) {
    ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(width)));
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(testing::Message() << "width " << width << " round " << round);
      Values values{};
      const int density = 1 + round % 8;  // about density/8 of the cells non-zero
      for (int cell = BoardWidth + 1; cell <= LastCell; ++cell) {
        // Only the twelve values 0, 4 .. 44 can occur, which forces many ties. Round 0 draws a
        // value for about one cell in eight, round 7 for every cell.
        if (static_cast<int>(random() % 8) < density) values[cell] = 4u * (random() % 12);
      }
      // The last cell scanned then has the greatest value and must still move to the front of the
      // list.
      if (round % 5 == 0) values[LastCell] = 0x80000000u;
      std::vector<std::pair<std::uint32_t, int>> ranked;
      for (int cell = BoardWidth + 1; cell <= LastCell; ++cell) {
        if (values[cell] != 0) ranked.push_back({values[cell], cell});
      }
      // The pairs were collected by rising index and the sort is stable, so equal values stay in
      // index order. The comparison must look at the value alone.
      std::stable_sort(ranked.begin(), ranked.end(),
                       [](const auto& a, const auto& b) { return a.first > b.first; });
      if (ranked.size() > CandidateLimit) ranked.resize(CandidateLimit);

      List list;
      list.fill(Untouched);
      ASSERT_EQ(SelectCandidates(list.data(), values.data()), ranked.size());
      for (std::size_t i = 0; i < ranked.size(); ++i) {
        ASSERT_EQ(list[i + 1], ranked[i].second) << "entry " << i + 1;
      }
    }
  }
}

// The fast path against the plain scan, entry by entry, on value arrays
// built to hit its edges: the chunk boundaries of the scan, ties at the
// threshold, and values outside the range it packs (which it hands to the
// plain scan).
struct ValuePattern {
  const char* name;
  // Fills the scanned range (and possibly cells outside it).
  void (*fill)(Values& values, std::mt19937& random);
};

// Writes every cell of the range, border cells between the rows included, and replaces what was
// there. Patterns that place extra values must therefore do so after this call.
void FillEach(Values& values, const std::function<std::uint32_t(int cell)>& value) {
  for (int cell = BoardWidth + 1; cell <= LastCell; ++cell) values[cell] = value(cell);
}

// The scanned range also contains border cells, such as index 34 at width 17; this tells them from
// the cells that can hold a stone.
bool Inside(int cell) {
  const int column = CellColumn(cell);
  const int row = CellRow(cell);
  return column >= 1 && column <= BoardSize() && row >= 1 && row <= BoardSize();
}

// A sum of a few pattern classes, as the threat map makes them.
std::uint32_t PatternSum(std::mt19937& random, int terms) {
  // Repeated entries act as weights: of eleven equally likely draws, three are OpenTwo and two are
  // ClosedThree.
  static constexpr std::uint32_t Classes[] = {OpenTwo,     OpenTwo,   OpenTwo,       ClosedThree,
                                              ClosedThree, OpenThree, WideOpenThree, Four,
                                              EdgeFour,    OpenFour,  Five};
  std::uint32_t sum = 0;
  for (int i = 0; i < terms; ++i) sum += Classes[random() % std::size(Classes)];
  return sum;
}

// The fill functions read BoardWidth and LastCell when they are called, not when the table is
// built, so one table serves every board width.
const ValuePattern Patterns[] = {
    {"all zero", [](Values&, std::mt19937&) {}},
    {"every cell of the range the same",
     [](Values& v, std::mt19937& r) {
       // The shared value lies between 4 and 1200. With all cells tied, the result must be the
       // first cells of the range by index.
       const std::uint32_t same = 4u * (1 + r() % 300);
       FillEach(v, [&](int) { return same; });
     }},
    {"inside cells pattern sums, sparse",
     [](Values& v, std::mt19937& r) {
       FillEach(v, [&](int cell) {
         return Inside(cell) && r() % 3 == 0 ? PatternSum(r, 1 + static_cast<int>(r() % 4)) : 0;
       });
     }},
    {"inside cells pattern sums, dense",
     [](Values& v, std::mt19937& r) {
       FillEach(v, [&](int cell) {
         return Inside(cell) && r() % 8 != 0 ? PatternSum(r, 1 + static_cast<int>(r() % 8)) : 0;
       });
     }},
    {"few values, many ties",
     [](Values& v, std::mt19937& r) {
       FillEach(v, [&](int) { return r() % 2 == 0 ? 4u * (1 + r() % 3) : 0u; });
     }},
    {"27, 28 or 29 non-zero cells",
     [](Values& v, std::mt19937& r) {
       const int cells = LastCell - BoardWidth;
       // The range has LastCell - BoardWidth cells, 253 at width 17. Without the minimum, the loop
       // below would never end on a board with fewer cells than wanted.
       const int wanted = std::min(cells, 27 + static_cast<int>(r() % 3));
       for (int placed = 0; placed < wanted;) {
         const int cell = BoardWidth + 1 + static_cast<int>(r() % cells);
         // Only a cell that is still zero counts as placed, so the number of non-zero cells is
         // exact even when a draw repeats a cell.
         if (v[cell] == 0) {
           v[cell] = 4u * (1 + r() % 5);
           ++placed;
         }
       }
     }},
    {"codes around the top one (1016, 1020, 1024)",
     [](Values& v, std::mt19937& r) {
       FillEach(v, [&](int) { return r() % 2 == 0 ? 1012u + 4u * (r() % 4) : 0u; });
     }},
    {"more than 28 large distinct values, falling back",
     [](Values& v, std::mt19937& r) {
       FillEach(v, [&](int) { return r() % 2 == 0 ? 1020u + 4u * (r() % 100000) : 4u; });
     }},
    {"28 to 36 values of 1020 and more (ranked as they are, or falling back)",
     [](Values& v, std::mt19937& r) {
       const int cells = LastCell - BoardWidth;
       const int wanted = std::min(cells, 28 + static_cast<int>(r() % 9));
       // The background stays at 796 or below. The test for less than 1020 further down thus
       // recognises cells not yet raised, and exactly the wanted number ends up at 1020 or more.
       FillEach(v, [&](int) { return 4u * (r() % 200); });
       for (int placed = 0; placed < wanted;) {
         const int cell = BoardWidth + 1 + static_cast<int>(r() % cells);
         if (v[cell] < 1020) {
           v[cell] = 1020u + 4u * (r() % 40);
           ++placed;
         }
       }
     }},
    {"ties at the threshold, about as many cells reaching it as are ranked",
     [](Values& v, std::mt19937& r) {
       const int cells = LastCell - BoardWidth;
       // Up to 27 cells lie above the tie and 1 to 16 on it. With high = 20 and tied = 16, 36
       // cells reach the tie value but only 8 places are left for the 16, which must go to the
       // lowest indices.
       const int high = static_cast<int>(r() % 28);
       const int tied = 1 + static_cast<int>(r() % 16);
       const std::uint32_t tie = 4u * (100 + r() % 100);
       // The background ends at 396 and the tie starts at 400, so the check against 400 below
       // never picks a cell that has already been placed.
       FillEach(v, [&](int) { return r() % 3 == 0 ? 4u * (1 + r() % 99) : 0u; });
       for (int placed = 0; placed < std::min(cells, high + tied);) {
         const int cell = BoardWidth + 1 + static_cast<int>(r() % cells);
         if (v[cell] < 400) {
           v[cell] = placed < high ? tie + 4u * (1 + r() % 50) : tie;
           ++placed;
         }
       }
     }},
    {"values not a multiple of 4, falling back",
     [](Values& v, std::mt19937& r) {
       FillEach(v, [&](int) { return r() % 4 == 0 ? static_cast<std::uint32_t>(r() % 12) : 0u; });
       // Set after the fill, so every round has at least one value that is not a multiple of 4,
       // and it is the greatest and the last scanned.
       v[LastCell] = 65535;
     }},
    {"values at and past 2^26, falling back",
     [](Values& v, std::mt19937& r) {
       // Values just below, at and just above 2^26, then ones around the top bit, where a signed
       // comparison would go wrong.
       static constexpr std::uint32_t Big[] = {(1u << 26) - 4, 1u << 26,    (1u << 26) + 4,
                                               0x7FFFFFFCu,    0x80000000u, 0xFFFFFFFCu};
       FillEach(v, [&](int) { return r() % 3 == 0 ? Big[r() % std::size(Big)] : 4u * (r() % 3); });
     }},
    {"a few huge values among small ones",
     [](Values& v, std::mt19937& r) {
       static constexpr std::uint32_t Huge[] = {(1u << 26) - 4, 1u << 26,    (1u << 26) + 4,
                                                (1u << 27) - 4, 0x7FFFFFFCu, 0x80000000u,
                                                0xFFFFFFFCu};
       FillEach(v, [&](int) { return 4u * (r() % 4); });
       // Runs one to six times, and draws may hit the same cell twice. The huge values thus never
       // fill the list, and the remaining entries must come from the small ones.
       for (int i = static_cast<int>(r() % 6); i >= 0; --i) {
         v[BoardWidth + 1 + static_cast<int>(r() % (LastCell - BoardWidth))] =
             Huge[r() % std::size(Huge)];
       }
     }},
    {"only the border cells of the range",
     [](Values& v, std::mt19937& r) {
       FillEach(v, [&](int cell) { return Inside(cell) ? 0u : 4u * (1 + r() % 40); });
     }},
    {"values outside the range are not read as cells",
     [](Values& v, std::mt19937& r) {
       for (int cell = 0; cell < CellArraySize; ++cell) {
         const bool inRange = cell > BoardWidth && cell <= LastCell;
         // Every cell outside the range gets the greatest possible value, so reading a single one
         // as a candidate would put it at the head of the list.
         v[cell] = inRange ? (r() % 5 == 0 ? 4u * (1 + r() % 9) : 0u) : 0xFFFFFFFFu;
       }
     }},
};

TEST_F(SelectCandidatesTest, FastPathMatchesThePlainScan) {
  // One generator runs through all widths, patterns and rounds, so adding or reordering patterns
  // changes the arrays that later ones get.
  std::mt19937 random(7340033);
  for (int width = MinBoardWidth; width <= MaxBoardWidth; ++width) {
    ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(width)));
    for (const ValuePattern& pattern : Patterns) {
      for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(testing::Message()
                     << pattern.name << ", width " << width << ", round " << round);
        Values values{};
        pattern.fill(values, random);
        List fast;
        List plain;
        fast.fill(Untouched);
        plain.fill(Untouched);
        const std::uint16_t fastCount = SelectCandidates(fast.data(), values.data());
        ASSERT_EQ(fastCount, SelectCandidatesPlain(plain.data(), values.data()));
        // Compares the whole arrays, not just the counted entries: both functions must also leave
        // entry 0 and everything past the result in the same state.
        ASSERT_EQ(fast, plain);
      }
    }
  }
}

}  // namespace
}  // namespace tarvik
