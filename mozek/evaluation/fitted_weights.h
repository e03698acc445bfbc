// The evaluation's weights, one table per rule (position_score.h), written
// by tarvik-tune (tuning/README.md): fitted to games and held to the named
// positions' order (tuning/order_facts.h). The command below, run on the
// engine and table that played its games (the commit before the one that
// adopted the first of its fitted tables), writes this file again.
//
// command: tarvik-tune --rules exact-five --games 1000 --max-node 100000 --seed 3
// seed: 3
// freestyle: fitted to 45009 positions of 1000 games (Black 747, White 199, drawn 54), scale
//   3204.5, log loss 0.6077 to 0.5586, Black to move worth 1106, named positions' order kept: 30 of
//   30 facts
// exact five: fitted to 46818 positions of 1000 games (Black 722, White 214, drawn 64), scale
//   3267.5, log loss 0.6177 to 0.5743, Black to move worth 727, named positions' order kept: 30 of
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
    {{5000, 3406, 2400, 1510, 218, 226, 298, 0, 27, 887, 907, 198, 187, 354, 300, 27},
     {7964, 3997, 2337, 3492, 1796, 209, 278, 0, 0, 1020, 948, 216, 350, 354, 322, 70},
     {{106, 0, 821, 0, 878, 0, 7021},
      {0, 0, 0, 0, 1435, 0, 6803},
      {-439, 0, 27, 574, 1092, 4600, 8386},
      {0, 0, 0, 0, 801, 0, 7633},
      {85, 0, -820, -413, 1365, 5461, 6259},
      {0, 0, 0, 0, 7374, 10618, 4171},
      {0, 0, 0, 0, 0, 0, 3608}}},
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
