#include "protocol/match_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "mozek/search/capacity.h"

namespace tarvik {
namespace {

struct BudgetCase {
  std::uint32_t turn, left, match;
  std::uint8_t fresh;
  std::uint32_t budget;
};

// A setting as a name part: "Minus1000" for a negative value as the manager
// sent it.
std::string Setting(std::uint32_t value) {
  const auto sent = static_cast<std::int32_t>(value);
  return sent < 0 ? "Minus" + std::to_string(-static_cast<std::int64_t>(sent))
                  : std::to_string(value);
}

// The settings as the manager sent them, signed.
void PrintTo(const BudgetCase& c, std::ostream* out) {
  *out << "timeout_turn " << static_cast<std::int32_t>(c.turn) << ", time_left "
       << static_cast<std::int32_t>(c.left) << ", timeout_match "
       << static_cast<std::int32_t>(c.match) << (c.fresh ? ", fresh game" : "") << ": budget "
       << c.budget;
}

// For example Turn5000Left180000Match180000FreshGives4750.
std::string BudgetName(const testing::TestParamInfo<BudgetCase>& info) {
  const BudgetCase& c = info.param;
  return "Turn" + Setting(c.turn) + "Left" + Setting(c.left) + "Match" + Setting(c.match) +
         (c.fresh ? "Fresh" : "") + "Gives" + std::to_string(c.budget);
}

class TimeBudgetCases : public testing::TestWithParam<BudgetCase> {};

TEST_P(TimeBudgetCases, GivesTheBudgetAndClearsFreshGame) {
  const BudgetCase& c = GetParam();
  TimeoutTurn = c.turn;
  TimeLeft = c.left;
  TimeoutMatch = c.match;
  FreshGame = c.fresh;
  EXPECT_EQ(TimeBudget(), c.budget);
  EXPECT_EQ(FreshGame, 0);
  ResetMatchSettings();
}

constexpr std::uint32_t Day = 86400000;
constexpr std::uint32_t Minus1000 = static_cast<std::uint32_t>(-1000);

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TimeBudgetCases,
    testing::Values(BudgetCase{0, Day, Day, 1, 10},  // initial settings
                    BudgetCase{0, Day, Day, 0, 10},
                    BudgetCase{5000, 180000, 180000, 0, 4900},    // turn limit decides
                    BudgetCase{5000, 180000, 180000, 1, 4750},    // first timed search
                    BudgetCase{100000, 40000, 1000000, 0, 4900},  // time left / 8 decides
                    BudgetCase{110, Day, Day, 0, 10},             // t = 110
                    BudgetCase{111, Day, Day, 0, 11},             // t = 111
                    BudgetCase{400, Day, Day, 1, 300},            // 300 is not reduced
                    BudgetCase{401, Day, Day, 0, 301}, BudgetCase{401, Day, Day, 1, 151},
                    BudgetCase{5000, Day, 0, 1, 4750},              // no match clock
                    BudgetCase{2000, 2147483647, 0, 0, 1900},       // the turn limit alone
                    BudgetCase{5000, 16000, 0, 0, 1900},            // time left / 8 decides
                    BudgetCase{0, Day, 0, 0, 10},                   // turn 0 plays fast
                    BudgetCase{5000, Day, 1, 0, 10},                // 1 / 16 is 0
                    BudgetCase{5000, Minus1000, 180000, 0, 4900},   // negative left is huge
                    BudgetCase{Minus1000, Day, 1600000, 0, 99900},  // match / 16 decides
                    BudgetCase{5000, 0, Day, 0, 10}),               // no time left
    BudgetName);

TEST(TimeBudget, OnlyTheFirstTimedSearchOfAGameIsShortened) {
  TimeoutTurn = 5000;
  TimeLeft = 180000;
  TimeoutMatch = 180000;
  FreshGame = 1;
  EXPECT_EQ(TimeBudget(), 4750u);
  EXPECT_EQ(TimeBudget(), 4900u);
  ResetMatchSettings();
}

// Names of the search types: the two words in any case, nothing else; a
// name that is no type leaves the type as it was.
TEST(SearchTypeOfName, KnowsTheTwoNamesExactly) {
  const struct {
    const char* name;
    bool known;
    SearchType type;
  } cases[] = {
      {"PROOF", true, SearchType::Proof},
      {"proof", true, SearchType::Proof},
      {"ALPHABETA", true, SearchType::AlphaBeta},
      {"alphaBeta", true, SearchType::AlphaBeta},
      {"", false, {}},
      {"ALPHA", false, {}},
      {"ALPHABETA ", false, {}},
      {" PROOF", false, {}},
      {"PROOFS", false, {}},
      {"1", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const SearchType before : {SearchType::Proof, SearchType::AlphaBeta}) {
      SearchType type = before;
      EXPECT_EQ(SearchTypeOfName(c.name, type), c.known);
      EXPECT_EQ(type, c.known ? c.type : before);
    }
  }
}

// The reference build is the engine the tests pin down: it starts as the
// proof search.
TEST(SearchTypeSetting, StartsAtTheBuildDefault) {
  if (!TournamentBuild) {
    EXPECT_EQ(DefaultSearchType, SearchType::Proof);
  }
  SearchTypeSetting = SearchType::AlphaBeta;
  ResetMatchSettings();
  EXPECT_EQ(SearchTypeSetting, DefaultSearchType);
}

}  // namespace
}  // namespace tarvik
