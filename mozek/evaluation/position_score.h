// The static evaluation of a position: both players' line shapes, read from
// the threat map, with the side to move's weighed as the side that acts
// first.
//
// A cell's value for a player says what one stone there would make along
// its four lines; below an edge four it decodes exactly into its counts of
// fours, open threes, closed threes and open twos (each class is eight times
// the one below plus four, and a cell holds at most eight shapes). Each
// empty cell is worth its shapes' weights, plus one bonus for the highest
// combination it holds: the winning ones (two fours, a four and an open
// three, two open threes), then those that build threats (a four or an open
// three with a closed three or an open two, two closed threes, a closed
// three and an open two, two open twos); a cell that makes an open four or
// a five is worth a weight of its own. The score is the sum over the
// mover's cells less the sum over the opponent's, plus the weight of the
// pair of the two sides' threat levels.
//
// Under renju a cell that Black may not play is worth nothing to Black, and
// a White five cell that Black may not play (a four Black cannot block) is
// worth as much as an open four.
//
// The weights are a table per rule (fitted_weights.h, written by the tuning
// tool in tuning/); the score reads the one of the rule in force
// (EvaluationRules).
#pragma once

#include <cstdint>

#include "dyno/game_rule.h"

namespace tarvik {

// What a cell is worth to a player, by the shapes its value holds.
struct ShapeWeights {
  int five;         // a four on the board: one stone from five
  int openFour;     // makes an open four: an open three on the board
  int doubleFour;   // two fours at once
  int fourThree;    // a four and an open three at once
  int doubleThree;  // two open threes at once
  int four;         // per four
  int openThree;    // per open three
  int closedThree;  // per closed three
  int openTwo;      // per open two
  // The cell's one combination below the winning ones, the highest it holds:
  int fourClosedThree;   // a four and a closed three
  int fourTwo;           // a four and an open two
  int threeClosedThree;  // an open three and a closed three
  int threeTwo;          // an open three and an open two
  int twoClosedThrees;   // two closed threes
  int closedThreeTwo;    // a closed three and an open two
  int twoTwos;           // two open twos
};

// A player's threat level: the highest of these that one of its cells
// holds (a cell forbidden to it holds none):
//   6  an open three or a four on the board (a cell makes an open four or
//      a five);
//   5  a winning combination (two fours, a four and an open three, two
//      open threes);
//   4  a combination that builds a threat (a four or an open three with a
//      closed three or an open two; an open two with room on both sides
//      has such cells, wide open threes);
//   3  a four and an open three, on different cells;
//   2  a four;  1  an open three;  0  none.
constexpr int ThreatLevelCount = 7;

// The weights of the side to move and of the side that waits, under one
// rule; and a weight for each pair of the side to move's threat level and
// the waiting side's, [mover][waiting], added once: what one side's threat
// is worth depends on what the other holds, which the cells' sum cannot say.
struct RuleWeights {
  ShapeWeights mover;
  ShapeWeights waiting;
  int levels[ThreatLevelCount][ThreatLevelCount] = {};
};

// The weights the score uses under a rule.
const RuleWeights& WeightsOf(GameRule rule);

// Freestyle's weights of the side to move and of the side that waits.
extern const ShapeWeights& MoverWeights;
extern const ShapeWeights& WaitingWeights;

// A cell value's worth under the given weights.
int CellWorth(std::uint32_t value, const ShapeWeights& weights);

// The score of the position on the board for `mover` (1 or 2), the side to
// move: above 0 when it stands better. Reads the threat map as the last
// RefreshEvaluation left it. restricted: the player whose forbidden cells
// count for nothing (Black under renju), or 0.
int PositionScore(std::uint8_t mover, std::uint8_t restricted);

// The same under the given weights (the score is linear in them: the tuning
// tool reads each shape's count off it under a weight of 1).
int PositionScore(std::uint8_t mover, std::uint8_t restricted, const RuleWeights& weights);

}  // namespace tarvik
