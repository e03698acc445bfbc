/*
 * Plays one whole game between two seats and checks the engine's replies against a board kept by
 * the referee. Play loops over turns: it draws the turn's events, gets a stone from EngineMove or
 * RandomMove, has the referee judge and place it, then ends the game or applies a take-back or
 * restart. Steps that talk to an engine return false once Fail has stored a message, and that
 * false travels up to Play, which leaves through Finish. For an engine seat, `held` mirrors the
 * stones its process knows, so that differences from the referee's history become TAKEBACK, TURN
 * or BOARD commands.
 */
#include "support/soak_match.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "support/engine_process.h"
#include "support/game_referee.h"

namespace tarvik {

// The state grows by a fixed odd step, so it passes through all 2^64 values before repeating.
// Overflow is intended: unsigned arithmetic wraps.
std::uint64_t SoakRandom::Next() {
  // SplitMix64: small, fast and the same everywhere.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The bound must be positive: 0 would divide by zero. A raw value of 2005 with bound 1000 gives 5.
int SoakRandom::Below(int bound) {
  return static_cast<int>(Next() % static_cast<std::uint64_t>(bound));
}

// Uses up one draw whatever the outcome. Chance(900) is true for draws 0 to 899, so 0 is never
// true and 1000 always is.
bool SoakRandom::Chance(int thousandths) { return Below(1000) < thousandths; }

std::uint64_t SoakGameSeed(std::uint64_t runSeed, int index) {
  // With index + 1, game 0 does not multiply by zero, which would leave the run's seed unmixed.
  SoakRandom mix(runSeed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index + 1)));
  return mix.Next();
}

const char* SoakOpponentName(SoakOpponent opponent) {
  return opponent == SoakOpponent::Random ? "random" : "engine";
}

namespace {

// What the driver knows of one engine process. StartProcess resets everything here but timeLeft,
// since a replacement process goes on with the same match clock; only Play and Restart refill it.
struct EngineSeat {
  std::unique_ptr<EngineProcess> process;
  std::vector<Stone> held;   // the stones the process holds, in the order it got them
  bool firstRequest = true;  // no move asked of this process yet
  // Set again by START and RESTART, whereas firstRequest is set again only by a new process.
  bool fresh = true;         // its first timed search of the game is still to come
  long long timeLeft = 0;    // ms of the match left, as the manager counts it
  std::string sent;          // every line sent to this process
  std::string lastAsked;     // the last command that has a reply
};

// The event draws of one turn. All four are drawn at every turn, used or
// not, so that the events of a game depend only on its seed.
struct TurnDraws {
  int takeBack, restart, newProcess, startAgain;
};

class SoakGame {
 public:
  // Two constants turn the one seed into two separate streams, so however many draws the random
  // player uses, the event draws stay the same.
  explicit SoakGame(const SoakGameSettings& settings)
      : settings_(settings),
        events_(settings.seed ^ 0x5EED0E7E9700A11Cull),
        player_(settings.seed ^ 0x0990E17A9A7E5EEDull) {
    if (settings_.enginePath.empty()) settings_.enginePath = EngineProcess::DefaultEnginePath();
  }

  SoakGameResult Play() {
    for (int seat = 1; seat <= 2; ++seat) {
      seats_[seat].timeLeft = settings_.timeoutMatch;
      if (IsEngine(seat) && !StartProcess(seat)) return Finish();
    }
    NewGame();
    // Kept apart from beganSeat, which a restart overwrites: the record starts with the first
    // game, so its heading needs that game's beginner.
    firstBegan_ = toMove_;
    for (;;) {
      // Braces evaluate their items from left to right, which fixes which draw belongs to which
      // event.
      const TurnDraws draws{events_.Below(1000), events_.Below(1000), events_.Below(1000),
                            events_.Below(1000)};
      const int seat = toMove_;
      Stone stone{};
      if (IsEngine(seat)) {
        if (!EngineMove(seat, draws, stone)) return Finish();
      } else {
        stone = RandomMove(seat);
        Note(std::string(1, SeatLetter(seat)) + Pair(stone.x, stone.y));
      }
      // The engine's forbidden moves have failed the game: one here is the
      // random player's.
      const MoveOutcome outcome = referee_.Judge(stone.x, stone.y, seat).outcome;
      referee_.Place(stone);
      ++result_.moves;
      const auto& history = referee_.History();
      if (outcome == MoveOutcome::Wins || outcome == MoveOutcome::Forbidden) {
        const bool five = outcome == MoveOutcome::Wins;
        result_.outcome = five ? SoakOutcome::Five : SoakOutcome::Forbidden;
        // 3 - seat is the other seat: 1 gives 2, and 2 gives 1.
        result_.winner = five ? seat : 3 - seat;
        break;
      }
      // Tested after the win, so a five on the last empty cell counts as a five.
      if (referee_.Full()) {
        result_.outcome = SoakOutcome::FullBoard;
        break;
      }
      // Counts stones on the board, so take-backs and a restart put the limit off, while
      // result_.moves keeps growing.
      if (settings_.moveLimit > 0 && static_cast<int>(history.size()) >= settings_.moveLimit) {
        result_.outcome = SoakOutcome::MoveLimit;
        break;
      }
      toMove_ = 3 - seat;
      // toMove_ has already passed to the other seat and stays right after the undo: with stones
      // by A, B, A, removing two leaves A's first stone and B to move. A take-back also rules out
      // a restart in the same turn.
      if (IsEngine(seat) && history.size() >= 2 && draws.takeBack < settings_.rates.takeBack) {
        // The other side moves again, as after a manager's undo.
        if (!TakeBackTwo()) return Finish();
      } else if (result_.restarts == 0 && draws.restart < settings_.rates.restart) {
        if (!Restart()) return Finish();
      }
    }
    // A bad END still fails a game that was already decided: Finish then replaces the outcome and
    // the winner.
    for (int seat = 1; seat <= 2; ++seat) {
      if (IsEngine(seat) && !EndProcess(seat)) return Finish();
    }
    return Finish();
  }

 private:
  bool IsEngine(int seat) const { return seat == 1 || settings_.opponent == SoakOpponent::Engine; }

  char SeatLetter(int seat) const {
    if (settings_.opponent == SoakOpponent::Random) return seat == 1 ? 'E' : 'R';
    return seat == 1 ? 'A' : 'B';
  }

  void NewGame() {
    referee_.Clear(settings_.size, referee::RuleOfInfo(settings_.rule));
    toMove_ = 1 + events_.Below(2);
    result_.beganSeat = toMove_;
  }

  // The engine process.

  bool StartProcess(int seat) {
    // Lines sent to an earlier process are dropped, so a failure lists only what the current one
    // received.
    EngineSeat& engine = seats_[seat];
    engine.process = std::make_unique<EngineProcess>(settings_.enginePath);
    engine.sent.clear();
    engine.held.clear();
    engine.firstRequest = true;
    engine.fresh = true;
    if (!engine.process->Started())
      return Fail(seat, "the engine could not be started: " + settings_.enginePath);
    // Managers differ in whether the settings come before or after START.
    const bool infoFirst = events_.Below(2) == 0;
    const std::string info =
        "INFO timeout_turn " + std::to_string(settings_.timeoutTurn) + "\nINFO timeout_match " +
        std::to_string(settings_.timeoutMatch) + "\nINFO max_memory 83886080\n" +
        (settings_.searchType.empty() ? std::string()
                                      : "INFO search_type " + settings_.searchType + "\n");
    if (infoFirst && !Send(seat, info)) return false;
    if (!Start(seat)) return false;
    // With infoFirst the settings have already gone out; otherwise they follow START and the rule
    // line.
    return infoFirst || Send(seat, info);
  }

  // START n, and the rule right after it.
  bool Start(int seat) {
    // No answer to INFO is awaited. If one came, the check in Send would report it as an extra
    // line.
    return Expect(seat, "START " + std::to_string(settings_.size), OkReply) &&
           Send(seat, "INFO rule " + std::to_string(settings_.rule) + "\n");
  }

  bool EndProcess(int seat) {
    EngineSeat& engine = seats_[seat];
    if (!Expect(seat, "END", ByeReply)) return false;
    const std::string rest = engine.process->ReadToEnd(CommandTimeoutMs);
    if (!rest.empty()) return Fail(seat, "output after the reply to END", rest);
    const std::optional<int> status = engine.process->WaitForExit(CommandTimeoutMs);
    if (!status) return Fail(seat, "the engine did not exit after END");
    if (*status != 0)
      return Fail(seat, "the engine ended with status " + std::to_string(*status) + " after END");
    return true;
  }

  // Writes lines to the engine; a line that it wrote unasked since its last
  // reply is a failure.
  bool Send(int seat, const std::string& text) {
    EngineSeat& engine = seats_[seat];
    // A wait of 0 takes only what has already arrived. A stray line that comes later is found by
    // the next Send, or is read as the next reply.
    if (const std::optional<std::string> stray = engine.process->ReadLine(0)) {
      return Fail(seat, "an extra line after the reply to " + engine.lastAsked, *stray);
    }
    // Recorded before the write, so that the failure text includes lines whose write failed.
    engine.sent += text;
    if (!engine.process->Send(text)) return Silent(seat, "could not write to the engine", 0);
    return true;
  }

  bool Expect(int seat, const std::string& command, const char* expected) {
    if (!Send(seat, command + "\n")) return false;
    // Set only after Send, which blames a stray line on the command before this one.
    seats_[seat].lastAsked = command;
    const std::optional<std::string> reply = seats_[seat].process->ReadLine(CommandTimeoutMs);
    if (!reply) return Silent(seat, "no reply to " + command, CommandTimeoutMs);
    if (*reply != expected)
      return Fail(seat, "the reply to " + command + " is not " + Quoted(expected), *reply);
    return true;
  }

  bool Silent(int seat, const std::string& what, int waitedMs) {
    return Fail(seat, Silence(*seats_[seat].process, what, waitedMs));
  }

  // The game.

  std::string BoardBlock(int seat) {
    std::string block = "BOARD\n";
    for (const Stone& stone : referee_.History()) {
      // The numbers are relative to the receiver: stones by seats 1, 2, 1 go to seat 1 as 1, 2, 1
      // and to seat 2 as 2, 1, 2.
      block += Pair(stone.x, stone.y) + (stone.seat == seat ? ",1\n" : ",2\n");
    }
    seats_[seat].held = referee_.History();
    return block + "DONE\n";
  }

  // START again on the same process, so that the position goes in as BOARD.
  bool StartAgain(int seat) {
    if (!Start(seat)) return false;
    // firstRequest stays as it is: the startup allowance belongs to the process, and a second
    // START earns no new one.
    seats_[seat].held.clear();
    seats_[seat].fresh = true;
    ++result_.startsAgain;
    return true;
  }

  // Takes back, stone by stone, what the process holds beyond the first
  // `keep` stones of the game, or beyond where it parts from the game.
  bool TakeBackTo(int seat, std::size_t keep) {
    std::vector<Stone>& held = seats_[seat].held;
    const auto& history = referee_.History();
    // If the process holds a, b, c, d and the game is a, b, e, the common part is 2, so d and then
    // c are taken back. Afterwards `held` is a prefix of the history, perhaps shorter than `keep`.
    std::size_t common = 0;
    while (common < held.size() && common < history.size() && held[common] == history[common])
      ++common;
    keep = std::min(keep, common);
    while (held.size() > keep) {
      if (!Expect(seat, "TAKEBACK " + Pair(held.back().x, held.back().y), OkReply)) return false;
      // Dropped only after the OK, so held.back() is the stone that the next TAKEBACK must name.
      held.pop_back();
    }
    return true;
  }

  bool TakeBackTwo() {
    // The referee goes first, as its shortened history is the target for both processes. The seat
    // that just moved usually gets two TAKEBACKs, the other engine one: it has not yet been sent
    // the latest stone.
    referee_.TakeBackLast();
    referee_.TakeBackLast();
    ++result_.takeBacks;
    Note("[takeback 2]");
    for (int seat = 1; seat <= 2; ++seat) {
      if (IsEngine(seat) && !TakeBackTo(seat, referee_.History().size())) return false;
    }
    return true;
  }

  bool Restart() {
    for (int seat = 1; seat <= 2; ++seat) {
      if (!IsEngine(seat)) continue;
      if (!Expect(seat, "RESTART", OkReply)) return false;
      seats_[seat].held.clear();
      seats_[seat].fresh = true;
      seats_[seat].timeLeft = settings_.timeoutMatch;
    }
    ++result_.restarts;
    // Must come before the note, which names the side that NewGame has just drawn.
    NewGame();
    Note(std::string("[restart, ") + SeatLetter(toMove_) + " begins]");
    return true;
  }

  // The engine's thinking budget for the search that the request starts; 0
  // when the search has no clock (fewer than two stones).
  int Budget(EngineSeat& engine, std::size_t stones) const {
    // Returns before `fresh` is cleared, so the flag waits for the first search that has a clock.
    if (stones < 2) return 0;
    const int budget = ThinkingBudget(settings_.timeoutTurn, engine.timeLeft,
                                      settings_.timeoutMatch, engine.fresh);
    engine.fresh = false;
    return budget;
  }

  // Asks the engine of the seat for its move on the referee's position, and
  // checks the reply.
  bool EngineMove(int seat, const TurnDraws& draws, Stone& stone) {
    EngineSeat& engine = seats_[seat];
    const auto& history = referee_.History();
    std::string command;
    // A new process takes precedence when both resumptions are drawn. Both paths start from an
    // empty position and send the whole board.
    if (draws.newProcess < settings_.rates.newProcess) {
      if (!EndProcess(seat) || !StartProcess(seat)) return false;
      ++result_.newProcesses;
      Note(std::string("[new process ") + SeatLetter(seat) + "]");
      command = BoardBlock(seat);
    } else if (draws.startAgain < settings_.rates.startAgain) {
      if (!StartAgain(seat)) return false;
      Note(std::string("[start again ") + SeatLetter(seat) + "]");
      command = BoardBlock(seat);
    } else {
      // The stones the process should hold before the request: with five on the board it needs
      // four, and TURN brings the fifth.
      const std::size_t before = history.empty() ? 0 : history.size() - 1;
      // After a take-back of two, the process may already hold the last stone. It is then taken
      // back as well and sent again, because TURN is what asks for a move.
      if (!TakeBackTo(seat, before)) return false;
      if (engine.held.size() < before) {
        // The process lacks more than the last stone: only BOARD can say it.
        if (!StartAgain(seat)) return false;
        command = BoardBlock(seat);
      } else if (history.empty()) {
        command = "BEGIN\n";
      } else {
        command = "TURN " + Pair(history.back().x, history.back().y) + "\n";
        engine.held.push_back(history.back());
      }
    }
    // With a turn limit of 1000 and an allowance of 500, a process gets 1500 ms for its first move
    // request and 1000 for later ones.
    const int limit =
        settings_.timeoutTurn + (engine.firstRequest ? settings_.startupAllowance : 0);
    engine.firstRequest = false;
    const std::string timeLeft = "INFO time_left " + std::to_string(engine.timeLeft) + "\n";
    // Call it once per request, before the reply's time is subtracted: it reads timeLeft and may
    // clear `fresh`.
    const int budget = Budget(engine, history.size());
    const std::string asked = command.substr(0, command.find('\n'));
    if (!Send(seat, timeLeft + command)) return false;
    engine.lastAsked = asked;
    const Clock::time_point start = Clock::now();
    // Waits at least twice the limit, so that a late reply can be reported with its time and text
    // instead of as silence.
    const std::optional<std::string> reply =
        engine.process->ReadLine(limit + std::max(LateWaitMs, limit));
    const int elapsed = MillisecondsSince(start);
    if (!reply) return Silent(seat, "no reply to " + asked, elapsed);
    ++result_.engineMoves;
    // Noted before the checks, so a reply that fails the game counts too.
    if (elapsed > result_.slowestReply) {
      result_.slowestReply = elapsed;
      result_.slowestLimit = limit;
      result_.slowestBudget = budget;
    }
    if (budget > 0)
      result_.largestOverBudget = std::max(result_.largestOverBudget, elapsed - budget);

    int x = 0, y = 0;
    if (!ParseMoveReply(*reply, x, y)) return Fail(seat, "a malformed reply to " + asked, *reply);
    // Comes before the occupancy test, so At is asked only about cells on the board.
    if (!referee_.Inside(x, y))
      return Fail(seat, "a move outside the board, in reply to " + asked, *reply);
    if (referee_.At(x, y) != 0)
      return Fail(seat, "a move on an occupied cell, in reply to " + asked, *reply);
    // A reply at exactly the limit passes, as does a match clock that reaches exactly 0 below.
    if (elapsed > limit) {
      return Fail(seat,
                  "a reply after " + std::to_string(elapsed) + " ms, over the turn limit of " +
                      std::to_string(limit) + " ms, to " + asked,
                  *reply);
    }
    engine.timeLeft -= elapsed;
    if (engine.timeLeft < 0)
      return Fail(seat, "the match time ran out, in reply to " + asked, *reply);
    const MoveVerdict verdict = referee_.Judge(x, y, seat);
    if (verdict.outcome == MoveOutcome::Forbidden) {
      result_.forbidden = verdict.forbidden;
      // Noted here because the return skips the usual note, and the record must show the move that
      // failed.
      Note(std::string(1, SeatLetter(seat)) + Pair(x, y) + "/" + std::to_string(elapsed) +
           " [forbidden]");
      return Fail(seat,
                  std::string("a forbidden move of Black (") +
                      referee::ForbiddenName(verdict.forbidden) + "), in reply to " + asked,
                  *reply);
    }
    if (referee_.FalseWin(x, y, seat)) {
      result_.falseWins.push_back(Header() + ": " + SeatLetter(seat) + Pair(x, y) +
                                  " makes six or more in a row, no win, in reply to " + asked +
                                  "; the game went on");
    }
    stone = {x, y, seat};
    // The process has already put its own move on its board. The referee's board gets the stone
    // later, in Play.
    engine.held.push_back(stone);
    Note(std::string(1, SeatLetter(seat)) + Pair(x, y) + "/" + std::to_string(elapsed));
    return true;
  }

  // The list must not be empty: Below(0) would divide by zero.
  Stone Pick(const std::vector<Stone>& cells) {
    return cells[static_cast<std::size_t>(player_.Below(static_cast<int>(cells.size())))];
  }

  // Mostly a random cell near the stones; often a winning move, or a block
  // of the other side's five; now and then the longest line it can make, or
  // any empty cell; never a forbidden cell while there is another.
  Stone RandomMove(int seat) {
    const int other = 3 - seat;
    std::vector<Stone> empty, near, win, block;
    // Holds the last forbidden cell in row order. Play stops on a full board, so when `empty` has
    // no cells, this has been set.
    Stone forbidden{-1, -1, seat};
    for (int y = 0; y < referee_.Size(); ++y) {
      for (int x = 0; x < referee_.Size(); ++x) {
        if (referee_.At(x, y) != 0) continue;
        const Stone cell{x, y, seat};
        const MoveOutcome outcome = referee_.Judge(x, y, seat).outcome;
        if (outcome == MoveOutcome::Forbidden) {
          forbidden = cell;
          continue;
        }
        empty.push_back(cell);
        if (referee_.NearStone(x, y)) near.push_back(cell);
        if (outcome == MoveOutcome::Wins) win.push_back(cell);
        // Reached only by cells that are legal for this seat, so a block is never a forbidden
        // move.
        if (referee_.Judge(x, y, other).outcome == MoveOutcome::Wins) block.push_back(cell);
      }
    }
    if (empty.empty()) return forbidden;
    // The chance is drawn only when there is a winning cell, so the number of player_ draws varies
    // with the position.
    if (!win.empty() && player_.Chance(900)) return Pick(win);
    if (!block.empty() && player_.Chance(700)) return Pick(block);
    // On an empty board `near` has no cells, and the pick falls back to the whole board.
    if (near.empty() || player_.Chance(50)) return Pick(empty);
    if (player_.Chance(250)) {
      int longest = 0;
      std::vector<Stone> best;
      for (const Stone& cell : near) {
        const int length = referee_.LineThrough(cell.x, cell.y, seat);
        if (length > longest) best.clear();
        // Ties are kept: lengths 2, 3, 3 leave the two cells of length 3. Starting from 0 lets the
        // first cell in, so `best` is not empty.
        if (length >= longest) {
          longest = length;
          best.push_back(cell);
        }
      }
      return Pick(best);
    }
    return Pick(near);
  }

  // The record.

  void Note(const std::string& token) {
    // Breaks the line before the 17th token, the 33rd and so on, which leaves 16 to a line.
    if (recordTokens_ > 0 && recordTokens_ % 16 == 0) record_ += "\n   ";
    record_ += ' ';
    record_ += token;
    ++recordTokens_;
  }

  std::string Header() const {
    char seed[32];
    std::snprintf(seed, sizeof seed, "0x%016llx", static_cast<unsigned long long>(settings_.seed));
    std::string header =
        std::string("game seed ") + seed + " (size " + std::to_string(settings_.size) +
        ", opponent " + SoakOpponentName(settings_.opponent) + ", timeout_turn " +
        std::to_string(settings_.timeoutTurn) + ", timeout_match " +
        std::to_string(settings_.timeoutMatch) + ", rule " + std::to_string(settings_.rule);
    if (settings_.moveLimit > 0) header += ", move limit " + std::to_string(settings_.moveLimit);
    return header + ")";
  }

  // The first failure is the one reported; the game stops there.
  bool Fail(int seat, const std::string& what, std::string_view line = {}) {
    // Returning false in both cases lets callers write `return Fail(...)`.
    if (!result_.failure.empty()) return false;
    result_.failure = Header() + ": " + what;
    if (!line.empty()) result_.failure += "\n  offending line: " + Quoted(line);
    failingSeat_ = seat;
    return false;
  }

  SoakGameResult Finish() {
    const std::string moves = std::string(1, SeatLetter(firstBegan_)) + " began:" + record_;
    result_.record = Header() + ", " + moves;
    result_.stonesAtEnd = static_cast<int>(referee_.History().size());
    if (!result_.failure.empty()) {
      result_.outcome = SoakOutcome::Failed;
      result_.winner = 0;
      // Only the moves are added, because the failure text already begins with the header.
      result_.failure += "\n  record: " + moves;
      result_.failure += std::string("\n  lines sent to engine ") + SeatLetter(failingSeat_) +
                         " since it started:\n" + seats_[failingSeat_].sent;
    }
    return result_;
  }

  SoakGameSettings settings_;
  SoakRandom events_;  // take-backs, restarts, resumptions, who begins
  SoakRandom player_;  // the random opponent's cells
  Referee referee_;
  // Indexed by the seat number, 1 or 2, hence three elements.
  EngineSeat seats_[3];
  int toMove_ = 1;
  int firstBegan_ = 1;
  int failingSeat_ = 1;
  SoakGameResult result_;
  std::string record_;
  int recordTokens_ = 0;
};

}  // namespace

// A new SoakGame for each call, since Play does not reset the result, the record or the
// generators.
SoakGameResult PlaySoakGame(const SoakGameSettings& settings) { return SoakGame(settings).Play(); }

}  // namespace tarvik
