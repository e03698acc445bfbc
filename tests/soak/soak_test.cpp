// Soak games: a short run of whole games against the real engine, and the
// referee itself, shown against a stand-in engine with one fault at a time.
#include <gtest/gtest.h>

#include <string>

#include "support/soak_match.h"
#include "support/stand_in_engine.h"

namespace tarvik {
namespace {

// Games with a turn limit of 100 ms (a thinking budget of 10 ms). The first
// move of each process also builds the engine's pattern tables, which gets
// 200 ms more.
SoakGameSettings QuickGame(std::uint64_t seed, int size, SoakOpponent opponent) {
  SoakGameSettings settings;
  settings.seed = seed;
  settings.size = size;
  settings.opponent = opponent;
  settings.timeoutTurn = 100;
  settings.timeoutMatch = 20000;
  settings.startupAllowance = 200;
  return settings;
}

// The events that games brought, added up.
struct EventTally {
  int takeBacks = 0, restarts = 0, newProcesses = 0, startsAgain = 0;
  void Add(const SoakGameResult& result) {
    takeBacks += result.takeBacks;
    restarts += result.restarts;
    newProcesses += result.newProcesses;
    startsAgain += result.startsAgain;
  }
  void ExpectEach() const {
    EXPECT_GT(takeBacks, 0);
    EXPECT_GT(restarts, 0);
    EXPECT_GT(newProcesses, 0);
    EXPECT_GT(startsAgain, 0);
  }
};

// A handful of games on every size against both opponents, with take-backs,
// restarts and BOARD resumptions far more often than in the long run.
TEST(SoakGames, WholeGamesOnEverySizeAgainstBothOpponents) {
  const struct {
    std::uint64_t seed;
    int size;
    SoakOpponent opponent;
    int moveLimit;
  } games[] = {
      {11, 5, SoakOpponent::Random, 0},  {12, 5, SoakOpponent::Engine, 0},
      {13, 10, SoakOpponent::Random, 0}, {14, 10, SoakOpponent::Engine, 40},
      {15, 15, SoakOpponent::Random, 0}, {16, 15, SoakOpponent::Engine, 40},
      {17, 20, SoakOpponent::Random, 0}, {18, 20, SoakOpponent::Engine, 40},
  };
  EventTally events;
  for (const auto& game : games) {
    SoakGameSettings settings = QuickGame(game.seed, game.size, game.opponent);
    settings.moveLimit = game.moveLimit;
    settings.rates = {80, 60, 60, 60};
    // The engine path stays empty: the engine built beside the tests
    // (TARVIK_ENGINE_PATH), or the one that TARVIK_ENGINE names.
    const SoakGameResult result = PlaySoakGame(settings);
    SCOPED_TRACE(result.record);
    ASSERT_EQ(result.failure, "");
    EXPECT_NE(result.outcome, SoakOutcome::Failed);
    EXPECT_EQ(result.winner != 0, result.outcome == SoakOutcome::Five);
    if (game.moveLimit == 0) {
      EXPECT_NE(result.outcome, SoakOutcome::MoveLimit);
    }
    EXPECT_GT(result.engineMoves, 0);
    EXPECT_LE(result.slowestReply, result.slowestLimit);
    events.Add(result);
  }
  // The seeds above bring every event at least once.
  events.ExpectEach();
}

SoakGameSettings StandInGame(const std::string& enginePath, std::uint64_t seed,
                             SoakOpponent opponent) {
  SoakGameSettings settings = QuickGame(seed, 10, opponent);
  settings.enginePath = enginePath;
  return settings;
}

// The reply times, which are not the driver's choices, out of a record.
std::string WithoutTimes(const std::string& record) {
  std::string out;
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (record[i] != '/') {
      out += record[i];
      continue;
    }
    while (i + 1 < record.size() && record[i + 1] >= '0' && record[i + 1] <= '9') ++i;
  }
  return out;
}

// Against an engine without chance, a seed gives the same game every time,
// events included, and the driver keeps each process's position in step with
// its own board through take-backs, restarts and resumptions.
TEST(SoakReferee, ASeedGivesTheSameGameAndKeepsTheEngineInStep) {
  const std::string engine = WriteStandIn("soak_sound", "", "0");
  EventTally events;
  for (const SoakOpponent opponent : {SoakOpponent::Random, SoakOpponent::Engine}) {
    for (const std::uint64_t seed : {1, 2, 3}) {
      SoakGameSettings settings = StandInGame(engine, seed, opponent);
      settings.rates = {150, 50, 80, 80};
      const SoakGameResult first = PlaySoakGame(settings);
      const SoakGameResult second = PlaySoakGame(settings);
      SCOPED_TRACE(first.record);
      ASSERT_EQ(first.failure, "");
      EXPECT_EQ(WithoutTimes(first.record), WithoutTimes(second.record));
      EXPECT_EQ(first.moves, second.moves);
      settings.seed += 100;
      EXPECT_NE(WithoutTimes(PlaySoakGame(settings).record), WithoutTimes(first.record));
      events.Add(first);
    }
  }
  events.ExpectEach();
}

// Each fault of the stand-in fails the game, with the seed, what went wrong,
// the offending line and the lines that were sent to the engine.
TEST(SoakReferee, FailsOnEachFaultOfTheEngine) {
  const struct {
    const char* name;
    const char* fault;
    const char* status;
    const char* expected;
  } cases[] = {
      {"occupied", "reply(first); return", "0", "a move on an occupied cell"},
      {"outside", "reply(key(n, 0)); return", "0", "a move outside the board, in reply to"},
      {"no_cr", "printf \"%s\\n\", m; fflush(); return", "0", "a malformed reply to"},
      {"two_numbers", "reply(m \",7\"); return", "0", "a malformed reply to"},
      {"extra_line", "reply(m); reply(\"MESSAGE extra\"); return", "0",
       "offending line: \"MESSAGE extra\\r\\n\""},
      {"late", "system(\"sleep 0.4\")", "0", "over the turn limit of 100 ms"},
      {"silent", "return", "0", "no reply to"},
      {"crash", "\"echo $PPID\" | getline pid; system(\"kill -SEGV \" pid)", "0",
       "died of signal 11"},
      {"exit_status", "", "3", "the engine ended with status 3 after END"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string engine = WriteStandIn("soak_" + std::string(c.name), c.fault, c.status);
    const SoakGameResult result = PlaySoakGame(StandInGame(engine, 7, SoakOpponent::Random));
    EXPECT_EQ(result.outcome, SoakOutcome::Failed);
    EXPECT_NE(result.failure.find("game seed 0x0000000000000007"), std::string::npos)
        << result.failure;
    EXPECT_NE(result.failure.find(c.expected), std::string::npos) << result.failure;
    EXPECT_NE(result.failure.find("record: "), std::string::npos) << result.failure;
    EXPECT_NE(result.failure.find("since it started:\n"), std::string::npos) << result.failure;
  }
}

}  // namespace
}  // namespace tarvik
