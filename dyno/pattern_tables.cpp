// Line-pattern tables: the window rule, the exact-five rule derived from
// it, and the build that applies both.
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
// exchanged; the exact-five entry from the signatures of its blockers and
// own stones, worked out once for all such keys), in code order, and then
// pairs each code with its colour swap, whose player-1 entries are the
// code's player-2 entries; the same pass numbers the class of each code's
// freestyle and exact-five entries for RuleIndex. Copying entries between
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
TARVIK_LARGE_TABLE std::uint8_t RuleIndex[WindowCount];
std::uint64_t VariantPairs[PatternVariantCount][RuleClassLimit];
PatternVariant ActivePatternVariant = PatternVariant::Freestyle;
const std::uint8_t* ActivePatternIndex = PatternIndex;
std::uint64_t ActivePatternPairs[RuleClassLimit];
std::uint8_t TablesPending = 1;

namespace {

constexpr std::uint32_t DigitLowBits = WindowDigitLowBits;
constexpr std::uint32_t CentreShift = WindowCentreShift;
constexpr std::uint32_t CentreMask = WindowCentreMask;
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

// --- Threat signatures ---------------------------------------------------------
// The exact-five entry of a window is derived from the freestyle one. Both
// rules are read off the same picture: fill the centre with an own stone
// and ask what that line threatens, the way a player would. A five
// predicate (freestyle: the own run through the centre has five or more
// stones; exact five: exactly five) gives, over the empty cells of offsets
// -4 .. +4 between the nearest blockers, a threat signature: a level and the
// cells that witness it.
// - 6: the centre stone makes a five.
// - 5 or 4: the completion points, the cells whose stone then makes a five
//   (two or more: 5, an open four; one: 4, a four).
// - 3: the cells whose stone leaves two or more completion points.
// - 2: else the cells whose stone leaves exactly one.
// - 1: else the cells whose stone leaves a level-3 line.
// - 0: nothing.
// Where the two rules give the same signature, a six or more in this line
// changes nothing the centre stone threatens, so the exact-five entry is
// the freestyle entry, lift flags and combinations included. Where they
// differ, the entry is the plain class of the exact-five level. Both
// signatures depend only on the cells between the blockers and on where the
// blockers stand, and the mirror window has the mirrored signatures, so the
// exact-five entries keep the freestyle table's properties.

constexpr std::uint32_t CentreBit = 1u << 5;  // Bit(0)

// The own stones in a row through the centre of a mask that holds it.
int RunThroughCentre(std::uint32_t own) {
  const int left = std::countr_one(own >> 6);    // offsets -1, -2, ..
  const int right = std::countl_one(own << 27);  // offsets +1, +2, ..
  return 1 + left + right;
}

bool MakesFive(std::uint32_t own, GameRule rule) {
  const int run = RunThroughCentre(own);
  return rule == GameRule::Freestyle ? run >= 5 : run == 5;
}

// The cells of `area` whose stone makes a five with `own` (centre included).
std::uint32_t CompletionPoints(std::uint32_t own, std::uint32_t area, GameRule rule) {
  std::uint32_t points = 0;
  for (std::uint32_t free = area & ~own; free != 0; free &= free - 1) {
    const std::uint32_t cell = free & (0u - free);
    if (MakesFive(own | cell, rule)) points |= cell;
  }
  return points;
}

// A signature: the level in bits 16.., the witness cells (a cell mask) below.
constexpr std::uint32_t SignatureLevel(std::uint32_t signature) { return signature >> 16; }
constexpr std::uint32_t MakeSignature(std::uint32_t level, std::uint32_t cells) {
  return level << 16 | cells;
}

// The signature of `own` (centre included) over the cells of `area` (offsets
// -4 .. +4 between the blockers, centre excluded). What a stone on an empty
// cell e leaves is asked of `after`: after.Points(own | e) gives the number
// of completion points then (2 for two or more), after.Level(own | e) its
// level (asked only when no such stone leaves a completion point).
template <typename After>
std::uint32_t Signature(std::uint32_t own, std::uint32_t area, GameRule rule, After& after) {
  if (MakesFive(own, rule)) return MakeSignature(6, 0);
  if (const std::uint32_t points = CompletionPoints(own, area, rule))
    return MakeSignature(CountCells(points) >= 2 ? 5 : 4, points);
  std::uint32_t three = 0, two = 0;
  for (std::uint32_t free = area & ~own; free != 0; free &= free - 1) {
    const std::uint32_t cell = free & (0u - free);
    const int points = after.Points(own | cell);
    if (points >= 2) three |= cell;
    if (points == 1) two |= cell;
  }
  if (three != 0) return MakeSignature(3, three);
  if (two != 0) return MakeSignature(2, two);
  std::uint32_t one = 0;
  for (std::uint32_t free = area & ~own; free != 0; free &= free - 1) {
    const std::uint32_t cell = free & (0u - free);
    if (after.Level(own | cell) == 3) one |= cell;
  }
  return MakeSignature(one != 0 ? 1 : 0, one);
}

// The stones after one more, worked out on the spot.
struct DirectAfter {
  std::uint32_t area;
  GameRule rule;
  int Points(std::uint32_t own) {
    const int n = CountCells(CompletionPoints(own, area, rule));
    return n < 2 ? n : 2;
  }
  std::uint32_t Level(std::uint32_t own) {
    return SignatureLevel(Signature(own, area, rule, *this));
  }
};

// The cells between the blockers l and r, and those of them where a stone
// can count (offsets -4 .. +4), the centre excluded.
std::uint32_t Between(int l, int r) { return Span(l + 1, r - 1) & ~CentreBit; }
std::uint32_t SignatureArea(int l, int r) {
  return Span(l + 1 > -4 ? l + 1 : -4, r - 1 < 4 ? r - 1 : 4) & ~CentreBit;
}

// The exact-five entry of each level where the signatures differ.
constexpr std::uint32_t ExactLevelEntry[7] = {0,    OpenTwo,  ClosedThree, OpenThree,
                                              Four, OpenFour, Five};

// What the exact-five rule makes of a key (blockers and own stones between
// them): SameAsFreestyle, or the exact-five level whose class is the entry.
constexpr std::uint8_t SameAsFreestyle = 7;

std::uint8_t ExactVerdict(std::uint32_t freestyle, std::uint32_t exact) {
  return freestyle == exact ? SameAsFreestyle : static_cast<std::uint8_t>(SignatureLevel(exact));
}

std::uint32_t ExactEntry(std::uint8_t verdict, std::uint32_t freestyleEntry) {
  return verdict == SameAsFreestyle ? freestyleEntry : ExactLevelEntry[verdict];
}

// The own stones of a code between its blockers l and r, as a cell mask.
std::uint32_t OwnBetween(std::uint32_t code, int l, int r) {
  return PackDigitBits(code) & ~PackDigitBits(code >> 1) & Between(l, r);
}

// The verdicts of every key, by the left blocker (-6 .. -1), the right one
// (1 .. 6) and the own-stone mask; keys with fewer than five free cells
// around the centre (r - l < 6) are 0 in both rules and not held. The
// signatures of a blocker pair are worked out over the subsets of its cells
// from the fullest down, so that every stone added is looked up.
struct KeySignatures {
  std::uint8_t verdict[6][6][1u << 11];
  // Of the blocker pair being worked out, for each rule (index 0 freestyle):
  std::uint8_t points[2][1u << 11];  // completion points, 2 for two or more
  std::uint32_t signature[2][1u << 11];
};

struct TableAfter {
  const std::uint8_t* points;
  const std::uint32_t* signature;
  int Points(std::uint32_t own) const { return points[own & ~CentreBit]; }
  std::uint32_t Level(std::uint32_t own) const {
    return SignatureLevel(signature[own & ~CentreBit]);
  }
};

void SignBlockerPair(KeySignatures& k, int l, int r) {
  const std::uint32_t between = Between(l, r), area = SignatureArea(l, r);
  for (std::uint32_t own = between;; own = (own - 1) & between) {
    for (int rule = 0; rule < 2; ++rule) {
      const GameRule fiveRule = rule == 0 ? GameRule::Freestyle : GameRule::ExactFive;
      TableAfter after{k.points[rule], k.signature[rule]};
      const std::uint32_t n = CountCells(CompletionPoints(own | CentreBit, area, fiveRule));
      k.points[rule][own] = static_cast<std::uint8_t>(n < 2 ? n : 2);
      k.signature[rule][own] = Signature(own | CentreBit, area, fiveRule, after);
    }
    k.verdict[l + 6][r - 1][own] = ExactVerdict(k.signature[0][own], k.signature[1][own]);
    if (own == 0) break;
  }
}

void SignAllKeys(KeySignatures& k) {
  for (int l = -6; l <= -1; ++l)
    for (int r = 1; r <= 6; ++r)
      if (r - l >= 6) SignBlockerPair(k, l, r);
}

// --- The build ------------------------------------------------------------

// Player 1's entries take 19 distinct values, the same under both rules
// (an exact-five class is a freestyle value); while the build runs, a
// code's byte in PatternIndex first holds the number of its freestyle
// entry, then the number of its pair, and its byte in RuleIndex the number
// of its exact-five entry, then the number of its class.
constexpr int DistinctEntryCount = 19;

struct BuildState {
  std::uint32_t entries[DistinctEntryCount] = {0};  // by number, in order found
  int entryCount = 1;                               // number 0 is the entry 0
  // Pair number + 1 of (player-1 entry number, player-2 entry number); 0 = none yet.
  std::uint8_t pairOf[DistinctEntryCount][DistinctEntryCount] = {{1}};
  int pairCount = 1;  // pair 0 is (0, 0), the pair of most codes
  // Class number + 1 of (freestyle pair, exact-five entry numbers of both
  // players); 0 = none yet. Class 0 is all zero.
  std::uint16_t classOf[PatternPairCount][DistinctEntryCount][DistinctEntryCount] = {{{1}}};
  int classCount = 1;
  std::uint32_t classEntries[RuleClassLimit][4] = {};  // freestyle 1, 2, exact five 1, 2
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

std::uint8_t ClassNumber(BuildState& b, std::uint8_t pair, std::uint8_t exact1,
                         std::uint8_t exact2) {
  std::uint16_t& slot = b.classOf[pair][exact1][exact2];
  if (slot == 0) {
    if (b.classCount == RuleClassLimit) TablesDoNotFit();
    std::uint32_t* const entries = b.classEntries[b.classCount];
    entries[0] = static_cast<std::uint32_t>(PatternPairs[pair]);
    entries[1] = static_cast<std::uint32_t>(PatternPairs[pair] >> 32);
    entries[2] = b.entries[exact1];
    entries[3] = b.entries[exact2];
    slot = static_cast<std::uint16_t>(++b.classCount);
  }
  return static_cast<std::uint8_t>(slot - 1);
}

// First pass, for the codes whose top five digits are `high`: the numbers of
// each code's player-1 entries under both rules. Codes with a stone in the
// centre are 0, and so are codes with fewer than five free cells between
// the blockers (the same for a code and its mirror), without a call.
void NumberEntries(BuildState& b, const KeySignatures& k, std::uint32_t high) {
  const std::uint32_t first = high << 12;
  const int l = LeftBlocker(first);
  for (std::uint32_t low = 0; low < (1u << CentreShift); ++low) {
    const std::uint32_t code = first | low;
    const int r = RightBlocker(code);
    if (r - l < 6) {
      PatternIndex[code] = 0;
      RuleIndex[code] = 0;
      continue;
    }
    const std::uint32_t entry = WindowEntry(code);
    const std::uint32_t exact = ExactEntry(k.verdict[l + 6][r - 1][OwnBetween(code, l, r)], entry);
    const std::uint8_t number = entry == 0 ? 0 : EntryNumber(b, entry);
    PatternIndex[code] = number;
    RuleIndex[code] = exact == entry ? number : exact == 0 ? 0 : EntryNumber(b, exact);
  }
  constexpr std::size_t occupied = 3u << CentreShift;  // centre digit 1 .. 3
  std::memset(&PatternIndex[first | (1u << CentreShift)], 0, occupied);
  std::memset(&RuleIndex[first | (1u << CentreShift)], 0, occupied);
}

// Second pass over the same codes: player 2's entry of a code is player 1's
// entry of the colour-swapped code, so a code and its swap are paired
// together, once, from the smaller of the two. All four bytes still hold
// entry numbers when that happens, and the pair (0, 0) is number 0 already.
void NumberPairs(BuildState& b, std::uint32_t high) {
  const std::uint32_t first = high << 12, swappedFirst = SwapWindowColours(first);
  if (swappedFirst < first) return;  // every code here pairs from its swap
  for (std::uint32_t low = 0; low < (1u << CentreShift); ++low) {
    const std::uint32_t code = first | low, swapped = swappedFirst | SwapWindowColours(low);
    if (swapped < code) continue;
    const std::uint8_t own = PatternIndex[code], other = PatternIndex[swapped];
    const std::uint8_t exactOwn = RuleIndex[code], exactOther = RuleIndex[swapped];
    if ((own | other | exactOwn | exactOther) == 0) continue;
    const std::uint8_t pair = PairNumber(b, own, other), swappedPair = PairNumber(b, other, own);
    PatternIndex[code] = pair;
    PatternIndex[swapped] = swappedPair;
    RuleIndex[code] = ClassNumber(b, pair, exactOwn, exactOther);
    RuleIndex[swapped] = ClassNumber(b, swappedPair, exactOther, exactOwn);
  }
}

// The pairs of every variant from the class entries: a player's entry is
// its exact-five one under exact five and for Black under renju, else its
// freestyle one.
void FillVariantPairs(const BuildState& b) {
  for (int v = 0; v < PatternVariantCount; ++v) {
    const auto variant = static_cast<PatternVariant>(v);
    const bool exact1 =
        variant == PatternVariant::ExactFive || variant == PatternVariant::RenjuPlayerOneBlack;
    const bool exact2 =
        variant == PatternVariant::ExactFive || variant == PatternVariant::RenjuPlayerTwoBlack;
    for (int c = 0; c < RuleClassLimit; ++c) {
      const std::uint32_t* const entries = b.classEntries[c];
      VariantPairs[v][c] = entries[exact1 ? 2 : 0] | std::uint64_t{entries[exact2 ? 3 : 1]} << 32;
    }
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

std::uint32_t WindowEntry(std::uint32_t code, GameRule fiveRule) {
  const std::uint32_t entry = WindowEntry(code);
  if (fiveRule == GameRule::Freestyle || (code & CentreMask) != 0) return entry;
  const int r = RightBlocker(code), l = LeftBlocker(code);
  if (r - l < 6) return entry;
  const std::uint32_t own = OwnBetween(code, l, r) | CentreBit, area = SignatureArea(l, r);
  DirectAfter freestyle{area, GameRule::Freestyle}, exact{area, GameRule::ExactFive};
  return ExactEntry(ExactVerdict(Signature(own, area, GameRule::Freestyle, freestyle),
                                 Signature(own, area, GameRule::ExactFive, exact)),
                    entry);
}

void BuildPatternTables() {
  static KeySignatures keys;
  static BuildState b;
  b = BuildState{};
  SignAllKeys(keys);
  PatternPairs[0] = 0;
  for (std::uint32_t high = 0; high < WindowCount >> 12; ++high) NumberEntries(b, keys, high);
  for (std::uint32_t high = 0; high < WindowCount >> 12; ++high) NumberPairs(b, high);
  if (b.entryCount != DistinctEntryCount || b.pairCount != PatternPairCount) TablesDoNotFit();
  if (b.classCount != RuleClassCount) TablesDoNotFit();
  FillVariantPairs(b);
  TablesPending = 0;
  SelectPatternVariant(ActivePatternVariant);
}

void PreparePatternTables() {
  PrepareLargeTable(PatternIndex, sizeof PatternIndex);
  PrepareLargeTable(RuleIndex, sizeof RuleIndex);
  if (TablesPending != 0) BuildPatternTables();
}

void SelectPatternVariant(PatternVariant variant) {
  ActivePatternVariant = variant;
  if (variant == PatternVariant::Freestyle) {
    ActivePatternIndex = PatternIndex;
    std::memcpy(ActivePatternPairs, PatternPairs, sizeof PatternPairs);
    std::memset(ActivePatternPairs + PatternPairCount, 0,
                sizeof ActivePatternPairs - sizeof PatternPairs);
  } else {
    ActivePatternIndex = RuleIndex;
    std::memcpy(ActivePatternPairs, VariantPairs[static_cast<int>(variant)],
                sizeof ActivePatternPairs);
  }
}

void SelectPatternTables(GameRules rules) { SelectPatternVariant(VariantOf(rules)); }

}  // namespace tarvik
