// The engine as the command loop drives it: all the loop uses of it.
//
// One game at a time. Cells are named by protocol coordinates, column x and
// row y counted from 0, and are checked at their full value, so that no
// large number wraps around onto the board. Stone codes are the board's:
// 1 for the engine's stones, 2 for the opponent's.
#pragma once

#include <cstdint>

#include "dyno/game_rule.h"
#include "mozek/search/search_limits.h"
#include "mozek/types.h"

namespace tarvik::engine {

struct Point {
  std::int64_t x;
  std::int64_t y;
};

// The engine's start-up step, once per process before the first game: fills
// the hash keys.
void Prepare();

enum class StartResult { Started, SizeRefused };

// START: a new game on an empty board of size by size cells, 5 to 20. Any
// other size is refused and changes nothing.
StartResult Start(std::int64_t size);

// RESTART: an empty board of the same size, every per-game state cleared.
// Needs a started game.
void Restart();

// The rule of the game on the board and of every later game (freestyle
// until set). The kept search graph is dropped when it changes.
void SetRule(GameRule rule);

enum class CellCheck { Empty, Outside, Occupied };

// Whether a stone can go on the cell; before the first START every cell is
// outside.
CellCheck Check(Point cell);

// A stone of code 1 or 2 on a cell that Check found empty.
void Place(Point cell, std::uint8_t code);

// Stones on the board.
int StoneCount();

// Removes the stone placed last; needs one.
void TakeBack();

// No empty cell is left.
bool BoardIsFull();

// At most every cell of the largest board.
constexpr int MaxForbiddenCells = MaxBoardSize * MaxBoardSize;

// Under renju with Black to move, the empty cells where a Black stone is
// forbidden, row by row from y = 0 and along each row from x = 0, into
// cells (MaxForbiddenCells of them); gives how many. Black is to move when
// both players have as many stones, and the engine's stones (code 1) are
// then Black's, as the search has it. 0 under the other rules, with White to
// move, or before the first START.
int ForbiddenToBlack(Point* cells);

// The engine's move in the position on the board, searched within the
// limits. The position is left as it was: the caller checks the move and
// places it. A cell outside the board when there is no move to give. The
// search stores are sized first when the limits ask for a pool (the first
// search of a game), else the default pool when none is in effect yet; the
// sizing's time comes out of the budget.
Point Think(const SearchLimits& limits);

}  // namespace tarvik::engine
