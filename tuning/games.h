// The games the weights are fitted to, and their labelled positions.
//
// Games are played by engine executables through their command loops (the
// match driver's games, tests/support/match_game.h) at a fixed node count a
// move with time limits that never bind, so that a game repeats exactly:
// the same seed gives the same games, on any machine and with any number of
// games at once. Self-play plays each opening once (both sides are the same
// engine); against an opponent each opening is played twice, the engine
// Black in the first game and White in the second.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dyno/game_rule.h"
#include "tuning/fit.h"

namespace tarvik::tuning {

struct GameOptions {
  std::string engine;                    // the engine executable
  std::string opponent;                  // a pbrain engine for the other side; empty: self-play
  std::string searchType = "alphabeta";  // INFO search_type to the engine
  GameRule rule = GameRule::Freestyle;
  int games = 100;
  std::uint64_t seed = 1;
  int maxNode = 20000;  // INFO max_node, to both sides
  int minStones = 2, maxStones = 6;
  int size = 15;
  int jobs = 6;
};

// A stone's protocol coordinates.
struct Move {
  int x, y;
};

struct GameRecord {
  std::vector<Move> moves;  // every stone in order, black first
  int openingStones = 0;
  int winner = 0;  // 1 Black, 2 White, 0 a draw
  bool forbidden = false;
  std::string fault;  // the fault that ended the game (a game with one is not used)
};

// Plays the games, in the order of their index.
std::vector<GameRecord> PlayGames(const GameOptions& options);

// The positions of a game after its opening in which the evaluation search
// can read the evaluation: no four of the side to move on the board, and no
// win by fours for it within the search's horizon. Each is labelled with the
// game's result for the side to move, and carries the horizon's penalty
// when the side that waits has a win by fours. Plays the game over on the engine's own board and
// threat map under the rule.
std::vector<Sample> PositionsOf(const GameRecord& game, GameRule rule, int size);

// The INFO rule value of a rule.
int InfoRule(GameRule rule);

}  // namespace tarvik::tuning
