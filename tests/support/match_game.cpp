/*
 * Plays one engine executable against another on a referee's board and records how the game ended.
 * PlayMatchGame runs the loop: it asks the MatchEngine to move for a cell, has the referee judge
 * that cell while it is still empty, then places the stone, so that the other engine's next
 * request can read it from the history. A MatchEngine must be started before it is asked for
 * moves; its steps return false on trouble and keep the first fault as text. The opening functions
 * need no process: they draw, select and convert positions.
 */
#include "support/match_game.h"

#include <algorithm>
#include <optional>

#include "support/engine_process.h"
#include "support/soak_match.h"

namespace tarvik {

namespace {

// The cells of every other stone from `first` on, sorted, as text.
std::string Sorted(const Opening& opening, std::size_t first) {
  // A cell becomes y * 100 + x, so (7, 8) gives 807; the keys stay distinct while x is below 100.
  std::vector<int> cells;
  for (std::size_t i = first; i < opening.size(); i += 2)
    cells.push_back(opening[i].y * 100 + opening[i].x);
  std::sort(cells.begin(), cells.end());
  std::string key;
  for (const int cell : cells) key += std::to_string(cell) + " ";
  return key;
}

// Two openings are the same when each colour has the same cells.
bool SameOpening(const Opening& a, const Opening& b) {
  // Starting at 0 takes the black stones and at 1 the white ones, so the order in which a colour
  // placed its stones makes no difference, but swapping the colours does.
  return a.size() == b.size() && Sorted(a, 0) == Sorted(b, 0) && Sorted(a, 1) == Sorted(b, 1);
}

// The seat of the i-th stone of a position: black (1) first.
int ColourOf(std::size_t index) { return index % 2 == 0 ? 1 : 2; }

// `black` is the seat that owns the first, third, ... stone; 3 - black turns seat 1 into 2 and 2
// into 1.
void PlaceAll(Referee& referee, int size, const Opening& stones, int black,
              referee::GameRule rule = referee::GameRule::Freestyle) {
  referee.Clear(size, rule);
  for (std::size_t i = 0; i < stones.size(); ++i)
    referee.Place({stones[i].x, stones[i].y, ColourOf(i) == 1 ? black : 3 - black});
}

}  // namespace

std::vector<Opening> MatchOpenings(std::uint64_t seed, int count, int size, int minStones,
                                   int maxStones) {
  SoakRandom random(seed ^ 0x0BE11E5B0BE11E5Bull);
  const int side = std::min(5, size);
  // On a 15x15 board side is 5 and low is 5, so both coordinates run from 5 to 9. A board smaller
  // than 5 is used whole.
  const int low = (size - side) / 2;
  std::vector<Opening> openings;
  // A bound on the draws, for settings that allow fewer openings than asked.
  for (int attempt = 0; attempt < 1000 * count && static_cast<int>(openings.size()) < count;
       ++attempt) {
    const int stones = minStones + random.Below(maxStones - minStones + 1);
    Opening opening;
    // Cells already drawn are drawn again until the opening is full, so maxStones must not exceed
    // side * side (25 on a normal board), or this loop could not end.
    while (static_cast<int>(opening.size()) < stones) {
      const Cell cell{low + random.Below(side), low + random.Below(side)};
      if (std::find(opening.begin(), opening.end(), cell) == opening.end()) opening.push_back(cell);
    }
    // A repeated opening is dropped but still uses up an attempt, so the result can hold fewer
    // than `count` openings and callers must go by its size.
    const bool seen = std::any_of(openings.begin(), openings.end(), [&](const Opening& other) {
      return SameOpening(opening, other);
    });
    if (!seen) openings.push_back(opening);
  }
  return openings;
}

bool QuietPosition(const Referee& referee) {
  for (int y = 0; y < referee.Size(); ++y) {
    for (int x = 0; x < referee.Size(); ++x) {
      if (referee.At(x, y) != 0) continue;
      for (const int seat : {1, 2}) {
        // Five or more counts here whatever the game's rule, so a cell that would make six also
        // makes the position unquiet. Cells are tried for both seats, regardless of who is to
        // move.
        if (referee.LineThrough(x, y, seat) >= 5 || referee.OpenFourThrough(x, y, seat))
          return false;
      }
    }
  }
  return true;
}

Opening QuietPositionOf(const Opening& game, int size, int minStones, int maxStones) {
  Referee referee;
  PlaceAll(referee, size, {}, 1);
  for (std::size_t i = 0; i < game.size() && static_cast<int>(i) < maxStones; ++i) {
    referee.Place({game[i].x, game[i].y, ColourOf(i)});
    // i is an index, so i + 1 stones are on the board: with minStones 4 the first test comes after
    // the stone at index 3. The shortest quiet beginning is returned.
    if (static_cast<int>(i) + 1 >= minStones && QuietPosition(referee))
      return Opening(game.begin(), game.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  return {};
}

std::string PositionText(const Opening& position) {
  std::string text;
  for (const Cell& cell : position) text += (text.empty() ? "" : " ") + Pair(cell.x, cell.y);
  return text;
}

bool ParsePosition(const std::string& text, int size, Opening& position) {
  position.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    // Without a further space find gives npos, which min cuts to the text's length; `at` then
    // passes the end and the loop stops. Doubled spaces give empty fields, which are skipped.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string field = text.substr(at, end - at);
    at = end + 1;
    if (field.empty()) continue;
    int x = 0, y = 0;
    // The reply form without its line end: "x,y".
    if (!ParseMoveReply(field + "\r\n", x, y) || x >= size || y >= size) return false;
    const Cell cell{x, y};
    // On a refusal `position` keeps the cells read so far, so it is of use only when the result is
    // true. Text without a cell is refused too.
    if (std::find(position.begin(), position.end(), cell) != position.end()) return false;
    position.push_back(cell);
  }
  return !position.empty();
}

void ThinkTimes::Add(int elapsed, int budget) {
  ++moves;
  totalMs += elapsed;
  maxMs = std::max(maxMs, elapsed);
  // A budget of 0 means a move without a clock: it counts in the totals but not in the shares,
  // which also avoids a division by zero.
  if (budget > 0) {
    ++timed;
    // This is elapsed / budget > 0.8 in whole numbers: with a budget of 1000, 800 ms is not
    // counted and 801 ms is (4005 > 4000).
    if (elapsed * 5 > budget * 4) ++overEighty;
    budgetShare += static_cast<double>(elapsed) / budget;
  }
}

// Sums and counts are merged, not means, so MeanMs and MeanShare weigh each move equally across
// games.
void ThinkTimes::Add(const ThinkTimes& other) {
  moves += other.moves;
  totalMs += other.totalMs;
  maxMs = std::max(maxMs, other.maxMs);
  timed += other.timed;
  overEighty += other.overEighty;
  budgetShare += other.budgetShare;
}

MatchEngine::MatchEngine(const std::string& path, int seat, const MatchSettings& settings)
    : path_(path), seat_(seat), settings_(settings), timeLeft_(settings.timeoutMatch) {}

// Defined here because the header only declares EngineProcess, and unique_ptr needs the complete
// type to delete it.
MatchEngine::~MatchEngine() = default;

bool MatchEngine::Start() {
  process_ = std::make_unique<EngineProcess>(path_);
  if (!process_->Started()) return Fail("the engine could not be started: " + path_);
  if (!Expect("START " + std::to_string(settings_.size), OkReply)) return false;
  // Unlike START, the INFO lines are not waited on for a reply. A line that the engine writes in
  // answer is found by a later Send and, unless it is skipped for an outside engine, is a fault.
  if (!Send("INFO rule " + std::to_string(settings_.rule) + "\n")) return false;
  const std::string& searchType = settings_.searchType[seat_ - 1];
  if (!searchType.empty() && !Send("INFO search_type " + searchType + "\n")) return false;
  if (settings_.maxNode > 0 && !Send("INFO max_node " + std::to_string(settings_.maxNode) + "\n"))
    return false;
  return Send("INFO timeout_turn " + std::to_string(settings_.timeoutTurn) +
              "\nINFO timeout_match " + std::to_string(settings_.timeoutMatch) +
              "\nINFO max_memory " + std::to_string(settings_.maxMemory) + "\n");
}

bool MatchEngine::Move(const Referee& referee, Cell& cell, int& elapsed, int& budget) {
  const auto& history = referee.History();
  std::string command;
  // The engine that moves second gets the opening and the first engine's move together in its
  // BOARD block. After that TURN carries just the newest stone, so the caller must place the other
  // seat's stone before asking again.
  if (!boardSent_) {
    command = "BOARD\n";
    for (const Stone& stone : history)
      command += Pair(stone.x, stone.y) + (stone.seat == seat_ ? ",1\n" : ",2\n");
    command += "DONE\n";
  } else {
    command = "TURN " + Pair(history.back().x, history.back().y) + "\n";
  }
  // With the default settings the limit is 5000 + 100 = 5100 ms. It reads boardSent_, as the
  // command above does, so the flag may be set only after both.
  const int limit =
      settings_.timeoutTurn + settings_.tolerance + (boardSent_ ? 0 : settings_.startupAllowance);
  boardSent_ = true;
  budget = 0;
  // The budget is worked out from the clock before this move. fresh_ is apart from boardSent_
  // because a first request with fewer than two stones is untimed and leaves the next one the
  // first timed search.
  if (history.size() >= 2) {
    budget = ThinkingBudget(settings_.timeoutTurn, timeLeft_, settings_.timeoutMatch, fresh_);
    fresh_ = false;
  }
  const std::string asked = command.substr(0, command.find('\n'));
  if (!Send("INFO time_left " + std::to_string(timeLeft_) + "\n" + command)) return false;
  // Set after Send, whose complaint about a stray line must still name the previous request.
  lastAsked_ = asked;
  const Clock::time_point start = Clock::now();
  // A limit of 5100 ms waits up to 10200 ms, and one of 500 ms up to 1500 ms.
  const std::optional<std::string> reply = ReadReply(limit + std::max(LateWaitMs, limit));
  elapsed = MillisecondsSince(start);
  if (!reply) return Silent("no reply to " + asked, elapsed);
  int x = 0, y = 0;
  if (!ParseMoveReply(*reply, x, y)) return Fail("a malformed reply to " + asked, *reply);
  // This must come before the test of the cell, since At indexes the board without a bounds check.
  if (!referee.Inside(x, y)) return Fail("a move outside the board, in reply to " + asked, *reply);
  if (referee.At(x, y) != 0)
    return Fail("a move on an occupied cell, in reply to " + asked, *reply);
  if (elapsed > limit) {
    return Fail("a reply after " + std::to_string(elapsed) + " ms, over the turn limit of " +
                    std::to_string(settings_.timeoutTurn) + " ms and the tolerance, to " + asked,
                *reply);
  }
  // The clock is charged with the whole wall time, and exactly 0 ms left is still accepted.
  timeLeft_ -= elapsed;
  if (timeLeft_ < 0) return Fail("the match time ran out, in reply to " + asked, *reply);
  cell = {x, y};
  return true;
}

bool MatchEngine::End() {
  // After an earlier fault this still runs, but Fail keeps the first text, so Fault() does not
  // change.
  if (!Expect("END", ByeReply)) return false;
  const std::string rest = process_->ReadToEnd(CommandTimeoutMs);
  if (!rest.empty()) return Fail("output after the reply to END", rest);
  const std::optional<int> status = process_->WaitForExit(CommandTimeoutMs);
  if (!status) return Fail("the engine did not exit after END");
  if (*status != 0) return Fail("the engine ended with status " + std::to_string(*status));
  return true;
}

std::optional<std::string> MatchEngine::ReadReply(int timeoutMs) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    // The time left is measured from the start of the call, so skipped lines do not lengthen the
    // wait.
    const int left = std::max(0, timeoutMs - MillisecondsSince(start));
    std::optional<std::string> line = process_->ReadLine(left);
    if (!line || !settings_.outside[seat_ - 1]) return line;
    if (line->rfind("MESSAGE", 0) == 0 || line->rfind("DEBUG", 0) == 0 ||
        line->rfind("ERROR", 0) == 0)
      continue;
    // "7,8\n" becomes "7,8\r\n", so the callers' exact comparisons hold for outside engines as
    // well.
    if (line->size() >= 1 && line->back() == '\n' &&
        (line->size() < 2 || (*line)[line->size() - 2] != '\r'))
      line->insert(line->size() - 1, "\r");
    return line;
  }
}

// A line that the engine wrote unasked since its last reply is a fault.
bool MatchEngine::Send(const std::string& text) {
  // A wait of 0 ms picks up what has already arrived, so each write is preceded by this check.
  if (const std::optional<std::string> stray = ReadReply(0))
    return Fail("an extra line after the reply to " + lastAsked_, *stray);
  if (!process_->Send(text)) return Silent("could not write to the engine", 0);
  return true;
}

bool MatchEngine::Expect(const std::string& command, const char* expected) {
  if (!Send(command + "\n")) return false;
  lastAsked_ = command;
  const std::optional<std::string> reply = ReadReply(CommandTimeoutMs);
  if (!reply) return Silent("no reply to " + command, CommandTimeoutMs);
  if (*reply != expected)
    return Fail("the reply to " + command + " is not " + Quoted(expected), *reply);
  return true;
}

bool MatchEngine::Silent(const std::string& what, int waitedMs) {
  return Fail(Silence(*process_, what, waitedMs));
}

// The first fault is kept because later ones are often its consequences. The result is always
// false, so that callers can return it directly.
bool MatchEngine::Fail(const std::string& what, std::string_view line) {
  if (fault_.empty()) {
    fault_ = what;
    if (!line.empty()) fault_ += " (offending line: " + Quoted(line) + ")";
  }
  return false;
}

MatchGameResult PlayMatchGame(const MatchSettings& settings, const std::string& engineA,
                              const std::string& engineB, const Opening& opening, int black) {
  MatchGameResult result;
  MatchEngine a(engineA, 1, settings);
  MatchEngine b(engineB, 2, settings);
  MatchEngine* engines[3] = {nullptr, &a, &b};
  // A fault while starting or moving ends the game at once, with the other seat as winner and no
  // END sent to either engine.
  const auto fault = [&](int seat) {
    result.outcome = MatchOutcome::Fault;
    result.faultSeat = seat;
    result.winner = 3 - seat;
    result.fault = engines[seat]->Fault();
    return result;
  };
  for (const int seat : {1, 2})
    if (!engines[seat]->Start()) return fault(seat);
  Referee referee;
  PlaceAll(referee, settings.size, opening, black, referee::RuleOfInfo(settings.rule));
  result.game = opening;
  // After an opening of 3 stones the next index is odd, so the seat that is not `black` moves.
  int toMove = ColourOf(opening.size()) == 1 ? black : 3 - black;
  for (;;) {
    Cell cell{};
    int elapsed = 0, budget = 0;
    if (!engines[toMove]->Move(referee, cell, elapsed, budget)) return fault(toMove);
    result.times[toMove].Add(elapsed, budget);
    // Judge and FalseWin expect an empty cell, so both run before Place, as does the count of
    // allowed cells below.
    const MoveVerdict verdict = referee.Judge(cell.x, cell.y, toMove);
    const bool falseWin = referee.FalseWin(cell.x, cell.y, toMove);
    // A forbidden move on a board where Black may play nothing else is no
    // fault of the engine's choice: say which it was.
    int empty = 0, allowed = 0;
    if (verdict.outcome == MoveOutcome::Forbidden) {
      for (int y = 0; y < referee.Size(); ++y) {
        for (int x = 0; x < referee.Size(); ++x) {
          if (referee.At(x, y) != 0) continue;
          ++empty;
          // The chosen cell is itself among the empty ones, so `allowed` is 0 when Black had no
          // other way out.
          allowed += referee.Judge(x, y, toMove).outcome != MoveOutcome::Forbidden;
        }
      }
    }
    referee.Place({cell.x, cell.y, toMove});
    result.game.push_back(cell);
    ++result.moves;
    const std::string who = toMove == 1 ? "A" : "B";
    if (!result.record.empty()) result.record += ' ';
    // An entry reads like "A7,8/1234": engine, cell and milliseconds.
    result.record += who + Pair(cell.x, cell.y) + "/" + std::to_string(elapsed);
    if (verdict.outcome == MoveOutcome::Forbidden) {
      result.outcome = MatchOutcome::Forbidden;
      result.faultSeat = toMove;
      result.winner = 3 - toMove;
      result.fault = std::string("a forbidden move of Black (") +
                     referee::ForbiddenName(verdict.forbidden) + ") at " + Pair(cell.x, cell.y) +
                     ", with " + std::to_string(allowed) + " of " + std::to_string(empty) +
                     " empty cells allowed";
      break;
    }
    if (falseWin) {
      result.falseWins.push_back(who + ": " + Pair(cell.x, cell.y) +
                                 " makes six or more in a row, no win, at move " +
                                 std::to_string(result.moves) + "; the game went on");
    }
    // Tested before the full board, so a five on the last empty cell is a win and not a draw.
    if (verdict.outcome == MoveOutcome::Wins) {
      result.outcome = MatchOutcome::Five;
      result.winner = toMove;
      break;
    }
    if (referee.Full()) {
      result.outcome = MatchOutcome::FullBoard;
      break;
    }
    // The history includes the opening: with a limit of 40 and an opening of 4 stones, 36 moves
    // are played.
    if (settings.moveLimit > 0 &&
        static_cast<int>(referee.History().size()) >= settings.moveLimit) {
      result.outcome = MatchOutcome::MoveLimit;
      break;
    }
    toMove = 3 - toMove;
  }
  for (const int seat : {1, 2}) {
    // End comes first in the condition, so both engines are ended even when the first fails;
    // endFault keeps the first failure.
    if (!engines[seat]->End() && result.endFault.empty())
      result.endFault = std::string(seat == 1 ? "A" : "B") + ": " + engines[seat]->Fault();
  }
  return result;
}

const char* MatchOutcomeName(MatchOutcome outcome) {
  switch (outcome) {
    case MatchOutcome::Five:
      return "five";
    case MatchOutcome::FullBoard:
      return "full board";
    case MatchOutcome::MoveLimit:
      return "move limit";
    case MatchOutcome::Forbidden:
      return "forbidden move";
    case MatchOutcome::Fault:
      return "fault";
  }
  return "?";
}

}  // namespace tarvik
