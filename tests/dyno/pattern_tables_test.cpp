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

// The totals of the entries that `entry` gives for every code.
template <typename Entry>
WholeTableTotals TotalsOf(Entry entry) {
  WholeTableTotals t;
  for (std::uint32_t code = 0; code < WindowCount; ++code) {
    const std::uint32_t value = entry(code);
    ++t.counts[value];
    t.sum += value;
    t.weighted += static_cast<unsigned __int128>(code) * value;
  }
  return t;
}

WholeTableTotals Totals(int player) {
  return TotalsOf([player](std::uint32_t code) { return PatternEntry(code, player); });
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

// --- Exact five and renju ------------------------------------------------------

std::uint32_t Exact1(std::uint32_t code) {
  return VariantEntry(PatternVariant::ExactFive, code, 1);
}
std::uint32_t Exact2(std::uint32_t code) {
  return VariantEntry(PatternVariant::ExactFive, code, 2);
}

class ExactFiveWindows : public PatternWindows {};

TEST_P(ExactFiveWindows, BothPlayersHoldTheEntry) {
  const WindowCase& c = GetParam();
  ASSERT_EQ(std::string(c.window).size(), 11u);
  EXPECT_EQ(Exact1(CodeOf(c.window)), c.entry) << c.window;
  EXPECT_EQ(Exact2(CodeOf(SwapColours(c.window))), c.entry) << SwapColours(c.window);
  EXPECT_EQ(WindowEntry(CodeOf(c.window), GameRule::ExactFive), c.entry) << c.window;
}

// Named windows under exact five. Where the centre stone threatens the same
// with or without overlines counting, the entry is the freestyle one (lifts
// and combinations kept); otherwise it is the plain class of what it
// threatens under exact five.
const WindowCase ExactFiveCases[] = {
    {"Five", ".XXXX+.....", 543012},
    {"FiveClosedByAStone", "....O+XXXX.", 543012},
    {"FiveClosedByTheBorder", "#XXXX+.....", 543012},
    {"SixIsNoFive", ".....+XXXXX", 0},
    {"SixFromTheFarEnd", "XXXXX+.....", 0},
    {"SixAcrossTheCentreIsNoFive", ".XXXX+X....", 0},
    {"TwoFivesAreASix", "..XXX+XX...", 0},
    {"FiveWithAnEdgeFourKeepsItsEntry", "...XX+XX.X.", 627272},
    {"OpenFourWhoseFarEndMakesSixIsAFour", "X.XXX+.....", 2340},
    {"StraightFourNextToAnOwnStoneIsAFour", ".....+XXX.X", 2340},
    {"OpenFourOverAGapIsAFour", "..XXX+.X...", 2340},
    {"SplitOpenFourIsAFour", "...XX+X.X..", 2340},
    {"LiftingOpenFourLosesItsLift", "...X.+XXX.O", 2340},
    {"OpenFourKeepsItsLift", "O.XXX+.....", 149798},
    {"FourUnchanged", "..X.X+X....", 2340},
    {"FourThatOnlyMakesSixIsAClosedThree", ".....+XX.XX", 36},
    {"FourAndThreeOfTheTieAreAClosedThree", "..XX.+XX..O", 36},
    {"MirrorOfTheTie", "O..XX+.XX..", 36},
    {"TwoEdgeFoursBecomeNothing", ".XX.X+X.XX.", 0},
    {"WideOpenThreeLosesItsWidth", "X..XX+.....", 292},
    {"OpenThreeWithOneSixEndIsClosed", "X.XX.+.....", 36},
    {"TwoClosedThreesLeaveAnOpenThree", ".X..X+.X.X.", 292},
    {"WideOpenThreeWithNoExactFiveIsNothing", ".X.X.+X.X.X", 0},
    {"TwoThatCanOnlyCloseIsNothing", ".....+..X.X", 0},
    {"OpenTwoUnchanged", "X....+X....", 4},
    {"FiveFloorAroundTwoPairsUnchanged", "XX.XX+XX.X.", 543012},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExactFiveWindows, testing::ValuesIn(ExactFiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// No two fives (1086024) and no two edge fours (168520): both need a run
// of six or more. Fewer fives than freestyle: see the next test.
const std::map<std::uint32_t, std::uint64_t> ExpectedExactCounts = {
    {0, 4073771},   {4, 5882},     {36, 52572},   {72, 108},       {292, 6594},  {328, 594},
    {2340, 35958},  {2376, 568},   {4680, 377},   {84260, 3840},   {84296, 104}, {86600, 112},
    {149796, 1536}, {149797, 384}, {149798, 384}, {543012, 11407}, {627272, 113}};

TEST(ExactFiveTables, ValueCountsAndSumsOfBothPlayers) {
  EnsureTables();
  const WholeTableTotals t1 = TotalsOf(Exact1), t2 = TotalsOf(Exact2);
  EXPECT_EQ(t1.counts, ExpectedExactCounts);
  EXPECT_EQ(t2.counts, ExpectedExactCounts);
  EXPECT_TRUE(t1.sum == 7043474964ull) << static_cast<std::uint64_t>(t1.sum);
  EXPECT_TRUE(t2.sum == 7043474964ull) << static_cast<std::uint64_t>(t2.sum);
  EXPECT_TRUE(t1.weighted == 14417865696003576ull) << static_cast<std::uint64_t>(t1.weighted);
  EXPECT_TRUE(t2.weighted == 14421054099779880ull) << static_cast<std::uint64_t>(t2.weighted);
}

// Own stones in a row through the empty centre once it is filled: the
// centre and the own stones next to it on both sides.
int RunThroughCentre(std::uint32_t code, int own) {
  const std::array<int, 11> d = Digits(code);
  int run = 1;
  for (int i = 4; i >= 0 && d[i] == own; --i) ++run;
  for (int i = 6; i <= 10 && d[i] == own; ++i) ++run;
  return run;
}

// An entry holds a five exactly where the centre stone makes one: a run of
// five or more under freestyle, of exactly five under exact five. Counted
// by the run lengths a and b on the two sides, with a + b = 4 for exact
// five: each side of length k < 5 has 3 * 4^(4 - k) codes (a non-own cell
// ends the run, four digits free beyond), so there are 768 * 3 * 2 +
// 192 * 12 * 2 + 48 * 48 = 11520 codes; the freestyle ones, a + b >= 4, are
// 4^10 minus the codes with a + b <= 3, 16384.
TEST(ExactFiveTables, FivesAreTheRunsOfExactlyFive) {
  EnsureTables();
  std::uint64_t exactFives = 0, freestyleFives = 0, mismatches = 0;
  ForEachEmptyCentre([&](std::uint32_t code) {
    for (int player : {1, 2}) {
      const int run = RunThroughCentre(code, player);
      const bool exact = VariantEntry(PatternVariant::ExactFive, code, player) >= Five;
      const bool freestyle = PatternEntry(code, player) >= Five;
      mismatches += exact != (run == 5);
      mismatches += freestyle != (run >= 5);
      if (player == 1) {
        exactFives += exact;
        freestyleFives += freestyle;
      }
    }
  });
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(exactFives, 11520u);
  EXPECT_EQ(freestyleFives, 16384u);
}

// The properties the readers rely on hold for the exact-five entries as
// for the freestyle ones: 0 for an occupied centre, nothing beyond the
// blockers matters, the mirror exchanges the lift flags, player 2's entry of
// the swapped code is player 1's. And the build gives the rule's own entry.
TEST(ExactFiveTables, KeepTheTableProperties) {
  EnsureTables();
  std::uint64_t occupied = 0, beyond = 0, mirrored = 0, swapped = 0, rule = 0, flagged = 0;
  for (std::uint32_t code = 0; code < WindowCount; ++code) {
    if ((code & WindowCentreMask) != 0) {
      occupied += Exact1(code) != 0 || Exact2(code) != 0;
      continue;
    }
    beyond += Exact1(code) != Exact1(Canonical(code, 1));
    beyond += Exact2(code) != Exact2(Canonical(code, 2));
    mirrored += Exact1(Reversed(code)) != WithLiftFlagsExchanged(Exact1(code));
    swapped += Exact2(SwapWindowColours(code)) != Exact1(code);
    rule += WindowEntry(code, GameRule::ExactFive) != Exact1(code);
    flagged += (Exact1(code) & LiftFlagMask) != 0;
  }
  EXPECT_EQ(occupied, 0u);
  EXPECT_EQ(beyond, 0u);
  EXPECT_EQ(mirrored, 0u);
  EXPECT_EQ(swapped, 0u);
  EXPECT_EQ(rule, 0u);
  EXPECT_EQ(flagged, 768u);
}

// Where no run through the centre can reach six (at most five free cells
// between the blockers), the rules agree. Where they differ, the entry is a
// single class without a lift, never a sum of two.
TEST(ExactFiveTables, DifferFromFreestyleOnlyByPlainClasses) {
  EnsureTables();
  const std::uint32_t plain[] = {0, OpenTwo, ClosedThree, OpenThree, Four, OpenFour, Five};
  std::uint64_t differing = 0, shortDiffers = 0, notPlain = 0;
  ForEachEmptyCentre([&](std::uint32_t code) {
    const std::uint32_t exact = Exact1(code);
    if (exact == Entry1(code)) return;
    ++differing;
    const std::array<int, 11> d = Digits(code);
    int l = 4, r = 6;
    while (l >= 0 && (d[l] == 0 || d[l] == 1)) --l;
    while (r <= 10 && (d[r] == 0 || d[r] == 1)) ++r;
    shortDiffers += r - l - 1 <= 5;
    notPlain += std::find(std::begin(plain), std::end(plain), exact) == std::end(plain);
  });
  EXPECT_GT(differing, 10000u);
  EXPECT_EQ(shortDiffers, 0u);
  EXPECT_EQ(notPlain, 0u);
}

// Every variant read through RuleIndex: freestyle is PatternIndex's table,
// exact five is exact for both, renju is exact for Black and freestyle for
// White.
TEST(RuleTables, VariantsPairTheRulesOfBothPlayers) {
  EnsureTables();
  std::uint64_t mismatches = 0;
  for (std::uint32_t code = 0; code < WindowCount; ++code) {
    const std::uint32_t free1 = Entry1(code), free2 = Entry2(code);
    const std::uint32_t exact1 = Exact1(code), exact2 = Exact2(code);
    mismatches += VariantEntry(PatternVariant::Freestyle, code, 1) != free1;
    mismatches += VariantEntry(PatternVariant::Freestyle, code, 2) != free2;
    mismatches += VariantEntry(PatternVariant::RenjuPlayerOneBlack, code, 1) != exact1;
    mismatches += VariantEntry(PatternVariant::RenjuPlayerOneBlack, code, 2) != free2;
    mismatches += VariantEntry(PatternVariant::RenjuPlayerTwoBlack, code, 1) != free1;
    mismatches += VariantEntry(PatternVariant::RenjuPlayerTwoBlack, code, 2) != exact2;
  }
  EXPECT_EQ(mismatches, 0u);
  // A six: Black's is no five under renju, White's is.
  const std::uint32_t six = CodeOf(".XXXX+X...."), sixOther = CodeOf(".OOOO+O....");
  EXPECT_EQ(VariantEntry(PatternVariant::RenjuPlayerOneBlack, six, 1), 0u);
  EXPECT_EQ(VariantEntry(PatternVariant::RenjuPlayerOneBlack, sixOther, 2), 1086024u);
  EXPECT_EQ(VariantEntry(PatternVariant::RenjuPlayerTwoBlack, six, 1), 1086024u);
  EXPECT_EQ(VariantEntry(PatternVariant::RenjuPlayerTwoBlack, sixOther, 2), 0u);
}

TEST(RuleTables, VariantOfRuleAndBlack) {
  EXPECT_EQ(VariantOf({GameRule::Freestyle, Player::Two}), PatternVariant::Freestyle);
  EXPECT_EQ(VariantOf({GameRule::ExactFive, Player::Two}), PatternVariant::ExactFive);
  EXPECT_EQ(VariantOf({GameRule::Renju, Player::One}), PatternVariant::RenjuPlayerOneBlack);
  EXPECT_EQ(VariantOf({GameRule::Renju, Player::Two}), PatternVariant::RenjuPlayerTwoBlack);
}

// Every code names a class of the list, every class is used, no two are
// alike, and class 0 (the class of the empty window) is all zero.
TEST(RuleTables, ClassListHoldsEachDistinctTupleOnce) {
  EnsureTables();
  std::vector<std::uint64_t> uses(RuleClassLimit, 0);
  for (std::uint32_t code = 0; code < WindowCount; ++code) ++uses[RuleIndex[code]];
  EXPECT_EQ(std::count(uses.begin(), uses.begin() + RuleClassCount, 0u), 0);
  EXPECT_EQ(std::count(uses.begin() + RuleClassCount, uses.end(), 0u),
            RuleClassLimit - RuleClassCount);
  EXPECT_EQ(RuleIndex[0], 0);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> tuples;
  for (int c = 0; c < RuleClassCount; ++c) {
    tuples.emplace_back(VariantPairs[static_cast<int>(PatternVariant::Freestyle)][c],
                        VariantPairs[static_cast<int>(PatternVariant::ExactFive)][c]);
  }
  EXPECT_EQ(tuples[0], std::make_pair(std::uint64_t{0}, std::uint64_t{0}));
  std::sort(tuples.begin(), tuples.end());
  EXPECT_EQ(std::adjacent_find(tuples.begin(), tuples.end()), tuples.end());
}

// The active tables are those of the selected variant, freestyle through
// PatternIndex; a rebuild keeps the selection.
TEST(RuleTables, SelectionMakesAVariantActive) {
  EnsureTables();
  SelectPatternVariant(PatternVariant::Freestyle);
  EXPECT_EQ(ActivePatternIndex, PatternIndex);
  struct Selection {
    GameRules rules;
    PatternVariant variant;
  };
  const Selection selections[] = {
      {{GameRule::ExactFive, Player::One}, PatternVariant::ExactFive},
      {{GameRule::Renju, Player::One}, PatternVariant::RenjuPlayerOneBlack},
      {{GameRule::Renju, Player::Two}, PatternVariant::RenjuPlayerTwoBlack},
      {{GameRule::Freestyle, Player::Two}, PatternVariant::Freestyle},
  };
  for (const Selection& s : selections) {
    SelectPatternTables(s.rules);
    EXPECT_EQ(ActivePatternVariant, s.variant);
    std::uint64_t mismatches = 0;
    for (std::uint32_t code = 0; code < WindowCount; code += 7) {
      for (int player : {1, 2})
        mismatches += ActivePatternEntry(code, player) != VariantEntry(s.variant, code, player);
    }
    EXPECT_EQ(mismatches, 0u) << static_cast<int>(s.variant);
  }
  EXPECT_EQ(ActivePatternIndex, PatternIndex);
  SelectPatternTables({GameRule::ExactFive, Player::One});
  TablesPending = 1;
  BuildPatternTables();
  EXPECT_EQ(ActivePatternVariant, PatternVariant::ExactFive);
  EXPECT_EQ(ActivePatternEntry(CodeOf(".XXXX+X...."), 1), 0u);
  SelectPatternVariant(PatternVariant::Freestyle);
  EXPECT_EQ(ActivePatternEntry(CodeOf(".XXXX+X...."), 1), 1086024u);
}

TEST(RuleTables, RebuildGivesTheSameRuleTables) {
  EnsureTables();
  const std::vector<std::uint8_t> index(RuleIndex, RuleIndex + WindowCount);
  std::vector<std::uint64_t> pairs(&VariantPairs[0][0],
                                   &VariantPairs[0][0] + sizeof VariantPairs / 8);
  TablesPending = 1;
  BuildPatternTables();
  EXPECT_TRUE(std::equal(index.begin(), index.end(), RuleIndex));
  EXPECT_TRUE(std::equal(pairs.begin(), pairs.end(), &VariantPairs[0][0]));
}

}  // namespace
}  // namespace tarvik
