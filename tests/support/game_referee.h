// What every driver of whole games against the engine executable needs: its
// own board (the referee), the one form of a move reply, the replies that
// are not moves, and the thinking budget that the engine works out from the
// manager's INFO settings.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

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

// The driver's own board; the seats are 1 and 2.
class Referee {
 public:
  void Clear(int size);
  int Size() const { return size_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }
  int At(int x, int y) const { return cells_[static_cast<std::size_t>(y * size_ + x)]; }
  bool Full() const { return history_.size() == cells_.size(); }
  const std::vector<Stone>& History() const { return history_; }

  void Place(const Stone& stone);
  void TakeBackLast();

  // The longest line of the seat's stones through (x, y), counting a stone
  // of the seat on (x, y) itself whatever stands there.
  int LineThrough(int x, int y, int seat) const;

  // Whether a stone of the seat on the empty cell (x, y) would make an open
  // four: four in a row with an empty cell inside the board at both ends.
  bool OpenFourThrough(int x, int y, int seat) const;

  // A stone within `reach` cells of (x, y) in both directions.
  bool NearStone(int x, int y, int reach = 2) const;

 private:
  // The stones of the seat in a row from the cell after (x, y) on, by the
  // step (dx, dy).
  int Reach(int x, int y, int seat, int dx, int dy) const;

  int size_ = 0;
  std::vector<int> cells_;
  std::vector<Stone> history_;
};

}  // namespace tarvik
