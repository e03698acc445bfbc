// What every driver of whole games against the engine executable needs: its
// own board (the referee), the one form of a move reply, the replies that
// are not moves, and the thinking budget that the engine works out from the
// manager's INFO settings.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/game_rules.h"

namespace tarvik {

class EngineProcess;

using Clock = std::chrono::steady_clock;

inline constexpr const char* ByeReply = "MESSAGE See you in hell!\r\n";
inline constexpr const char* OkReply = "OK\r\n";
// The wait for the replies that are not moves (START, TAKEBACK, END, ...).
inline constexpr int CommandTimeoutMs = 5000;
// How long past its turn limit a move reply is still waited for, so that a
// late reply is reported with its time rather than as silence.
inline constexpr int LateWaitMs = 1000;

int MillisecondsSince(Clock::time_point start);

// A line as it can be read in a report: quoted, with CR, LF and other
// control bytes spelled out.
std::string Quoted(std::string_view text);

// What to report when no reply came in waitedMs: tells a process that ended
// (a crash, or an exit) from one that is still running and silent.
std::string Silence(EngineProcess& process, const std::string& what, int waitedMs);

// The only form of a move reply: "x,y\r\n", plain decimal numbers.
bool ParseMoveReply(std::string_view line, int& x, int& y);

// "x,y"
std::string Pair(int x, int y);

// The engine's own thinking time for a search, in ms, from the INFO
// settings; `fresh` is true for the first timed search of a game, which
// gets less. A search with fewer than two stones on the board has no clock.
int ThinkingBudget(int timeoutTurn, long long timeLeft, int timeoutMatch, bool fresh);

struct Stone {
  int x, y, seat;
  bool operator==(const Stone&) const = default;
};

// What a stone on an empty cell does under the game's rule.
enum class MoveOutcome : std::uint8_t {
  GoesOn,     // no win: the game goes on
  Wins,       // a five that the rule counts: the seat wins
  Overline,   // six or more in a row that wins nothing (exact five): the game goes on
  Forbidden,  // a forbidden move of Black (renju): Black loses at once
};

struct MoveVerdict {
  MoveOutcome outcome = MoveOutcome::GoesOn;
  referee::Forbidden forbidden = referee::Forbidden::None;  // why, for MoveOutcome::Forbidden
};

// The driver's own board; the seats are 1 and 2. Black is the seat of the
// first stone, or on an empty board the seat to move.
class Referee {
 public:
  void Clear(int size, referee::GameRule rule = referee::GameRule::Freestyle);
  int Size() const { return board_.Size(); }
  referee::GameRule Rule() const { return rule_; }
  bool Inside(int x, int y) const { return board_.Inside(x, y); }
  int At(int x, int y) const { return board_.At(x, y); }
  bool Full() const { return static_cast<int>(history_.size()) == Size() * Size(); }
  const std::vector<Stone>& History() const { return history_; }

  void Place(const Stone& stone);
  void TakeBackLast();

  // Whether the seat is Black, when it is to move.
  bool IsBlack(int seat) const { return history_.empty() || history_.front().seat == seat; }

  // What a stone of the seat, to move, on the empty cell (x, y) does under
  // the rule.
  MoveVerdict Judge(int x, int y, int seat) const;

  // The longest line of the seat's stones through (x, y), counting a stone
  // of the seat on (x, y) itself whatever stands there.
  int LineThrough(int x, int y, int seat) const;

  // Whether a stone of the seat on the empty cell (x, y) would make an open
  // four: four in a row with an empty cell inside the board at both ends.
  bool OpenFourThrough(int x, int y, int seat) const;

  // A stone within `reach` cells of (x, y) in both directions.
  bool NearStone(int x, int y, int reach = 2) const;

  // Whether a stone of the seat, to move, on the empty cell (x, y) makes
  // six or more in a row that wins nothing under the rule, on a cell where
  // the other seat could neither win at once nor make a four: a move played
  // for a five that is none, a false win. (A six that blocks a five or a
  // four is a defence.)
  bool FalseWin(int x, int y, int seat) const;

 private:
  referee::GameRule rule_ = referee::GameRule::Freestyle;
  referee::RuleBoard board_;
  std::vector<Stone> history_;
};

}  // namespace tarvik
