#include "mozek/game.h"

#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/node_store.h"
#include "mozek/search/think.h"
#include "protocol/match_settings.h"

namespace tarvik {

const char* StartGame(std::uint16_t width) {
  if (!IsValidWidth(width)) return StartReplySizeError;
  BuildBoardGeometry(width);
  ResetGame();
  return StartReplyOk;
}

void ResetGame() {
  MoveCount = 0;
  ClearRootNode();
  SearchBudget = 0;
  ClearCellScores();
  ClearBoardCells();
  ClearDirtyFlags();
  ClearNodeStamps();
  ClearPositionKeys();
  ClearUpdateQueue();
  FreshGame = 1;
  TakeBoardSnapshot();
}

void PlaceStone(std::uint16_t column, std::uint16_t row, std::uint8_t code) {
  PutStone(column, row, code);
  FollowMove(code, MoveList[MoveCount]);
}

void TakeBack() {
  RemoveLastStone();
  ClearRootNode();
}

}  // namespace tarvik
