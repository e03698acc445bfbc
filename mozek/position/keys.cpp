/*
 * Steps a 32-bit generator and spends its draws, in a fixed order, on the per-cell keys that
 * ToggleStoneKeys mixes into the position hash. The seed is constant, so every run of InitHashKeys
 * fills the same tables.
 */
#include "mozek/position/keys.h"

namespace tarvik {

std::uint32_t RandomState;
std::uint32_t IndexKeys[3][KeyLastCell + 1];
std::uint64_t VerifyKeys[3][KeyLastCell + 1];
std::uint32_t PositionIndex;
std::uint64_t PositionKey;

std::uint32_t DrawRandom(std::uint32_t range) {
  RandomState = RandomState * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandomState) * range) >> 32);
}

namespace {

// The range is exclusive: the largest index key is 4194302.
constexpr std::uint32_t IndexRange = 4194303;  // keys below 2^22
constexpr std::uint32_t FullRange = 4294967295u;

// High half from the first draw, low half from the second doubled: even.
std::uint64_t DrawVerifyKey() {
  std::uint64_t high = DrawRandom(FullRange);
  // The doubling wraps modulo 2^32, losing the draw's top bit.
  std::uint32_t low = DrawRandom(FullRange) * 2u;
  return (high << 32) | low;
}

}  // namespace

void InitHashKeys() {
  RandomState = RandomSeed;
  for (int cell = KeyFirstCell; cell <= KeyLastCell; ++cell) {
    IndexKeys[2][cell] = DrawRandom(IndexRange);
    VerifyKeys[2][cell] = DrawVerifyKey();
    IndexKeys[1][cell] = DrawRandom(IndexRange);
    VerifyKeys[1][cell] = DrawVerifyKey();
  }
}

}  // namespace tarvik
