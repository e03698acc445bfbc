// The rule sets a game is judged by, and what they say of a stone on an
// empty cell: whether it makes a five that wins, and under renju whether it
// is a forbidden move of Black. Written from the rules alone, plainly and
// apart from the engine's own code, so that the drivers cross-check it. Its
// names live in a namespace of their own, apart from the engine's rule.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvik::referee {

// From the value of INFO rule: bit 4 renju, else bit 1 exact five, else
// freestyle; the other bits (2, a continuous game; 8) are not the
// referee's business.
enum class GameRule : std::uint8_t {
  Freestyle,  // five or more in a row wins
  ExactFive,  // only exactly five wins, for both; six or more wins nothing
  Renju,      // White: five or more wins. Black: exactly five; forbidden moves lose
};

GameRule RuleOfInfo(int value);
const char* RuleName(GameRule rule);

// Why a move of Black is forbidden under renju; the value is the number of
// the shape (a three, a four, a six).
enum class Forbidden : std::uint8_t { None = 0, DoubleThree = 3, DoubleFour = 4, Overline = 6 };

const char* ForbiddenName(Forbidden kind);

// A square board of cells: 0 empty, else the seat (1 or 2) of the stone.
class RuleBoard {
 public:
  // The four lines through a cell, by their steps.
  static constexpr int Lines = 4;
  static constexpr int Steps[Lines][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

  void Clear(int size);
  int Size() const { return size_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }
  int At(int x, int y) const { return cells_[static_cast<std::size_t>(y * size_ + x)]; }
  void Set(int x, int y, int seat) { cells_[static_cast<std::size_t>(y * size_ + x)] = seat; }

  // The cell `k` steps from (x, y) along line d, as the seat on it, or -1
  // off the board.
  int Along(int x, int y, int d, int k) const;

  // The stones of the seat in a row from the cell after (x, y) on, along
  // line d, forwards (sign 1) or backwards (sign -1).
  int Reach(int x, int y, int seat, int d, int sign) const;

  // The stones of the seat in a row along line d through (x, y), counting a
  // stone of the seat on (x, y) itself whatever stands there.
  int Run(int x, int y, int seat, int d) const;

  // Whether a stone of the seat on (x, y) makes five in a row on some line:
  // exactly five when `exact`, else five or more.
  bool MakesFive(int x, int y, int seat, bool exact) const;

  // Whether a stone of Black, the seat `black`, on the empty cell (x, y) is
  // a forbidden move under renju, and why. A move that makes exactly five
  // is never forbidden.
  Forbidden ForbiddenFor(int x, int y, int black) const;

 private:
  // ForbiddenFor on this board, which it changes and restores, on a level
  // of the nested checks of straight-four points (the move is on level 1).
  Forbidden Judge(int x, int y, int black, int level);

  // With a Black stone on (x, y): the fours through it on line d, each a set
  // of four stones that one more stone makes exactly five (a straight four
  // is one set with two such cells).
  int FoursThrough(int x, int y, int black, int d) const;

  // With a Black stone on (x, y): whether line d holds a three through it,
  // a cell where one more stone, itself not forbidden, makes a straight
  // four with it.
  bool ThreeThrough(int x, int y, int black, int d, int level);

  // With Black stones on (x, y) and on the cell `k` steps along line d:
  // whether they stand in a straight four, four in a row where a stone at
  // either end makes exactly five.
  bool StraightFour(int x, int y, int black, int d, int k) const;

  int size_ = 0;
  std::vector<int> cells_;
};

}  // namespace tarvik::referee
