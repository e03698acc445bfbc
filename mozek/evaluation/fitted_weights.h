// The evaluation's weights, one table per rule (position_score.h), written
// by tarvik-tune (tuning/README.md): fitted to games and held to the named
// positions' order (tuning/order_facts.h). The command below, run on the
// engine and table that played its games (the commit before the one that
// adopted the first of its fitted tables), writes this file again.
//
// command: tarvik-tune --rules freestyle --games 1000 --max-node 100000 --seed 3
// seed: 3
// freestyle: fitted to 45009 positions of 1000 games (Black 747, White 199, drawn 54), scale
//   3204.5, log loss 0.6077 to 0.5586, Black to move worth 1106, named positions' order kept: 30 of
//   30 facts
// exact five: fitted to 49917 positions of 1000 games (Black 684, White 224, drawn 92), scale
//   3086.3, log loss 0.6720 to 0.6121, Black to move worth 738, named positions' order kept: 30 of
//   30 facts
// renju: fitted to 78428 positions of 2000 games (Black 1252, White 670, drawn 78), scale 3132.7,
//   log loss 0.5955 to 0.5725, Black to move worth -472, named positions' order kept: 34 of 34
//   facts
#pragma once

#include "mozek/evaluation/position_score.h"

namespace tarvik {

// Indexed by GameRule. Each entry holds the side to move's weights, then
// the waiting side's, in ShapeWeights' order: five, open four, double four,
// four-three, double three, four, open three, closed three, open two; then
// the combinations four and closed three, four and two, three and closed
// three, three and two, two closed threes, closed three and two, two twos.
// Then the weights of the pairs of threat levels, a row for each level
// of the side to move, a column for each of the waiting side's.
inline constexpr RuleWeights FittedWeights[] = {
    // freestyle
    {{5000, 3736, 2400, 1996, 0, 279, 308, 44, 64, 359, 848, 93, 69, 199, 169, 0},
     {7162, 3688, 1536, 3473, 1437, 284, 358, 0, 36, 645, 865, 67, 208, 366, 251, 4},
     {{38, 0, 318, 0, 782, 0, 5893},
      {0, 0, 0, 0, 1511, 0, 5120},
      {0, 0, -422, 0, 765, 0, 7823},
      {0, 0, 0, 0, 355, 0, 7308},
      {141, 0, -1215, -1085, 862, 4916, 5783},
      {0, 0, 0, 0, 8176, 11085, 3357},
      {0, 0, 0, 0, 0, 0, 2898}}},
    // exact five
    {{5000, 1720, 2400, 2, 350, 498, 321, 56, 48, 0, 0, 0, 0, 0, 0, 0},
     {3161, 1149, 2, 899, 813, 473, 312, 23, 15, 0, 0, 0, 0, 0, 0, 0},
     {{0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0}}},
    // renju
    {{5000, 3310, 2400, 973, 0, 299, 265, 84, 15, 206, 874, 122, 201, 30, 60, 0},
     {8219, 4056, 2468, 2954, 316, 345, 325, 43, 0, 633, 855, 118, 195, 173, 87, 0},
     {{253, 787, -313, 0, 400, 0, 7197},
      {0, 0, 0, 0, 382, 0, 7364},
      {646, 0, -244, 0, 1203, 0, 8555},
      {0, 0, 0, 0, 970, 0, 7699},
      {135, 383, -1186, -304, 1587, 4395, 6170},
      {0, 0, 0, 0, 5538, 0, 4530},
      {0, 0, 0, 0, 0, 0, 3964}}},
};

}  // namespace tarvik
