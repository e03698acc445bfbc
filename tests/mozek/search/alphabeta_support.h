// Helpers of the evaluation search's tests: root positions set up with the
// engine to move, the search on them, and independent checks of what it
// gives (its line replayed, a move proved lost by the bounded solver).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mozek/search/alphabeta.h"
#include "search_support.h"

namespace tarvik::test_support {

// A new game on a 15x15 board (or of the size given), which clears the
// score table, under the rule, with the position on it and the engine to
// move; Black fixed from the stone counts as a search fixes it. Gives the
// root moves, the whole candidate list, in cells.
unsigned SetUpRoot(GameRule rule, const TwoSides& position, std::uint16_t* cells, int size = 15);

// Spots written "x,y x,y ...".
std::vector<Spot> Spots(const char* text);

// A game's stones in the order played, Black's first, the side to move
// after them as the engine.
TwoSides FromGame(const std::vector<Spot>& played);

// Middle games in which no decided score ends the search for some 20,000
// positions: a quiet one, and one of a game between searches of the engine.
extern const TwoSides Quiet;
extern const TwoSides GameMiddle;

// The evaluation search on the root moves under a node cap alone.
AlphaBetaResult SearchWithCap(const std::uint16_t* cells, unsigned count, std::uint32_t cap);

// An empty string when the result's line can be played from the position
// on the board (each cell empty when its turn comes, sides alternating from
// the engine's) and starts with the result's cell; else what is wrong. The
// board ends as it was.
std::string CheckLine(const AlphaBetaResult& result);

// The bounded solver's verdict for mover, to move in the position on the
// board: 1 a win by force, -1 a loss, 0 unknown.
int SolverVerdict(std::uint8_t mover);

// Whether the bounded solver proves that the opponent wins by force after
// the engine's move on cell. The board ends as it was.
bool ProvedLost(std::uint16_t cell);

}  // namespace tarvik::test_support
