#include "mozek/game.h"

#include "mozek/evaluation/threat_map.h"
#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/stones.h"
#include "mozek/search/node_store.h"

namespace tarvik {

bool StartGame(std::uint16_t width) {
  if (!IsValidWidth(width)) return false;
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
