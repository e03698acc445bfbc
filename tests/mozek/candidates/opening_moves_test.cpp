#include "mozek/candidates/opening_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/types.h"
#include "support/cells.h"

namespace tarvik {
namespace {

using List = std::array<std::uint16_t, CandidateCapacity + 1>;
constexpr std::uint16_t Filler = 0xBEEF;

struct Point {
  int x;  // protocol coordinates, from 0
  int y;
};

int ProtocolCell(Point p) { return test_support::ProtocolCell(p.x, p.y); }

void StartBoard(int size) {
  InitHashKeys();
  ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(size + 2)));
}

void PlaceProtocol(Point p, std::uint8_t code) {
  PlaceStone(static_cast<std::uint16_t>(p.x + 1), static_cast<std::uint16_t>(p.y + 1), code);
}

TEST(OpenAreaCandidates, EmptyFifteenBoard) {
  StartBoard(15);
  List list;
  list.fill(Filler);
  ASSERT_EQ(OpenAreaCandidates(list.data()), CandidateLimit);
  const Point first[] = {{7, 7}, {7, 6}, {8, 7}, {7, 8}, {6, 7}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i + 1], ProtocolCell(first[i])) << "entry " << i + 1;
  EXPECT_EQ(list[CandidateLimit + 1], Filler);
}

// Equal in exact arithmetic, the four central cells split by the rounding:
// (9, 9) and (9, 10) come out one unit in the last place above the others.
TEST(OpenAreaCandidates, EmptyTwentyBoardFollowsExtendedPrecision) {
  StartBoard(20);
  List list;
  ASSERT_EQ(OpenAreaCandidates(list.data()), CandidateLimit);
  const Point first[] = {{10, 9}, {10, 10}, {9, 9}, {9, 10}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i + 1], ProtocolCell(first[i])) << "entry " << i + 1;

  const double low = OpenAreaRating(ProtocolCell({10, 9}));
  EXPECT_EQ(OpenAreaRating(ProtocolCell({10, 10})), low);
  const double oneUlpAbove = std::nextafter(low, std::numeric_limits<double>::infinity());
  EXPECT_EQ(OpenAreaRating(ProtocolCell({9, 9})), oneUlpAbove);
  EXPECT_EQ(OpenAreaRating(ProtocolCell({9, 10})), oneUlpAbove);
}

TEST(OpenAreaCandidates, EmptyFiveBoardListsEveryCellCentreLast) {
  StartBoard(5);
  List list;
  list.fill(Filler);
  ASSERT_EQ(OpenAreaCandidates(list.data()), 25);
  const Point first[] = {{1, 3}, {1, 1}, {3, 1}, {3, 3}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i + 1], ProtocolCell(first[i])) << "entry " << i + 1;
  EXPECT_EQ(list[25], ProtocolCell({2, 2}));
  EXPECT_EQ(list[26], Filler);
  std::vector<std::uint16_t> cells(list.begin() + 1, list.begin() + 26);
  std::sort(cells.begin(), cells.end());
  EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end());
}

TEST(OpenAreaCandidates, FullBoardGivesNothing) {
  StartBoard(5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x)
      PlaceProtocol({x, y}, static_cast<std::uint8_t>(1 + (x + 2 * y) % 2));
  }
  List list;
  list.fill(Filler);
  EXPECT_EQ(OpenAreaCandidates(list.data()), 0);
  EXPECT_EQ(list[1], Filler);
}

// On a board with stones the list is the CandidateLimit empty cells of
// smallest rating, ties in index order; occupied cells never appear.
TEST(OpenAreaCandidates, KeepsTheSmallestRatingsInOrder) {
  StartBoard(12);
  for (Point p : std::initializer_list<Point>{{5, 5}, {6, 6}, {2, 9}, {10, 1}, {0, 0}}) {
    PlaceProtocol(p, 2);
  }
  std::vector<std::pair<double, int>> ranked;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int cell = ProtocolCell({x, y});
      if (Board[cell] == CellEmpty) ranked.push_back({OpenAreaRating(cell), cell});
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  List list;
  ASSERT_EQ(OpenAreaCandidates(list.data()), CandidateLimit);
  for (int i = 0; i < CandidateLimit; ++i) {
    EXPECT_EQ(list[i + 1], ranked[i].second) << "entry " << i + 1;
  }
}

// The one empty cell of an otherwise full board: stones of either colour
// and the border end every run after one step, and the cell itself is the
// only one of its block that counts, so its rating is 8 terms of 1.
TEST(OpenAreaCandidates, LoneEmptyCell) {
  StartBoard(5);
  for (int x = 0; x < 5; ++x) {
    for (int y = 0; y < 5; ++y) {
      if (!(x == 1 && y == 0)) PlaceProtocol({x, y}, (x + y) % 2 ? 1 : 2);
    }
  }
  EXPECT_EQ(OpenAreaRating(ProtocolCell({1, 0})), 8.0);
  List list;
  ASSERT_EQ(OpenAreaCandidates(list.data()), 1);
  EXPECT_EQ(list[1], ProtocolCell({1, 0}));
}

struct ReplyCase {
  const char* name;
  int size;
  Point stone;
  std::vector<Point> choices;  // in the order they are collected
};

std::vector<ReplyCase> ReplyCases() {
  return {
      {"stone at the centre",
       15,
       {7, 7},
       {{6, 6}, {6, 7}, {6, 8}, {7, 6}, {7, 8}, {8, 6}, {8, 7}, {8, 8}}},
      {"stone next to the centre", 15, {8, 7}, {{7, 6}, {7, 7}, {7, 8}, {8, 6}, {8, 8}}},
      {"stone in the corner", 15, {0, 0}, {{1, 1}}},
      {"even board: centre is the upper left of the middle four",
       20,
       {9, 9},
       {{8, 8}, {8, 9}, {8, 10}, {9, 8}, {9, 10}, {10, 8}, {10, 9}, {10, 10}}},
      {"stone on the edge of a small board", 5, {4, 2}, {{3, 1}, {3, 2}, {3, 3}}},
  };
}

std::uint32_t StateAfterOneDraw(std::uint32_t state) {
  RandomState = state;
  DrawRandom(2);
  return RandomState;
}

// Over many generator states, the reply is the collected cell at the draw
// from the number of choices, in the order of collection; every choice
// comes up, each reply costs exactly one draw, and the stone's colour does
// not matter.
TEST(RandomReplyMove, ChoosesAmongTheNearestNeighbours) {
  for (const ReplyCase& c : ReplyCases()) {
    for (std::uint8_t code : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.name << ", stone code " << int(code));
      StartBoard(c.size);
      PlaceProtocol(c.stone, code);
      const auto choices = static_cast<std::uint32_t>(c.choices.size());
      std::vector<bool> seen(choices, false);
      for (std::uint32_t state = 1; state <= 200; ++state) {
        RandomState = state;
        const std::uint32_t pick = DrawRandom(choices);
        RandomState = state;
        List list;
        list.fill(Filler);
        ASSERT_EQ(RandomReplyMove(list.data()), 1);
        ASSERT_EQ(list[1], ProtocolCell(c.choices[pick])) << "state " << state;
        EXPECT_EQ(list[2], Filler);
        EXPECT_EQ(RandomState, StateAfterOneDraw(state));
        seen[pick] = true;
      }
      EXPECT_EQ(std::count(seen.begin(), seen.end(), true), choices);
    }
  }
}

// In a fresh process the first reply to 7,7 on 15 by 15 is 6,6.
TEST(RandomReplyMove, FirstDrawAfterInitHashKeys) {
  StartBoard(15);
  ASSERT_EQ(RandomState, 415957275u);
  PlaceProtocol({7, 7}, 2);
  List list;
  ASSERT_EQ(RandomReplyMove(list.data()), 1);
  EXPECT_EQ(list[1], ProtocolCell({6, 6}));
  EXPECT_EQ(list[1], test_support::CellAt(7, 7));
  EXPECT_EQ(RandomState, StateAfterOneDraw(415957275u));
}

}  // namespace
}  // namespace tarvik
