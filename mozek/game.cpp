#include "mozek/game.h"

#include "dyno/pattern_tables.h"
#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/four_table.h"
#include "mozek/search/node_store.h"
#include "mozek/search/score_table.h"
#include "mozek/search/think.h"
#include "mozek/search/transposition.h"

namespace tarvik {

namespace {

// The first START of a process builds the pattern tables and faults the
// large tables of a fixed size in: no manager times START as a move. The
// search stores, whose size a memory limit may set, come later.
void PrepareTables() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  PreparePatternTables();
  PrepareScoreTable();
}

}  // namespace

bool StartGame(std::uint16_t width) {
  if (!IsValidWidth(width)) return false;
  EnsureSearchStore();
  return StartGameKeepingStore(width);
}

bool StartGameKeepingStore(std::uint16_t width) {
  if (!IsValidWidth(width)) return false;
  PrepareTables();
  BuildBoardGeometry(width);
  ResetGame();
  return true;
}

void ResetGame() {
  MoveCount = 0;
  ClearRootNode();
  ClearCellScores();
  ClearBoardCells();
  ClearDirtyFlags();
  ClearNodeStamps();
  ClearPositionKeys();
  ClearUpdateQueue();
  ClearScoreTable();
  ClearFourTable();
  TakeBoardSnapshot();
}

void PlaceStone(std::uint16_t column, std::uint16_t row, std::uint8_t code) {
  PutStone(column, row, code);
  FollowMove(code, MoveList[MoveCount]);
}

void SetGameRule(GameRule rule) { SetGameRules({rule, EvaluationRules.black}); }

void TakeBack() {
  RemoveLastStone();
  ClearRootNode();
}

}  // namespace tarvik
