// Match games: the referee of a match between two executables, its openings
// and quiet positions, and two quick games of the real engine against itself.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/engine_process.h"
#include "support/match_game.h"
#include "support/stand_in_engine.h"

namespace tarvik {

void PrintTo(const Cell& cell, std::ostream* out) { *out << cell.x << ',' << cell.y; }

namespace {

MatchSettings QuickSettings(int size) {
  MatchSettings settings;
  settings.size = size;
  settings.timeoutTurn = 50;
  settings.timeoutMatch = 10000;
  settings.tolerance = 50;
  // The first move of each process also builds the engine's pattern tables.
  settings.startupAllowance = 200;
  return settings;
}

// Who made the last move of a record: its last token starts with A or B.
int LastMover(const std::string& record) {
  const std::size_t last = record.rfind(' ');
  return record[last == std::string::npos ? 0 : last + 1] == 'A' ? 1 : 2;
}

// The same opening with the colours each way round: both games end without a
// fault, five wins for the engine that made the last move, and every move of
// the game is timed within the turn limit.
TEST(MatchGames, TheEngineAgainstItselfWithTheColoursEachWayRound) {
  const MatchSettings settings = QuickSettings(10);
  const std::vector<Opening> openings = MatchOpenings(5, 1, settings.size, 3, 3);
  ASSERT_EQ(openings.size(), 1u);
  const std::string engine = EngineProcess::DefaultEnginePath();
  for (const int black : {1, 2}) {
    const MatchGameResult result = PlayMatchGame(settings, engine, engine, openings[0], black);
    SCOPED_TRACE(result.record);
    ASSERT_EQ(result.fault, "");
    EXPECT_EQ(result.endFault, "");
    ASSERT_NE(result.outcome, MatchOutcome::Fault);
    EXPECT_NE(result.outcome, MatchOutcome::MoveLimit);
    if (result.outcome == MatchOutcome::Five) {
      EXPECT_EQ(result.winner, LastMover(result.record));
    } else {
      EXPECT_EQ(result.winner, 0);
      EXPECT_EQ(result.moves + 3, settings.size * settings.size);
    }
    EXPECT_EQ(result.times[1].moves + result.times[2].moves, result.moves);
    // After three stones white moves first: B when A is black.
    EXPECT_EQ(result.record[0], black == 1 ? 'B' : 'A');
    for (const int seat : {1, 2}) {
      EXPECT_LE(result.times[seat].maxMs,
                settings.timeoutTurn + settings.tolerance + settings.startupAllowance);
      EXPECT_EQ(result.times[seat].timed, result.times[seat].moves);
    }
  }
}

// A game between two stand-ins, A and B, on a board of six.
MatchGameResult StandInGame(const std::string& a, const std::string& b, int timeoutTurn = 100) {
  MatchSettings settings = QuickSettings(6);
  settings.timeoutTurn = timeoutTurn;
  settings.startupAllowance = 0;
  const std::vector<Opening> openings = MatchOpenings(3, 1, settings.size, 2, 2);
  return PlayMatchGame(settings, a, b, openings.at(0), 1);
}

// A fault loses the game for the engine that made it, whichever seat it has;
// a fault at END is reported and leaves the result.
TEST(MatchReferee, AFaultLosesTheGameForTheEngineThatMadeIt) {
  const std::string sound = WriteStandIn("match_sound", "", "0");
  const struct {
    const char* name;
    const char* fault;
    const char* expected;
  } cases[] = {
      {"occupied", "reply(first); return", "a move on an occupied cell"},
      {"outside", "reply(key(n, 0)); return", "a move outside the board"},
      {"no_cr", "printf \"%s\\n\", m; fflush(); return", "a malformed reply to TURN"},
      {"extra_line", "reply(m); reply(\"MESSAGE extra\"); return",
       "offending line: \"MESSAGE extra\\r\\n\""},
      {"late", "system(\"sleep 0.4\")", "over the turn limit of 100 ms"},
      {"silent", "return", "no reply to TURN"},
      {"crash", "\"echo $PPID\" | getline pid; system(\"kill -SEGV \" pid)", "died of signal 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string faulty = WriteStandIn(std::string("match_") + c.name, c.fault, "0");
    for (const int seat : {1, 2}) {
      const MatchGameResult result =
          seat == 1 ? StandInGame(faulty, sound) : StandInGame(sound, faulty);
      EXPECT_EQ(result.outcome, MatchOutcome::Fault);
      EXPECT_EQ(result.faultSeat, seat);
      EXPECT_EQ(result.winner, 3 - seat);
      EXPECT_NE(result.fault.find(c.expected), std::string::npos) << result.fault;
    }
  }
  const MatchGameResult sounds = StandInGame(sound, sound);
  EXPECT_EQ(sounds.fault, "");
  EXPECT_EQ(sounds.endFault, "");
  EXPECT_NE(sounds.outcome, MatchOutcome::Fault);
  const MatchGameResult badExit = StandInGame(sound, WriteStandIn("match_exit", "", "3"));
  EXPECT_EQ(badExit.outcome, sounds.outcome);
  EXPECT_EQ(badExit.winner, sounds.winner);
  EXPECT_NE(badExit.endFault.find("B: the engine ended with status 3"), std::string::npos)
      << badExit.endFault;
}

// Each engine's time_left starts at timeout_match and loses the time of each
// of its own replies: the stand-in takes 200 ms over its first move and
// gives the two time_left values it got as its second reply.
TEST(MatchReferee, TimeLeftCountsDownByTheEnginesOwnReplies) {
  const std::string clock =
      WriteStandIn("match_clock", "reply(start \",\" left); return", "0",
                   "if ($2 == \"time_left\" && ++infos == 1) { start = $3; system(\"sleep 0.2\") }"
                   " else if ($2 == \"time_left\") left = $3");
  const std::string sound = WriteStandIn("match_sound", "", "0");
  for (const int seat : {1, 2}) {
    const MatchGameResult result =
        seat == 1 ? StandInGame(clock, sound, 1000) : StandInGame(sound, clock, 1000);
    ASSERT_EQ(result.faultSeat, seat) << result.fault;
    const std::size_t quote = result.fault.find("offending line: \"");
    ASSERT_NE(quote, std::string::npos) << result.fault;
    SCOPED_TRACE(result.fault);
    const std::string line = result.fault.substr(quote + 17);
    const int first = std::stoi(line);
    const int second = std::stoi(line.substr(line.find(',') + 1));
    EXPECT_EQ(first, 10000);
    EXPECT_LE(second, 10000 - 200);
    EXPECT_GE(second, 10000 - 400);
  }
}

// BOARD gives each engine its own stones as who 1: after an opening of two
// black stones and one white, the stand-in names its stones at its second
// move, A as black four (two of the opening, two moves), B as white three.
TEST(MatchReferee, EachEngineGetsItsOwnStonesAsOne) {
  const std::string counter = WriteStandIn(
      "match_counter", "for (k in cell) if (cell[k] == 1) own++; reply(\"own \" own); return", "0");
  const std::string sound = WriteStandIn("match_sound", "", "0");
  const Opening opening = {{2, 2}, {3, 3}, {4, 2}};
  MatchSettings settings = QuickSettings(6);
  settings.startupAllowance = 0;
  for (const int seat : {1, 2}) {
    const MatchGameResult result = PlayMatchGame(settings, seat == 1 ? counter : sound,
                                                 seat == 1 ? sound : counter, opening, 1);
    EXPECT_EQ(result.faultSeat, seat);
    const std::string expected = seat == 1 ? "\"own 4\\r\\n\"" : "\"own 3\\r\\n\"";
    EXPECT_NE(result.fault.find(expected), std::string::npos) << result.fault;
  }
}

// A node limit goes to each engine as INFO max_node; without one the line
// is not sent. The stand-in names the value it got at its second move.
TEST(MatchReferee, TheNodeLimitIsSentAsMaxNode) {
  const std::string reporter =
      WriteStandIn("match_max_node", "reply(\"max_node \" nodes); return", "0",
                   "if ($2 == \"max_node\") nodes = nodes \"<\" $3 \">\"");
  const std::string sound = WriteStandIn("match_sound", "", "0");
  for (const int maxNode : {0, 2500}) {
    MatchSettings settings = QuickSettings(6);
    settings.startupAllowance = 0;
    settings.maxNode = maxNode;
    const MatchGameResult result =
        PlayMatchGame(settings, reporter, sound, MatchOpenings(3, 1, 6, 2, 2).at(0), 1);
    EXPECT_EQ(result.faultSeat, 1);
    const std::string expected = maxNode > 0 ? "\"max_node <2500>\\r\\n\"" : "\"max_node \\r\\n\"";
    EXPECT_NE(result.fault.find(expected), std::string::npos) << result.fault;
  }
}

// Under a node limit that the clock never reaches first, a game of the
// engine against itself is the same game every time it is played.
TEST(MatchGames, AFixedNodeGameRepeatsExactly) {
  MatchSettings settings = QuickSettings(10);
  settings.timeoutTurn = 5000;
  settings.timeoutMatch = 600000;
  settings.maxNode = 2000;
  const Opening opening = MatchOpenings(7, 1, settings.size, 3, 3).at(0);
  const std::string engine = EngineProcess::DefaultEnginePath();
  const MatchGameResult first = PlayMatchGame(settings, engine, engine, opening, 1);
  ASSERT_EQ(first.fault, "");
  ASSERT_GT(first.moves, 8);
  const MatchGameResult second = PlayMatchGame(settings, engine, engine, opening, 1);
  EXPECT_EQ(second.fault, "");
  EXPECT_EQ(second.game, first.game);
  EXPECT_EQ(second.winner, first.winner);
}

// Five or more in a row wins: the stand-in as black fills the gap of
// XX.XXX on a board of six and makes six.
TEST(MatchReferee, AnOverlineWins) {
  const std::string sound = WriteStandIn("match_sound", "", "0");
  const Opening opening = {{0, 0}, {0, 5}, {1, 0}, {2, 5}, {3, 0},
                           {4, 5}, {4, 0}, {1, 4}, {5, 0}, {3, 4}};
  MatchSettings settings = QuickSettings(6);
  settings.startupAllowance = 0;
  const MatchGameResult result = PlayMatchGame(settings, sound, sound, opening, 1);
  EXPECT_EQ(result.fault, "");
  EXPECT_EQ(result.outcome, MatchOutcome::Five);
  EXPECT_EQ(result.winner, 1);
  EXPECT_EQ(result.record.substr(0, 4), "A2,0");
  EXPECT_EQ(result.moves, 1);
}

// The same games judged by each rule: black (A) or white (B) fills the gap
// of XX.XXX on row 0 and makes six; the game stops at 12 stones.
TEST(MatchReferee, JudgesTheGameByTheRule) {
  const std::string sound = WriteStandIn("match_sound", "", "0");
  const Opening blackSix = {{0, 0}, {0, 5}, {1, 0}, {2, 5}, {3, 0},
                            {4, 5}, {4, 0}, {1, 4}, {5, 0}, {3, 4}};
  const Opening whiteSix = {{0, 5}, {0, 0}, {2, 5}, {1, 0}, {4, 5}, {3, 0},
                            {1, 4}, {4, 0}, {3, 4}, {5, 0}, {5, 2}};
  const struct {
    const char* name;
    const Opening* opening;
    int rule;
    MatchOutcome outcome;
    int winner, faultSeat;
    const char* fault;
    const char* falseWin;
  } cases[] = {
      {"black six, freestyle", &blackSix, 0, MatchOutcome::Five, 1, 0, "", ""},
      {"black six, exact five", &blackSix, 1, MatchOutcome::MoveLimit, 0, 0, "",
       "A: 2,0 makes six or more in a row, no win, at move 1"},
      {"black six, renju", &blackSix, 4, MatchOutcome::Forbidden, 2, 1,
       "a forbidden move of Black (overline) at 2,0, with 25 of 26 empty cells allowed", ""},
      {"white six, exact five", &whiteSix, 1, MatchOutcome::MoveLimit, 0, 0, "",
       "B: 2,0 makes six or more in a row, no win, at move 1"},
      {"white six, renju", &whiteSix, 4, MatchOutcome::Five, 2, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MatchSettings settings = QuickSettings(6);
    settings.startupAllowance = 0;
    settings.rule = c.rule;
    settings.moveLimit = 12;
    const MatchGameResult result = PlayMatchGame(settings, sound, sound, *c.opening, 1);
    SCOPED_TRACE(result.record);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.winner, c.winner);
    EXPECT_EQ(result.faultSeat, c.faultSeat);
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(result.endFault, "");
    EXPECT_EQ(result.record.substr(1, 3), "2,0");
    if (*c.falseWin == '\0') {
      EXPECT_TRUE(result.falseWins.empty());
    } else {
      ASSERT_EQ(result.falseWins.size(), 1u);
      EXPECT_EQ(result.falseWins[0].find(c.falseWin), 0u) << result.falseWins[0];
    }
  }
}

// Each engine gets INFO rule with the value of the option: the stand-in
// gives it as its second reply.
TEST(MatchReferee, SendsTheRule) {
  const std::string teller = WriteStandIn("match_rule", "reply(\"rule \" rule); return", "0",
                                          "if ($2 == \"rule\") rule = $3");
  const std::string sound = WriteStandIn("match_sound", "", "0");
  for (const int rule : {0, 1, 4, 5}) {
    MatchSettings settings = QuickSettings(6);
    settings.startupAllowance = 0;
    settings.rule = rule;
    const MatchGameResult result =
        PlayMatchGame(settings, teller, sound, MatchOpenings(3, 1, 6, 2, 2).at(0), 1);
    EXPECT_EQ(result.faultSeat, 1);
    const std::string expected = "\"rule " + std::to_string(rule) + "\\r\\n\"";
    EXPECT_NE(result.fault.find(expected), std::string::npos) << result.fault;
  }
}

// A search type goes only to the engine it is set for, as INFO
// search_type; without one the line is not sent. The stand-in names the
// values it got at its second move.
TEST(MatchReferee, SendsEachEngineItsOwnSearchType) {
  const std::string teller =
      WriteStandIn("match_search_type", "reply(\"type \" types); return", "0",
                   "if ($2 == \"search_type\") types = types \"<\" $3 \">\"");
  const std::string sound = WriteStandIn("match_sound", "", "0");
  const struct {
    const char* a;
    const char* b;
    const char* told;  // what engine A got
  } cases[] = {{"", "", ""},
               {"alphabeta", "", "<alphabeta>"},
               {"", "alphabeta", ""},
               {"proof", "alphabeta", "<proof>"}};
  for (const auto& c : cases) {
    MatchSettings settings = QuickSettings(6);
    settings.startupAllowance = 0;
    settings.searchType[0] = c.a;
    settings.searchType[1] = c.b;
    const MatchGameResult result =
        PlayMatchGame(settings, teller, sound, MatchOpenings(3, 1, 6, 2, 2).at(0), 1);
    EXPECT_EQ(result.faultSeat, 1);
    const std::string expected = std::string("\"type ") + c.told + "\\r\\n\"";
    EXPECT_NE(result.fault.find(expected), std::string::npos) << result.fault;
  }
}

TEST(MatchOpenings, DifferentFromEachOtherCentredAndTheSameForASeed) {
  const std::vector<Opening> openings = MatchOpenings(7, 30, 15, 2, 4);
  ASSERT_EQ(openings.size(), 30u);
  EXPECT_EQ(MatchOpenings(7, 30, 15, 2, 4), openings);
  EXPECT_NE(MatchOpenings(8, 30, 15, 2, 4), openings);
  int sizes[5] = {};
  for (std::size_t i = 0; i < openings.size(); ++i) {
    const Opening& opening = openings[i];
    ASSERT_GE(opening.size(), 2u);
    ASSERT_LE(opening.size(), 4u);
    ++sizes[opening.size()];
    for (std::size_t k = 0; k < opening.size(); ++k) {
      EXPECT_GE(opening[k].x, 5);
      EXPECT_LE(opening[k].x, 9);
      EXPECT_GE(opening[k].y, 5);
      EXPECT_LE(opening[k].y, 9);
      for (std::size_t l = 0; l < k; ++l) EXPECT_NE(opening[k], opening[l]);
    }
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(openings[j], opening);
  }
  for (const int stones : {2, 3, 4}) EXPECT_GT(sizes[stones], 0) << stones;
  // A board of five holds 25 openings of one stone: asked for more, all 25.
  EXPECT_EQ(MatchOpenings(1, 40, 5, 1, 1).size(), 25u);
}

// A position is quiet when neither side can make five or an open four with
// one stone. Each row: black's stones and white's, on a board of 15.
TEST(QuietPositions, NoFourAndNoOpenThreeForEitherSide) {
  const struct {
    const char* name;
    std::vector<Cell> black, white;
    bool quiet;
  } cases[] = {
      {"open two", {{5, 5}, {6, 5}}, {{9, 9}}, true},
      {"open three", {{5, 5}, {6, 5}, {7, 5}}, {{9, 9}}, false},
      {"broken open three", {{5, 5}, {7, 5}, {8, 5}}, {{9, 9}}, false},
      {"diagonal open three of white", {{0, 0}}, {{5, 5}, {6, 6}, {7, 7}}, false},
      {"closed three", {{5, 5}, {6, 5}, {7, 5}}, {{4, 5}}, true},
      {"three at the edge", {{0, 5}, {1, 5}, {2, 5}}, {{9, 9}}, true},
      {"closed four", {{5, 5}, {6, 5}, {7, 5}, {8, 5}}, {{4, 5}}, false},
      {"broken four", {{5, 5}, {6, 5}, {8, 5}, {9, 5}}, {{4, 5}, {10, 5}}, false},
      {"three between two stones of the other", {{5, 5}, {6, 5}, {7, 5}}, {{4, 5}, {8, 5}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Referee referee;
    referee.Clear(15);
    for (const Cell& cell : c.black) referee.Place({cell.x, cell.y, 1});
    for (const Cell& cell : c.white) referee.Place({cell.x, cell.y, 2});
    EXPECT_EQ(QuietPosition(referee), c.quiet);
  }
}

// The referee's lines through a cell: stones of the seat in a row, the cell
// itself counted, so that a stone in the gap of four and one makes six (an
// overline, which wins as five does).
TEST(GameReferee, LinesThroughACell) {
  Referee referee;
  referee.Clear(15);
  // Black: XXXX.X on row 7 behind a white stone, XX.X on a diagonal, a
  // column of three at the edge, a three on row 1 behind a white stone and
  // XX.XX on row 12.
  const Stone stones[] = {{3, 7, 1}, {4, 7, 1},   {5, 7, 1},   {6, 7, 1},   {8, 7, 1},
                          {2, 7, 2}, {10, 10, 1}, {11, 11, 1}, {13, 13, 1}, {0, 3, 1},
                          {0, 4, 1}, {0, 5, 1},   {3, 1, 1},   {4, 1, 1},   {5, 1, 1},
                          {2, 1, 2}, {3, 12, 1},  {4, 12, 1},  {6, 12, 1},  {7, 12, 1}};
  for (const Stone& stone : stones) referee.Place(stone);
  const struct {
    int x, y, seat, line;
    bool openFour;
  } cases[] = {
      {7, 7, 1, 6, false},   // the gap of XXXX.X
      {9, 7, 1, 2, false},   // beside the lone stone
      {12, 12, 1, 4, true},  // the gap of XX.X on the diagonal, empty at both ends
      {9, 9, 1, 3, false},   // the end of a diagonal two
      {0, 6, 1, 4, true},    // below a column of three, empty at both ends
      {0, 2, 1, 4, true},    // and above it
      {6, 1, 1, 4, false},   // the end of a three that the other seat blocks
      {5, 12, 1, 5, false},  // the gap of XX.XX: five, not an open four
      {7, 7, 2, 1, false},   // the other seat
      {1, 7, 2, 2, false},   // beside the other seat's stone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(referee.LineThrough(c.x, c.y, c.seat), c.line) << c.x << "," << c.y;
    EXPECT_EQ(referee.OpenFourThrough(c.x, c.y, c.seat), c.openFour) << c.x << "," << c.y;
  }
}

// The quiet position of a game is its first quiet prefix in the range of
// stone counts: an open three of black at 5 stones, blocked at the 6th.
TEST(QuietPositions, TheFirstQuietPrefixOfAGameInTheRange) {
  const Opening game = {{7, 7}, {0, 0}, {8, 7}, {0, 2}, {9, 7}, {6, 7}, {9, 9}, {3, 3}};
  const struct {
    int minStones, maxStones;
    std::size_t stones;
  } cases[] = {{1, 8, 1}, {3, 8, 3}, {5, 8, 6}, {7, 8, 7}, {5, 5, 0}, {9, 12, 0}};
  for (const auto& c : cases) {
    const Opening position = QuietPositionOf(game, 15, c.minStones, c.maxStones);
    EXPECT_EQ(position, Opening(game.begin(), game.begin() + static_cast<long>(c.stones)))
        << c.minStones << ".." << c.maxStones;
  }
}

TEST(QuietPositions, ReadBackAsTheyAreWritten) {
  const Opening position = {{7, 7}, {10, 7}, {0, 14}, {14, 0}};
  EXPECT_EQ(PositionText(position), "7,7 10,7 0,14 14,0");
  Opening read;
  ASSERT_TRUE(ParsePosition(" 7,7  10,7 0,14 14,0 ", 15, read));
  EXPECT_EQ(read, position);
  for (const char* bad : {"", "7,7 15,0", "7,7 7,7", "7;7", "7,7,1", "-1,3", "07,7"}) {
    EXPECT_FALSE(ParsePosition(bad, 15, read)) << bad;
  }
}

// Think times: a move over 80% of its budget is one that took more than
// four fifths of it; a move without a clock counts in the times only.
TEST(ThinkTimes, CountTheMovesOverEightyPercentOfTheirBudget) {
  ThinkTimes times;
  times.Add(100, 0);
  times.Add(400, 500);
  times.Add(401, 500);
  ThinkTimes more;
  more.Add(1000, 500);
  times.Add(more);
  EXPECT_EQ(times.moves, 4);
  EXPECT_EQ(times.totalMs, 1901);
  EXPECT_EQ(times.MeanMs(), 475);
  EXPECT_EQ(times.maxMs, 1000);
  EXPECT_EQ(times.timed, 3);
  EXPECT_EQ(times.overEighty, 2);
  EXPECT_DOUBLE_EQ(times.MeanShare(), (0.8 + 0.802 + 2.0) / 3);
  EXPECT_EQ(ThinkTimes{}.MeanMs(), 0);
  EXPECT_EQ(ThinkTimes{}.MeanShare(), 0);
}

// The driver's copy of the engine's budget formula, against the engine's
// own examples; a timeout_match of 0 sets no limit.
TEST(ThinkingBudget, FollowsTheEnginesFormula) {
  const struct {
    int turn;
    long long left;
    int match;
    bool fresh;
    int budget;
  } cases[] = {
      {5000, 180000, 180000, false, 4900},   {5000, 180000, 180000, true, 4750},
      {100000, 40000, 1000000, false, 4900}, {5000, 120000, 120000, true, 4750},
      {5000, 32000, 120000, false, 3900},    {110, 100000, 100000, false, 10},
      {111, 100000, 100000, false, 11},      {400, 100000, 100000, true, 300},
      {401, 100000, 100000, true, 151},      {5000, 100000, 0, false, 4900},
      {0, 100000, 100000, false, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ThinkingBudget(c.turn, c.left, c.match, c.fresh), c.budget)
        << c.turn << " " << c.left << " " << c.match << " " << c.fresh;
  }
}

}  // namespace
}  // namespace tarvik
