// The rule sets the engine plays. They differ only in which lines win:
// - Freestyle: five or more in a row wins, for both players.
// - ExactFive: only exactly five in a row wins, for both players.
// - Renju: Black (the player who moved first) wins only by exactly five and
//   has forbidden moves; White wins by five or more, as in freestyle.
#pragma once

#include <cstdint>

namespace tarvik {

enum class GameRule : std::uint8_t { Freestyle, ExactFive, Renju };

}  // namespace tarvik
