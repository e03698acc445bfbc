/*
 * Checks the hash keys and the two position hashes XORed together from them. InitHashKeys fills
 * IndexKeys and VerifyKeys and leaves RandomState at a fixed end value; each stone placed then
 * brings one key of either table into PositionIndex and PositionKey. As XOR ignores order, the
 * same stones must give the same pair however they are played.
 */
#include "mozek/position/keys.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/board.h"
#include "support/cells.h"

namespace tarvik {
namespace {

TEST(HashKeys, FirstAndLastKeysAndFinalState) {
  InitHashKeys();
  EXPECT_EQ(IndexKeys[2][8], 3822206u);
  EXPECT_EQ(VerifyKeys[2][8], 0x03C8A3A6B90A9C86ull);
  EXPECT_EQ(IndexKeys[1][8], 2573669u);
  EXPECT_EQ(VerifyKeys[1][8], 0x961BC8A9AEA526A4ull);
  EXPECT_EQ(IndexKeys[2][460], 2360670u);
  EXPECT_EQ(IndexKeys[1][460], 3054066u);
  // The end state also depends on how many draws were made, so an extra or missing draw fails here
  // even when the keys above match.
  EXPECT_EQ(RandomState, 415957275u);
}

TEST(HashKeys, RangesOfEveryKey) {
  InitHashKeys();
  for (int code = 1; code <= 2; ++code) {
    for (int cell = KeyFirstCell; cell <= KeyLastCell; ++cell) {
      // Index keys lie below 2^22 and verify keys have bit 0 clear. XOR keeps both properties, so
      // PositionIndex and PositionKey have them too.
      EXPECT_LT(IndexKeys[code][cell], 4194303u);
      EXPECT_EQ(VerifyKeys[code][cell] & 1u, 0u);
    }
  }
}

TEST(HashKeys, DrawRandomStepsTheGenerator) {
  RandomState = 0;
  EXPECT_EQ(DrawRandom(8), 0u);  // state 1: 8 / 2^32 rounds down
  EXPECT_EQ(RandomState, 1u);
  // 134775814 * (2^32 - 1) / 2^32 falls just short of 134775814, and rounding down gives one less.
  EXPECT_EQ(DrawRandom(4294967295u), 134775814u - 1u);  // state 134775814
  RandomState = 415957275u;                             // after InitHashKeys
  EXPECT_EQ(DrawRandom(8), 0u);
}

struct Stone {
  std::uint16_t column, row;
  std::uint8_t code;
};

// Recomputes both hash values from the board.
std::pair<std::uint32_t, std::uint64_t> KeysFromBoard() {
  std::uint32_t index = 0;
  std::uint64_t key = 0;
  for (int cell = BoardWidth + 1; cell <= LastCell; ++cell) {
    const std::uint8_t code = Board[cell];
    if (code == CellOwn || code == CellOther) {
      index ^= IndexKeys[code][cell];
      key ^= VerifyKeys[code][cell];
    }
  }
  return {index, key};
}

TEST(HashKeys, OrderOfPlacingDoesNotMatter) {
  InitHashKeys();
  std::mt19937 rng(12345);
  for (std::uint16_t width : {7, 17, 22}) {
    ASSERT_TRUE(StartGame(width));
    const int n = width - 2;
    std::vector<Stone> stones;
    std::vector<bool> used(CellArraySize, false);
    while (stones.size() < static_cast<std::size_t>(n * n / 2)) {
      Stone s{static_cast<std::uint16_t>(1 + rng() % n), static_cast<std::uint16_t>(1 + rng() % n),
              static_cast<std::uint8_t>(1 + rng() % 2)};
      const int cell = test_support::CellAt(s.column, s.row);
      // Each cell may be listed once only: the board shows one code a cell, so KeysFromBoard could
      // not account for a second stone there.
      if (used[cell]) continue;
      used[cell] = true;
      stones.push_back(s);
    }
    for (const Stone& s : stones) PlaceStone(s.column, s.row, s.code);
    const auto forward = std::make_pair(PositionIndex, PositionKey);
    EXPECT_EQ(forward, KeysFromBoard());
    EXPECT_LT(PositionIndex, 1u << 22);
    EXPECT_EQ(PositionKey & 1u, 0u);

    ResetGame();
    EXPECT_EQ(PositionIndex, 0u);
    EXPECT_EQ(PositionKey, 0u);
    std::shuffle(stones.begin(), stones.end(), rng);
    for (const Stone& s : stones) PlaceStone(s.column, s.row, s.code);
    EXPECT_EQ(std::make_pair(PositionIndex, PositionKey), forward);
  }
}

}  // namespace
}  // namespace tarvik
