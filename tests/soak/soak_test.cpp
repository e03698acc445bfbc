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

// Whole games under exact five (1) and renju (4), the engine on either side
// (under renju Black is whoever moves first): no forbidden move, no false
// win and no fault.
TEST(SoakGames, WholeGamesUnderEachRule) {
  const struct {
    std::uint64_t seed;
    int rule, size;
    SoakOpponent opponent;
  } games[] = {
      {21, 1, 15, SoakOpponent::Random}, {22, 1, 15, SoakOpponent::Engine},
      {23, 1, 20, SoakOpponent::Engine}, {24, 4, 15, SoakOpponent::Random},
      {25, 4, 15, SoakOpponent::Engine}, {26, 4, 15, SoakOpponent::Engine},
      {27, 4, 20, SoakOpponent::Random}, {28, 4, 20, SoakOpponent::Engine},
  };
  for (const auto& game : games) {
    SoakGameSettings settings = QuickGame(game.seed, game.size, game.opponent);
    settings.rule = game.rule;
    settings.moveLimit = 80;
    const SoakGameResult result = PlaySoakGame(settings);
    SCOPED_TRACE(result.record);
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(result.forbidden, referee::Forbidden::None);
    EXPECT_TRUE(result.falseWins.empty());
    EXPECT_GT(result.engineMoves, 0);
  }
}

// The evaluation search, the engine against itself with no move limit, on
// boards small enough to fill: every game runs to a five or the last cell,
// through the nearly full boards where few moves are left, under every
// rule: under exact five a dead board leaves cells that make six, which the
// engine plays only when nothing else is left.
TEST(SoakGames, EvaluationSearchGamesRunToTheEnd) {
  const struct {
    std::uint64_t seed;
    int size, rule;
  } games[] = {{31, 7, 0},  {32, 8, 4}, {33, 7, 4}, {34, 10, 0},
               {35, 10, 4}, {36, 7, 1}, {37, 8, 1}, {38, 10, 1}};
  for (const auto& game : games) {
    SoakGameSettings settings = QuickGame(game.seed, game.size, SoakOpponent::Engine);
    settings.rule = game.rule;
    settings.searchType = "alphabeta";
    const SoakGameResult result = PlaySoakGame(settings);
    SCOPED_TRACE(result.record);
    EXPECT_EQ(result.failure, "");
    EXPECT_TRUE(result.falseWins.empty());
    EXPECT_TRUE(result.outcome == SoakOutcome::Five || result.outcome == SoakOutcome::FullBoard);
    if (result.outcome == SoakOutcome::FullBoard) {
      EXPECT_EQ(result.stonesAtEnd, game.size * game.size);
    }
  }
}

// Under renju the random player, Black when it begins, plays a forbidden
// cell only when it has no other; that move ends the game, and the other
// seat wins. On this seed's 6 by 6 board it comes to that against a
// stand-in that fills the rows in order.
TEST(SoakGames, TheRandomPlayersForbiddenMoveLosesTheGame) {
  SoakGameSettings settings = QuickGame(112, 6, SoakOpponent::Random);
  settings.enginePath = WriteStandIn("soak_row_order", "", "0");
  settings.rule = 4;
  settings.rates = {0, 0, 0, 0};
  const SoakGameResult result = PlaySoakGame(settings);
  SCOPED_TRACE(result.record);
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(result.outcome, SoakOutcome::Forbidden);
  EXPECT_EQ(result.beganSeat, 2);
  EXPECT_EQ(result.winner, 1);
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

// Two stand-ins that play a scripted game, black first, the colours each
// way round: the game is judged by the rule, and the rule line comes right
// after START.
TEST(SoakReferee, JudgesTheGameByTheRule) {
  // Black's sixth stone makes six on row 0.
  const char* blackSix = "0,0 0,9 1,0 2,9 4,0 4,9 5,0 6,9 2,0 8,9 3,0";
  // White's sixth stone makes six on row 9.
  const char* whiteSix = "0,0 0,9 2,0 1,9 4,0 3,9 6,0 4,9 8,0 5,9 1,5 2,9";
  const char* blackFive = "0,0 0,9 1,0 2,9 3,0 4,9 4,0 6,9 2,0";
  const char* doubleThree = "3,5 0,9 4,5 3,9 5,3 6,9 5,4 9,9 5,5";
  const struct {
    const char* name;
    const char* cells;
    int rule, moveLimit;
    SoakOutcome outcome;
    int winner;  // 1 Black, 2 White, 0 none
    int falseWins;
    const char* failure;  // a part of it, or empty
  } cases[] = {
      {"black six, freestyle", blackSix, 0, 12, SoakOutcome::Five, 1, 0, ""},
      {"black six, exact five", blackSix, 1, 12, SoakOutcome::MoveLimit, 0, 1, ""},
      {"black six, renju", blackSix, 4, 12, SoakOutcome::Failed, 0, 0,
       "a forbidden move of Black (overline)"},
      {"white six, freestyle", whiteSix, 2, 13, SoakOutcome::Five, 2, 0, ""},
      {"white six, exact five", whiteSix, 3, 13, SoakOutcome::MoveLimit, 0, 1, ""},
      {"white six, renju", whiteSix, 4, 13, SoakOutcome::Five, 2, 0, ""},
      {"black five, exact five", blackFive, 1, 10, SoakOutcome::Five, 1, 0, ""},
      {"black five, renju", blackFive, 4, 10, SoakOutcome::Five, 1, 0, ""},
      {"double three, freestyle", doubleThree, 0, 9, SoakOutcome::MoveLimit, 0, 0, ""},
      {"double three, renju", doubleThree, 12, 9, SoakOutcome::Failed, 0, 0,
       "a forbidden move of Black (double three)"},
  };
  int began[3] = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string engine = WriteStandIn("soak_scripted", "", "0", "", c.cells);
    for (const std::uint64_t seed : {1, 2, 3, 4}) {
      SoakGameSettings settings = StandInGame(engine, seed, SoakOpponent::Engine);
      settings.rates = {0, 0, 0, 0};
      settings.rule = c.rule;
      settings.moveLimit = c.moveLimit;
      const SoakGameResult result = PlaySoakGame(settings);
      SCOPED_TRACE(result.record);
      ++began[result.beganSeat];
      EXPECT_EQ(result.outcome, c.outcome);
      const int black = result.beganSeat;
      EXPECT_EQ(result.winner, c.winner == 0 ? 0 : (c.winner == 1 ? black : 3 - black));
      EXPECT_EQ(result.falseWins.size(), static_cast<std::size_t>(c.falseWins));
      if (c.falseWins > 0) {
        // The last stone of the script.
        const std::string cells = c.cells;
        const std::string last = cells.substr(cells.rfind(' ') + 1);
        EXPECT_NE(result.falseWins[0].find(last + " makes six or more"), std::string::npos)
            << result.falseWins[0];
      }
      if (*c.failure == '\0') {
        EXPECT_EQ(result.failure, "");
      } else {
        EXPECT_NE(result.failure.find(c.failure), std::string::npos) << result.failure;
        EXPECT_NE(result.forbidden, referee::Forbidden::None);
        const std::string start = "START 10\nINFO rule " + std::to_string(c.rule) + "\n";
        EXPECT_NE(result.failure.find(start), std::string::npos) << result.failure;
      }
    }
  }
  // Both seats were Black.
  EXPECT_GT(began[1], 0);
  EXPECT_GT(began[2], 0);
}

}  // namespace
}  // namespace tarvik
