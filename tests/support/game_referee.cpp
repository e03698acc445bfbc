/*
 * Holds the tests' own view of a game and judges moves on it without asking the engine. Place and
 * TakeBackLast change the board and the history together, so the two stay in step. Judge and
 * FalseWin consider a stone that is not yet on the board, so they are to be asked before Place.
 * The free functions deal with the engine's side: parsing its replies, working out its thinking
 * time and wording its failures.
 */
#include "support/game_referee.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "support/engine_process.h"

namespace tarvik {

namespace {

// A plain decimal number: digits only, no leading zero but in "0".
bool ReadDecimal(std::string_view& text, int& value) {
  std::size_t digits = 0;
  value = 0;
  // Four digits at most keep the value below 10000, so it cannot overflow. A fifth digit stays in
  // the text and makes the caller refuse it: "12345,3" leaves "5,3", where a comma is required.
  while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
    value = value * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0 || (digits > 1 && text[0] == '0')) return false;
  text.remove_prefix(digits);
  return true;
}

}  // namespace

int MillisecondsSince(Clock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

std::string Silence(EngineProcess& process, const std::string& what, int waitedMs) {
  // The process is finished after this call: WaitForExit kills it if it has not ended within 200
  // ms. A status above 128 is read as a signal, so 139 becomes signal 11.
  const std::optional<int> status = process.WaitForExit(200);
  if (status && *status > 128)
    return what + ": the engine died of signal " + std::to_string(*status - 128);
  if (status) return what + ": the engine exited with status " + std::to_string(*status);
  return what + " within " + std::to_string(waitedMs) + " ms";
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
      // The cast stops a negative char from being widened to eight hex digits.
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool ParseMoveReply(std::string_view line, int& x, int& y) {
  if (!ReadDecimal(line, x) || line.empty() || line[0] != ',') return false;
  line.remove_prefix(1);
  // Comparing all that remains refuses a bare "\n" as well as anything after the second number.
  // Whether the cell lies on the board is not checked here, and x and y may have been written even
  // when the result is false.
  return ReadDecimal(line, y) && line == "\r\n";
}

std::string Pair(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

int ThinkingBudget(int timeoutTurn, long long timeLeft, int timeoutMatch, bool fresh) {
  // The engine reads the settings as unsigned 32-bit numbers; a
  // timeout_match of 0 is a match without a clock, with no term of its own.
  const auto match = static_cast<std::uint32_t>(timeoutMatch);
  // The smallest of the turn limit, an eighth of the time left and a sixteenth of the match. With
  // 1000, 20000 and 20000 ms that is min(1000, 2500, 1250) = 1000, giving a budget of 900, or 750
  // when fresh.
  const std::uint32_t t =
      std::min({static_cast<std::uint32_t>(timeoutTurn), static_cast<std::uint32_t>(timeLeft) / 8,
                match == 0 ? 0xFFFFFFFFu : match / 16});
  // The test comes before the subtraction because an unsigned t below 100 would wrap round to a
  // huge budget.
  std::uint32_t budget = t > 110 ? t - 100 : 10;
  if (budget > 300 && fresh) budget -= 150;
  return static_cast<int>(budget);
}

void Referee::Clear(int size, referee::GameRule rule) {
  rule_ = rule;
  board_.Clear(size);
  history_.clear();
}

void Referee::Place(const Stone& stone) {
  board_.Set(stone.x, stone.y, stone.seat);
  history_.push_back(stone);
}

void Referee::TakeBackLast() {
  const Stone& last = history_.back();
  // The cell must be emptied before the pop, which ends the life of the stone that last refers to.
  // The history must not be empty.
  board_.Set(last.x, last.y, 0);
  history_.pop_back();
}

MoveVerdict Referee::Judge(int x, int y, int seat) const {
  if (rule_ == referee::GameRule::Renju && IsBlack(seat)) {
    // For Black under renju the forbidden kinds are asked first, so they take precedence over a
    // win.
    const referee::Forbidden kind = board_.ForbiddenFor(x, y, seat);
    if (kind != referee::Forbidden::None) return {MoveOutcome::Forbidden, kind};
    if (board_.MakesFive(x, y, seat, true)) return {MoveOutcome::Wins, referee::Forbidden::None};
    return {};
  }
  if (board_.MakesFive(x, y, seat, rule_ == referee::GameRule::ExactFive))
    return {MoveOutcome::Wins, referee::Forbidden::None};
  // Reached with a different question only under exact five, where the first test refused longer
  // lines; Overline therefore means six or more under that rule alone.
  if (board_.MakesFive(x, y, seat, false)) return {MoveOutcome::Overline, referee::Forbidden::None};
  return {};
}

bool Referee::FalseWin(int x, int y, int seat) const {
  const int other = 3 - seat;
  if (Judge(x, y, seat).outcome != MoveOutcome::Overline) return false;
  if (Judge(x, y, other).outcome == MoveOutcome::Wins) return false;  // it blocks a five
  // It blocks a four: the other seat's stone there would leave it a cell
  // that completes a five on one of the lines through the cell.
  referee::RuleBoard after = board_;
  after.Set(x, y, other);
  const bool exact = rule_ == referee::GameRule::ExactFive;
  for (int d = 0; d < referee::RuleBoard::Lines; ++d) {
    // Two cells of one five are at most four steps apart, so this range covers each five that
    // would use the new stone.
    for (int k = -4; k <= 4; ++k) {
      const int cx = x + k * referee::RuleBoard::Steps[d][0];
      const int cy = y + k * referee::RuleBoard::Steps[d][1];
      if (k != 0 && after.Inside(cx, cy) && after.At(cx, cy) == 0 &&
          after.MakesFive(cx, cy, other, exact)) {
        return false;
      }
    }
  }
  return true;
}

int Referee::LineThrough(int x, int y, int seat) const {
  int longest = 0;
  for (int d = 0; d < referee::RuleBoard::Lines; ++d)
    longest = std::max(longest, board_.Run(x, y, seat, d));
  return longest;
}

bool Referee::OpenFourThrough(int x, int y, int seat) const {
  for (int d = 0; d < referee::RuleBoard::Lines; ++d) {
    const int ahead = board_.Reach(x, y, seat, d, 1);
    const int behind = board_.Reach(x, y, seat, d, -1);
    if (1 + ahead + behind != 4) continue;
    int open = 0;
    // With 2 stones ahead and 1 behind, the line is four long and its ends lie at steps 3 and -2;
    // both must be empty.
    for (const int end : {ahead + 1, -behind - 1}) {
      if (board_.Along(x, y, d, end) == 0) ++open;
    }
    if (open == 2) return true;
  }
  return false;
}

bool Referee::NearStone(int x, int y, int reach) const {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      if (Inside(x + dx, y + dy) && At(x + dx, y + dy) != 0) return true;
  return false;
}

}  // namespace tarvik
