// The evaluation search's score table on its own: what a probe finds, which
// store gives way to which, the move a same-position store keeps, the keys
// of the two sides to move, and decided scores kept as distances from the
// position.
#include "mozek/search/score_table.h"

#include <gtest/gtest.h>

#include "mozek/types.h"

namespace tarvik {
namespace {

// Keys that share slot 77 and differ above the slot bits.
constexpr std::uint64_t Slot = 77;
constexpr std::uint64_t KeyA = (std::uint64_t{1} << 40) | Slot;
constexpr std::uint64_t KeyB = (std::uint64_t{2} << 40) | Slot;
static_assert(KeyA % ScoreTableSize == KeyB % ScoreTableSize);

// Every test starts on an empty table in a search of its own, as the
// evaluation search does: aged before its first store.
class ScoreTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AgeScoreTable();
    ClearScoreTable();
    AgeScoreTable();
  }
};

TEST_F(ScoreTableTest, ProbeFindsOnlyTheKeyStored) {
  EXPECT_EQ(ProbeScore(KeyA), nullptr);
  EXPECT_EQ(ProbeScore(0), nullptr) << "an empty entry is no entry of key 0";
  StoreScore(KeyA, 5, -123, ScoreBound::Lower, 300);
  const ScoreEntry* entry = ProbeScore(KeyA);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->score, -123);
  EXPECT_EQ(entry->depth, 5);
  EXPECT_EQ(entry->bound, ScoreBound::Lower);
  EXPECT_EQ(entry->move, 300);
  EXPECT_EQ(ProbeScore(KeyB), nullptr) << "another key of the same slot";
}

TEST_F(ScoreTableTest, ClearEmptiesWhatASearchStored) {
  StoreScore(KeyA, 5, 10, ScoreBound::Exact, 300);
  ClearScoreTable();
  EXPECT_EQ(ProbeScore(KeyA), nullptr);
}

// Within one search another position takes the slot only from an entry no
// deeper than its own store.
TEST_F(ScoreTableTest, WithinASearchTheDeeperEntryStays) {
  StoreScore(KeyA, 6, 10, ScoreBound::Exact, 300);
  StoreScore(KeyB, 2, 20, ScoreBound::Exact, 301);
  ASSERT_NE(ProbeScore(KeyA), nullptr) << "a shallower store took the slot";
  EXPECT_EQ(ProbeScore(KeyA)->score, 10);
  EXPECT_EQ(ProbeScore(KeyB), nullptr);

  StoreScore(KeyB, 8, 30, ScoreBound::Upper, 302);
  EXPECT_EQ(ProbeScore(KeyA), nullptr) << "a deeper store did not take the slot";
  ASSERT_NE(ProbeScore(KeyB), nullptr);
  EXPECT_EQ(ProbeScore(KeyB)->score, 30);
  EXPECT_EQ(ProbeScore(KeyB)->move, 302);
}

// An earlier search's entry gives way to any store of a new one; the new
// search's entry then keeps its slot by depth again.
TEST_F(ScoreTableTest, ANewSearchReplacesOlderEntriesAtAnyDepth) {
  StoreScore(KeyA, 9, 10, ScoreBound::Exact, 300);
  AgeScoreTable();
  StoreScore(KeyB, 1, 20, ScoreBound::Lower, 301);
  EXPECT_EQ(ProbeScore(KeyA), nullptr) << "the old deep entry held its slot";
  ASSERT_NE(ProbeScore(KeyB), nullptr);
  EXPECT_EQ(ProbeScore(KeyB)->score, 20);

  StoreScore(KeyA, 0, 40, ScoreBound::Exact, 303);
  EXPECT_EQ(ProbeScore(KeyA), nullptr) << "the new entry gave way to a shallower store";
  EXPECT_NE(ProbeScore(KeyB), nullptr);
}

// A store of the same position replaces its score; with no move of its own
// it keeps the move the entry had. Another position's move is never kept.
TEST_F(ScoreTableTest, AStoreWithoutAMoveKeepsTheSamePositionsMove) {
  StoreScore(KeyA, 3, 10, ScoreBound::Lower, 300);
  StoreScore(KeyA, 4, 15, ScoreBound::Upper, 0);
  ASSERT_NE(ProbeScore(KeyA), nullptr);
  EXPECT_EQ(ProbeScore(KeyA)->move, 300);
  EXPECT_EQ(ProbeScore(KeyA)->score, 15);
  EXPECT_EQ(ProbeScore(KeyA)->depth, 4);
  EXPECT_EQ(ProbeScore(KeyA)->bound, ScoreBound::Upper);

  StoreScore(KeyA, 4, 15, ScoreBound::Upper, 301);
  EXPECT_EQ(ProbeScore(KeyA)->move, 301) << "a store's own move replaces the old one";

  StoreScore(KeyB, 7, 25, ScoreBound::Exact, 0);
  ASSERT_NE(ProbeScore(KeyB), nullptr);
  EXPECT_EQ(ProbeScore(KeyB)->move, 0) << "took the move of another position";
}

// The same stones with either side to move are two positions: each side's
// entry is found under its own key only.
TEST_F(ScoreTableTest, TheSideToMoveIsPartOfTheKey) {
  for (const std::uint64_t stones : {KeyA, KeyB, std::uint64_t{0}, ~std::uint64_t{0}}) {
    const std::uint64_t own = ScoreKey(stones, CellOwn);
    const std::uint64_t other = ScoreKey(stones, CellOther);
    EXPECT_NE(own, other);
    AgeScoreTable();
    ClearScoreTable();
    AgeScoreTable();
    StoreScore(own, 4, 111, ScoreBound::Exact, 300);
    EXPECT_EQ(ProbeScore(other), nullptr);
    StoreScore(other, 4, 222, ScoreBound::Exact, 301);
    const ScoreEntry* mine = ProbeScore(own);
    const ScoreEntry* theirs = ProbeScore(other);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->score, 222);
    // Both may be kept or one may have taken the other's slot, but neither
    // reads the other's score.
    if (mine != nullptr) {
      EXPECT_EQ(mine->score, 111);
    }
  }
  // Different stones with the same side to move stay apart too.
  EXPECT_NE(ScoreKey(KeyA, CellOther), ScoreKey(KeyB, CellOther));
}

// A score stored at one ply and read back at another: a win or loss keeps
// its distance from the position, so it reads as found that many plies
// below the new ply; an undecided score reads as it was.
struct DistanceCase {
  const char* name;
  int score;  // as the search found it, at storePly from its root
  int storePly;
  int probePly;
  int expected;  // as the search at probePly must read it
};

const DistanceCase DistanceCases[] = {
    // Won 2 plies below the position, which was at ply 3: at ply 7 it is
    // still won 2 plies below it, at ply 9 from the root.
    {"win, deeper", WinScore - 5, 3, 7, WinScore - 9},
    {"win, shallower", WinScore - 9, 7, 3, WinScore - 5},
    {"loss, deeper", -(WinScore - 5), 3, 7, -(WinScore - 9)},
    {"loss, shallower", -(WinScore - 9), 7, 3, -(WinScore - 5)},
    {"win in the position", WinScore - 4, 4, 1, WinScore - 1},
    {"undecided, positive", 850, 3, 7, 850},
    {"undecided, negative", -850, 7, 3, -850},
    {"undecided, at the bound", WinBound, 3, 7, WinBound},
    {"undecided, at the negative bound", -WinBound, 7, 3, -WinBound},
    {"zero", 0, 2, 9, 0},
};

TEST_F(ScoreTableTest, DecidedScoresKeepTheirDistanceFromThePosition) {
  for (const DistanceCase& c : DistanceCases) {
    StoreScore(KeyA, 4, ScoreToTable(c.score, c.storePly), ScoreBound::Exact, 300);
    const ScoreEntry* entry = ProbeScore(KeyA);
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_EQ(ScoreFromTable(entry->score, c.probePly), c.expected) << c.name;
    // Read back at the ply it was found at, it is the same score.
    EXPECT_EQ(ScoreFromTable(entry->score, c.storePly), c.score) << c.name;
  }
}

}  // namespace
}  // namespace tarvik
