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

}  // namespace

int CellWorth(std::uint32_t value, const ShapeWeights& weights) {
  if (value >= Five) return weights.five;
  if (value >= OpenFour) return weights.openFour;
  // An edge four is a four lifted by its neighbour; what remains decodes.
  if (value >= EdgeFour) value -= LiftBonus;
  const unsigned fours = value / Four;
  value %= Four;
  const unsigned threes = value / OpenThree;
  value %= OpenThree;
  const unsigned closed = value / ClosedThree;
  const unsigned twos = value % ClosedThree / OpenTwo;
  int worth =
      static_cast<int>(fours) * weights.four + static_cast<int>(threes) * weights.openThree +
      static_cast<int>(closed) * weights.closedThree + static_cast<int>(twos) * weights.openTwo;
  if (fours >= 2) {
    worth += weights.doubleFour;
  } else if (fours == 1 && threes >= 1) {
    worth += weights.fourThree;
  } else if (threes >= 2) {
    worth += weights.doubleThree;
  } else if (fours == 1) {
    if (closed >= 1) {
      worth += weights.fourClosedThree;
    } else if (twos >= 1) {
      worth += weights.fourTwo;
    }
  } else if (threes == 1) {
    if (closed >= 1) {
      worth += weights.threeClosedThree;
    } else if (twos >= 1) {
      worth += weights.threeTwo;
    }
  } else if (closed >= 2) {
    worth += weights.twoClosedThrees;
  } else if (closed == 1) {
    if (twos >= 1) worth += weights.closedThreeTwo;
  } else if (twos >= 2) {
    worth += weights.twoTwos;
  }
  return worth;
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
  const ShapeWeights& moverWeights = weights.mover;
  const ShapeWeights& waitingWeights = weights.waiting;
  int score = 0;
  for (unsigned c = BoardWidth + 1u; c <= LastCell; ++c) {
    if (CellScoreSum[c] == 0) continue;
    int mine = CellWorth(own[c], moverWeights);
    int theirs = CellWorth(other[c], waitingWeights);
    if (restricted != 0 && (black[c] >= LeastForbiddenValue || white[c] >= Five) &&
        IsForbidden(static_cast<Cell>(c), restricted)) {
      // Black may not play here: its shapes need the cell, and White's
      // five here cannot be blocked, a level above a plain four.
      const bool blackMoves = restricted == mover;
      int& blackWorth = blackMoves ? mine : theirs;
      int& whiteWorth = blackMoves ? theirs : mine;
      const ShapeWeights& whiteWeights = blackMoves ? waitingWeights : moverWeights;
      blackWorth = 0;
      if (white[c] >= Five) whiteWorth = whiteWeights.five + whiteWeights.openFour;
    }
    score += mine - theirs;
  }
  return score;
}

}  // namespace tarvik
