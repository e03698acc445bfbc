// Soak games: whole games against the real engine executable, through its
// command loop, as a tournament manager plays them. The driver keeps its own
// board (the referee) and checks every reply of the engine: one line "x,y"
// with CR LF, on an empty cell of the board, within the turn limit.
//
// A game: START n, INFO rule right after it, and the manager's other INFO
// lines (timeout_turn, timeout_match, max_memory, and time_left before every
// move), then BEGIN or TURN for each move of the engine, until a five that
// the rule counts, a forbidden move, a full board or the move limit, then END
// (answered, and the process exits with status 0). Along the way, chosen by
// the game's seed: TAKEBACK of the last two moves, RESTART, and resumptions,
// where the engine gets the current position as a BOARD block (its own
// stones who 1, the others who 2) after a new process or a new START.
//
// The rule: freestyle, exact five or renju, from the INFO rule value (see
// RuleOfInfo); Black is the side that moved first. A forbidden move of the
// engine fails the game. A false win of the engine (six or more in a row
// that wins nothing, not played as a block) is listed, and the game goes on.
//
// Two opponents: a random-but-legal player (mostly cells near the stones,
// often a winning or blocking move, never a forbidden one while it has
// another), or a second engine process, with the
// moves relayed between the two.
//
// Reproducing a game: every choice of the driver comes from generators seeded
// by the game's seed. The events (take-backs, restarts, resumptions, who
// begins) depend on the seed alone; the random opponent's cells depend on the
// seed and on the engine's replies, which depend on where each search stopped
// on its clock. A failure carries the seed, the game record and every line
// sent to the failing engine process, which can be piped into a fresh one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_rules.h"

namespace tarvik {

enum class SoakOpponent : std::uint8_t {
  Random,  // a seeded random-but-legal player
  Engine,  // a second engine process
};

// Chances per turn, in thousandths.
struct SoakEventRates {
  int takeBack = 15;    // after an engine's move: TAKEBACK of it and of the move before
  int restart = 5;      // after a move: RESTART (at most once a game)
  int newProcess = 10;  // before an engine's move: END, a new process, START and BOARD
  int startAgain = 10;  // before an engine's move: START n again, then BOARD
};

struct SoakGameSettings {
  std::uint64_t seed = 1;
  int size = 15;
  SoakOpponent opponent = SoakOpponent::Random;
  int timeoutTurn = 1000;     // ms: INFO timeout_turn, and the turn limit of every reply
  int timeoutMatch = 200000;  // ms: INFO timeout_match; time_left counts down from it
  // Added to the turn limit of the first move request of each engine
  // process only: that request also builds the engine's pattern tables.
  int startupAllowance = 0;
  int moveLimit = 0;  // stones on the board that end a game; 0: only five or a full board
  int rule = 0;       // INFO rule, and the rule the game is judged by
  // Non-empty: sent as INFO search_type with the other settings.
  std::string searchType;
  SoakEventRates rates;
  std::string enginePath;  // empty: EngineProcess::DefaultEnginePath()
};

// Forbidden: the random player, as Black under renju, had only forbidden
// cells left.
enum class SoakOutcome : std::uint8_t { Five, FullBoard, MoveLimit, Forbidden, Failed };

struct SoakGameResult {
  SoakOutcome outcome = SoakOutcome::Failed;
  // Seat 1 is the engine (against the random player) or the first engine
  // process; seat 2 the random player or the second process.
  int winner = 0;       // seat that made five, or the other side's forbidden move; else 0
  int beganSeat = 0;    // seat that moved first in the game that ended
  int moves = 0;        // stones played, taken-back ones included
  int stonesAtEnd = 0;  // stones on the board when the game ended
  int engineMoves = 0;  // move replies checked
  int takeBacks = 0;    // TAKEBACK events (two stones each)
  int restarts = 0;
  int newProcesses = 0;  // resumptions on a new process
  int startsAgain = 0;   // resumptions after START on the same process
  // The slowest reply, the turn limit it had and the engine's own thinking
  // budget for it (0 for a search without a clock).
  int slowestReply = 0;
  int slowestLimit = 0;
  int slowestBudget = 0;
  // The most a timed reply took beyond the engine's thinking budget.
  int largestOverBudget = 0;
  std::string failure;  // empty when the game passed every check
  // Why the engine's move that failed the game was forbidden, else None.
  referee::Forbidden forbidden = referee::Forbidden::None;
  std::vector<std::string> falseWins;  // the engine's false wins, each with the game's settings
  std::string record;                  // the game: settings, moves and events
};

// Plays one whole game and referees it.
SoakGameResult PlaySoakGame(const SoakGameSettings& settings);

// The seed of game `index` of a run with the seed `runSeed`.
std::uint64_t SoakGameSeed(std::uint64_t runSeed, int index);

// A generator for the driver's choices, the same on every platform.
class SoakRandom {
 public:
  explicit SoakRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  int Below(int bound);          // 0 .. bound-1
  bool Chance(int thousandths);  // true with the chance thousandths/1000

 private:
  std::uint64_t state_;
};

const char* SoakOpponentName(SoakOpponent opponent);

}  // namespace tarvik
