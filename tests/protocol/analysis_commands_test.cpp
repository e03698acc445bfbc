// What managers and analysis boards send beside the game commands: the
// memory limit that sizes the search pool, the search detail line and the
// forbidden-point query, through the command loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mozek/game.h"
#include "mozek/position/keys.h"
#include "protocol/command_loop.h"
#include "protocol/match_settings.h"
#include "protocol/search_detail.h"
#include "support/adjudicated_positions.h"

namespace tarvik {
namespace {

class CapturingSink final : public ReplySink {
 public:
  void WriteReply(std::string_view line) override { text += line; }
  std::string text;
};

// The pool each move request asked for, and a move on the first empty cell.
std::vector<std::uint32_t> PoolRequests;
engine::Point PoolRecordingSearch(const SearchLimits& limits) {
  PoolRequests.push_back(limits.poolNodes);
  for (int y = 0; y < 15; ++y) {
    for (int x = 0; x < 15; ++x) {
      if (engine::Check({x, y}) == engine::CellCheck::Empty) return {x, y};
    }
  }
  return {-1, -1};
}

class AnalysisCommands : public testing::Test {
 protected:
  void SetUp() override {
    InitHashKeys();
    ResetFrontEnd();
    PoolRequests.clear();
  }
  void TearDown() override { ResetFrontEnd(); }

  std::string Run(std::string_view input) {
    TextSource source(input);
    CapturingSink sink;
    RunCommandLoop(source, sink, PoolRecordingSearch);
    return sink.text;
  }
};

std::uint64_t BytesOfPool(std::uint32_t nodes) {
  return OtherMemoryBytes + StoreBytes(LayoutOfPool(nodes));
}

constexpr std::uint64_t MiB = 1 << 20;

// The pool for each limit as INFO max_memory gives it: the largest whose
// stores and the rest of the process fit under the limit, the default pool
// when no limit was ever sent or the limit is 0, the smallest (said to be
// too small) below what that one needs. The values are read by the number
// rules: -5 counts as 2^32 - 5, and a value that is no whole number is not
// stored. At 350 MB the pool is at least the default one in either build.
TEST_F(AnalysisCommands, TheMemoryLimitChoosesThePool) {
  const struct {
    const char* info;  // the INFO lines sent, if any
    std::uint64_t limit;
    bool belowLeast;
  } cases[] = {
      {"", 0, false},
      {"INFO max_memory 0\n", 0, false},
      {"INFO max_memory 67108864\n", 64 * MiB, false},
      {"INFO max_memory 188743680\n", 180 * MiB, false},
      {"INFO max_memory 200000000\n", 200000000, false},
      {"INFO max_memory 350000000\n", 350000000, false},
      {"INFO max_memory 367001600\n", 367001600, false},
      {"INFO max_memory 1073741824\n", 1024 * MiB, false},
      {"INFO max_memory -5\n", (1ull << 32) - 5, false},
      {"INFO max_memory 1000\n", 1000, true},
      {"INFO max_memory 67108864\nINFO max_memory 5000ms\n", 64 * MiB, false},
      {"INFO max_memory 1000\nINFO max_memory 0\n", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    ResetFrontEnd();
    Run(c.info);
    const PoolChoice pool = MatchPool();
    EXPECT_EQ(pool.belowLeast, c.belowLeast);
    if (c.limit == 0) {
      EXPECT_EQ(pool.nodes, NodePoolSize);
      continue;
    }
    if (c.belowLeast) {
      EXPECT_EQ(pool.nodes, SmallestPoolSize);
      EXPECT_GT(BytesOfPool(SmallestPoolSize), c.limit);
      continue;
    }
    EXPECT_LE(BytesOfPool(pool.nodes), c.limit);
    if (pool.nodes < LargestPoolSize) {
      EXPECT_GT(BytesOfPool(pool.nodes + 1), c.limit);
    }
    if (c.limit >= 350000000) {
      EXPECT_GE(pool.nodes, NodePoolSize);
    }
  }
}

// The pool is asked for once per START, at the game's first move request,
// from the limit in force then (INFO after START counts); RESTART and later
// moves keep it, and a new limit waits for the next START. A limit too
// small for the least pool is said once, in a MESSAGE line before the move.
TEST_F(AnalysisCommands, ThePoolIsSizedAtTheFirstSearchAfterStart) {
  const std::uint32_t small = PoolForMemory(64 * MiB).nodes;
  const std::uint32_t large = PoolForMemory(1024 * MiB).nodes;
  EXPECT_EQ(Run("START 15\nINFO max_memory 67108864\nBEGIN\nTURN 7,7\n"
                "INFO max_memory 1073741824\nTURN 8,8\nRESTART\nBEGIN\n"),
            "OK\r\n0,0\r\n1,0\r\n2,0\r\nOK\r\n0,0\r\n");
  EXPECT_EQ(PoolRequests, (std::vector<std::uint32_t>{small, 0, 0, 0}));
  PoolRequests.clear();
  EXPECT_EQ(Run("START 15\nTURN 7,7\nTURN 8,8\n"), "OK\r\n0,0\r\n1,0\r\n");
  EXPECT_EQ(PoolRequests, (std::vector<std::uint32_t>{large, 0}));

  PoolRequests.clear();
  const std::string message =
      "MESSAGE max_memory is below what the engine needs at the least: it plays with its "
      "smallest search pool\r\n";
  EXPECT_EQ(Run("INFO max_memory 1000\nSTART 15\nBEGIN\nTURN 7,7\nSTART 15\nBEGIN\n"),
            "OK\r\n" + message + "0,0\r\n1,0\r\nOK\r\n" + message + "0,0\r\n");
  EXPECT_EQ(PoolRequests, (std::vector<std::uint32_t>{SmallestPoolSize, 0, SmallestPoolSize}));
}

// A clock that moves on by one ms at every read, and jumps by SizingJump at
// the second read: the one that ends the sizing of the stores.
std::uint64_t FakeNow;
unsigned ClockReads;
std::uint64_t SizingJump;
std::uint64_t SteppingClock() {
  if (++ClockReads == 2) FakeNow += SizingJump;
  return FakeNow++;
}
std::uint32_t MatchBudgetOf200() { return 200; }

// The clock reads of the proof search engine::Think runs for the limits,
// on two stones of a fresh game: it stops at the read where its budget is
// spent, one read per ms, so the reads tell the budget it got.
unsigned SearchReadsFor(std::uint32_t poolNodes, std::uint64_t sizingMs) {
  ResetFrontEnd();
  EXPECT_TRUE(StartGame(17));
  engine::Place({7, 7}, 2);
  engine::Place({8, 8}, 1);
  engine::Place({6, 8}, 2);
  SearchLimits limits;
  limits.clock = SteppingClock;
  limits.timeBudget = MatchBudgetOf200;
  limits.poolNodes = poolNodes;
  FakeNow = 1000;
  ClockReads = 0;
  SizingJump = poolNodes != 0 ? sizingMs : 0;
  engine::Think(limits);
  return ClockReads - (poolNodes != 0 ? 2 : 0);
}

// The time the sizing takes comes out of the search's budget, down to the
// least budget of 10 ms; without a sizing the budget is the match's.
TEST_F(AnalysisCommands, TheSizingTimeComesOutOfTheBudget) {
  InitHashKeys();
  const unsigned whole = SearchReadsFor(0, 0);
  EXPECT_NEAR(whole, 200, 3);
  EXPECT_NEAR(SearchReadsFor(NodePoolSize, 30), whole - 30, 1);
  EXPECT_NEAR(SearchReadsFor(NodePoolSize, 500), whole - 190, 1);
}

// show_detail follows the number rules: any whole number but 0 turns the
// detail on, anything else is not stored.
TEST_F(AnalysisCommands, ShowDetailFollowsTheNumberRules) {
  const struct {
    const char* info;
    bool on;
  } cases[] = {
      {"", false},
      {"INFO show_detail 1\n", true},
      {"INFO show_detail 1\nINFO show_detail 0\n", false},
      {"INFO show_detail -5\n", true},
      {"INFO show_detail x\n", false},
      {"INFO show_detail 1\nINFO show_detail x\n", true},
      {"INFO show_detail 1\nINFO show_detail\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    ResetFrontEnd();
    Run(c.info);
    EXPECT_EQ(ShowDetail != 0, c.on);
  }
}

// The cells of a FORBID reply: four digits each, then the full stop.
std::set<std::pair<int, int>> ForbidCells(const std::string& reply) {
  std::set<std::pair<int, int>> cells;
  const std::string head = "FORBID ";
  EXPECT_EQ(reply.compare(0, head.size(), head), 0) << reply;
  std::size_t at = head.size();
  while (at + 4 <= reply.size() && reply[at] != '.') {
    for (std::size_t k = at; k < at + 4; ++k) {
      EXPECT_TRUE(reply[k] >= '0' && reply[k] <= '9') << reply;
    }
    cells.insert({std::stoi(reply.substr(at, 2)), std::stoi(reply.substr(at + 2, 2))});
    at += 4;
  }
  EXPECT_EQ(reply.substr(at), ".\r\n") << reply;
  return cells;
}

// A position as BOARD gives it, Black's stones the engine's (1), then the
// stand-in's move taken back.
std::string PositionCommands(const test_support::AdjudicatedPosition& position,
                             const std::string& rule) {
  std::string commands = "START 15\nINFO rule " + rule + "\nBOARD\n";
  for (std::size_t k = 0; k < position.stones.size(); ++k) {
    commands += std::to_string(position.stones[k].first) + "," +
                std::to_string(position.stones[k].second) + "," + (k % 2 == 0 ? "1" : "2") + "\n";
  }
  return commands + "DONE\nTAKEBACK\n";
}

// On every adjudicated renju position (Black to move, every forbidden cell
// judged by a program independent of this one) the reply lists exactly the
// forbidden cells. With White to move, and under the other rules, there is
// none to list.
TEST_F(AnalysisCommands, ShowForbidListsTheAdjudicatedCells) {
  const auto positions = test_support::ReadAdjudicatedPositions();
  ASSERT_FALSE(positions.empty());
  int listed = 0;
  for (const auto& position : positions) {
    SCOPED_TRACE("line " + std::to_string(position.line));
    ResetFrontEnd();
    Run(PositionCommands(position, "4"));
    const std::string reply = Run("YXSHOWFORBID\n");
    std::set<std::pair<int, int>> expected;
    for (const auto& [cell, kind] : position.forbidden) expected.insert(cell);
    ASSERT_EQ(ForbidCells(reply), expected) << reply;
    listed += static_cast<int>(expected.size());
    if (expected.empty()) continue;
    EXPECT_EQ(Run("TAKEBACK\nYXSHOWFORBID\n"), "OK\r\nFORBID .\r\n") << "White to move";
    for (const char* rule : {"0", "1"}) {
      ResetFrontEnd();
      Run(PositionCommands(position, rule));
      EXPECT_EQ(Run("YXSHOWFORBID\n"), "FORBID .\r\n") << "rule " << rule;
    }
  }
  EXPECT_GT(listed, 400);
  ResetFrontEnd();
  EXPECT_EQ(Run("YXSHOWFORBID\n"), "FORBID .\r\n") << "no board";
}

// The detail line's format, field by field: the figures are the report's
// own, so the text is exact. The longest figures and a full line of moves
// stay within the line's capacity.
TEST(DetailLine, WritesEveryFieldOfTheReport) {
  DetailLine line;
  SearchReport proof{};
  proof.type = SearchType::Proof;
  proof.hasNumbers = true;
  proof.proofNumber = 12;
  proof.disproofNumber = ReportInfinity;
  proof.nodes = 5000;
  proof.ms = 250;
  proof.pv[0] = {7, 7};
  proof.pv[1] = {14, 0};
  proof.pvLength = 2;
  EXPECT_EQ(line.Format(proof),
            "MESSAGE proof pn 12 dn inf score none nodes 5000 nps 20000 ms 250 pv 7,7 14,0\r\n");
  proof.proofNumber = 0;
  proof.verdict = ReportVerdict::Win;
  proof.distance = 3;
  proof.ms = 0;
  EXPECT_EQ(line.Format(proof),
            "MESSAGE proof pn 0 dn inf score win in 3 nodes 5000 nps 5000000 ms 0 pv 7,7 14,0\r\n");

  SearchReport evaluation{};
  evaluation.type = SearchType::AlphaBeta;
  evaluation.depth = 6;
  evaluation.score = -140;
  evaluation.nodes = 100;
  evaluation.ms = 1000;
  EXPECT_EQ(line.Format(evaluation),
            "MESSAGE alphabeta depth 6 score -140 nodes 100 nps 100 ms 1000 pv\r\n");
  evaluation.verdict = ReportVerdict::Loss;
  evaluation.distance = 4;
  EXPECT_EQ(line.Format(evaluation),
            "MESSAGE alphabeta depth 6 score loss in 4 nodes 100 nps 100 ms 1000 pv\r\n");

  SearchReport longest{};
  longest.type = SearchType::AlphaBeta;
  longest.depth = 1000;
  longest.hasNumbers = true;
  longest.proofNumber = longest.disproofNumber = 0x3FFFFFFF;
  longest.verdict = ReportVerdict::Loss;
  longest.distance = 1000000;
  longest.nodes = longest.ms = 0xFFFFFFFF;
  for (auto& move : longest.pv) move = {19, 19};
  longest.pvLength = ReportPvCapacity;
  const std::string text(line.Format(longest));
  EXPECT_LE(text.size(), DetailLineCapacity + 2);
  EXPECT_EQ(text.substr(text.size() - 8), " 19,19\r\n");
  std::size_t moves = 0;
  for (std::size_t at = text.find("19,19"); at != std::string::npos;
       at = text.find("19,19", at + 1))
    ++moves;
  EXPECT_EQ(moves, ReportPvCapacity);
}

}  // namespace
}  // namespace tarvik
