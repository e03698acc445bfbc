// Engine-wide game operations. Each subsystem owns a small per-game clear;
// this module composes them in one place, above all of them, so that no
// lower module reaches up into the search.
#pragma once

#include <cstdint>

#include "dyno/game_rule.h"

namespace tarvik {

// START: a board of width - 2 cells a side (width 7 .. 22, compared as
// unsigned). False, with nothing changed, for any other width. The search
// stores get the default pool unless some size is in effect already.
bool StartGame(std::uint16_t width);

// START as the command loop has it: the same, but the search stores are left
// as they are, for the game's first search to size (engine::Think).
bool StartGameKeepingStore(std::uint16_t width);

// RESTART, and the last step of StartGame: an empty board of the current
// size and the per-game state of every subsystem cleared.
void ResetGame();

// A stone of code 1 or 2 on (column, row), board-internal; the search store
// follows it. Trusts its arguments.
void PlaceStone(std::uint16_t column, std::uint16_t row, std::uint8_t code);

// Removes the stone placed last; the next search starts fresh. Trusts that
// there is one.
void TakeBack();

// The rule of the games from now on; Black stays as the last search fixed
// it (SetGameRules in mozek/search/search_rules.h). A change drops the kept search
// graph: positions are not keyed by rule.
void SetGameRule(GameRule rule);

}  // namespace tarvik
