#include "support/game_rules.h"

#include <algorithm>

namespace tarvik::referee {

namespace {

constexpr auto& Steps = RuleBoard::Steps;

// The levels on which threes count, under the same bound as the engine's
// judge (mozek/position/forbidden.h): the move is on level 1, the
// straight-four point of a three on level k is judged on level k + 1, and
// on the level below the last a cell is forbidden only by a double four or
// an overline.
constexpr int ThreeLevels = 4;

}  // namespace

GameRule RuleOfInfo(int value) {
  if ((value & 4) != 0) return GameRule::Renju;
  if ((value & 1) != 0) return GameRule::ExactFive;
  return GameRule::Freestyle;
}

const char* RuleName(GameRule rule) {
  switch (rule) {
    case GameRule::Freestyle:
      return "freestyle";
    case GameRule::ExactFive:
      return "exact five";
    case GameRule::Renju:
      return "renju";
  }
  return "?";
}

const char* ForbiddenName(Forbidden kind) {
  switch (kind) {
    case Forbidden::None:
      return "not forbidden";
    case Forbidden::DoubleThree:
      return "double three";
    case Forbidden::DoubleFour:
      return "double four";
    case Forbidden::Overline:
      return "overline";
  }
  return "?";
}

void RuleBoard::Clear(int size) {
  size_ = size;
  cells_.assign(static_cast<std::size_t>(size * size), 0);
}

int RuleBoard::Along(int x, int y, int d, int k) const {
  const int cx = x + k * Steps[d][0], cy = y + k * Steps[d][1];
  return Inside(cx, cy) ? At(cx, cy) : -1;
}

int RuleBoard::Reach(int x, int y, int seat, int d, int sign) const {
  int stones = 0;
  while (Along(x, y, d, sign * (stones + 1)) == seat) ++stones;
  return stones;
}

int RuleBoard::Run(int x, int y, int seat, int d) const {
  return 1 + Reach(x, y, seat, d, 1) + Reach(x, y, seat, d, -1);
}

bool RuleBoard::MakesFive(int x, int y, int seat, bool exact) const {
  for (int d = 0; d < Lines; ++d) {
    const int run = Run(x, y, seat, d);
    if (exact ? run == 5 : run >= 5) return true;
  }
  return false;
}

Forbidden RuleBoard::ForbiddenFor(int x, int y, int black) const {
  RuleBoard scratch = *this;
  return scratch.Judge(x, y, black, 1);
}

Forbidden RuleBoard::Judge(int x, int y, int black, int level) {
  if (MakesFive(x, y, black, true)) return Forbidden::None;
  if (MakesFive(x, y, black, false)) return Forbidden::Overline;
  Set(x, y, black);
  int fours = 0, threes = 0;
  for (int d = 0; d < Lines; ++d) fours += FoursThrough(x, y, black, d);
  // (A line that holds a four holds no three.)
  for (int d = 0; d < Lines && fours < 2 && level <= ThreeLevels; ++d)
    threes += ThreeThrough(x, y, black, d, level);
  Set(x, y, 0);
  if (fours >= 2) return Forbidden::DoubleFour;
  if (threes >= 2) return Forbidden::DoubleThree;
  return Forbidden::None;
}

int RuleBoard::FoursThrough(int x, int y, int black, int d) const {
  // Each window of five cells on the line that holds (x, y), with four
  // Black stones and an empty cell, no Black stone right beyond either end
  // (that would make six); the stones as bits of their steps from (x, y).
  int sets[5];
  int count = 0;
  for (int start = -4; start <= 0; ++start) {
    int stones = 0, bits = 0;
    bool open = true;
    for (int k = start; k < start + 5; ++k) {
      const int cell = Along(x, y, d, k);
      if (cell == black) {
        ++stones;
        bits |= 1 << (k + 4);
      } else if (cell != 0) {
        open = false;
      }
    }
    if (!open || stones != 4) continue;
    if (Along(x, y, d, start - 1) == black || Along(x, y, d, start + 5) == black) continue;
    if (std::find(sets, sets + count, bits) == sets + count) sets[count++] = bits;
  }
  return count;
}

bool RuleBoard::ThreeThrough(int x, int y, int black, int d, int level) {
  for (int k = -3; k <= 3; ++k) {
    if (k == 0 || Along(x, y, d, k) != 0) continue;
    const int cx = x + k * Steps[d][0], cy = y + k * Steps[d][1];
    Set(cx, cy, black);
    const bool straight = StraightFour(x, y, black, d, k);
    Set(cx, cy, 0);
    if (!straight) continue;
    if (Judge(cx, cy, black, level + 1) == Forbidden::None) return true;
  }
  return false;
}

bool RuleBoard::StraightFour(int x, int y, int black, int d, int k) const {
  const int ahead = Reach(x, y, black, d, 1), behind = Reach(x, y, black, d, -1);
  if (1 + ahead + behind != 4 || k > ahead || k < -behind) return false;
  // Both ends empty, and no Black stone beyond them.
  for (const int end : {ahead + 1, -behind - 1}) {
    const int beyond = end > 0 ? end + 1 : end - 1;
    if (Along(x, y, d, end) != 0 || Along(x, y, d, beyond) == black) return false;
  }
  return true;
}

}  // namespace tarvik::referee
