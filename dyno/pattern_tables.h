// Line-pattern tables: the value, for each player, of every content of an
// 11-cell window of a line centred on an empty cell, under each game rule.
//
// Window code: see dyno/window_code.h. Entry layout: bits 2.. the value (a
// multiple of 4), bits 0-1 the lift flag (1: lift the cell at offset -1,
// 2: lift the cell at offset +1).
#pragma once

#include <cstdint>

#include "dyno/game_rule.h"
#include "dyno/pattern_classes.h"
#include "dyno/window_code.h"

namespace tarvik {

constexpr std::uint32_t LiftFlagMask = 3;
constexpr std::uint32_t LiftBefore = 1;  // lift offset -1
constexpr std::uint32_t LiftAfter = 2;   // lift offset +1

// The freestyle tables of both players, one byte per window code. A window's entry
// for player 1 (own stone 1, blockers 2 and 3) and its entry for player 2
// (the same with the digits 1 and 2 exchanged: the entry of player 2 at
// swap(code) is the entry of player 1 at code) form a pair. Only
// PatternPairCount distinct pairs occur over all codes, so PatternIndex
// holds the number of each code's pair and PatternPairs the pairs: one
// cache line of the 4 MiB index per window, and a pair list that stays in
// the first-level cache. The build stops the process if the window rule
// ever gives a different number of pairs.
//
// A pair packs both entries, lift flags included: player 1's entry in bits
// 0-31, player 2's in bits 32-63. Masked with PairValueMask it holds the two
// values; masked with PairLiftMask, the two lift flags.
constexpr int PatternPairCount = 79;
static_assert(PatternPairCount <= 256, "a pair number must fit its byte");
constexpr std::uint64_t PairLiftMask = std::uint64_t{LiftFlagMask} << 32 | LiftFlagMask;
constexpr std::uint64_t PairValueMask = ~PairLiftMask;

extern std::uint8_t PatternIndex[WindowCount];
extern std::uint64_t PatternPairs[PatternPairCount];

// Both entries of a window code, packed as above.
inline std::uint64_t PatternPair(std::uint32_t code) { return PatternPairs[PatternIndex[code]]; }

// The entry of a window code for player 1 or 2 (the player's cell code).
inline std::uint32_t PatternEntry(std::uint32_t code, int player) {
  return static_cast<std::uint32_t>(PatternPair(code) >> (player == 1 ? 0 : 32));
}

// The tables of the other rules. Under exact five both players' entries
// follow the exact-five window rule; under renju Black's do and White's are
// the freestyle ones. So every code has four entries that matter: freestyle
// and exact five, each for player 1 and player 2. RuleIndex holds the number
// of each code's class, the distinct tuple of those four entries (class 0:
// all four 0), and VariantPairs, per variant, the pair of entries (player 1
// in bits 0-31, player 2 in bits 32-63, as in PatternPairs) of each class.
// Under renju which pair a class gives depends on which player is Black.
constexpr int RuleClassCount = 253;
constexpr int RuleClassLimit = 256;
static_assert(RuleClassCount <= RuleClassLimit, "a class number must fit its byte");

// Under renju, which player's entries are Black's: player One's or player Two's.
enum class PatternVariant : std::uint8_t {
  Freestyle,
  ExactFive,
  RenjuPlayerOneBlack,
  RenjuPlayerTwoBlack
};
constexpr int PatternVariantCount = 4;

extern std::uint8_t RuleIndex[WindowCount];
extern std::uint64_t VariantPairs[PatternVariantCount][RuleClassLimit];

// The variant of the tables a game under these rules is evaluated with;
// Black matters only under renju.
constexpr PatternVariant VariantOf(GameRules rules) {
  if (rules.rule == GameRule::Freestyle) return PatternVariant::Freestyle;
  if (rules.rule == GameRule::ExactFive) return PatternVariant::ExactFive;
  return rules.black == Player::Two ? PatternVariant::RenjuPlayerTwoBlack
                                    : PatternVariant::RenjuPlayerOneBlack;
}

// The entry of a window code for player 1 or 2 in a variant, read through
// RuleIndex (freestyle included).
inline std::uint32_t VariantEntry(PatternVariant variant, std::uint32_t code, int player) {
  const std::uint64_t pair = VariantPairs[static_cast<int>(variant)][RuleIndex[code]];
  return static_cast<std::uint32_t>(pair >> (player == 1 ? 0 : 32));
}

// The active tables, which the threat map, the threat filter and the tests'
// recount read: an index (PatternIndex for freestyle, else RuleIndex) and a
// copy of its pairs. Freestyle is active until another variant is selected.
// A reader in a loop that stores bytes loads ActivePatternIndex once before
// it: a byte store may alias the pointer, and the compiler would reload it.
extern PatternVariant ActivePatternVariant;
extern const std::uint8_t* ActivePatternIndex;
extern std::uint64_t ActivePatternPairs[RuleClassLimit];

inline std::uint64_t ActivePatternPair(std::uint32_t code) {
  return ActivePatternPairs[ActivePatternIndex[code]];
}

inline std::uint32_t ActivePatternEntry(std::uint32_t code, int player) {
  return static_cast<std::uint32_t>(ActivePatternPair(code) >> (player == 1 ? 0 : 32));
}

// Makes a variant active; SelectPatternTables picks it by the rules.
void SelectPatternVariant(PatternVariant variant);
void SelectPatternTables(GameRules rules);

// 1 until BuildPatternTables has filled all tables.
extern std::uint8_t TablesPending;

// Fills the tables of every rule (and the active copy), and clears
// TablesPending. Run once per process, at the first START.
void BuildPatternTables();

// Huge pages for the index tables where granted, then the build if it is
// still pending: run once per process, before the first search.
void PreparePatternTables();

// An entry with lift flags 1 and 2 exchanged (the entry of the mirror).
constexpr std::uint32_t ExchangeLiftFlags(std::uint32_t entry) {
  return (entry & ~LiftFlagMask) | ((entry & 1) << 1) | ((entry >> 1) & 1);
}

// The value of one window for player 1 by the window rule alone (0 for an
// occupied centre).
std::uint32_t EvaluateWindow(std::uint32_t code);

// Player 1's freestyle entry of a window: its own value, or, when the
// mirror code is smaller, the mirror's value with lift flags exchanged.
std::uint32_t WindowEntry(std::uint32_t code);

// Player 1's entry of a window under the five rule of one player: Freestyle
// (five or more wins) or ExactFive (only exactly five wins). Renju gives
// Black the exact-five entries and White the freestyle ones.
std::uint32_t WindowEntry(std::uint32_t code, GameRule fiveRule);

}  // namespace tarvik
