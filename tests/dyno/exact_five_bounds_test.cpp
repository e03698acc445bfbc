// Bounds of the exact-five entries that the renju filter relies on: where a
// stone at the centre would make a four, a three or two fours along the
// line, the entry is worth at least that, over every window.
#include <gtest/gtest.h>

#include <cstdint>

#include "dyno/pattern_classes.h"
#include "dyno/pattern_tables.h"
#include "dyno/window_code.h"

namespace tarvik {
namespace {

// A window as cells at offsets -5 .. +5 (index k + 5): 1 own, else not.
struct Line {
  int cell[11];
  int& at(int k) { return cell[k + 5]; }

  // Own stones in a row through offset k.
  int RunAt(int k) {
    if (at(k) != 1) return 0;
    int n = 1;
    for (int j = k - 1; j >= -5 && at(j) == 1; --j) ++n;
    for (int j = k + 1; j <= 5 && at(j) == 1; ++j) ++n;
    return n;
  }

  // The empty cells whose stone makes exactly five through the centre.
  int FivePoints(int* points) {
    int n = 0;
    for (int e = -5; e <= 5; ++e) {
      if (at(e) != 0) continue;
      at(e) = 1;
      if (RunAt(0) == 5) points[n++] = e;
      at(e) = 0;
    }
    return n;
  }

  // Fours through the centre: an open four (two five points five apart) is one.
  int Fours() {
    int points[11];
    const int n = FivePoints(points);
    return n == 2 && points[1] - points[0] == 5 ? 1 : n;
  }

  // A stone more that makes an open four through the centre.
  bool MakesThree() {
    for (int e = -4; e <= 4; ++e) {
      if (at(e) != 0) continue;
      at(e) = 1;
      int points[11];
      const int n = FivePoints(points);
      at(e) = 0;
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
          if (points[j] - points[i] == 5) return true;
    }
    return false;
  }
};

TEST(ExactFiveBounds, FoursAndThreesAreWorthTheirClass) {
  if (TablesPending) BuildPatternTables();
  std::uint32_t leastFour = ~0u, leastTwoFours = ~0u, leastThree = ~0u;
  int fours = 0, twoFours = 0, threes = 0;
  for (std::uint32_t code = 0; code < WindowCount; ++code) {
    if (WindowDigit(code, 0) != 0) continue;
    Line line;
    for (int k = -5; k <= 5; ++k) line.at(k) = static_cast<int>(WindowDigit(code, k));
    line.at(0) = 1;
    if (line.RunAt(0) >= 5) continue;  // a five, or an overline: worth anything
    const std::uint32_t entry = VariantEntry(PatternVariant::ExactFive, code, 1) & ~LiftFlagMask;
    const int n = line.Fours();
    if (n >= 2) {
      ++twoFours;
      leastTwoFours = std::min(leastTwoFours, entry);
    } else if (n == 1) {
      ++fours;
      leastFour = std::min(leastFour, entry);
    } else if (line.MakesThree()) {
      ++threes;
      leastThree = std::min(leastThree, entry);
    }
  }
  EXPECT_GT(fours, 0);
  EXPECT_GT(twoFours, 0);
  EXPECT_GT(threes, 0);
  EXPECT_GE(leastFour, Four);
  EXPECT_GE(leastTwoFours, 2 * OpenThree);
  EXPECT_GE(leastThree, OpenThree);
}

}  // namespace
}  // namespace tarvik
