// What any table of the evaluation must keep, whatever the games say: named
// positions ranked for the player who stands better in them. Each fact is a
// score difference that must stay above 0, and the score is linear in the
// weights, so a fact is a vector of feature differences: the weights keep it
// when their dot product with it is positive. The fit holds its tables to
// these (fit.h).
#pragma once

#include <string>
#include <vector>

#include "dyno/game_rule.h"
#include "tuning/features.h"

namespace tarvik::tuning {

struct OrderFact {
  std::string name;
  Features difference;  // the colour's 0
};

// The facts under a rule, on the 15 by 15 board: shapes rank in their
// order, a four Black may not block loses for Black (renju), a shape is
// worth more on move than off move, and two shapes that cross on a cell
// that wins are worth more than their parts (less, under renju, when the
// cell is forbidden to Black).
std::vector<OrderFact> OrderFacts(GameRule rule);

}  // namespace tarvik::tuning
