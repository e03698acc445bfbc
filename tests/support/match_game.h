// Match games: two engine executables, A and B, play each other through
// their command loops as a tournament manager plays them, and the driver
// referees every reply.
//
// A game: each engine gets its own process, START n and the manager's INFO
// lines (rule, timeout_turn, timeout_match, max_memory). The game starts
// from an opening of a few stones, black first. Each engine's first move
// request is a BOARD block with the position (its own stones who 1), every
// later one a TURN with the other engine's move, each after INFO time_left:
// what is left of timeout_match for this engine in this game, less the wall
// time of each of its replies so far. The game ends with a five that the
// rule counts, or a forbidden move, or a draw on a full board or at the move
// limit, then END to both.
//
// The rule, from the INFO rule value (see RuleOfInfo): freestyle, five or
// more wins; exact five, only five wins, and six or more is a false win,
// listed, and the game goes on; renju, five or more wins for White, five for
// Black, and a forbidden move of Black loses at once.
//
// A fault loses the game for the engine that made it: a reply that is not one
// line "x,y", a move outside the board or on a stone, a reply later than the
// turn limit plus the tolerance, a match clock that runs out, a crash or
// silence. Faults at END, after the game, are reported and leave the result.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/game_referee.h"

namespace tarvik {

class EngineProcess;

struct MatchSettings {
  int size = 15;
  int rule = 0;               // INFO rule, and the rule the game is judged by
  int timeoutTurn = 5000;     // ms: INFO timeout_turn
  int timeoutMatch = 120000;  // ms: INFO timeout_match, each engine's clock for one game
  int tolerance = 100;        // ms past timeout_turn before a reply is a fault
  // Added to the turn limit of each process's first move request, which
  // also builds the engine's pattern tables.
  int startupAllowance = 0;
  int moveLimit = 0;  // stones on the board that end a game as a draw; 0: only a full board
  long long maxMemory = 367001600;  // INFO max_memory (350 MiB)
  // Above 0: sent as INFO max_node after START, so that every search stops
  // at a node count and the games repeat exactly.
  int maxNode = 0;
  // Non-empty: sent as INFO search_type after START, to engine A (entry 0)
  // and engine B (entry 1), so that one executable can play itself.
  std::string searchType[2];
  // An outside engine at engine A (entry 0) or B (entry 1): its lines that
  // only inform (MESSAGE, DEBUG, and ERROR, which some engines answer an
  // INFO key they do not know with) are skipped, and a line may end in
  // "\n" alone, as managers allow; every other check holds.
  bool outside[2] = {false, false};
};

// A cell of an opening; the stones alternate in colour, black first.
struct Cell {
  int x, y;
  bool operator==(const Cell&) const = default;
};
using Opening = std::vector<Cell>;

// `count` different openings of minStones to maxStones stones in the 5x5
// square at the centre of the board, drawn from the seed.
std::vector<Opening> MatchOpenings(std::uint64_t seed, int count, int size, int minStones,
                                   int maxStones);

// Whether neither side has a four or an open three: no empty cell where a
// stone of either side makes five or more, or an open four.
bool QuietPosition(const Referee& referee);

// The first position of a game (its cells in order, black first) with
// minStones to maxStones stones that is quiet; empty when there is none.
Opening QuietPositionOf(const Opening& game, int size, int minStones, int maxStones);

// A position as text, "x,y x,y ...", black first, and back; ParsePosition
// refuses cells off a board of the size and cells given twice.
std::string PositionText(const Opening& position);
bool ParsePosition(const std::string& text, int size, Opening& position);

// The think times of one engine: the wall time from the end of each move
// request to its reply, and how it compares with the thinking budget that
// the engine works out from the INFO settings.
struct ThinkTimes {
  int moves = 0;
  long long totalMs = 0;
  int maxMs = 0;
  int timed = 0;           // moves with a clock (two or more stones on the board)
  int overEighty = 0;      // timed moves that took more than 80% of their budget
  double budgetShare = 0;  // the sum over timed moves of time / budget

  void Add(int elapsed, int budget);
  void Add(const ThinkTimes& other);
  int MeanMs() const { return moves > 0 ? static_cast<int>(totalMs / moves) : 0; }
  double MeanShare() const { return timed > 0 ? budgetShare / timed : 0; }
};

// One engine process in a game, seen from the manager.
class MatchEngine {
 public:
  // seat: 1 for engine A, 2 for engine B; the referee's stones carry it.
  MatchEngine(const std::string& path, int seat, const MatchSettings& settings);
  ~MatchEngine();
  MatchEngine(const MatchEngine&) = delete;
  MatchEngine& operator=(const MatchEngine&) = delete;

  // Starts the process: START and the INFO lines.
  bool Start();
  // Asks for a move on the referee's position (BOARD the first time, then
  // TURN with the last stone) and checks the reply; on success `cell` is the
  // move and `elapsed` and `budget` its time and thinking budget (0 without
  // a clock).
  bool Move(const Referee& referee, Cell& cell, int& elapsed, int& budget);
  // END, its reply and the exit of the process.
  bool End();

  // What went wrong, with the offending line; empty while all is well.
  const std::string& Fault() const { return fault_; }
  long long TimeLeft() const { return timeLeft_; }

 private:
  bool Send(const std::string& text);
  // The next reply line within timeoutMs, past an outside engine's
  // informing lines and with its line end made "\r\n".
  std::optional<std::string> ReadReply(int timeoutMs);
  bool Expect(const std::string& command, const char* expected);
  bool Silent(const std::string& what, int waitedMs);
  bool Fail(const std::string& what, std::string_view line = {});

  std::string path_;
  int seat_;
  MatchSettings settings_;
  std::unique_ptr<EngineProcess> process_;
  long long timeLeft_;
  bool boardSent_ = false;  // the first move request, BOARD, is done
  bool fresh_ = true;       // the first timed search of the game is still to come
  std::string lastAsked_;
  std::string fault_;
};

enum class MatchOutcome : std::uint8_t { Five, FullBoard, MoveLimit, Forbidden, Fault };

struct MatchGameResult {
  MatchOutcome outcome = MatchOutcome::Fault;
  int winner = 0;        // 1 engine A, 2 engine B, 0 a draw
  int faultSeat = 0;     // the engine whose fault or forbidden move ended the game, else 0
  std::string fault;     // the fault or forbidden move that ended the game, else empty
  std::string endFault;  // a fault at END, after the game
  int moves = 0;         // stones played after the opening
  Opening game;          // every stone of the game in order, the opening's first
  ThinkTimes times[3];   // [1] engine A, [2] engine B
  std::string record;    // the moves, each with its time in ms
  // Each false win: by whom, where and when.
  std::vector<std::string> falseWins;
};

// Plays one game from the opening, `black` (1 A, 2 B) playing its first stone.
MatchGameResult PlayMatchGame(const MatchSettings& settings, const std::string& engineA,
                              const std::string& engineB, const Opening& opening, int black);

const char* MatchOutcomeName(MatchOutcome outcome);

}  // namespace tarvik
