// Placeholder until the threat map lands.
#include "mozek/evaluation/threat_map.h"

#include <cstring>

#include "mozek/position/board.h"

namespace tarvik {

std::uint32_t CellScore1[CellArraySize];
std::uint32_t CellScore2[CellArraySize];
std::uint32_t CellScoreSum[CellArraySize];
std::uint8_t BoardSnapshotStorage[BoardStorageSize];
std::uint8_t RowDirty[21];
std::uint8_t ColumnDirty[21];
std::uint8_t AntiDiagonalDirty[45];
std::uint8_t DiagonalDirty[45];

void RefreshEvaluation() {}
void EvaluateLine(std::uint16_t, std::uint16_t, std::uint16_t) {}
void ClearCellScores() {}
void ClearDirtyFlags() {}
void TakeBoardSnapshot() { std::memcpy(BoardSnapshotStorage, BoardStorage, BoardStorageSize); }

}  // namespace tarvik
