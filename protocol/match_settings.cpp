/*
 * Keeps the settings of the match as plain globals and derives from them what a search is given:
 * its time budget, node limit, pool and rule. The derived values are computed afresh on each call,
 * so a changed setting counts from the next call. TimeBudget is the one derivation that also
 * writes state: it clears FreshGame, so call it once per timed search.
 */
#include "protocol/match_settings.h"

#include <algorithm>

#include "mozek/search/search_limits.h"

namespace tarvik {

namespace {
constexpr std::uint32_t InitialTimeoutMatch = 86400000;
constexpr std::uint32_t InitialTimeoutTurn = 0;
constexpr std::uint32_t InitialTimeLeft = 86400000;
constexpr std::uint32_t InitialMaxMemory = 200000000;
}  // namespace

std::uint32_t TimeoutMatch = InitialTimeoutMatch;
std::uint32_t TimeoutTurn = InitialTimeoutTurn;
std::uint32_t TimeLeft = InitialTimeLeft;
std::uint32_t MaxMemory = InitialMaxMemory;
std::uint8_t MaxMemorySent;
std::uint32_t ShowDetail;
std::uint32_t RuleSetting = 0;
std::uint32_t MaxNode;
SearchType SearchTypeSetting = DefaultSearchType;
std::uint8_t FreshGame;

GameRule RuleOfSetting(std::uint32_t setting) {
  if (setting & 4) return GameRule::Renju;
  if (setting & 1) return GameRule::ExactFive;
  return GameRule::Freestyle;
}

std::uint32_t TimeBudget() {
  // A TimeoutMatch of 0 means the match has no clock: its term drops out.
  const std::uint32_t matchTerm = TimeoutMatch == 0 ? 0xFFFFFFFF : TimeoutMatch / 16;
  // With TimeoutTurn 5000 and both clocks at 120000 the terms are 5000, 15000 and 7500, so the
  // budget is 4900, or 4750 in a fresh game.
  const std::uint32_t t = std::min({TimeoutTurn, TimeLeft / 8, matchTerm});
  // The test comes before the subtraction, so the unsigned value cannot wrap; 111 gives 11.
  std::uint32_t budget = t > 110 ? t - 100 : 10;
  // The first timed search of a game gets a little less.
  if (budget > 300 && FreshGame == 1) budget -= 150;
  FreshGame = 0;
  return budget;
}

bool SearchTypeOfName(std::string_view name, SearchType& type) {
  const struct {
    std::string_view name;
    SearchType type;
  } names[] = {{"PROOF", SearchType::Proof}, {"ALPHABETA", SearchType::AlphaBeta}};
  for (const auto& entry : names) {
    if (name.size() != entry.name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
      same = same && c == entry.name[i];
    }
    if (same) {
      // Written on a match alone: an unknown name leaves the caller's type as it was.
      type = entry.type;
      return true;
    }
  }
  return false;
}

std::uint32_t NewNodeLimit() {
  // A stored 0xFFFFFFFF reads as -1 here and so sets no limit.
  return static_cast<std::int32_t>(MaxNode) > 0 ? MaxNode : NoNewNodeLimit;
}

PoolChoice MatchPool() { return PoolForMemory(MaxMemorySent ? MaxMemory : 0); }

void ResetMatchSettings() {
  TimeoutMatch = InitialTimeoutMatch;
  TimeoutTurn = InitialTimeoutTurn;
  TimeLeft = InitialTimeLeft;
  MaxMemory = InitialMaxMemory;
  MaxMemorySent = 0;
  ShowDetail = 0;
  RuleSetting = 0;
  MaxNode = 0;
  SearchTypeSetting = DefaultSearchType;
  FreshGame = 0;
}

}  // namespace tarvik
