// The adjudicated renju positions of tests/data/forbidden15.txt: real games
// on 15 by 15, Black to move, with every cell forbidden to Black and why.
#pragma once

#include <map>
#include <utility>
#include <vector>

namespace tarvik::test_support {

struct AdjudicatedPosition {
  int line;                                 // in the file
  std::vector<std::pair<int, int>> stones;  // protocol x, y, in play order, Black first
  std::map<std::pair<int, int>, int>
      forbidden;  // cell -> 3 double three, 4 double four, 6 overline
};

// Every position of the file, in order; empty (with a test failure) when
// the file cannot be read.
std::vector<AdjudicatedPosition> ReadAdjudicatedPositions();

}  // namespace tarvik::test_support
