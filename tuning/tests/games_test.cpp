// The games: against an opponent each opening is played with either colour,
// and fixed-node games repeat exactly.
#include "tuning/games.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace tarvik::tuning {
namespace {

bool SameMoves(const GameRecord& a, const GameRecord& b) {
  if (a.moves.size() != b.moves.size()) return false;
  for (std::size_t i = 0; i < a.moves.size(); ++i)
    if (a.moves[i].x != b.moves[i].x || a.moves[i].y != b.moves[i].y) return false;
  return true;
}

GameOptions QuickGames() {
  GameOptions options;
  options.engine = TARVIK_ENGINE_PATH;
  options.games = 4;
  options.maxNode = 2000;
  options.minStones = options.maxStones = 3;
  options.size = 12;
  options.jobs = 4;
  options.seed = 9;
  return options;
}

// The engine as its own opponent, once with the same search type (it then
// plays itself, and each pair of games is one game twice with one winner by
// colour) and once with another (the opponent gets no search type and
// plays the default, proof): then the first move after the opening is the
// proof search's when the engine is Black, the engine's when it is White.
TEST(Games, AnOpponentPlaysEachOpeningWithEitherColour) {
  GameOptions options = QuickGames();
  options.size = 15;
  options.opponent = TARVIK_ENGINE_PATH;
  options.searchType = "proof";
  const std::vector<GameRecord> same = PlayGames(options);
  options.searchType = "alphabeta";
  const std::vector<GameRecord> mixed = PlayGames(options);
  options.opponent.clear();
  options.games = 2;
  const std::vector<GameRecord> selfAlphaBeta = PlayGames(options);
  ASSERT_EQ(same.size(), 4u);
  ASSERT_EQ(mixed.size(), 4u);
  ASSERT_EQ(selfAlphaBeta.size(), 2u);
  int decisive = 0, told = 0;
  for (std::size_t pair = 0; pair < 2; ++pair) {
    const GameRecord& first = same[2 * pair];
    const GameRecord& second = same[2 * pair + 1];
    EXPECT_TRUE(first.fault.empty() && second.fault.empty()) << first.fault << second.fault;
    EXPECT_EQ(first.openingStones, 3);
    EXPECT_TRUE(SameMoves(first, second)) << "pair " << pair;
    EXPECT_EQ(first.winner, second.winner) << "pair " << pair;
    decisive += first.winner != 0;
    // After the 3-stone opening White moves first.
    const Move proofMove = first.moves[3];
    const Move engineMove = selfAlphaBeta[pair].moves[3];
    if (proofMove.x == engineMove.x && proofMove.y == engineMove.y) continue;
    ++told;
    EXPECT_EQ(mixed[2 * pair].moves[3].x, proofMove.x) << "pair " << pair;
    EXPECT_EQ(mixed[2 * pair].moves[3].y, proofMove.y) << "pair " << pair;
    EXPECT_EQ(mixed[2 * pair + 1].moves[3].x, engineMove.x) << "pair " << pair;
    EXPECT_EQ(mixed[2 * pair + 1].moves[3].y, engineMove.y) << "pair " << pair;
  }
  // Games that tell the colours apart, or the test tells nothing.
  EXPECT_GT(decisive, 0);
  EXPECT_GT(told, 0);
  // Two openings, not one twice.
  EXPECT_FALSE(SameMoves(same[0], same[2]));
}

TEST(Games, SelfPlayRepeatsExactly) {
  GameOptions options = QuickGames();
  options.rule = GameRule::Renju;
  const std::vector<GameRecord> first = PlayGames(options);
  options.jobs = 1;
  const std::vector<GameRecord> second = PlayGames(options);
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(second.size(), 4u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(SameMoves(first[i], second[i])) << i;
    EXPECT_EQ(first[i].winner, second[i].winner) << i;
    EXPECT_FALSE(first[i].forbidden) << i;
  }
  // Self-play plays every opening once: four openings.
  for (std::size_t i = 1; i < first.size(); ++i) EXPECT_FALSE(SameMoves(first[0], first[i])) << i;
}

// An outside engine writes what managers accept and the strict match driver
// would not: lines ended by "\n" alone, and MESSAGE, DEBUG and ERROR lines
// before its replies. Here it is the engine behind a filter that rewrites
// its output so; it must play the same games as the engine itself.
TEST(Games, AnOutsideEngineThatInformsAndEndsLinesWithNewlinesPlays) {
  const std::string path = testing::TempDir() + "outside_engine.sh";
  {
    std::ofstream script(path);
    script << "#!/bin/sh\n"
           << "'" << TARVIK_ENGINE_PATH << "' \"$@\" | sed -u 's/\\r$//; "
           << "s/^/MESSAGE thinking\\nDEBUG 1\\nERROR Unknown command\\n/'\n";
  }
  ASSERT_EQ(chmod(path.c_str(), 0755), 0);
  GameOptions options = QuickGames();
  options.opponent = TARVIK_ENGINE_PATH;
  const std::vector<GameRecord> strict = PlayGames(options);
  options.opponent = path;
  const std::vector<GameRecord> outside = PlayGames(options);
  ASSERT_EQ(strict.size(), 4u);
  ASSERT_EQ(outside.size(), 4u);
  for (std::size_t i = 0; i < strict.size(); ++i) {
    EXPECT_TRUE(strict[i].fault.empty()) << strict[i].fault;
    EXPECT_TRUE(outside[i].fault.empty()) << outside[i].fault;
    EXPECT_TRUE(SameMoves(strict[i], outside[i])) << i;
    EXPECT_EQ(strict[i].winner, outside[i].winner) << i;
  }
}

}  // namespace
}  // namespace tarvik::tuning
