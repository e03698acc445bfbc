// The real engine executable, driven through its standard input and output
// the way a tournament manager drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "mozek/engine.h"
#include "mozek/search/proof_search.h"
#include "mozek/search/think.h"
#include "protocol/byte_source.h"
#include "protocol/command_loop.h"
#include "protocol/reply_sink.h"
#include "support/drawn_forbidden.h"
#include "support/engine_process.h"
#include "support/game_rules.h"

namespace tarvik {
namespace {

constexpr const char* About =
    "name=\"Tarvik\", version=\"2009\", author=\"Vantorek\", country="
    "\"Lorvik\"\r\n";
constexpr const char* Bye = "MESSAGE See you in hell!\r\n";

// Each command is sent alone and its reply read while the engine's input is
// still open: a reply that is not flushed at once would time out here.
TEST(Executable, AnswersEachCommandAtOnceWithCrLf) {
  EngineProcess engine;
  ASSERT_TRUE(engine.Started());
  const struct {
    const char* command;
    const char* reply;
  } steps[] = {
      {"BEGIN", "ERROR No board: START comes first\r\n"},
      {"about", About},
      {"START 21", "ERROR The board must be 5x5 .. 20x20\r\n"},
      {"START 15\r", "OK\r\n"},
      {"PLAY 3,4", "3,4\r\n"},
      {"PLAY 3,4", "ERROR The cell is already occupied\r\n"},
      {"TURN 15,0", "ERROR The cell is outside the board\r\n"},
      {"TAKEBACK 0,0", "OK\r\n"},
      {"TAKEBACK 0,0", "ERROR No stone to take back\r\n"},
      {"BOARD\n1,1,1\n1,1,2\nDONE",
       "ERROR BOARD refused at stone line 2: the cell is already occupied\r\n"},
      {"RESTART", "OK\r\n"},
      {"YXSTOP", "UNKNOWN\r\n"},
      {"", "UNKNOWN\r\n"},
      {"ABOUT ABOUT ABOUT ABOUT ABOUT ABOUT ABOUT ABOUT ABOUT ABOUT ABOUT ABOUT ABOUT ABOUT "
       "ABOUT ABOUT ABOUT ABOUT ABOUT",
       About},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(engine.Ask(step.command, 5000), std::optional<std::string>(step.reply))
        << step.command;
  }
  // INFO writes nothing: the next line out is the answer to ABOUT.
  EXPECT_EQ(engine.Ask("INFO timeout_turn 5000\nINFO folder x\nINFO time_left 5x\nABOUT", 5000),
            std::optional<std::string>(About));
  EXPECT_EQ(engine.Ask("END", 5000), std::optional<std::string>(Bye));
  EXPECT_EQ(engine.ReadToEnd(5000), "");
  EXPECT_EQ(engine.WaitForExit(5000), std::optional<int>(0));
}

TEST(Executable, EndsWithStatusZeroWithoutReadingFurther) {
  EngineProcess engine;
  ASSERT_TRUE(engine.Started());
  // The input stays open: END alone ends the process.
  ASSERT_TRUE(engine.Send("END\nSTART 15\nABOUT\n"));
  EXPECT_EQ(engine.ReadToEnd(5000), Bye);
  EXPECT_EQ(engine.WaitForExit(5000), std::optional<int>(0));
}

TEST(Executable, EndsWithStatusZeroAtTheEndOfInput) {
  for (const char* input : {"", "START 15\n", "START 15\nBOARD\n7,7,2\n", "START 15\nBOARD\n7,7"}) {
    SCOPED_TRACE(input);
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    ASSERT_TRUE(engine.Send(input));
    engine.CloseInput();
    EXPECT_EQ(engine.ReadToEnd(5000), *input ? "OK\r\n" : "");
    EXPECT_EQ(engine.WaitForExit(5000), std::optional<int>(0));
  }
}

// A manager that has gone away closes the engine's output: the replies fail
// to arrive, and the engine still ends normally at the end of its input.
TEST(Executable, SurvivesAManagerThatClosedItsEnd) {
  EngineProcess engine;
  ASSERT_TRUE(engine.Started());
  EXPECT_EQ(engine.Ask("START 15"), std::optional<std::string>("OK\r\n"));
  engine.CloseOutput();
  ASSERT_TRUE(engine.Send("ABOUT\nPLAY 3,4\nABOUT\n"));
  engine.CloseInput();
  EXPECT_EQ(engine.WaitForExit(5000), std::optional<int>(0));
}

// The command line names the search type, for managers that pass
// arguments; anything else stops the engine with status 2 before it reads
// or writes a line (the usage goes to standard error).
TEST(Executable, TakesTheSearchTypeFromTheCommandLine) {
  const std::vector<std::string> good[] = {
      {}, {"--search-type", "alphabeta"}, {"--search-type", "PROOF"}};
  for (const auto& arguments : good) {
    EngineProcess engine(EngineProcess::DefaultEnginePath(), arguments);
    ASSERT_TRUE(engine.Started());
    EXPECT_EQ(engine.Ask("ABOUT", 5000), std::optional<std::string>(About));
    EXPECT_EQ(engine.Ask("END", 5000), std::optional<std::string>(Bye));
    EXPECT_EQ(engine.WaitForExit(5000), std::optional<int>(0));
  }
  const std::vector<std::string> bad[] = {{"--search-type"},
                                          {"--search-type", "beta"},
                                          {"--search-type", "proof", "--search-type"},
                                          {"alphabeta"},
                                          {"--depth", "3"}};
  for (const auto& arguments : bad) {
    SCOPED_TRACE(arguments.back());
    EngineProcess engine(EngineProcess::DefaultEnginePath(), arguments);
    ASSERT_TRUE(engine.Started());
    engine.Send("ABOUT\n");
    EXPECT_EQ(engine.ReadToEnd(5000), "");
    EXPECT_EQ(engine.WaitForExit(5000), std::optional<int>(2));
  }
}

// The moves below come from the real search.

// A reply of the form int,int (what a manager counts as a move) on a cell
// of the board.
bool IsMoveReply(const std::optional<std::string>& reply, int size, int& x, int& y) {
  if (!reply) return false;
  const std::string& text = *reply;
  const char* p = text.data();
  const char* end = p + text.size();
  auto number = [&](int& value) {
    const auto [next, error] = std::from_chars(p, end, value);
    const bool ok = error == std::errc() && next != p && *p != '-';
    p = next;
    return ok;
  };
  if (!number(x) || p == end || *p++ != ',' || !number(y)) return false;
  return std::string_view(p, end - p) == "\r\n" && x < size && y < size;
}

TEST(ExecutableMoves, FirstMoveOnAnEmptyBoard) {
  const struct {
    const char* size;
    const char* move;
  } cases[] = {{"15", "7,7\r\n"}, {"20", "10,9\r\n"}, {"5", "1,3\r\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    EXPECT_EQ(engine.Ask(std::string("START ") + c.size), std::optional<std::string>("OK\r\n"));
    EXPECT_EQ(engine.Ask("BEGIN"), std::optional<std::string>(c.move));
    EXPECT_EQ(engine.Ask("END"), std::optional<std::string>(Bye));
    EXPECT_EQ(engine.WaitForExit(), std::optional<int>(0));
  }
}

// Replies that decide a game, each from a fresh process: the reply to a
// first stone (the first draw of the generator), completing the engine's own
// five, blocking the opponent's four, and under renju a win on Black's
// forbidden cell and a win that does not count on White leaving one alone.
TEST(ExecutableMoves, DecisiveReplies) {
  const struct {
    const char* name;
    const char* rule;
    const char* request;
    const char* move;
  } cases[] = {
      {"reply to a first stone", "0", "TURN 7,7", "6,6\r\n"},
      // Engine stones 3,3 .. 3,6, the cell above blocked: only 3,7 makes five.
      {"own five", "0", "BOARD\n3,3,1\n9,9,2\n3,4,1\n3,2,2\n3,5,1\n11,4,2\n3,6,1\n12,12,2\nDONE",
       "3,7\r\n"},
      // Opponent stones 10,5 .. 10,8 with 10,4 taken: 10,9 must be blocked.
      {"block a four", "0", "BOARD\n10,5,2\n10,4,1\n10,6,2\n2,2,1\n10,7,2\n5,12,1\n10,8,2\nDONE",
       "10,9\r\n"},
      // The engine's stones listed first, one fewer than the opponent's: the
      // engine is White. Its four at 7,4 .. 10,4 can be blocked only at 6,4,
      // a double three of Black's.
      {"renju win on a forbidden cell", "4",
       "BOARD\n8,4,1\n9,4,1\n10,4,1\n0,14,1\n4,2,2\n6,2,2\n5,3,2\n6,3,2\n11,4,2\nDONE", "7,4\r\n"},
      // The engine is Black, ten stones each. 12,8 makes an open three
      // whose left end 9,5 is Black's forbidden cell, and White refutes it by
      // blocking there; 9,9 wins.
      {"renju win past a three with a forbidden end", "4",
       "BOARD\n8,6,1\n6,5,2\n9,6,1\n6,7,2\n9,7,1\n6,6,2\n6,4,1\n7,5,2\n10,6,1\n7,6,2\n11,5,1\n"
       "12,4,2\n11,6,1\n12,6,2\n11,7,1\n6,8,2\n6,9,1\n11,8,2\n11,3,1\n11,4,2\nDONE",
       "9,9\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EngineProcess engine;
    ASSERT_TRUE(engine.Started());
    EXPECT_EQ(engine.Ask("START 15"), std::optional<std::string>("OK\r\n"));
    ASSERT_TRUE(engine.Send("INFO timeout_turn 1000\nINFO rule " + std::string(c.rule) + "\n"));
    EXPECT_EQ(engine.Ask(c.request), std::optional<std::string>(c.move));
    EXPECT_EQ(engine.Ask("END"), std::optional<std::string>(Bye));
    EXPECT_EQ(engine.WaitForExit(), std::optional<int>(0));
  }
}

// A game as a command-line manager plays it: START, the INFO lines, BEGIN,
// INFO time_left before every move, TURN, an extension word; then a second
// game opened with BOARD; END. Every move must be a legal cell.
TEST(ExecutableMoves, AManagerGameLineForLine) {
  EngineProcess engine;
  ASSERT_TRUE(engine.Started());
  constexpr int Size = 15;
  int board[Size][Size] = {};
  auto settings = [&] {
    for (const char* line : {"INFO rule 0", "INFO timeout_turn 1000", "INFO timeout_match 0",
                             "INFO max_memory 83886080", "INFO time_left 2147483647"}) {
      ASSERT_TRUE(engine.Send(std::string(line) + "\n"));
    }
  };
  auto engineMoves = [&](const std::optional<std::string>& reply) {
    int x = -1, y = -1;
    ASSERT_TRUE(IsMoveReply(reply, Size, x, y)) << reply.value_or("(no reply)");
    EXPECT_EQ(board[x][y], 0) << *reply;
    board[x][y] = 1;
  };

  EXPECT_EQ(engine.Ask("ABOUT"), std::optional<std::string>(About));
  EXPECT_EQ(engine.Ask("START 15"), std::optional<std::string>("OK\r\n"));
  settings();
  const std::optional<std::string> first = engine.Ask("BEGIN");
  EXPECT_EQ(first, std::optional<std::string>("7,7\r\n"));
  engineMoves(first);
  // The opponent plays far from the centre, on cells still empty.
  const int replies[][2] = {{0, 0}, {14, 0}, {0, 14}};
  for (const auto& move : replies) {
    ASSERT_EQ(board[move[0]][move[1]], 0);
    board[move[0]][move[1]] = 2;
    ASSERT_TRUE(engine.Send("INFO time_left 2147480000\n"));
    engineMoves(engine.Ask("TURN " + std::to_string(move[0]) + "," + std::to_string(move[1])));
    EXPECT_EQ(engine.Ask("YXSTOP"), std::optional<std::string>("UNKNOWN\r\n"));
  }

  EXPECT_EQ(engine.Ask("START 15"), std::optional<std::string>("OK\r\n"));
  settings();
  for (auto& column : board)
    for (int& cell : column) cell = 0;
  board[7][7] = 2;
  engineMoves(engine.Ask("BOARD\n7,7,2\nDONE"));

  EXPECT_EQ(engine.Ask("END"), std::optional<std::string>(Bye));
  EXPECT_EQ(engine.WaitForExit(), std::optional<int>(0));
}

// Without a match clock (timeout_match 0, which a manager sends for a match
// without one) the turn limit alone sets the budget: 2000 ms less 100, and
// less 150 for the first timed search of a game, not 10 ms. No search
// decides this quiet middle game (the search benchmark's) within a million
// nodes, so the move comes when the budget is spent. Only a lower bound is
// checked, far above 10 ms and below the budget: a loaded machine can only
// make the search take longer, and only a machine several times faster than
// today's would reach the node cap that soon.
TEST(ExecutableMoves, WithoutAMatchClockTheTurnLimitSetsTheBudget) {
  EngineProcess engine;
  ASSERT_TRUE(engine.Started());
  EXPECT_EQ(engine.Ask("START 15"), std::optional<std::string>("OK\r\n"));
  ASSERT_TRUE(
      engine.Send("INFO timeout_match 0\nINFO timeout_turn 2000\n"
                  "INFO time_left 2147483647\n"));
  const auto start = std::chrono::steady_clock::now();
  const std::optional<std::string> reply =
      engine.Ask("BOARD\n7,7,1\n8,8,2\n7,6,1\n7,5,2\n8,6,1\n9,5,2\n6,8,1\n9,7,2\nDONE", 60000);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
  int x = -1, y = -1;
  EXPECT_TRUE(IsMoveReply(reply, 15, x, y)) << reply.value_or("(no reply)");
  EXPECT_GE(elapsed, 1000) << "a budget of 10 ms would answer at once";
  EXPECT_EQ(engine.Ask("END"), std::optional<std::string>(Bye));
  EXPECT_EQ(engine.WaitForExit(), std::optional<int>(0));
}

// A game of the engine against itself under INFO max_node, a process per
// side: every command sent to each, and each one's replies. Black opens with
// BEGIN; the game runs for a fixed number of moves.
struct FixedNodeGame {
  std::string input[2];
  std::vector<std::string> replies[2];
};

FixedNodeGame PlayFixedNodeGame(int maxNode, int moves) {
  constexpr int Size = 15;
  FixedNodeGame game;
  EngineProcess engines[2];
  // Budgets far beyond what the node limit takes: only the limit ends a
  // search.
  const std::string settings =
      "INFO timeout_match 0\nINFO timeout_turn 600000\n"
      "INFO time_left 2147483647\nINFO max_node " +
      std::to_string(maxNode) + "\n";
  const auto ask = [&](int side, const std::string& command) {
    game.input[side] += command + "\n";
    game.replies[side].push_back(engines[side].Ask(command).value_or("(no reply)"));
    return game.replies[side].back();
  };
  for (int side : {0, 1}) {
    EXPECT_TRUE(engines[side].Started());
    ask(side, "START 15");
    game.input[side] += settings;
    EXPECT_TRUE(engines[side].Send(settings));
  }
  bool board[Size][Size] = {};
  std::string command = "BEGIN";
  for (int move = 0; move < moves; ++move) {
    const std::string reply = ask(move % 2, command);
    int x = -1, y = -1;
    if (!IsMoveReply(reply, Size, x, y) || board[x][y]) {
      ADD_FAILURE() << "not a move to an empty cell: " << reply;
      break;
    }
    board[x][y] = true;
    command = "TURN " + std::to_string(x) + "," + std::to_string(y);
  }
  for (int side : {0, 1}) {
    ask(side, "END");
    EXPECT_EQ(engines[side].WaitForExit(), std::optional<int>(0));
  }
  return game;
}

// Every reply line the loop writes.
class ReplyList final : public ReplySink {
 public:
  void WriteReply(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// The search, noting how many nodes each call initialised.
std::vector<std::uint32_t> NewNodeCounts;
engine::Point CountingThink(const SearchLimits& limits) {
  const engine::Point move = engine::Think(limits);
  NewNodeCounts.push_back(SearchNodeCount - SearchKeptNodes);
  return move;
}

// Under INFO max_node every search stops at the same node count, so the
// moves do not depend on the machine's speed: the same game on a second run
// while every core is busy, and the same replies from the search compiled
// into this test program (the executable may be another platform's build).
TEST(ExecutableMoves, AFixedNodeGameRepeatsUnderLoadAndMatchesTheLinkedSearch) {
  constexpr int MaxNode = 3000, Moves = 24;
  const FixedNodeGame first = PlayFixedNodeGame(MaxNode, Moves);

  std::atomic<bool> busy{true};
  std::vector<std::thread> load;
  const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 2u, 16u);
  for (unsigned i = 0; i < cores; ++i) {
    load.emplace_back([&busy] {
      volatile unsigned spin = 0;
      while (busy.load(std::memory_order_relaxed)) spin = spin + 1;
    });
  }
  const FixedNodeGame loaded = PlayFixedNodeGame(MaxNode, Moves);
  busy = false;
  for (std::thread& thread : load) thread.join();

  for (int side : {0, 1}) {
    SCOPED_TRACE(side == 0 ? "black" : "white");
    EXPECT_EQ(loaded.input[side], first.input[side]);
    EXPECT_EQ(loaded.replies[side], first.replies[side]);
    engine::Prepare();  // the state of a fresh process
    ResetFrontEnd();
    TextSource source(first.input[side]);
    ReplyList linked;
    NewNodeCounts.clear();
    RunCommandLoop(source, linked, CountingThink);
    ResetFrontEnd();
    EXPECT_EQ(linked.lines, first.replies[side]);
    // Every search stopped at the limit, or before it on a verdict.
    ASSERT_EQ(NewNodeCounts.size(), static_cast<std::size_t>(Moves / 2));
    EXPECT_LE(*std::max_element(NewNodeCounts.begin(), NewNodeCounts.end()), MaxNode);
    EXPECT_GE(std::count(NewNodeCounts.begin(), NewNodeCounts.end(), MaxNode), Moves / 4);
  }
}

// A game of fixed-node searches (so the same commands give the same moves)
// as a transcript of every line the engine writes: BEGIN, then the opponent
// on the first empty cell of a fixed list each turn. `setting`, when
// given, goes in after the other INFO lines.
std::vector<std::string> DetailGame(const std::string& searchType, const char* setting) {
  EngineProcess engine;
  EXPECT_TRUE(engine.Started());
  std::vector<std::string> lines;
  bool board[15][15] = {};
  std::string commands =
      "START 15\nINFO max_node 5000\nINFO timeout_turn 60000\n"
      "INFO timeout_match 0\nINFO search_type " +
      searchType + "\n";
  if (setting != nullptr) commands += std::string(setting) + "\n";
  if (!engine.Send(commands)) return lines;
  if (std::optional<std::string> ok = engine.ReadLine()) lines.push_back(*ok);
  const int replies[][2] = {{8, 8}, {6, 8}, {8, 6}, {6, 6}, {9, 7},  {5, 7}, {7, 9}, {7, 5},
                            {9, 9}, {5, 5}, {9, 5}, {5, 9}, {10, 8}, {4, 6}, {3, 3}, {11, 11}};
  std::string request = "BEGIN";
  for (int move = 0; move < 8; ++move) {
    if (!engine.Send(request + "\n")) break;
    for (;;) {
      const std::optional<std::string> line = engine.ReadLine();
      if (!line) return lines;
      lines.push_back(*line);
      int x = -1, y = -1;
      if (!IsMoveReply(line, 15, x, y)) continue;
      board[x][y] = true;
      break;
    }
    for (const auto& reply : replies) {
      if (board[reply[0]][reply[1]]) continue;
      board[reply[0]][reply[1]] = true;
      request = "TURN " + std::to_string(reply[0]) + "," + std::to_string(reply[1]);
      break;
    }
  }
  engine.Send("END\n");
  lines.push_back(engine.ReadToEnd());
  EXPECT_EQ(engine.WaitForExit(), std::optional<int>(0));
  return lines;
}

// The fields of a detail line, checked against the format as they are
// read: the type, the depth (alphabeta) and the root numbers (proof), the
// score, the counts, and a principal variation of cells on the board. The
// line's first move, or none.
std::optional<std::pair<int, int>> ReadDetailLine(const std::string& line,
                                                  const std::string& searchType) {
  EXPECT_LE(line.size(), 322u) << line;
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n") << line;
  std::istringstream in(line.substr(0, line.size() - 2));
  std::string word, type;
  in >> word >> type;
  EXPECT_EQ(word, "MESSAGE");
  EXPECT_EQ(type, searchType) << line;
  in >> word;
  const auto number = [&in](std::string& text) {
    in >> text;
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  std::string value;
  if (searchType == "alphabeta") {
    EXPECT_EQ(word, "depth") << line;
    EXPECT_TRUE(number(value)) << line;
    in >> word;
  }
  if (word == "pn") {
    in >> value;
    EXPECT_TRUE(value == "inf" || value.find_first_not_of("0123456789") == std::string::npos);
    in >> word >> value;
    EXPECT_EQ(word, "dn") << line;
    in >> word;
  } else {
    EXPECT_NE(searchType, "proof") << "the proof search gives its numbers: " << line;
  }
  EXPECT_EQ(word, "score") << line;
  in >> value;
  if (value == "win" || value == "loss") {
    in >> word;
    EXPECT_EQ(word, "in") << line;
    EXPECT_TRUE(number(value)) << line;
  } else if (value != "none") {
    EXPECT_NE(value.find_first_of("0123456789"), std::string::npos) << line;
  }
  std::string nodes, nps, ms;
  in >> word;
  EXPECT_EQ(word, "nodes");
  EXPECT_TRUE(number(nodes)) << line;
  in >> word;
  EXPECT_EQ(word, "nps");
  EXPECT_TRUE(number(nps)) << line;
  in >> word;
  EXPECT_EQ(word, "ms");
  EXPECT_TRUE(number(ms)) << line;
  const auto digits = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  if (digits(nodes) && digits(nps) && digits(ms)) {
    EXPECT_EQ(std::stoull(nps), std::stoull(nodes) * 1000 / std::max(1ull, std::stoull(ms)))
        << line;
  }
  in.clear();
  in >> word;
  EXPECT_EQ(word, "pv") << line;
  std::optional<std::pair<int, int>> first;
  while (in >> word) {
    int x = -1, y = -1;
    const std::optional<std::string> move(word + "\r\n");
    EXPECT_TRUE(IsMoveReply(move, 15, x, y)) << word << " in " << line;
    if (!first) first = std::pair{x, y};
  }
  return first;
}

// Under each search type: with show_detail 1 every move reply comes right
// after a detail line whose first move is that move, and without the
// detail lines the game is the same; with show_detail 0 the whole output
// is byte for byte what it is when show_detail is never sent.
TEST(ExecutableDetail, ALineBeforeEveryMoveAndNothingWhenOff) {
  for (const std::string searchType : {"proof", "alphabeta"}) {
    SCOPED_TRACE(searchType);
    const std::vector<std::string> plain = DetailGame(searchType, nullptr);
    ASSERT_EQ(plain.size(), 10u) << "OK, eight moves and the farewell";
    EXPECT_EQ(DetailGame(searchType, "INFO show_detail 0"), plain);
    const std::vector<std::string> detailed = DetailGame(searchType, "INFO show_detail 1");
    std::vector<std::string> moves;
    // Under alphabeta the evaluation search's lines come one per completed
    // iteration, depth 1, 2, 3 and on (from 1 again when its choice is
    // searched anew); this opening leaves it something to search.
    int depth = 0, deepest = 0;
    for (std::size_t k = 0; k < detailed.size(); ++k) {
      int x = -1, y = -1;
      if (detailed[k].rfind("MESSAGE ", 0) == 0 && k + 1 < detailed.size()) {
        ReadDetailLine(detailed[k], searchType);
        if (searchType == "alphabeta") {
          const int next = std::atoi(detailed[k].c_str() + detailed[k].find("depth ") + 6);
          if (next > 0) {
            EXPECT_TRUE(next == depth + 1 || next == 1) << detailed[k];
          }
          depth = next;
          deepest = std::max(deepest, next);
        }
      } else {
        moves.push_back(detailed[k]);
        depth = 0;
      }
      if (!IsMoveReply(detailed[k], 15, x, y)) continue;
      ASSERT_GT(k, 0u);
      EXPECT_EQ(ReadDetailLine(detailed[k - 1], searchType), (std::pair{x, y}))
          << "the line right before move " << detailed[k];
    }
    EXPECT_EQ(moves, plain);
    if (searchType == "alphabeta") {
      EXPECT_GE(deepest, 3);
    }
  }
}

// A memory limit below the least pool: one MESSAGE line before the game's
// first move, then play as usual. Bad values follow the number rules and
// leave the engine playing.
TEST(ExecutableMemory, BelowTheLeastPoolItSaysSoAndPlays) {
  EngineProcess engine;
  ASSERT_TRUE(engine.Started());
  ASSERT_TRUE(engine.Send("START 15\nINFO max_memory 1000\nINFO timeout_turn 500\n"));
  EXPECT_EQ(engine.ReadLine(), std::optional<std::string>("OK\r\n"));
  ASSERT_TRUE(engine.Send("BEGIN\n"));
  const std::optional<std::string> message = engine.ReadLine();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->rfind("MESSAGE max_memory is below", 0), 0u) << *message;
  int x = -1, y = -1;
  EXPECT_TRUE(IsMoveReply(engine.ReadLine(), 15, x, y));
  EXPECT_TRUE(IsMoveReply(engine.Ask("TURN 0,0"), 15, x, y)) << "said once a game";
  for (const char* value : {"-5", "x", "2147483648", "0"}) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(engine.Send("INFO max_memory " + std::string(value) + "\n"));
    EXPECT_EQ(engine.Ask("START 15"), std::optional<std::string>("OK\r\n"));
    EXPECT_TRUE(IsMoveReply(engine.Ask("BEGIN"), 15, x, y));
    EXPECT_TRUE(IsMoveReply(engine.Ask("TURN 0,0"), 15, x, y));
  }
  EXPECT_EQ(engine.Ask("END"), std::optional<std::string>(Bye));
  EXPECT_EQ(engine.WaitForExit(), std::optional<int>(0));
}

// The drawn forbidden-point positions, with stones added on the far cells
// until both players have as many (Black to move): under renju the reply
// lists exactly the cells the tests' own judge finds forbidden; under
// freestyle, and with White to move, none.
TEST(ExecutableForbid, ListsTheJudgesCellsUnderRenjuAlone) {
  EngineProcess engine;
  ASSERT_TRUE(engine.Started());
  int listed = 0;
  for (const test_support::DrawnForbidden& drawn : test_support::DrawnForbiddenCases()) {
    SCOPED_TRACE(drawn.name);
    const std::vector<std::string> rows = test_support::DrawnRows(drawn.board);
    const int size = static_cast<int>(rows.size());
    referee::RuleBoard board;
    board.Clear(size);
    int counts[3] = {};
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const int seat = rows[y][x] == 'X' ? 1 : rows[y][x] == 'O' ? 2 : 0;
        board.Set(x, y, seat);
        ++counts[seat];
      }
    }
    for (int cell = size * size - 1; cell >= 0 && counts[1] != counts[2]; --cell) {
      const int x = cell % size, y = cell / size, seat = counts[1] < counts[2] ? 1 : 2;
      if (board.At(x, y) != 0) continue;
      board.Set(x, y, seat);
      ++counts[seat];
    }
    std::string stones;
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (board.At(x, y) != 0) {
          stones += std::to_string(x) + "," + std::to_string(y) + "," +
                    std::to_string(board.At(x, y)) + "\n";
        } else if (board.ForbiddenFor(x, y, 1) != referee::Forbidden::None) {
          expected.insert({x, y});
        }
      }
    }
    // The reply goes row by row.
    std::string forbid = "FORBID ";
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (!expected.count({x, y})) continue;
        forbid += (x < 10 ? "0" : "") + std::to_string(x) + (y < 10 ? "0" : "") + std::to_string(y);
      }
    }
    listed += static_cast<int>(expected.size());
    for (const char* rule : {"4", "0"}) {
      ASSERT_TRUE(engine.Send("START " + std::to_string(size) + "\nINFO rule " + rule + "\n"));
      EXPECT_EQ(engine.ReadLine(), std::optional<std::string>("OK\r\n"));
      int x = -1, y = -1;
      ASSERT_TRUE(IsMoveReply(engine.Ask("BOARD\n" + stones + "DONE"), size, x, y));
      EXPECT_EQ(engine.Ask("TAKEBACK"), std::optional<std::string>("OK\r\n"));
      EXPECT_EQ(engine.Ask("YXSHOWFORBID"),
                std::optional<std::string>((rule[0] == '4' ? forbid : "FORBID ") + ".\r\n"))
          << "rule " << rule;
    }
    // One Black stone more (the engine's, on the first empty cell): White to move.
    int empty = 0;
    while (board.At(empty % size, empty / size) != 0) ++empty;
    const std::string cell = std::to_string(empty % size) + "," + std::to_string(empty / size);
    ASSERT_TRUE(engine.Send("START " + std::to_string(size) + "\nINFO rule 4\n"));
    EXPECT_EQ(engine.ReadLine(), std::optional<std::string>("OK\r\n"));
    int x = -1, y = -1;
    ASSERT_TRUE(IsMoveReply(engine.Ask("BOARD\n" + stones + "DONE"), size, x, y));
    EXPECT_EQ(engine.Ask("TAKEBACK"), std::optional<std::string>("OK\r\n"));
    EXPECT_EQ(engine.Ask("PLAY " + cell), std::optional<std::string>(cell + "\r\n"));
    EXPECT_EQ(engine.Ask("YXSHOWFORBID"), std::optional<std::string>("FORBID .\r\n"));
  }
  EXPECT_GT(listed, 10);
  EXPECT_EQ(engine.Ask("END"), std::optional<std::string>(Bye));
}

}  // namespace
}  // namespace tarvik
