// Line-pattern tables: the window rule, and the build that applies it.
//
// The rule grades the stretch of at most five cells around the empty centre
// that the centre stone would complete: a segment. When own stones reach
// farther than five cells it grades two segments, the right one anchored at
// the farthest own stone on the right and the left one at the farthest on
// the left, and combines them: some pairs of shapes make one value of their
// own (two fours around the centre, a five next to a four, two closed threes
// that together leave an open three); otherwise the better segment gives the
// value and the stones the other side adds may raise it by a bonus.
//
// The build evaluates every code directly for player 1 (the rule, and for a
// code whose mirror is smaller the mirror's value with lift flags
// exchanged), in code order, and then pairs each code with its colour swap,
// whose player-1 entry is the code's player-2 entry. Copying entries between
// codes that must agree (mirrors, cells beyond a blocker) would save most
// evaluations, but the mirror copies scatter writes over the table and cost
// more than the evaluations they save.
#include "dyno/pattern_tables.h"

#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "bcrt/large_table.h"
#include "dyno/pattern_classes.h"

namespace tarvik {

TARVIK_LARGE_TABLE std::uint8_t PatternIndex[WindowCount];
std::uint64_t PatternPairs[PatternPairCount];
std::uint8_t TablesPending = 1;

namespace {

constexpr std::uint32_t DigitLowBits = 0x155555u;  // bit 0 of every base-4 digit
constexpr std::uint32_t CentreShift = 10;
constexpr std::uint32_t CentreMask = 3u << CentreShift;
constexpr std::uint32_t InnerFourMask = 0xFFC0;  // offsets -2 .. +2
constexpr std::uint32_t InnerFourOwn = 0x5140;   // X X + X X

// --- Cell masks ---------------------------------------------------------------
// A mask holds one bit per offset k, bit 5 - k: offset +5 is bit 0, offset -5
// bit 10. Larger offsets are lower bits.

constexpr std::uint32_t Bit(int k) { return 1u << (5 - k); }

// Offsets a .. b; empty when a > b.
constexpr std::uint32_t Span(int a, int b) {
  return a > b ? 0 : ((2u << (5 - a)) - 1) & ~((1u << (5 - b)) - 1);
}

// The largest and the smallest offset in a non-empty mask.
int LargestOffset(std::uint32_t mask) { return 5 - std::countr_zero(mask); }
int SmallestOffset(std::uint32_t mask) { return 5 - (31 - std::countl_zero(mask)); }

// Cells in a mask (at most 11 bits; std::popcount may become a library
// call on the baseline instruction set).
constexpr int CountCells(std::uint32_t mask) {
  mask = mask - ((mask >> 1) & 0x555u);
  mask = (mask & 0x333u) + ((mask >> 2) & 0x333u);
  return static_cast<int>(((mask + (mask >> 4)) & 0x0F0Fu) * 0x101u >> 8 & 0xFFu);
}

// One bit per digit (bit 2j of a window code) packed into bit j.
constexpr std::uint32_t PackDigitBits(std::uint32_t x) {
  x &= DigitLowBits;
  x = (x | (x >> 1)) & 0x33333333u;
  x = (x | (x >> 2)) & 0x0F0F0F0Fu;
  x = (x | (x >> 4)) & 0x00FF00FFu;
  x = (x | (x >> 8)) & 0x0000FFFFu;
  return x;
}

// --- The window rule --------------------------------------------------------

// A window as cell masks, with its nearest blockers (6 / -6: none).
struct Window {
  std::uint32_t code;
  std::uint32_t own, empty, blocker;
  int r, l;  // offsets of the nearest blocker right and left of the centre

  bool Own(int k) const { return own & Bit(k); }
  bool Empty(int k) const { return empty & Bit(k); }
  bool Blocker(int k) const { return blocker & Bit(k); }
};

// The nearest blockers straight from the code (6 and -6 when a side has
// none): a digit is a blocker when its high bit is set.
int RightBlocker(std::uint32_t code) {
  const std::uint32_t bits = code & (DigitLowBits << 1) & 0x3FFu;  // offsets 1 .. 5
  return bits ? 5 - (31 - std::countl_zero(bits)) / 2 : 6;
}

int LeftBlocker(std::uint32_t code) {
  const std::uint32_t bits = code & (DigitLowBits << 1) & ~0xFFFu;  // offsets -1 .. -5
  return bits ? 5 - std::countr_zero(bits) / 2 : -6;
}

Window ReadWindow(std::uint32_t code, int r, int l) {
  const std::uint32_t low = PackDigitBits(code), high = PackDigitBits(code >> 1);
  return {code, low & ~high, Span(-5, 5) & ~(low | high), high, r, l};
}

bool IsClosed(const Window& w, int a, int b) {
  return w.r - w.l == 6 || a - 1 == w.l || b + 1 == w.r || b - a == 4;
}

std::uint32_t ClosedGrade(const Window& w, int a, int b, int n) {
  switch (n) {
    case 2:
      return ClosedThree;
    case 3: {
      const bool edge = w.r - w.l > 6 && ((a == 0 && w.Own(1) && w.Empty(b + 1)) ||
                                          (b == 0 && w.Own(-1) && w.Empty(a - 1)));
      return edge ? EdgeFour : Four;
    }
    case 4:
      return Five;
    default:
      return 0;
  }
}

std::uint32_t OpenGrade(const Window& w, int a, int b, int n) {
  switch (n) {
    case 1:
      return OpenTwo;
    case 2:
      return b - a == 2 && w.Empty(a - 2) && w.Empty(b + 2) ? WideOpenThree : OpenThree;
    case 3: {
      std::uint32_t value = OpenFour;
      if (w.Empty(-1) && w.Blocker(5)) value |= LiftBefore;
      if (w.Empty(1) && w.Blocker(-5)) value |= LiftAfter;
      return value;
    }
    default:
      return Five;
  }
}

// The grade of the segment [a, b] (a <= 0 <= b, b - a <= 4), by the number
// of own stones in it (1 to 4).
std::uint32_t GradeSegment(const Window& w, int a, int b) {
  const int n = CountCells(w.own & Span(a, b));
  return IsClosed(w, a, b) ? ClosedGrade(w, a, b, n) : OpenGrade(w, a, b, n);
}

// The farthest own stones within four cells of the centre and before the
// blockers; 0 on a side without one.
int FarthestOwnRight(const Window& w) {
  const std::uint32_t stones = w.own & Span(1, w.r - 1 < 4 ? w.r - 1 : 4);
  return stones ? LargestOffset(stones) : 0;
}

int FarthestOwnLeft(const Window& w) {
  const std::uint32_t stones = w.own & Span(w.l + 1 > -4 ? w.l + 1 : -4, -1);
  return stones ? SmallestOffset(stones) : 0;
}

// Own stones spread over more than five cells, from `left` to `right`: the
// right segment [rightFrom, right] (rightFrom the farthest own stone left of
// the centre among the five cells that end at `right`, else 0), the left
// segment [left, leftTo] (the same seen from the left), and their grades.
struct TwoSegments {
  int left, right, rightFrom, leftTo;
  std::uint32_t rightGrade, leftGrade;
};

TwoSegments SplitSegments(const Window& w, int left, int right) {
  TwoSegments s{left, right, 0, 0, 0, 0};
  if (const std::uint32_t stones = w.own & Span(right - 4, -1))
    s.rightFrom = SmallestOffset(stones);
  if (const std::uint32_t stones = w.own & Span(1, left + 4)) s.leftTo = LargestOffset(stones);
  s.rightGrade = GradeSegment(w, s.rightFrom, right);
  s.leftGrade = GradeSegment(w, left, s.leftTo);
  return s;
}

// The combinations of two segments that make one value of their own; 0 when
// none applies.
std::uint32_t CombinedValue(const Window& w, const TwoSegments& s) {
  const std::uint32_t rightGrade = s.rightGrade, leftGrade = s.leftGrade;
  // Two edge fours that both end at the centre; X X + X X among them is a
  // five as well.
  if (rightGrade == EdgeFour && leftGrade == EdgeFour && s.rightFrom == 0 && s.leftTo == 0)
    return (w.code & InnerFourMask) == InnerFourOwn ? Five + EdgeFour : 2 * EdgeFour;
  if (leftGrade == Five && rightGrade >= EdgeFour && s.rightFrom >= -1)
    return rightGrade + leftGrade;
  if (rightGrade == Five && leftGrade >= EdgeFour && s.leftTo <= 1) return rightGrade + leftGrade;
  if (rightGrade == ClosedThree && leftGrade == ClosedThree && s.right - s.left == 6 &&
      s.leftTo - s.left > 2 && s.right - s.rightFrom > 2 && s.leftTo != s.rightFrom)
    return OpenThree;
  return 0;
}

// Cells of [from, to] that hold an own stone or are the centre.
int StonesWithCentre(const Window& w, int from, int to) {
  return CountCells((w.own | Bit(0)) & Span(from, to));
}

// The bonus stones when the left segment gives the value: the gap g is its
// rightmost empty cell besides the centre, else the first empty cell after it
// (right + 1 if none). When a five could still be made between g and the
// right blocker, the bonus counts the own stones and the centre from g (at
// the earliest the right segment's start) to `right`.
int BonusStonesFromLeft(const Window& w, const TwoSegments& s) {
  int g = s.right + 1;
  if (const std::uint32_t gaps = w.empty & Span(s.left, s.leftTo) & ~Bit(0)) {
    g = LargestOffset(gaps);
  } else if (const std::uint32_t after = w.empty & Span(s.leftTo + 1, s.right)) {
    g = SmallestOffset(after);
  }
  if (w.r - g < 6) return 0;
  return StonesWithCentre(w, g > s.rightFrom ? g : s.rightFrom, s.right);
}

// The bonus stones when the right segment gives the value, the same seen
// from the other side.
int BonusStonesFromRight(const Window& w, const TwoSegments& s) {
  int g = s.left - 1;
  if (const std::uint32_t gaps = w.empty & Span(s.rightFrom, s.right) & ~Bit(0)) {
    g = SmallestOffset(gaps);
  } else if (const std::uint32_t before = w.empty & Span(s.left, s.rightFrom - 1)) {
    g = LargestOffset(before);
  }
  if (g - w.l < 6) return 0;
  return StonesWithCentre(w, s.left, g < s.leftTo ? g : s.leftTo);
}

// The segment with the higher grade gives the base value; between equal
// grades the offsets of the segments' inner ends against those of the
// blockers decide, and a tie goes to the left segment. Three bonus
// stones on the other side add a closed three, four add a four.
std::uint32_t BaseWithBonus(const Window& w, const TwoSegments& s) {
  const bool fromLeft = static_cast<long long>(s.leftGrade) + s.rightFrom + s.leftTo >=
                        static_cast<long long>(s.rightGrade) + w.r + w.l;
  const std::uint32_t base = fromLeft ? s.leftGrade : s.rightGrade;
  const int bonus = fromLeft ? BonusStonesFromLeft(w, s) : BonusStonesFromRight(w, s);
  if (bonus == 3) return base + ClosedThree;
  if (bonus == 4) return base + Four;
  return base;
}

// Own stones on both neighbours on each side of the centre (X X + X X)
// always make a five.
std::uint32_t FiveFloor(const Window& w, std::uint32_t value) {
  return (w.code & InnerFourMask) == InnerFourOwn && value < Five ? Five : value;
}

// --- The build ------------------------------------------------------------

// Player 1's entries take 19 distinct values; while the build runs, a code's
// byte in PatternIndex first holds the number of its player-1 entry, then the
// number of its pair.
constexpr int DistinctEntryCount = 19;

struct BuildState {
  std::uint32_t entries[DistinctEntryCount] = {0};  // by number, in order found
  int entryCount = 1;                               // number 0 is the entry 0
  // Pair number + 1 of (player-1 entry number, player-2 entry number); 0 = none yet.
  std::uint8_t pairOf[DistinctEntryCount][DistinctEntryCount] = {{1}};
  int pairCount = 1;  // pair 0 is (0, 0), the pair of most codes
};

// The tables are a fixed result of the window rule: a count beyond what they
// hold means the rule changed, and the tables would be wrong.
[[noreturn]] void TablesDoNotFit() { std::abort(); }

std::uint8_t EntryNumber(BuildState& b, std::uint32_t entry) {
  for (int k = 0; k < b.entryCount; ++k)
    if (b.entries[k] == entry) return static_cast<std::uint8_t>(k);
  if (b.entryCount == DistinctEntryCount) TablesDoNotFit();
  b.entries[b.entryCount] = entry;
  return static_cast<std::uint8_t>(b.entryCount++);
}

std::uint8_t PairNumber(BuildState& b, std::uint8_t entry1, std::uint8_t entry2) {
  std::uint8_t& slot = b.pairOf[entry1][entry2];
  if (slot == 0) {
    if (b.pairCount == PatternPairCount) TablesDoNotFit();
    PatternPairs[b.pairCount] = b.entries[entry1] | std::uint64_t{b.entries[entry2]} << 32;
    slot = static_cast<std::uint8_t>(++b.pairCount);
  }
  return static_cast<std::uint8_t>(slot - 1);
}

// First pass, for the codes whose top five digits are `high`: the number of
// each code's player-1 entry. Codes with a stone in the centre are 0, and so
// are codes with fewer than five free cells between the blockers (the same
// for a code and its mirror), without a call.
void NumberEntries(BuildState& b, std::uint32_t high) {
  const std::uint32_t first = high << 12;
  const int l = LeftBlocker(first);
  for (std::uint32_t low = 0; low < (1u << CentreShift); ++low) {
    const std::uint32_t code = first | low;
    const std::uint32_t entry = RightBlocker(code) - l >= 6 ? WindowEntry(code) : 0;
    PatternIndex[code] = entry == 0 ? 0 : EntryNumber(b, entry);
  }
  constexpr std::size_t occupied = 3u << CentreShift;  // centre digit 1 .. 3
  std::memset(&PatternIndex[first | (1u << CentreShift)], 0, occupied);
}

// Second pass over the same codes: player 2's entry of a code is player 1's
// entry of the colour-swapped code, so a code and its swap are paired
// together, once, from the smaller of the two. Both bytes still hold entry
// numbers when that happens, and the pair (0, 0) is number 0 already.
void NumberPairs(BuildState& b, std::uint32_t high) {
  const std::uint32_t first = high << 12, swappedFirst = SwapWindowColours(first);
  if (swappedFirst < first) return;  // every code here pairs from its swap
  for (std::uint32_t low = 0; low < (1u << CentreShift); ++low) {
    const std::uint32_t code = first | low, swapped = swappedFirst | SwapWindowColours(low);
    if (swapped < code) continue;
    const std::uint8_t own = PatternIndex[code], other = PatternIndex[swapped];
    if ((own | other) == 0) continue;
    PatternIndex[code] = PairNumber(b, own, other);
    PatternIndex[swapped] = PairNumber(b, other, own);
  }
}

}  // namespace

std::uint32_t EvaluateWindow(std::uint32_t code) {
  if (code & CentreMask) return 0;
  const int r = RightBlocker(code), l = LeftBlocker(code);
  if (r - l < 6) return 0;
  const Window w = ReadWindow(code, r, l);
  const int right = FarthestOwnRight(w), left = FarthestOwnLeft(w);
  if (left == right) return 0;
  if (right - left <= 4) return GradeSegment(w, left, right);
  const TwoSegments s = SplitSegments(w, left, right);
  if (const std::uint32_t combined = CombinedValue(w, s)) return combined;
  return FiveFloor(w, BaseWithBonus(w, s));
}

std::uint32_t WindowEntry(std::uint32_t code) {
  const std::uint32_t mirror = MirrorWindow(code);
  return mirror < code ? ExchangeLiftFlags(EvaluateWindow(mirror)) : EvaluateWindow(code);
}

void BuildPatternTables() {
  BuildState b;
  PatternPairs[0] = 0;
  for (std::uint32_t high = 0; high < WindowCount >> 12; ++high) NumberEntries(b, high);
  for (std::uint32_t high = 0; high < WindowCount >> 12; ++high) NumberPairs(b, high);
  if (b.entryCount != DistinctEntryCount || b.pairCount != PatternPairCount) TablesDoNotFit();
  TablesPending = 0;
}

void PreparePatternTables() {
  PrepareLargeTable(PatternIndex, sizeof PatternIndex);
  if (TablesPending != 0) BuildPatternTables();
}

}  // namespace tarvik
