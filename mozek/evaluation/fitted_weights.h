// The evaluation's weights, one table per rule (position_score.h), written
// by tarvik-tune (tuning/README.md): fitted to games and held to the named
// positions' order (tuning/order_facts.h). The command below, run on the
// engine and table that played its games (the commit before the one that
// adopted this table), writes this file again.
//
// command: none (hand-set weights)
// seed: 0
// freestyle: hand-set
// exact five: hand-set
// renju: hand-set
#pragma once

#include "mozek/evaluation/position_score.h"

namespace tarvik {

// Indexed by GameRule. Each entry holds the side to move's weights, then
// the waiting side's, in ShapeWeights' order: five, open four, double four,
// four-three, double three, four, open three, closed three, open two.
inline constexpr RuleWeights FittedWeights[] = {
    // freestyle
    {{5000, 2400, 2400, 1600, 500, 60, 26, 6, 1}, {150, 500, 600, 400, 160, 40, 18, 4, 1}},
    // exact five
    {{5000, 2400, 2400, 1600, 500, 60, 26, 6, 1}, {150, 500, 600, 400, 160, 40, 18, 4, 1}},
    // renju
    {{5000, 2400, 2400, 1600, 500, 60, 26, 6, 1}, {150, 500, 600, 400, 160, 40, 18, 4, 1}},
};

}  // namespace tarvik
