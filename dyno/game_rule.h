// The rule a game is played by.
#pragma once

#include <cstdint>

namespace tarvik {

enum class GameRule : std::uint8_t { Freestyle, ExactFive, Renju };

}  // namespace tarvik
