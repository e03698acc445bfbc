/*
 * Parses a text data file line by line: the pairs before the first semicolon become the stones,
 * the cells after it the forbidden map. Bad lines and an unopened file are recorded as non-fatal
 * test failures, so reading goes on and the caller still gets whatever could be parsed.
 */
#include "support/adjudicated_positions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace tarvik::test_support {

std::vector<AdjudicatedPosition> ReadAdjudicatedPositions() {
  std::ifstream file(TARVIK_TEST_DATA_DIR "/forbidden15.txt");
  EXPECT_TRUE(file) << "cannot open " TARVIK_TEST_DATA_DIR "/forbidden15.txt";
  std::vector<AdjudicatedPosition> positions;
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    const std::size_t semicolon = text.find(';');
    EXPECT_NE(semicolon, std::string::npos) << "line " << line;
    if (semicolon == std::string::npos) continue;
    AdjudicatedPosition position{line, {}, {}};
    std::istringstream moves(text.substr(0, semicolon));
    std::istringstream cells(text.substr(semicolon + 1));
    int x = 0, y = 0, kind = 0;
    char comma = 0, colon = 0;
    while (moves >> x >> comma >> y) position.stones.emplace_back(x, y);
    // Extraction stops at the first text that does not fit, so "7,7:3 8,8:4" gives two entries.
    while (cells >> x >> comma >> y >> colon >> kind) {
      EXPECT_TRUE(kind == 3 || kind == 4 || kind == 6) << "line " << line;
      position.forbidden[{x, y}] = kind;
    }
    positions.push_back(std::move(position));
  }
  return positions;
}

}  // namespace tarvik::test_support
