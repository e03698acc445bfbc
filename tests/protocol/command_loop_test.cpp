#include "protocol/command_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "position_check.h"
#include "protocol/match_settings.h"
#include "support/cells.h"

namespace tarvik {
namespace {

// Every reply the loop writes, one entry per WriteReply call.
class CapturingSink final : public ReplySink {
 public:
  void WriteReply(std::string_view line) override { replies.emplace_back(line); }
  std::string Joined() const {
    std::string all;
    for (const std::string& reply : replies) all += reply;
    return all;
  }
  std::vector<std::string> replies;
};

// Stand-ins for the search, so that the loop's own handling of moves is
// tested whatever the search would choose.
int SearchCalls = 0;
engine::Point ScriptedMove;

engine::Point ScriptedSearch(const SearchLimits&) {
  ++SearchCalls;
  return ScriptedMove;
}

// The first empty inside cell in index order.
engine::Point FirstEmptyCell(const SearchLimits&) {
  ++SearchCalls;
  for (int y = 0; y < BoardSize(); ++y) {
    for (int x = 0; x < BoardSize(); ++x) {
      if (engine::Check({x, y}) == engine::CellCheck::Empty) return {x, y};
    }
  }
  return {-1, -1};
}

// The budgets the search asked the limits for, one per move request.
std::vector<std::uint32_t> Budgets;
engine::Point BudgetRecordingSearch(const SearchLimits& limits) {
  Budgets.push_back(limits.timeBudget());
  EXPECT_EQ(limits.nodeLimit, NodeCap);
  return FirstEmptyCell(limits);
}

// The limits on new nodes the search was given, one per move request.
std::vector<std::uint32_t> NewNodeLimits;
engine::Point NewNodeLimitRecordingSearch(const SearchLimits& limits) {
  NewNodeLimits.push_back(limits.newNodeLimit);
  EXPECT_EQ(limits.nodeLimit, NodeCap);
  return FirstEmptyCell(limits);
}

// The search type of each move request.
std::vector<SearchType> SearchTypes;
engine::Point SearchTypeRecordingSearch(const SearchLimits& limits) {
  SearchTypes.push_back(limits.searchType);
  return FirstEmptyCell(limits);
}

// The code on protocol cell (x, y).
int StoneAt(int x, int y) { return Board[test_support::ProtocolCell(x, y)]; }

constexpr const char* About =
    "name=\"Tarvik\", version=\"2009\", author=\"Vantorek\", country=\"Lorvik\"\r\n";
constexpr const char* NoBoard = "ERROR No board: START comes first\r\n";
constexpr const char* SizeError = "ERROR The board must be 5x5 .. 20x20\r\n";
constexpr const char* Outside = "ERROR The cell is outside the board\r\n";
constexpr const char* Occupied = "ERROR The cell is already occupied\r\n";
constexpr const char* NoLegalMove = "ERROR The search gave no legal move\r\n";
constexpr const char* BoardFull = "ERROR The board is full\r\n";

class CommandLoop : public testing::Test {
 protected:
  void SetUp() override {
    InitHashKeys();
    ResetFrontEnd();
    SearchCalls = 0;
    ScriptedMove = {-1, -1};
  }
  void TearDown() override { ResetFrontEnd(); }

  // Runs the loop over the input; gives everything written.
  std::string Run(std::string_view input, MoveChooser choose = FirstEmptyCell) {
    TextSource source(input);
    CapturingSink sink;
    status = RunCommandLoop(source, sink, choose);
    return sink.Joined();
  }

  // From a fresh front end: START 15, the settings, then four move requests
  // (BEGIN, TURN, RESTART and BEGIN, START and BEGIN), each answered with
  // the first empty cell.
  void RunFourMoveRequests(const std::string& settings, MoveChooser choose) {
    ResetFrontEnd();
    EXPECT_EQ(
        Run("START 15\n" + settings + "BEGIN\nTURN 7,7\nRESTART\nBEGIN\nSTART 15\nBEGIN\n", choose),
        "OK\r\n0,0\r\n1,0\r\nOK\r\n0,0\r\nOK\r\n0,0\r\n");
  }

  LoopStatus status = LoopStatus::Running;
};

struct ReplyCase {
  const char* setup;    // commands run first, replies not checked
  const char* command;  // one command (a BOARD block with its DONE)
  const char* reply;    // exactly what it writes
  bool changes;         // false: Board, MoveList and keys must stay as they were
};

const ReplyCase ReplyCases[] = {
    {"", "ABOUT", About, false},
    {"", "about", About, false},
    {"", "END", "MESSAGE See you in hell!\r\n", false},
    // START and its size field.
    {"", "START 15", "OK\r\n", true},
    {"", "START 5", "OK\r\n", true},
    {"", "START 20", "OK\r\n", true},
    {"", "start 15 ", "OK\r\n", true},
    {"", "START 15ABC", "OK\r\n", true},
    {"", "START $F", "OK\r\n", true},
    {"", "START 0x14", "OK\r\n", true},
    {"", "START X5", "OK\r\n", true},
    {"", "START 4", SizeError, false},
    {"", "START 21", SizeError, false},
    {"", "START 0", SizeError, false},
    {"", "START -15", SizeError, false},
    {"", "START", SizeError, false},
    {"", "START 65541", SizeError, false},  // 5 + 65536: no 16-bit wrap
    {"", "START 65551", SizeError, false},
    {"START 15\nPLAY 3,4", "START 21", SizeError, false},
    {"START 15\nPLAY 3,4", "START 4", SizeError, false},
    // Moves (the stand-in search takes the first empty cell).
    {"START 15", "BEGIN", "0,0\r\n", true},
    {"START 15", "TURN 0,0", "1,0\r\n", true},
    {"START 15", "turn 7", "0,0\r\n", true},  // no comma: x is 0, y is 7
    {"START 15", "BOARD\n0,0,2\n1,0,1\nDONE", "2,0\r\n", true},
    {"START 15", "BOARD\nDONE", "0,0\r\n", true},
    {"START 15", "PLAY 3,4", "3,4\r\n", true},
    {"START 15", "play 7,8abc", "7,8ABC\r\n", true},
    {"START 15", "PLAY $A,0xb", "$A,0XB\r\n", true},
    {"START 15\nPLAY 3,4", "TAKEBACK 0,0", "OK\r\n", true},
    {"START 15\nPLAY 3,4", "RESTART", "OK\r\n", true},
    {"START 15", "INFO timeout_turn 5000", "", false},
    // Unknown command words.
    {"", "", "UNKNOWN\r\n", false},
    {"", " ", "UNKNOWN\r\n", false},
    {"START 15", " START 15", "UNKNOWN\r\n", false},
    {"START 15", "YXSTOP", "UNKNOWN\r\n", false},
    {"", "START15", "UNKNOWN\r\n", false},
    {"", "STARTX 15", "UNKNOWN\r\n", false},
    {"START 15", "DONE", "UNKNOWN\r\n", false},
    {"", "\tABOUT", "UNKNOWN\r\n", false},
    // Commands that need a board, before the first successful START.
    {"", "BEGIN", NoBoard, false},
    {"", "TURN 7,7", NoBoard, false},
    {"", "PLAY 7,7", NoBoard, false},
    {"", "TAKEBACK 0,0", NoBoard, false},
    {"", "RESTART", NoBoard, false},
    {"", "BOARD\n1,1,1\n2,2,2\nDONE", NoBoard, false},
    {"START 4", "BEGIN", NoBoard, false},
    {"START 21", "BOARD\nDONE", NoBoard, false},
    // Coordinates outside the board, compared before any 16-bit cut.
    {"START 15", "TURN 15,0", Outside, false},
    {"START 15", "TURN 0,15", Outside, false},
    {"START 15", "TURN -1,0", Outside, false},
    {"START 15", "TURN 0,-1", Outside, false},
    {"START 15", "TURN 65536,0", Outside, false},
    {"START 15", "TURN 65543,7", Outside, false},
    {"START 15", "PLAY 7,65543", Outside, false},
    {"START 15", "PLAY 15,15", Outside, false},
    {"START 5", "PLAY 5,0", Outside, false},
    {"START 15", "PLAY 99999999999999999999,3", Outside, false},
    // Occupied cells.
    {"START 15\nPLAY 3,4", "TURN 3,4", Occupied, false},
    {"START 15\nPLAY 3,4", "PLAY 3,4", Occupied, false},
    {"START 15\nBEGIN", "TURN 0,0", Occupied, false},
    // Nothing to take back.
    {"START 15", "TAKEBACK 0,0", "ERROR No stone to take back\r\n", false},
    {"START 15\nPLAY 1,1\nTAKEBACK", "TAKEBACK", "ERROR No stone to take back\r\n", false},
};

TEST_F(CommandLoop, AnswersEveryCommand) {
  for (const ReplyCase& c : ReplyCases) {
    SCOPED_TRACE(std::string("setup \"") + c.setup + "\", command \"" + c.command + "\"");
    ResetFrontEnd();
    Run(std::string(c.setup) + "\n");
    const PositionSnapshot before = PositionSnapshot::Take();
    EXPECT_EQ(Run(std::string(c.command) + "\n"), c.reply);
    if (!c.changes) {
      EXPECT_TRUE(PositionSnapshot::Take() == before);
    }
    if (BoardWidth != 0) {
      EXPECT_TRUE(PositionIsConsistent());
    }
  }
}

TEST_F(CommandLoop, TurnPlacesTheOpponentStoneThenTheEngineMove) {
  ScriptedMove = {9, 10};
  EXPECT_EQ(Run("START 15\nTURN 7,8abc\n", ScriptedSearch), "OK\r\n9,10\r\n");
  EXPECT_EQ(SearchCalls, 1);
  ASSERT_EQ(MoveCount, 2);
  EXPECT_EQ(MoveList[1], 9 * 17 + 8);
  EXPECT_EQ(MoveList[2], 11 * 17 + 10);
  EXPECT_EQ(StoneAt(7, 8), CellOther);
  EXPECT_EQ(StoneAt(9, 10), CellOwn);
  EXPECT_TRUE(PositionIsConsistent());
}

TEST_F(CommandLoop, PlayPlacesAnEngineStoneWithoutSearching) {
  EXPECT_EQ(Run("START 15\nPLAY 3,4\n"), "OK\r\n3,4\r\n");
  EXPECT_EQ(SearchCalls, 0);
  ASSERT_EQ(MoveCount, 1);
  EXPECT_EQ(StoneAt(3, 4), CellOwn);
  EXPECT_TRUE(PositionIsConsistent());
}

TEST_F(CommandLoop, TakeBackRemovesTheLastStoneWhateverItsCoordinates) {
  Run("START 15\nPLAY 1,1\n");
  const PositionSnapshot oneStone = PositionSnapshot::Take();
  EXPECT_EQ(Run("TURN 2,2\nTAKEBACK 0,0\n"), "0,0\r\nOK\r\n");  // takes the engine's 0,0
  EXPECT_EQ(Run("TAKEBACK 9,9\n"), "OK\r\n");                   // and then the 2,2
  EXPECT_TRUE(PositionSnapshot::Take() == oneStone);
  EXPECT_EQ(StoneAt(1, 1), CellOwn);
}

TEST_F(CommandLoop, RestartEmptiesTheBoardAndKeepsSizeAndSettings) {
  Run("START 10\nINFO timeout_turn 5000\nPLAY 1,1\nTURN 2,2\nRESTART\n");
  EXPECT_EQ(BoardWidth, 12);
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(TimeoutTurn, 5000u);
  EXPECT_EQ(FreshGame, 1);
  EXPECT_TRUE(PositionIsConsistent());
}

// INFO search_type: proof or alphabeta, in any case, from the next move
// request on and across games; any other value, or none, keeps the type.
// It never replies. A fresh front end has the build's default again.
TEST_F(CommandLoop, SearchTypeHoldsFromTheNextSearchUntilChanged) {
  constexpr SearchType P = SearchType::Proof, A = SearchType::AlphaBeta;
  struct TypeCase {
    const char* settings;
    std::vector<SearchType> types;  // BEGIN, TURN, RESTART + BEGIN, START + BEGIN
  } cases[] = {
      {"", {DefaultSearchType, DefaultSearchType, DefaultSearchType, DefaultSearchType}},
      {"INFO search_type alphabeta\n", {A, A, A, A}},
      {"info SEARCH_TYPE AlphaBeta\r\n", {A, A, A, A}},
      {"INFO search_type alphabeta\nINFO search_type proof\n", {P, P, P, P}},
      {"INFO search_type alphabeta\nINFO search_type alpha\n", {A, A, A, A}},
      {"INFO search_type alphabeta\nINFO search_type proof \n", {A, A, A, A}},
      {"INFO search_type alphabeta\nINFO search_type\n", {A, A, A, A}},
      {"INFO search_type alphabeta\nINFO search_type 0\nINFO rule 4\n", {A, A, A, A}},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.settings);
    SearchTypes.clear();
    RunFourMoveRequests(c.settings, SearchTypeRecordingSearch);
    EXPECT_EQ(SearchTypes, c.types);
  }
  // A change between games, and in the middle of one.
  ResetFrontEnd();
  SearchTypes.clear();
  Run("START 15\nBEGIN\nINFO search_type alphabeta\nTURN 7,7\nINFO search_type proof\n"
      "RESTART\nBEGIN\nINFO search_type alphabeta\nSTART 20\nBEGIN\n",
      SearchTypeRecordingSearch);
  EXPECT_EQ(SearchTypes, (std::vector<SearchType>{DefaultSearchType, A, P, A}));
  ResetFrontEnd();
  SearchTypes.clear();
  Run("START 15\nBEGIN\n", SearchTypeRecordingSearch);
  EXPECT_EQ(SearchTypes, std::vector<SearchType>{DefaultSearchType});
}

// The search gets the budget of the match settings through its limits: the
// first timed search of every game (after START or RESTART) a little less.
TEST_F(CommandLoop, TheSearchAsksTheMatchSettingsForItsBudget) {
  struct BudgetCase {
    const char* settings;
    std::vector<std::uint32_t> budgets;  // BEGIN, TURN, RESTART + BEGIN, START + BEGIN
  } cases[] = {
      {"", {10, 10, 10, 10}},
      // No match clock: the turn limit alone decides, not 0 / 16.
      {"INFO timeout_match 0\nINFO timeout_turn 2000\nINFO time_left 2147483647\n",
       {1750, 1900, 1750, 1750}},
      {"INFO timeout_match 0\nINFO timeout_turn 0\n", {10, 10, 10, 10}},
      {"INFO timeout_match 0\nINFO timeout_turn 5000\nINFO time_left 16000\n",
       {1750, 1900, 1750, 1750}},
      {"INFO timeout_match 1600\nINFO timeout_turn 5000\n", {10, 10, 10, 10}},
      {"INFO timeout_match 180000\nINFO timeout_turn 5000\nINFO time_left 180000\n",
       {4750, 4900, 4750, 4750}},
  };
  for (const BudgetCase& c : cases) {
    SCOPED_TRACE(c.settings);
    Budgets.clear();
    RunFourMoveRequests(c.settings, BudgetRecordingSearch);
    EXPECT_EQ(Budgets, c.budgets);
  }
}

// INFO max_node: a value above 0 limits the nodes each search initialises,
// from the next move request on and across games; 0, a negative value or
// one that is no number means no limit. It never replies.
TEST_F(CommandLoop, MaxNodeLimitsTheNewNodesOfEverySearch) {
  constexpr std::uint32_t None = NoNewNodeLimit;
  struct NodeCase {
    const char* settings;
    std::vector<std::uint32_t> limits;  // BEGIN, TURN, RESTART + BEGIN, START + BEGIN
  } cases[] = {
      {"", {None, None, None, None}},
      {"INFO max_node 5000\n", {5000, 5000, 5000, 5000}},
      {"info MAX_NODE $10\n", {16, 16, 16, 16}},
      {"INFO max_node 1\n", {1, 1, 1, 1}},
      {"INFO max_node 2147483647\n", {2147483647, 2147483647, 2147483647, 2147483647}},
      {"INFO max_node 5000\nINFO max_node 0\n", {None, None, None, None}},
      {"INFO max_node 5000\nINFO max_node -5\n", {None, None, None, None}},
      {"INFO max_node 5000\nINFO max_node 50k\n", {None, None, None, None}},
      {"INFO max_node 5000\nINFO max_node 2147483648\n", {None, None, None, None}},
      {"INFO max_node 5000\nINFO max_node \n", {None, None, None, None}},
      {"INFO max_node 5000\nINFO max_node\n", {None, None, None, None}},
      // Other keys, and other keys without a number, leave it alone.
      {"INFO max_node 5000\nINFO max_nodes 7\nINFO time_left x\nINFO rule 1\n",
       {5000, 5000, 5000, 5000}},
  };
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.settings);
    NewNodeLimits.clear();
    RunFourMoveRequests(c.settings, NewNodeLimitRecordingSearch);
    EXPECT_EQ(NewNodeLimits, c.limits);
  }
  // A fresh front end has no limit again.
  Run("INFO max_node 5000\n");
  ResetFrontEnd();
  NewNodeLimits.clear();
  Run("START 15\nBEGIN\n", NewNodeLimitRecordingSearch);
  EXPECT_EQ(NewNodeLimits, std::vector<std::uint32_t>{None});
}

TEST_F(CommandLoop, StartSetsANewSizeAndAnEmptyBoard) {
  Run("START 20\nPLAY 19,19\nPLAY 0,0\nPLAY 10,10\n");
  EXPECT_EQ(Run("START 15\n"), "OK\r\n");
  EXPECT_EQ(BoardWidth, 17);
  EXPECT_EQ(MoveCount, 0);
  EXPECT_TRUE(PositionIsConsistent());  // ring and margins of width 17
  EXPECT_EQ(Run("PLAY 14,14\nPLAY 15,15\n"), "14,14\r\n" + std::string(Outside));
}

TEST_F(CommandLoop, SearchAnswersThatAreNoEmptyInsideCellAreNeverPlayed) {
  const engine::Point bad[] = {{-1, -1}, {15, 0},  {0, 15},        {-1, 4},
                               {4, -1},  {29, 29}, {65534, 65534}, {3, 4} /* PLAY 3,4 */};
  for (const engine::Point move : bad) {
    SCOPED_TRACE(std::to_string(move.x) + "," + std::to_string(move.y));
    ResetFrontEnd();
    ScriptedMove = move;
    Run("START 15\nPLAY 3,4\n", ScriptedSearch);
    const PositionSnapshot before = PositionSnapshot::Take();
    EXPECT_EQ(Run("BEGIN\n", ScriptedSearch), NoLegalMove);
    EXPECT_EQ(Run("BOARD\nDONE\n", ScriptedSearch), NoLegalMove);
    EXPECT_TRUE(PositionSnapshot::Take() == before);
    // An accepted TURN stone stays; only the engine's move is refused.
    EXPECT_EQ(Run("TURN 7,7\n", ScriptedSearch), NoLegalMove);
    EXPECT_EQ(MoveCount, 2);
    EXPECT_EQ(StoneAt(7, 7), CellOther);
    EXPECT_TRUE(PositionIsConsistent());
  }
  // The corners are inside.
  ScriptedMove = {0, 0};
  EXPECT_EQ(Run("BEGIN\n", ScriptedSearch), "0,0\r\n");
  ScriptedMove = {14, 14};
  EXPECT_EQ(Run("BEGIN\n", ScriptedSearch), "14,14\r\n");
}

// BOARD lines for every cell of an n by n board, alternating the stone codes.
std::string FullBoardLines(int n) {
  std::string lines;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      lines += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(1 + (x + y) % 2) +
               "\n";
    }
  }
  return lines;
}

TEST_F(CommandLoop, AFullBoardAsksTheSearchForNothing) {
  EXPECT_EQ(Run("START 5\nBOARD\n" + FullBoardLines(5) + "DONE\n"),
            "OK\r\n" + std::string(BoardFull));
  EXPECT_EQ(MoveCount, 25);
  EXPECT_EQ(Run("BEGIN\nTURN 0,0\n"), BoardFull + std::string(Occupied));
  EXPECT_EQ(SearchCalls, 0);
  // The opponent's stone on the last empty cell is taken; no move is left.
  EXPECT_EQ(Run("TAKEBACK\nTURN 4,4\n"), "OK\r\n" + std::string(BoardFull));
  EXPECT_EQ(MoveCount, 25);
  EXPECT_EQ(StoneAt(4, 4), CellOther);
  EXPECT_EQ(SearchCalls, 0);
  EXPECT_TRUE(PositionIsConsistent());
}

TEST_F(CommandLoop, TheStoneListNeverOverflows) {
  // 400 stones fill the largest board; one more line can only be refused.
  EXPECT_EQ(Run("START 20\nBOARD\n" + FullBoardLines(20) + "DONE\n"),
            "OK\r\n" + std::string(BoardFull));
  EXPECT_EQ(MoveCount, 400);
  EXPECT_TRUE(PositionIsConsistent());
  EXPECT_EQ(Run("RESTART\nBOARD\n" + FullBoardLines(20) + "7,7,1\nDONE\n"),
            "OK\r\nERROR BOARD refused at stone line 401: the cell is already occupied\r\n");
  EXPECT_EQ(MoveCount, 0);
  EXPECT_TRUE(PositionIsConsistent());
}

TEST_F(CommandLoop, BoardAddsItsStonesToThoseOnTheBoard) {
  EXPECT_EQ(Run("START 15\nPLAY 0,0\nBOARD\n1,0,2\n2,0,1\ndone\n"), "OK\r\n0,0\r\n3,0\r\n");
  ASSERT_EQ(MoveCount, 4);
  EXPECT_EQ(StoneAt(0, 0), CellOwn);
  EXPECT_EQ(StoneAt(1, 0), CellOther);
  EXPECT_EQ(StoneAt(2, 0), CellOwn);
  EXPECT_EQ(StoneAt(3, 0), CellOwn);
  EXPECT_EQ(SearchCalls, 1);
  EXPECT_TRUE(PositionIsConsistent());
}

TEST_F(CommandLoop, BoardStoneLinesAreReadLikeCommandLines) {
  const std::string longLine = "4,4,2" + std::string(100, ' ') + "9,9,1";
  EXPECT_EQ(Run("START 15\nboard\n1,2,1xyz\r\n3,4,2   \n" + longLine + "\ndone\r\n"),
            "OK\r\n0,0\r\n");
  EXPECT_EQ(StoneAt(1, 2), CellOwn);
  EXPECT_EQ(StoneAt(3, 4), CellOther);
  EXPECT_EQ(StoneAt(4, 4), CellOther);
  EXPECT_EQ(StoneAt(9, 9), CellEmpty);
  EXPECT_EQ(MoveCount, 4);
}

TEST_F(CommandLoop, ARefusedStoneLineRefusesTheWholeBlock) {
  struct BlockCase {
    const char* lines;
    const char* reply;
  } cases[] = {
      {"7,7,1\n15,0,2\n", "line 2: the cell is outside the board"},
      {"7,7,1\n-1,3,2\n", "line 2: the cell is outside the board"},
      {"65536,0,1\n", "line 1: the cell is outside the board"},
      {"7,7,1\n7,7,2\n", "line 2: the cell is already occupied"},
      {"3,4,2\n", "line 1: the cell is already occupied"},  // PLAY 3,4 stands there
      {"7,7,3\n", "line 1: who must be 1 or 2"},
      {"7,7,0\n", "line 1: who must be 1 or 2"},
      {"7,7,-1\n", "line 1: who must be 1 or 2"},
      {"7,7,258\n", "line 1: who must be 1 or 2"},  // not cut to a byte
      {"7,7\n", "line 1: who must be 1 or 2"},      // who read from "7"
      {"\n", "line 1: who must be 1 or 2"},
      {"1,1,1\n2,2,2\nEND\n4,4,2\n", "line 3: who must be 1 or 2"},
      {"1,1,1\n2,2,2\n-1,3,1\n4,4,2\n5,5,9\n", "line 3: the cell is outside the board"},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.lines);
    ResetFrontEnd();
    Run("START 15\nPLAY 3,4\n");
    const PositionSnapshot before = PositionSnapshot::Take();
    SearchCalls = 0;
    // Exactly one reply after DONE, and the next command is answered as usual.
    EXPECT_EQ(Run(std::string("BOARD\n") + c.lines + "DONE\nABOUT\n"),
              std::string("ERROR BOARD refused at stone ") + c.reply + "\r\n" + About);
    EXPECT_EQ(SearchCalls, 0);
    EXPECT_TRUE(PositionSnapshot::Take() == before);
    EXPECT_TRUE(PositionIsConsistent());
  }
}

TEST_F(CommandLoop, InfoStoresCompleteNumbersOfTheFourKeys) {
  constexpr std::uint32_t Day = 86400000;
  struct InfoCase {
    const char* line;
    std::uint32_t match, turn, left, memory;
  } cases[] = {
      {"INFO timeout_turn 5000", Day, 5000, Day, 200000000},
      {"INFO TIMEOUT_MATCH 0", 0, 0, Day, 200000000},
      {"info time_left 180000", Day, 0, 180000, 200000000},
      {"INFO max_memory 83886080", Day, 0, Day, 83886080},
      {"INFO time_left -1000", Day, 0, 4294966296u, 200000000},
      {"INFO time_left 2147483647", Day, 0, 2147483647u, 200000000},
      {"INFO time_left -2147483648", Day, 0, 2147483648u, 200000000},
      {"INFO time_left  $1F4", Day, 0, 500, 200000000},
      // Not stored: not a complete signed 32-bit number.
      {"INFO time_left 2147483648", Day, 0, Day, 200000000},
      {"INFO time_left -2147483649", Day, 0, Day, 200000000},
      {"INFO time_left 5000 ", Day, 0, Day, 200000000},
      {"INFO time_left 50ms", Day, 0, Day, 200000000},
      {"INFO time_left ", Day, 0, Day, 200000000},
      {"INFO time_left", Day, 0, Day, 200000000},
      {"INFO", Day, 0, Day, 200000000},
      // Other keys change nothing.
      {"INFO rule 1", Day, 0, Day, 200000000},
      {"INFO folder /tmp/x", Day, 0, Day, 200000000},
      {"INFO timeout_turns 5000", Day, 0, Day, 200000000},
      {"INFO  timeout_turn 5000", Day, 0, Day, 200000000},  // empty key
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(c.line);
    ResetFrontEnd();
    EXPECT_EQ(Run(std::string(c.line) + "\n"), "");
    EXPECT_EQ(TimeoutMatch, c.match);
    EXPECT_EQ(TimeoutTurn, c.turn);
    EXPECT_EQ(TimeLeft, c.left);
    EXPECT_EQ(MaxMemory, c.memory);
  }
}

TEST_F(CommandLoop, EndsAtTheEndOfInput) {
  EXPECT_EQ(Run("START 15\nBEGIN\n"), "OK\r\n0,0\r\n");
  EXPECT_EQ(status, LoopStatus::InputOver);

  // Inside a BOARD block: no search and no reply.
  ResetFrontEnd();
  SearchCalls = 0;
  EXPECT_EQ(Run("START 15\nBOARD\n7,7,1\n"), "OK\r\n");
  EXPECT_EQ(status, LoopStatus::InputOver);
  EXPECT_EQ(SearchCalls, 0);
  EXPECT_TRUE(PositionIsConsistent());

  // A last line without its line feed is still a command.
  EXPECT_EQ(Run("START 15\nEND"), "OK\r\nMESSAGE See you in hell!\r\n");
  EXPECT_EQ(status, LoopStatus::Ended);
}

// Counts the reads made after the input ended.
class CountingSource final : public ByteSource {
 public:
  explicit CountingSource(std::string_view text) : text_(text) {}
  int NextByte() override {
    const int byte = text_.NextByte();
    if (byte == EndOfInput) ++readsAtEnd;
    return byte;
  }
  int readsAtEnd = 0;

 private:
  TextSource text_;
};

TEST_F(CommandLoop, NeverSpinsOnAnInputThatHasEnded) {
  for (const char* input : {"", "START 15\n", "START 15\nBOARD\n1,1,1", "START 15\nBOARD\n"}) {
    SCOPED_TRACE(input);
    CountingSource source(input);
    CapturingSink sink;
    EXPECT_EQ(RunCommandLoop(source, sink, FirstEmptyCell), LoopStatus::InputOver);
    EXPECT_LE(source.readsAtEnd, 2);
  }
}

TEST_F(CommandLoop, EndStopsReadingAndEachReplyIsOneWrite) {
  TextSource source("ABOUT\nINFO time_left 1000\nEND\nSTART 15\n");
  CapturingSink sink;
  EXPECT_EQ(RunCommandLoop(source, sink, FirstEmptyCell), LoopStatus::Ended);
  EXPECT_EQ(sink.replies, (std::vector<std::string>{About, "MESSAGE See you in hell!\r\n"}));
  EXPECT_EQ(source.NextByte(), 'S');  // the line after END was not read
}

TEST_F(CommandLoop, HandlesOneCommandAtATime) {
  TextSource source("START 15\nBOARD\n1,1,1\nDONE\nINFO rule 0\n");
  CapturingSink sink;
  EXPECT_EQ(HandleNextCommand(source, sink, FirstEmptyCell), LoopStatus::Running);
  EXPECT_EQ(sink.replies.size(), 1u);
  EXPECT_EQ(HandleNextCommand(source, sink, FirstEmptyCell), LoopStatus::Running);
  EXPECT_EQ(sink.replies.size(), 2u);
  EXPECT_EQ(sink.replies.back(), "0,0\r\n");
  EXPECT_EQ(HandleNextCommand(source, sink, FirstEmptyCell), LoopStatus::Running);
  EXPECT_EQ(sink.replies.size(), 2u);  // INFO is silent
  EXPECT_EQ(HandleNextCommand(source, sink, FirstEmptyCell), LoopStatus::InputOver);
}

TEST_F(CommandLoop, ResetFrontEndForgetsTheBoardAndTheSettings) {
  Run("START 15\nINFO timeout_turn 5000\nINFO time_left 100\n");
  ResetFrontEnd();
  EXPECT_EQ(TimeoutTurn, 0u);
  EXPECT_EQ(TimeLeft, 86400000u);
  EXPECT_EQ(Run("BEGIN\nPLAY 1,1\n"), std::string(NoBoard) + NoBoard);
}

// What a command-line tournament manager sends for a game, line for line:
// unknown words and INFO keys change nothing, INFO never answers.
TEST_F(CommandLoop, AManagerSessionWorksLineForLine) {
  const std::string session =
      "ABOUT\n"
      "START 15\n"
      "INFO rule 0\n"
      "INFO timeout_turn 5000\n"
      "INFO timeout_match 0\n"
      "INFO max_memory 83886080\n"
      "INFO game_type 1\n"
      "INFO time_left 2147483647\n"
      "BEGIN\n"
      "INFO time_left 2147483000\n"
      "TURN 7,7\n"
      "YXSTOP\n"
      "INFO time_left 2147482000\n"
      "TURN 8,8\n"
      "START 15\n"
      "INFO rule 0\n"
      "INFO timeout_turn 5000\n"
      "INFO timeout_match 0\n"
      "INFO max_memory 83886080\n"
      "INFO time_left 2147483647\n"
      "BOARD\n7,7,2\nDONE\n"
      "END\n";
  EXPECT_EQ(Run(session), std::string(About) +
                              "OK\r\n"
                              "0,0\r\n"
                              "1,0\r\n"
                              "UNKNOWN\r\n"
                              "2,0\r\n"
                              "OK\r\n"
                              "0,0\r\n"
                              "MESSAGE See you in hell!\r\n");
  EXPECT_EQ(status, LoopStatus::Ended);
  EXPECT_EQ(TimeoutTurn, 5000u);
  EXPECT_EQ(TimeoutMatch, 0u);
  EXPECT_EQ(MaxMemory, 83886080u);
  EXPECT_EQ(TimeLeft, 2147483647u);
  EXPECT_EQ(MoveCount, 2);
  EXPECT_TRUE(PositionIsConsistent());
}

// The engine's own first moves, from the real search.
using CommandLoopWithSearch = CommandLoop;

TEST_F(CommandLoopWithSearch, FirstMovesOnAnEmptyBoard) {
  struct FirstMove {
    const char* size;
    const char* reply;
  } cases[] = {{"15", "7,7\r\n"}, {"20", "10,9\r\n"}, {"5", "1,3\r\n"}};
  for (const FirstMove& c : cases) {
    SCOPED_TRACE(c.size);
    ResetFrontEnd();
    EXPECT_EQ(Run(std::string("START ") + c.size + "\nBEGIN\n", engine::Think),
              "OK\r\n" + std::string(c.reply));
    EXPECT_TRUE(PositionIsConsistent());
  }
}

}  // namespace
}  // namespace tarvik
