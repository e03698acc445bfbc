#include "mozek/search/four_reading.h"

#include <bit>

#include "bcrt/sse2.h"
#include "dyno/pattern_classes.h"
#include "mozek/candidates/candidate_list.h"
#include "mozek/candidates/renju_filter.h"
#include "mozek/candidates/rule_threat_filter.h"
#include "mozek/candidates/threat_filter.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"

namespace tarvik {

namespace {

const std::uint32_t* ValuesOf(std::uint8_t player) {
  return player == CellOwn ? CellScore1 : CellScore2;
}

// The filtered list of the side to move in the position on the board.
struct Filtered {
  std::uint16_t list[CandidateCapacity + 1];
  ThreatFilterResult result;
};

void FilterPosition(std::uint8_t mover, Filtered& out) {
  const std::uint16_t count = SelectCandidates(out.list, CellScoreSum);
  out.result = count == 0 ? ThreatFilterResult{0, 0, OutcomeUndecided}
                          : FilterForRule(out.list, count, mover, 1);
}

// The cells whose two values add up to at least a four, in index order:
// every cell worth a four to either side is one.
struct FourCells {
  unsigned count = 0;
  std::uint16_t cell[CandidateLimit];
};

// False when more than CandidateLimit cells qualify: then a cell worth a
// four may be off the candidate list, and the filter's view differs. With
// no more, they are the list's first entries, all of them.
bool GatherFourCells(FourCells& out) {
  unsigned count = 0;
  const unsigned end = LastCell + 1u;
  unsigned c = BoardWidth + 1u;
#if TARVIK_USE_SSE2
  // Sixteen cells a step, one bit each; most steps find none. The values
  // stay far below 2^31, so the signed comparison is exact.
  const __m128i belowFour = _mm_set1_epi32(static_cast<int>(Four - 1));
  for (; c + 16 <= end; c += 16) {
    const auto* at = reinterpret_cast<const __m128i*>(CellScoreSum + c);
    const __m128i a = _mm_cmpgt_epi32(_mm_loadu_si128(at), belowFour);
    const __m128i b = _mm_cmpgt_epi32(_mm_loadu_si128(at + 1), belowFour);
    const __m128i d = _mm_cmpgt_epi32(_mm_loadu_si128(at + 2), belowFour);
    const __m128i e = _mm_cmpgt_epi32(_mm_loadu_si128(at + 3), belowFour);
    auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(d, e))));
    for (; found != 0; found &= found - 1) {
      if (count == CandidateLimit) return false;
      out.cell[count++] = static_cast<std::uint16_t>(c + std::countr_zero(found));
    }
  }
#endif
  for (; c < end; ++c) {
    if (CellScoreSum[c] < Four) continue;
    if (count == CandidateLimit) return false;
    out.cell[count++] = static_cast<std::uint16_t>(c);
  }
  out.count = count;
  return true;
}

// Whether cell a stands before cell b on the candidate list: the greater
// sum first, equal sums by index.
bool ListedBefore(std::uint16_t a, std::uint16_t b) {
  return CellScoreSum[a] > CellScoreSum[b] || (CellScoreSum[a] == CellScoreSum[b] && a < b);
}

// The first listed cell of those whose value is `value`.
unsigned FirstListedWith(const FourCells& cells, const std::uint32_t* values, std::uint32_t value) {
  unsigned first = cells.count;
  for (unsigned i = 0; i < cells.count; ++i) {
    if (values[cells.cell[i]] != value) continue;
    if (first == cells.count || ListedBefore(cells.cell[i], cells.cell[first])) first = i;
  }
  return first;
}

// Puts a cell into a group kept in list order.
void InsertListed(std::uint16_t* group, unsigned& count, std::uint16_t cell) {
  unsigned at = count++;
  while (at > 0 && ListedBefore(cell, group[at - 1])) {
    group[at] = group[at - 1];
    --at;
  }
  group[at] = cell;
}

void Decide(FourMoves& out, FourVerdict verdict) {
  out.verdict = verdict;
  out.count = 0;
}

void One(FourMoves& out, std::uint16_t cell) {
  out.verdict = FourVerdict::Moves;
  out.count = 1;
  out.cell[0] = cell;
}

}  // namespace

void ReadAttackByFilter(std::uint8_t attacker, FourMoves& out) {
  const std::uint32_t* own = ValuesOf(attacker);
  // Every win the filter can find for the side to move (a five, two fours
  // at once) lies on a cell worth a four: without one, no list is needed.
  std::uint32_t best = 0;
  for (unsigned c = BoardWidth + 1u; c <= LastCell; ++c) best = own[c] > best ? own[c] : best;
  if (best < Four) return Decide(out, FourVerdict::Lost);
  Filtered moves;
  FilterPosition(attacker, moves);
  if (moves.result.outcome != OutcomeUndecided) {
    return Decide(out, moves.result.outcome > 0 ? FourVerdict::Won : FourVerdict::Lost);
  }
  Decide(out, FourVerdict::Moves);
  for (unsigned i = 1; i <= moves.result.length; ++i) {
    if (own[moves.list[i]] >= Four) out.cell[out.count++] = moves.list[i];
  }
  if (out.count == 0) out.verdict = FourVerdict::Lost;
}

void ReadDefenceByFilter(std::uint8_t attacker, FourMoves& out) {
  Filtered defence;
  FilterPosition(Opponent(attacker), defence);
  if (defence.result.outcome < 0) return Decide(out, FourVerdict::Won);
  // A five of its own, or anything but the one block: not a four's answer.
  if (defence.result.outcome > 0 || defence.result.length != 1) {
    return Decide(out, FourVerdict::Lost);
  }
  const std::uint16_t block = defence.list[1];
  if (ValuesOf(attacker)[block] < Five) return Decide(out, FourVerdict::Lost);
  One(out, block);
}

// The filter's verdict for the attacker to move, case by case, on the cells
// worth a four. Under renju the filter reads Black's value as 0 on a cell
// forbidden to Black: the attacker's fours when Black attacks, Black's fours
// short of a five when Black defends (the filter's own two judgements).
void ReadAttack(std::uint8_t attacker, FourMoves& out) {
  FourCells cells;
  if (!GatherFourCells(cells)) return ReadAttackByFilter(attacker, out);
  const std::uint32_t* own = ValuesOf(attacker);
  const std::uint32_t* other = ValuesOf(Opponent(attacker));
  const std::uint8_t black = RestrictedPlayer();
  const bool blackAttacks = black == attacker;
  const bool blackDefends = black == Opponent(attacker);
  std::uint32_t mine[CandidateLimit];
  std::uint32_t ownMax = 0, otherMax = 0;
  bool anyFour = false;
  for (unsigned i = 0; i < cells.count; ++i) {
    const std::uint16_t c = cells.cell[i];
    std::uint32_t v = own[c];
    if (v >= Four) {
      anyFour = true;
      if (blackAttacks && BlackMayNotPlay(c, v, black)) v = 0;
    }
    mine[i] = v;
    ownMax = v > ownMax ? v : ownMax;
    otherMax = other[c] > otherMax ? other[c] : otherMax;
  }
  if (!anyFour) return Decide(out, FourVerdict::Lost);
  if (ownMax >= Five) return Decide(out, FourVerdict::Won);
  if (otherMax >= Five) {
    // The one answer is the block of the first five; with two fives, or
    // when the block is no four the attacker may play (the only case in
    // which the filter can find it cannot hold), the attack ends.
    unsigned fives = 0;
    for (unsigned i = 0; i < cells.count; ++i) fives += other[cells.cell[i]] >= Five;
    const unsigned block = FirstListedWith(cells, other, otherMax);
    if (fives >= 2 || mine[block] < Four) return Decide(out, FourVerdict::Lost);
    return One(out, cells.cell[block]);
  }
  if (ownMax >= TwoFours) return Decide(out, FourVerdict::Won);
  // Every four the attacker may play stays on the filtered list, whatever
  // the defender's fours: threat moves first (a four with more on its other
  // lines, or on a cell of the defender's edge four or more), each group in
  // list order.
  std::uint16_t threats[CandidateLimit], rest[CandidateLimit];
  unsigned threatCount = 0, restCount = 0;
  for (unsigned i = 0; i < cells.count; ++i) {
    if (mine[i] < Four) continue;
    const std::uint16_t c = cells.cell[i];
    bool threat = (mine[i] & ~MarkIgnoredBits) >= OpenThreeAndTwo;
    if (!threat && other[c] >= EdgeFour) threat = !(blackDefends && IsForbidden(c, black));
    if (threat) {
      InsertListed(threats, threatCount, c);
    } else {
      InsertListed(rest, restCount, c);
    }
  }
  if (threatCount + restCount == 0) return Decide(out, FourVerdict::Lost);
  Decide(out, FourVerdict::Moves);
  for (unsigned i = 0; i < threatCount; ++i) out.cell[out.count++] = threats[i];
  for (unsigned i = 0; i < restCount; ++i) out.cell[out.count++] = rest[i];
}

// After a four, the attacker has a five: the defender's one answer is its
// block, unless the defender has a five of its own, the attacker two, or
// the attacker's open and edge fours besides are more than the block can
// meet. Anything else (a "four" that left no five) goes to the filter.
void ReadDefence(std::uint8_t attacker, FourMoves& out) {
  FourCells cells;
  if (!GatherFourCells(cells)) return ReadDefenceByFilter(attacker, out);
  const std::uint8_t defender = Opponent(attacker);
  const std::uint32_t* own = ValuesOf(defender);
  const std::uint32_t* other = ValuesOf(attacker);
  const std::uint8_t black = RestrictedPlayer();
  const bool blackDefends = black == defender;
  const bool blackAttacks = black == attacker;
  std::uint32_t otherMax = 0;
  unsigned fives = 0;
  for (unsigned i = 0; i < cells.count; ++i) {
    const std::uint32_t v = other[cells.cell[i]];
    otherMax = v > otherMax ? v : otherMax;
    fives += v >= Five;
  }
  if (otherMax < Five) return ReadDefenceByFilter(attacker, out);
  for (unsigned i = 0; i < cells.count; ++i) {
    const std::uint16_t c = cells.cell[i];
    if (own[c] >= Five && !(blackDefends && BlackMayNotPlay(c, own[c], black))) {
      return Decide(out, FourVerdict::Lost);
    }
  }
  if (fives >= 2) return Decide(out, FourVerdict::Won);
  const std::uint16_t block = cells.cell[FirstListedWith(cells, other, otherMax)];
  // Black's block forbidden: the filter finds Black cannot hold.
  if (blackDefends && BlackMayNotPlay(block, own[block], black)) {
    return Decide(out, FourVerdict::Won);
  }
  if (own[block] < Four && (otherMax & FiveBackingBits) == 0) {
    // The pressure: 2 for each open four, 1 for each edge four, the five
    // in neither. A Black four forbidden to Black counts for nothing.
    unsigned pressure = 0;
    for (unsigned i = 0; i < cells.count; ++i) {
      const std::uint16_t c = cells.cell[i];
      const std::uint32_t v = other[c];
      if (v < EdgeFour || v >= Five) continue;
      if (blackAttacks && IsForbidden(c, black)) continue;
      pressure += v >= OpenFour ? 2u : 1u;
    }
    if (pressure >= 4) return Decide(out, FourVerdict::Won);
  }
  One(out, block);
}

}  // namespace tarvik
