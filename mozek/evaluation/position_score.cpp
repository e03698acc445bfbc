#include "mozek/evaluation/position_score.h"

#include "dyno/pattern_classes.h"
#include "mozek/evaluation/fitted_weights.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/forbidden.h"
#include "mozek/types.h"

namespace tarvik {

static_assert(sizeof FittedWeights / sizeof FittedWeights[0] == 3, "one table per rule");

const RuleWeights& WeightsOf(GameRule rule) { return FittedWeights[static_cast<int>(rule)]; }

const ShapeWeights& MoverWeights = FittedWeights[static_cast<int>(GameRule::Freestyle)].mover;
const ShapeWeights& WaitingWeights = FittedWeights[static_cast<int>(GameRule::Freestyle)].waiting;

namespace {

// Below this a Black cell cannot be forbidden for two threes or two fours;
// every four reaches it too, which covers an overline beside a four.
constexpr std::uint32_t LeastForbiddenValue = 2 * OpenThree;

// The bonus classes: none, then the combinations from the highest down.
enum Bonus : std::uint8_t {
  NoBonus,
  DoubleFourBonus,
  FourThreeBonus,
  DoubleThreeBonus,
  FourClosedThreeBonus,
  FourTwoBonus,
  ThreeClosedThreeBonus,
  ThreeTwoBonus,
  TwoClosedThreesBonus,
  ClosedThreeTwoBonus,
  TwoTwosBonus,
  BonusCount
};

// A cell's one combination, the highest it holds, by its counts of fours,
// open threes, closed threes and open twos.
constexpr Bonus BonusOf(unsigned fours, unsigned threes, unsigned closed, unsigned twos) {
  if (fours >= 2) return DoubleFourBonus;
  if (fours == 1 && threes >= 1) return FourThreeBonus;
  if (threes >= 2) return DoubleThreeBonus;
  if (fours == 1) return closed >= 1 ? FourClosedThreeBonus : twos >= 1 ? FourTwoBonus : NoBonus;
  if (threes == 1) {
    return closed >= 1 ? ThreeClosedThreeBonus : twos >= 1 ? ThreeTwoBonus : NoBonus;
  }
  if (closed >= 2) return TwoClosedThreesBonus;
  if (closed == 1) return twos >= 1 ? ClosedThreeTwoBonus : NoBonus;
  return twos >= 2 ? TwoTwosBonus : NoBonus;
}

// Every class tells only none, one and more: the counts go in capped at 2,
// so the class is one lookup instead of a chain of branches per cell.
constexpr unsigned Capped(unsigned count) { return count < 2 ? count : 2; }

constexpr unsigned BonusIndex(unsigned fours, unsigned threes, unsigned closed, unsigned twos) {
  return ((Capped(fours) * 3 + Capped(threes)) * 3 + Capped(closed)) * 3 + Capped(twos);
}

// The threat flags a cell sets, by its value; the level is the highest.
enum ThreatFlag : unsigned {
  ThreeFlag = 1,
  FourFlag = 2,
  ComboFlag = 4,
  WinningFlag = 8,
  OnBoardFlag = 16,
};

// The flags of a cell below an open four, by its counts.
constexpr unsigned FlagsOf(unsigned fours, unsigned threes, Bonus bonus) {
  return (threes != 0 ? ThreeFlag : 0u) | (fours != 0 ? FourFlag : 0u) |
         (bonus == NoBonus            ? 0u
          : bonus <= DoubleThreeBonus ? WinningFlag
          : bonus <= ThreeTwoBonus    ? ComboFlag
                                      : 0u);
}

// The bonus class and the threat flags by the capped counts: one lookup
// each per cell.
struct BonusTable {
  std::uint8_t bonus[81];
  std::uint8_t flags[81];
  constexpr BonusTable() : bonus{}, flags{} {
    for (unsigned f = 0; f < 3; ++f)
      for (unsigned t = 0; t < 3; ++t)
        for (unsigned c = 0; c < 3; ++c)
          for (unsigned w = 0; w < 3; ++w) {
            const Bonus b = BonusOf(f, t, c, w);
            bonus[BonusIndex(f, t, c, w)] = b;
            flags[BonusIndex(f, t, c, w)] = static_cast<std::uint8_t>(FlagsOf(f, t, b));
          }
  }
};
constexpr BonusTable Bonuses;

// One side's weights as the cell loop reads them: the bonuses by class.
struct CellWeights {
  int five, openFour, four, openThree, closedThree, openTwo;
  int bonus[BonusCount];
};

CellWeights CellWeightsOf(const ShapeWeights& w) {
  return {w.five,
          w.openFour,
          w.four,
          w.openThree,
          w.closedThree,
          w.openTwo,
          {0, w.doubleFour, w.fourThree, w.doubleThree, w.fourClosedThree, w.fourTwo,
           w.threeClosedThree, w.threeTwo, w.twoClosedThrees, w.closedThreeTwo, w.twoTwos}};
}

// A side's threat level from the flags of its cells.
int LevelOf(unsigned flags) {
  if (flags & OnBoardFlag) return 6;
  if (flags & WinningFlag) return 5;
  if (flags & ComboFlag) return 4;
  if ((flags & (FourFlag | ThreeFlag)) == (FourFlag | ThreeFlag)) return 3;
  if (flags & FourFlag) return 2;
  return (flags & ThreeFlag) ? 1 : 0;
}

int Worth(std::uint32_t value, const CellWeights& weights, unsigned& flags) {
  if (value >= OpenFour) {
    flags |= OnBoardFlag;
    return value >= Five ? weights.five : weights.openFour;
  }
  // An edge four is a four lifted by its neighbour; what remains decodes.
  if (value >= EdgeFour) value -= LiftBonus;
  const unsigned fours = value / Four;
  value %= Four;
  const unsigned threes = value / OpenThree;
  value %= OpenThree;
  const unsigned closed = value / ClosedThree;
  const unsigned twos = value % ClosedThree / OpenTwo;
  const unsigned index = BonusIndex(fours, threes, closed, twos);
  flags |= Bonuses.flags[index];
  return static_cast<int>(fours) * weights.four + static_cast<int>(threes) * weights.openThree +
         static_cast<int>(closed) * weights.closedThree + static_cast<int>(twos) * weights.openTwo +
         weights.bonus[Bonuses.bonus[index]];
}

}  // namespace

int CellWorth(std::uint32_t value, const ShapeWeights& weights) {
  unsigned flags = 0;
  return Worth(value, CellWeightsOf(weights), flags);
}

int PositionScore(std::uint8_t mover, std::uint8_t restricted) {
  return PositionScore(mover, restricted, WeightsOf(EvaluationRules.rule));
}

int PositionScore(std::uint8_t mover, std::uint8_t restricted, const RuleWeights& weights) {
  const bool first = mover == CellOwn;
  const std::uint32_t* own = first ? CellScore1 : CellScore2;
  const std::uint32_t* other = first ? CellScore2 : CellScore1;
  const std::uint32_t* black = restricted == CellOwn ? CellScore1 : CellScore2;
  const std::uint32_t* white = restricted == CellOwn ? CellScore2 : CellScore1;
  const CellWeights moverWeights = CellWeightsOf(weights.mover);
  const CellWeights waitingWeights = CellWeightsOf(weights.waiting);
  int score = 0;
  unsigned moverFlags = 0, waitingFlags = 0;
  for (unsigned c = BoardWidth + 1u; c <= LastCell; ++c) {
    if (CellScoreSum[c] == 0) continue;
    unsigned mineFlags = 0, theirFlags = 0;
    int mine = Worth(own[c], moverWeights, mineFlags);
    int theirs = Worth(other[c], waitingWeights, theirFlags);
    if (restricted != 0 && (black[c] >= LeastForbiddenValue || white[c] >= Five) &&
        IsForbidden(static_cast<Cell>(c), restricted)) {
      // Black may not play here: its shapes need the cell, and White's
      // five here cannot be blocked, a level above a plain four.
      const bool blackMoves = restricted == mover;
      int& blackWorth = blackMoves ? mine : theirs;
      int& whiteWorth = blackMoves ? theirs : mine;
      const CellWeights& whiteWeights = blackMoves ? waitingWeights : moverWeights;
      blackWorth = 0;
      (blackMoves ? mineFlags : theirFlags) = 0;
      if (white[c] >= Five) whiteWorth = whiteWeights.five + whiteWeights.openFour;
    }
    moverFlags |= mineFlags;
    waitingFlags |= theirFlags;
    score += mine - theirs;
  }
  return score + weights.levels[LevelOf(moverFlags)][LevelOf(waitingFlags)];
}

}  // namespace tarvik
