#include "mozek/candidates/candidate_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "mozek/types.h"

namespace tarvik {
namespace {

constexpr std::uint16_t Untouched = 0xBEEF;

using Values = std::array<std::uint32_t, CellArraySize>;
using List = std::array<std::uint16_t, CandidateCapacity + 1>;

struct Placed {
  int cell;
  std::uint32_t value;
};

// Cells on a 15 by 15 board (w = 17): LastCell = 270.
constexpr int W = 17;
constexpr int Cell(int column, int row) { return row * W + column; }

struct SelectCase {
  const char* name;
  std::vector<Placed> values;
  std::vector<int> expected;  // the list, best first
};

std::vector<Placed> ManyValues(int count, std::uint32_t base) {
  std::vector<Placed> placed;
  for (int i = 0; i < count; ++i) {
    placed.push_back({Cell(1 + i % 15, 2 + i / 15), base + 4 * static_cast<std::uint32_t>(i)});
  }
  return placed;
}

// 27 cells of distinct large values (the greatest last in the scan) plus two
// cells of value 8 at a lower and a higher index: the 28th and 29th tie.
std::vector<Placed> TieAtTheLimit(bool tiesFirst) {
  std::vector<Placed> placed;
  const int low = tiesFirst ? Cell(1, 1) : Cell(1, 10);
  const int high = tiesFirst ? Cell(2, 1) : Cell(15, 12);
  placed.push_back({low, 8});
  placed.push_back({high, 8});
  for (int i = 0; i < 27; ++i) placed.push_back({Cell(1 + i % 9, 3 + i / 9), 1000u + 4u * i});
  return placed;
}

std::vector<int> TieAtTheLimitExpected(bool tiesFirst) {
  std::vector<int> expected;
  for (int i = 26; i >= 0; --i) expected.push_back(Cell(1 + i % 9, 3 + i / 9));
  expected.push_back(tiesFirst ? Cell(1, 1) : Cell(1, 10));
  return expected;
}

std::vector<SelectCase> SelectCases() {
  std::vector<SelectCase> cases;
  cases.push_back({"every value zero", {}, {}});
  cases.push_back({"one value", {{Cell(9, 4), 36}}, {Cell(9, 4)}});
  {
    SelectCase ten{"ten values", {}, {}};
    const std::uint32_t tenValues[10] = {4, 2340, 36, 292, 149796, 8, 543012, 72, 84260, 328};
    const int order[10] = {6, 4, 8, 1, 9, 3, 7, 2, 5, 0};  // by value, greatest first
    for (int i = 0; i < 10; ++i) ten.values.push_back({Cell(2 + i, 5 + i % 3), tenValues[i]});
    for (int i : order) ten.expected.push_back(Cell(2 + i, 5 + i % 3));
    cases.push_back(ten);
  }
  cases.push_back({"equal values go by index",
                   {{Cell(3, 3), 292}, {Cell(7, 2), 4}, {Cell(5, 9), 292}, {Cell(1, 1), 4}},
                   {Cell(3, 3), Cell(5, 9), Cell(1, 1), Cell(7, 2)}});
  cases.push_back({"tie at the limit, both found after the list is full", TieAtTheLimit(false),
                   TieAtTheLimitExpected(false)});
  cases.push_back(
      {"tie at the limit, both found first", TieAtTheLimit(true), TieAtTheLimitExpected(true)});
  cases.push_back({"scan range is BoardWidth + 1 to LastCell",
                   {{W, 900}, {W + 1, 4}, {2 * W, 8}, {Cell(15, 15), 12}, {Cell(15, 15) + 1, 900}},
                   {Cell(15, 15), 2 * W, W + 1}});
  cases.push_back(
      {"top bit compares unsigned",
       {{Cell(4, 4), 0x7FFFFFFCu}, {Cell(5, 4), 0x80000000u}, {Cell(6, 4), 0xFFFFFFFCu}},
       {Cell(6, 4), Cell(5, 4), Cell(4, 4)}});
  {
    SelectCase many{"more values than the limit", ManyValues(60, 4), {}};
    for (int i = 59; i > 59 - CandidateLimit; --i)
      many.expected.push_back(Cell(1 + i % 15, 2 + i / 15));
    cases.push_back(many);
  }
  return cases;
}

class SelectCandidatesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartGame(W)); }
};

TEST_F(SelectCandidatesTest, CaseTable) {
  for (const SelectCase& c : SelectCases()) {
    SCOPED_TRACE(c.name);
    Values values{};
    for (const Placed& p : c.values) values[p.cell] = p.value;
    List list;
    list.fill(Untouched);
    const std::uint16_t count = SelectCandidates(list.data(), values.data());
    ASSERT_EQ(count, c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(list[i + 1], c.expected[i]) << "entry " << i + 1;
    }
    EXPECT_EQ(list[0], Untouched);
    // Nothing beyond the result, and never beyond CandidateLimit.
    const std::size_t firstFree = std::max<std::size_t>(c.expected.size(), CandidateLimit) + 1;
    for (std::size_t i = c.expected.empty() ? 1 : firstFree; i < list.size(); ++i) {
      EXPECT_EQ(list[i], Untouched) << "entry " << i;
    }
  }
}

// The one-pass scan against the rule itself (stable sort by value, greatest
// first) on value arrays full of ties, for every board width.
TEST_F(SelectCandidatesTest, MatchesSortedOrderOnRandomValues) {
  std::mt19937 random(20240611);
  for (int width = MinBoardWidth; width <= MaxBoardWidth; ++width) {
    ASSERT_TRUE(StartGame(static_cast<std::uint16_t>(width)));
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(testing::Message() << "width " << width << " round " << round);
      Values values{};
      const int density = 1 + round % 8;  // about density/8 of the cells non-zero
      for (int cell = BoardWidth + 1; cell <= LastCell; ++cell) {
        if (static_cast<int>(random() % 8) < density) values[cell] = 4u * (random() % 12);
      }
      if (round % 5 == 0) values[LastCell] = 0x80000000u;
      std::vector<std::pair<std::uint32_t, int>> ranked;
      for (int cell = BoardWidth + 1; cell <= LastCell; ++cell) {
        if (values[cell] != 0) ranked.push_back({values[cell], cell});
      }
      std::stable_sort(ranked.begin(), ranked.end(),
                       [](const auto& a, const auto& b) { return a.first > b.first; });
      if (ranked.size() > CandidateLimit) ranked.resize(CandidateLimit);

      List list;
      list.fill(Untouched);
      ASSERT_EQ(SelectCandidates(list.data(), values.data()), ranked.size());
      for (std::size_t i = 0; i < ranked.size(); ++i) {
        ASSERT_EQ(list[i + 1], ranked[i].second) << "entry " << i + 1;
      }
    }
  }
}

}  // namespace
}  // namespace tarvik
