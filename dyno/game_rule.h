// The rule sets the engine plays. They differ only in which lines win:
// - Freestyle: five or more in a row wins, for both players.
// - ExactFive: only exactly five in a row wins, for both players.
// - Renju: Black (the player who moved first) wins only by exactly five and
//   has forbidden moves; White wins by five or more, as in freestyle.
#pragma once

#include <cstdint>

namespace tarvik {

enum class GameRule : std::uint8_t { Freestyle, ExactFive, Renju };

// The two players, named by the codes of their stones (1 and 2, on the
// board and in window codes). The engine's own stones are player One's.
enum class Player : std::uint8_t { One = 1, Two = 2 };

// The rule state of a game: its rule, and which player is Black. Black
// matters only under renju, where it decides whose lines follow the
// exact-five tables and who has forbidden moves.
struct GameRules {
  GameRule rule = GameRule::Freestyle;
  Player black = Player::One;

  constexpr bool IsRenju() const { return rule == GameRule::Renju; }
  // Black's stone code, 1 or 2; White's is the other.
  constexpr std::uint8_t BlackCode() const { return static_cast<std::uint8_t>(black); }
  // Whether the stones of this code (1 or 2) are Black's.
  constexpr bool IsBlack(std::uint8_t code) const { return code == BlackCode(); }
  constexpr bool operator==(const GameRules&) const = default;
};

// The player of a stone code, 1 or 2.
constexpr Player PlayerOfCode(std::uint8_t code) { return code == 2 ? Player::Two : Player::One; }

}  // namespace tarvik
