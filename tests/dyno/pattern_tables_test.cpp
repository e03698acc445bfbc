#include "dyno/pattern_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tarvik {
namespace {

// Builds the tables once per test process.
void EnsureTables() {
  if (TablesPending) BuildPatternTables();
}

// The entries of both players through the pair tables, as every reader gets
// them.
std::uint32_t Entry1(std::uint32_t code) { return PatternEntry(code, 1); }
std::uint32_t Entry2(std::uint32_t code) { return PatternEntry(code, 2); }

// Codes with an empty centre: the only ones that can hold a value.
template <typename Visit>
void ForEachEmptyCentre(Visit visit) {
  for (std::uint32_t block = 0; block < WindowCount; block += 0x1000)
    for (std::uint32_t code = block; code < block + 0x400; ++code) visit(code);
}

// Window strings from offset -5 to +5: '.' or '+' empty, X own, O other, # border.
std::uint32_t CodeOf(const std::string& window) {
  std::uint32_t code = 0;
  for (char c : window) {
    const std::uint32_t digit = c == 'X' ? 1 : c == 'O' ? 2 : c == '#' ? 3 : 0;
    code = code * 4 + digit;
  }
  return code;
}

std::string SwapColours(std::string window) {
  for (char& c : window) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
  return window;
}

std::array<int, 11> Digits(std::uint32_t code) {
  std::array<int, 11> d{};  // d[k + 5] = cell at offset k
  for (int i = 10; i >= 0; --i, code >>= 2) d[i] = code & 3;
  return d;
}

std::uint32_t FromDigits(const std::array<int, 11>& d) {
  std::uint32_t code = 0;
  for (int digit : d) code = code * 4 + digit;
  return code;
}

struct WindowCase {
  const char* name;
  const char* window;
  std::uint32_t entry;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.window << " holds " << c.entry; }

class PatternWindows : public testing::TestWithParam<WindowCase> {
 protected:
  static void SetUpTestSuite() { EnsureTables(); }
};

TEST_P(PatternWindows, BothTablesHoldTheEntry) {
  const WindowCase& c = GetParam();
  ASSERT_EQ(std::string(c.window).size(), 11u);
  EXPECT_EQ(Entry1(CodeOf(c.window)), c.entry) << c.window;
  EXPECT_EQ(Entry2(CodeOf(SwapColours(c.window))), c.entry) << SwapColours(c.window);
}

// Named windows of the edge cases; the name says what the window shows.
const WindowCase WindowCases[] = {
    {"NoOwnStone", ".....+.....", 0},
    {"OpenTwo", ".....+X....", 4},
    {"TwoClosedByTheBorder", "...#X+.....", 0},
    {"BorderAtMinus5DoesNotTouch", "#...X+.....", 4},
    {"OpenThree", "..XX.+.....", 292},
    {"WideOpenThree", "....X+X....", 328},
    {"ClosedThreeAtTheBorder", "..#XX+.....", 36},
    {"ClosedThreeOverFiveCells", "...X.+.X...", 36},
    {"Four", "..OX.+XX...", 2340},
    {"EdgeFour", "....#+XXX..", 84260},
    {"OpenFour", "..XXX+.....", 149796},
    {"OpenFourLiftPlus1", "O.XXX+.....", 149798},
    {"OpenFourLiftMinus1", ".....+XXX.O", 149797},
    {"Five", "...XX+XX...", 543012},
    {"TwoFives", "..XXX+XX...", 1086024},
    {"TwoEdgeFours", ".XX.X+X.XX.", 168520},
    {"TwoEdgeFoursAroundTwoPairs", ".X.XX+XX.X.", 627272},
    {"TwoClosedThreesMakeAnOpenThree", "...X.+.X.X.", 292},
    {"TieGoesToTheLeftStretchNoBonusStones", "..X..+..X..", 4},
    {"FourFromTheLeftStretchWith4BonusStones", "...X.+XX.XX", 4680},
    {"EdgeFourFromTheRightStretchWith3BonusStones", "...X.+X.XX.", 84296},
    {"EdgeFourFromTheRightStretchWith4BonusStones", "...X.+XX.X.", 86600},
    {"FiveFloorAroundTwoPairs", "XX.XX+XX.X.", 543012},
    {"FourFromTheLeftStretchOnATieWith3BonusStones", "..XX.+XX..O", 2376},
    {"MirrorOfTheTieFour", "O..XX+.XX..", 2376},
    {"OwnStoneFiveCellsAway", "X....+.....", 0},
    {"ClosedFive", "....O+XXXX.", 543012},
    {"BlockerNextToTheCentre", "...X#+X....", 0},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, PatternWindows, testing::ValuesIn(WindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WholeTableTotals {
  std::map<std::uint32_t, std::uint64_t> counts;
  unsigned __int128 sum = 0;
  unsigned __int128 weighted = 0;
};

WholeTableTotals Totals(int player) {
  WholeTableTotals t;
  for (std::uint32_t code = 0; code < WindowCount; ++code) {
    const std::uint32_t entry = PatternEntry(code, player);
    ++t.counts[entry];
    t.sum += entry;
    t.weighted += static_cast<unsigned __int128>(code) * entry;
  }
  return t;
}

const std::map<std::uint32_t, std::uint64_t> ExpectedCounts = {
    {0, 4041280}, {4, 7408},       {36, 62320},    {72, 240},      {292, 9056},
    {328, 1184},  {2340, 45024},   {2376, 816},    {4680, 787},    {84260, 5504},
    {84296, 144}, {86600, 218},    {149796, 2912}, {149797, 512},  {149798, 512},
    {168520, 3},  {543012, 13191}, {627272, 153},  {1086024, 3040}};

constexpr std::uint64_t ExpectedSum = 11761546756ull;

TEST(PatternTables, ValueCountsAndSumsOfBothTables) {
  EnsureTables();
  const WholeTableTotals t1 = Totals(1), t2 = Totals(2);
  EXPECT_EQ(t1.counts, ExpectedCounts);
  EXPECT_EQ(t2.counts, ExpectedCounts);
  EXPECT_TRUE(t1.sum == ExpectedSum);
  EXPECT_TRUE(t2.sum == ExpectedSum);
  EXPECT_TRUE(t1.weighted == 23681846179525200ull) << static_cast<std::uint64_t>(t1.weighted);
  EXPECT_TRUE(t2.weighted == 24731245397155296ull) << static_cast<std::uint64_t>(t2.weighted);
}

TEST(PatternTables, OccupiedCentreHoldsZero) {
  EnsureTables();
  for (std::uint32_t code = 0; code < WindowCount; ++code) {
    if (((code >> 10) & 3) == 0 && code != 0) continue;
    ASSERT_EQ(Entry1(code), 0u) << code;
    ASSERT_EQ(Entry2(code), 0u) << code;
  }
}

// The code with every cell beyond the nearest blocker on each side made
// empty and both blockers made opponent stones, for the player whose
// stones are `own` (1 or 2).
std::uint32_t Canonical(std::uint32_t code, int own) {
  std::array<int, 11> d = Digits(code);
  const int opponent = 3 - own;
  auto blocks = [&](int digit) { return digit != 0 && digit != own; };
  int k = 6;
  while (k <= 10 && !blocks(d[k])) ++k;
  if (k <= 10) {
    d[k] = opponent;
    for (++k; k <= 10; ++k) d[k] = 0;
  }
  k = 4;
  while (k >= 0 && !blocks(d[k])) --k;
  if (k >= 0) {
    d[k] = opponent;
    for (--k; k >= 0; --k) d[k] = 0;
  }
  return FromDigits(d);
}

TEST(PatternTables, CellsBeyondABlockerAndItsKindDoNotMatter) {
  EnsureTables();
  std::uint64_t mismatches = 0;
  ForEachEmptyCentre([&](std::uint32_t code) {
    mismatches += Entry1(code) != Entry1(Canonical(code, 1));
    mismatches += Entry2(code) != Entry2(Canonical(code, 2));
  });
  EXPECT_EQ(mismatches, 0u);
}

std::uint32_t Reversed(std::uint32_t code) {
  std::array<int, 11> d = Digits(code);
  for (int i = 0; i < 5; ++i) std::swap(d[i], d[10 - i]);
  return FromDigits(d);
}

std::uint32_t WithLiftFlagsExchanged(std::uint32_t entry) {
  const std::uint32_t flag = entry & 3;
  return (entry & ~3u) | (flag == 1 ? 2 : flag == 2 ? 1 : flag);
}

TEST(PatternTables, ReversedWindowHasExchangedLiftFlags) {
  EnsureTables();
  std::uint64_t mismatches = 0, flagged = 0;
  ForEachEmptyCentre([&](std::uint32_t code) {
    const std::uint32_t mirror = Reversed(code);
    mismatches += Entry1(mirror) != WithLiftFlagsExchanged(Entry1(code));
    mismatches += Entry2(mirror) != WithLiftFlagsExchanged(Entry2(code));
    flagged += (Entry1(code) & 3) != 0;
  });
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(flagged, 1024u);
}

TEST(PatternTables, SecondTableIsTheFirstWithColoursExchanged) {
  EnsureTables();
  for (std::uint32_t code = 0; code < WindowCount; ++code) {
    std::array<int, 11> d = Digits(code);
    for (int& digit : d) digit = digit == 1 ? 2 : digit == 2 ? 1 : digit;
    ASSERT_EQ(Entry2(FromDigits(d)), Entry1(code)) << code;
  }
}

TEST(PatternTables, OnlyOpenFoursCarryALiftFlagAndNeverBoth) {
  EnsureTables();
  for (int player : {1, 2})
    for (std::uint32_t code = 0; code < WindowCount; ++code) {
      const std::uint32_t entry = PatternEntry(code, player);
      const std::uint32_t flag = entry & LiftFlagMask;
      ASSERT_NE(flag, 3u) << code;
      if (flag != 0) {
        ASSERT_EQ(entry - flag, 149796u) << code;
      }
    }
}

// Every entry is the rule's own value, except the four windows where the
// entry of a code whose mirror is smaller (the mirror's value) differs.
TEST(PatternTables, EntriesAreTheRuleExceptFourMirrorWindows) {
  EnsureTables();
  std::vector<std::uint32_t> differing;
  std::uint64_t mismatches = 0;
  ForEachEmptyCentre([&](std::uint32_t code) {
    if (EvaluateWindow(code) != Entry1(code) && differing.size() < 16) differing.push_back(code);
    mismatches += WindowEntry(code) != Entry1(code);
  });
  EXPECT_EQ(mismatches, 0u);
  const std::vector<std::uint32_t> expected = {CodeOf("#..XX+.XX.."), CodeOf("#..XX+.XX.X"),
                                               CodeOf("O..XX+.XX.."), CodeOf("O..XX+.XX.X")};
  std::vector<std::uint32_t> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(differing, sorted);
  for (std::uint32_t code : expected) {
    EXPECT_EQ(EvaluateWindow(code), 2340u);
    EXPECT_EQ(Entry1(code), 2376u);
  }
}

TEST(PatternTables, WindowCodeHelpers) {
  EXPECT_EQ(CodeOf(".....+X...."), 256u);
  EXPECT_EQ(CodeOf("...XX+XX..."), 0x5140u);
  for (std::uint32_t code : {0u, 1u, 256u, 0x5140u, 0x2FFFFFu, 0x123456u, 0x3FFFFFu, 0x1B1B1Bu}) {
    EXPECT_EQ(MirrorWindow(code), Reversed(code)) << code;
    EXPECT_EQ(SwapWindowColours(SwapWindowColours(code)), code);
  }
  EXPECT_EQ(SwapWindowColours(CodeOf("#.XO.+OX..#")), CodeOf("#.OX.+XO..#"));
  EXPECT_EQ(ExchangeLiftFlags(149797), 149798u);
  EXPECT_EQ(ExchangeLiftFlags(149798), 149797u);
  EXPECT_EQ(ExchangeLiftFlags(2340), 2340u);
}

// Every code names a pair of the list, every pair of the list is used, no
// two pairs are the same, and pair 0 (the pair of the empty window) is 0.
TEST(PatternTables, PairListHoldsEachDistinctPairOnce) {
  EnsureTables();
  std::vector<std::uint64_t> uses(PatternPairCount, 0);
  std::uint64_t outOfRange = 0;
  for (std::uint32_t code = 0; code < WindowCount; ++code) {
    if (PatternIndex[code] < PatternPairCount) {
      ++uses[PatternIndex[code]];
    } else {
      ++outOfRange;
    }
  }
  EXPECT_EQ(outOfRange, 0u);
  EXPECT_EQ(std::count(uses.begin(), uses.end(), 0u), 0);
  EXPECT_EQ(PatternPairs[0], 0u);
  EXPECT_EQ(PatternIndex[0], 0);
  std::vector<std::uint64_t> pairs(PatternPairs, PatternPairs + PatternPairCount);
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end());
  EXPECT_EQ(PatternPair(CodeOf("O.XXX+.....")), 149798u);
  EXPECT_EQ(PatternPair(CodeOf("X.OOO+.....")), std::uint64_t{149798} << 32);
  EXPECT_EQ(PatternPair(CodeOf("...XX+OO...")) & PairValueMask,
            std::uint64_t{36} << 32 | 36);  // a closed three for both
}

TEST(PatternTables, RebuildGivesTheSameTablesAndClearsPending) {
  EnsureTables();
  const std::vector<std::uint8_t> index(PatternIndex, PatternIndex + WindowCount);
  const std::vector<std::uint64_t> pairs(PatternPairs, PatternPairs + PatternPairCount);
  TablesPending = 1;
  BuildPatternTables();
  EXPECT_EQ(TablesPending, 0);
  EXPECT_TRUE(std::equal(index.begin(), index.end(), PatternIndex));
  EXPECT_TRUE(std::equal(pairs.begin(), pairs.end(), PatternPairs));
}

}  // namespace
}  // namespace tarvik
