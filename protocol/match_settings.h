// Match settings announced by INFO, and the thinking time of one search.
#pragma once

#include <cstdint>
#include <string_view>

#include "dyno/game_rule.h"
#include "mozek/search/capacity.h"
#include "mozek/search/search_type.h"

namespace tarvik {

// Stored exactly as INFO gives them (a negative value keeps its two's
// complement form) and used as unsigned 32-bit numbers. They outlast games.
extern std::uint32_t TimeoutMatch;  // ms, initially 86,400,000; 0: no match clock
extern std::uint32_t TimeoutTurn;   // ms, initially 0
extern std::uint32_t TimeLeft;      // ms, initially 86,400,000
// INFO max_memory, bytes; 0 means no limit. Initially 200,000,000 as the
// protocol has it, but that value is a limit only once a manager has sent
// one (MaxMemorySent): never sent, the engine takes its default pool.
extern std::uint32_t MaxMemory;
extern std::uint8_t MaxMemorySent;
extern std::uint32_t ShowDetail;   // INFO show_detail: any value but 0 turns it on; initially 0
extern std::uint32_t RuleSetting;  // INFO rule, initially 0 (freestyle)
extern std::uint32_t MaxNode;      // initially 0; see NewNodeLimit
// INFO search_type, or the command line's --search-type; holds from the next
// search on, across games. Initially DefaultSearchType.
extern SearchType SearchTypeSetting;

// 1 from a successful START, and from RESTART, until the first search with
// a time budget.
extern std::uint8_t FreshGame;

// Thinking time of one search in ms (at least 10); clears FreshGame. The
// smallest of TimeoutTurn, TimeLeft / 8 and TimeoutMatch / 16 (no match term
// when TimeoutMatch is 0), less 100 when above 110, else 10; less another
// 150 when above 300 in a fresh game.
std::uint32_t TimeBudget();

// The rule INFO rule names: bit 4 renju, else bit 1 exactly five, else
// freestyle. The other bits (2: a continuous game, 8 and up) are the
// manager's business and change nothing.
GameRule RuleOfSetting(std::uint32_t setting);

// The search type a name gives: "PROOF" or "ALPHABETA", exactly as INFO
// hands the value on (upper-cased) or as the command line spells it in
// either case; false for any other text, which names no type.
bool SearchTypeOfName(std::string_view name, SearchType& type);

// The nodes one search may initialise: MaxNode when it is above 0 as the
// manager sent it (a signed number), else no limit.
std::uint32_t NewNodeLimit();

// The pool of the search stores for the memory limit in force.
PoolChoice MatchPool();

// Back to the values of a fresh process.
void ResetMatchSettings();

}  // namespace tarvik
