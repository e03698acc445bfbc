// A checked run of the command loop over arbitrary input bytes, shared by
// the fuzz target (which traps on the first fault) and the test suite (which
// replays the seed corpus and the saved regression inputs).
//
// After every handled command it checks:
//   - the position is consistent (FindPositionFault);
//   - at most one reply was written, and each is exactly one line: CR LF at
//     the end, no other CR or LF, at most 90 characters before them (a
//     FORBID reply may be longer); before a move request's reply, at most
//     one more line, the MESSAGE of a memory limit below the least pool;
//   - the reply agrees with what happened to the position: a move "x,y"
//     names the engine stone just placed; "UNKNOWN", the ABOUT line, an
//     INFO (no reply) and END change nothing; an "ERROR" changes nothing,
//     except that the stones of a TURN or BOARD stay when the engine cannot
//     answer them (no empty cell, or an illegal cell from the search); an
//     "OK" follows START, RESTART (no stones) or TAKEBACK (one stone
//     fewer); a FORBID reply ("FORBID ", four digits a cell, ".") changes
//     nothing. Any other reply, or one of these whose rule does not hold,
//     must be a PLAY echo, which puts exactly one engine stone on an empty
//     cell;
//   - the end of input ends the loop without a reply, and every command
//     consumes input (the loop cannot spin).
// The search is replaced by a stand-in that answers at once, so a run costs
// no thinking time whatever the input sets: the real search has its own
// tests. The stand-in mostly plays an empty cell but sometimes answers an
// illegal one, so that the loop's refusal of such an answer is exercised.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "mozek/position/board.h"
#include "mozek/position/keys.h"
#include "mozek/position/position_check.h"
#include "mozek/search/node_store.h"
#include "mozek/search/think.h"
#include "protocol/byte_source.h"
#include "protocol/command_loop.h"
#include "protocol/reply_sink.h"

namespace tarvik::fuzzing {

constexpr std::string_view ReplyEnd = "MESSAGE See you in hell!\r\n";
constexpr std::string_view ReplyUnknown = "UNKNOWN\r\n";
constexpr std::string_view ReplyOk = "OK\r\n";
constexpr std::string_view ReplyAbout =
    "name=\"Tarvik\", version=\"2009\", author=\"Vantorek\", country=\"Lorvik\"\r\n";
constexpr std::string_view ErrorPrefix = "ERROR";
// The two refusals of a move request, after which TURN and BOARD stones stay.
constexpr std::string_view ErrorNoLegalMove = "ERROR The search gave no legal move\r\n";
constexpr std::string_view ErrorBoardFull = "ERROR The board is full\r\n";
constexpr std::string_view ReplyForbid = "FORBID ";
constexpr std::string_view MessageLeastMemory =
    "MESSAGE max_memory is below what the engine needs at the least: it plays with its smallest "
    "search pool\r\n";
// The longest FORBID reply: every cell of the largest board.
constexpr std::size_t LongestForbid = ReplyForbid.size() + 4 * 400 + 1;

// The first fault found by the stand-in search, and its call count.
inline std::optional<std::string> ChooserFault;
inline int ChooserCalls = 0;

// Back to the state of a fresh process: no board (width 0, every byte of
// Board 0), no stones, hash values 0, the front end and match settings
// reset. The hash keys (filled once) are kept. START clears everything
// else a game uses.
inline void ReturnToProcessStart() {
  ResetFrontEnd();
  std::memset(BoardStorage, 0, sizeof BoardStorage);
  std::memset(MoveList, 0, sizeof MoveList);
  BoardWidth = 0;
  LastCell = 0;
  DirectionStep[1] = DirectionStep[2] = DirectionStep[3] = 0;
  MoveCount = 0;
  ClearPositionKeys();
  ClearRootNode();
  ChooserFault.reset();
  ChooserCalls = 0;
}

// The stand-in search. The loop asks for a move only on a board with an
// empty cell, and with a consistent position. The answer depends only on
// the position: for three in sixteen positions an illegal cell (the border
// corner (0, 0), the last stone placed, a cell far outside), otherwise the
// first empty cell from a position-dependent start, in index order. Gives
// board-internal column and row.
inline MovePair StandInCell() {
  ++ChooserCalls;
  const int n = BoardSize();
  if (n == 0 || MoveCount >= n * n) {
    if (!ChooserFault)
      ChooserFault = "a move was asked for with no empty cell (" + std::to_string(MoveCount) +
                     " stones, size " + std::to_string(n) + ")";
    return {0, 0};
  }
  if (const auto fault = FindPositionFault(); fault && !ChooserFault) {
    ChooserFault = "inconsistent position at the move request: " + *fault;
  }
  const std::uint32_t mix = (PositionIndex + MoveCount + BoardWidth) * 2654435761u;
  switch (mix >> 28) {
    case 0:
      return {0, 0};
    case 1:
      if (MoveCount > 0) {
        const int cell = MoveList[MoveCount];
        return {static_cast<std::uint16_t>(CellColumn(cell)),
                static_cast<std::uint16_t>(CellRow(cell))};
      }
      return {static_cast<std::uint16_t>(n + 1), 1};
    case 2:
      return {65535, static_cast<std::uint16_t>(n)};
    default:
      break;
  }
  const int start = static_cast<int>(mix % static_cast<std::uint32_t>(n * n));
  for (int k = 0; k < n * n; ++k) {
    const int slot = (start + k) % (n * n);
    const int column = slot % n + 1;
    const int row = slot / n + 1;
    if (Board[CellAt(column, row)] == CellEmpty) {
      return {static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row)};
    }
  }
  if (!ChooserFault) ChooserFault = "MoveCount is below n * n but no inside cell is empty";
  return {0, 0};
}

// The stand-in as the loop calls it, in protocol coordinates.
inline engine::Point StandInMove(const SearchLimits&) {
  const MovePair move = StandInCell();
  return {std::int64_t{move.column} - 1, std::int64_t{move.row} - 1};
}

// Keeps the replies of one command and checks the form of each.
class CheckingSink final : public ReplySink {
 public:
  void WriteReply(std::string_view line) override {
    if (line == MessageLeastMemory && count == 0) {
      ++notices;
      return;
    }
    ++count;
    last.assign(line);
    if (fault) return;
    if (line.size() < 2 || line.substr(line.size() - 2) != "\r\n") {
      fault = "reply without CR LF at its end";
    } else if (line.find_first_of("\r\n") != line.size() - 2) {
      fault = "reply with a CR or LF inside";
    } else if (line.size() - 2 > (line.starts_with(ReplyForbid) ? LongestForbid : 90)) {
      fault = "reply of " + std::to_string(line.size() - 2) + " characters";
    }
  }
  void Clear() { count = 0, notices = 0, last.clear(); }

  int count = 0;
  int notices = 0;  // memory MESSAGE lines before the reply
  std::string last;
  std::optional<std::string> fault;
};

// The position before a command, and the changes a command may make to it.
struct PositionBefore : PositionSnapshot {
  void Take() { static_cast<PositionSnapshot&>(*this) = PositionSnapshot::Take(); }

  bool SameList(int entries) const {
    return std::memcmp(moves + 1, MoveList + 1, entries * sizeof moves[0]) == 0;
  }

  // Board as before except at cell, which held was and now holds code.
  bool BoardDiffersOnlyAt(int cell, std::uint8_t code, std::uint8_t was) const {
    const int offset = cell - BoardLowIndex;
    if (offset < 0 || offset >= BoardStorageSize || board[offset] != was) return false;
    if (BoardStorage[offset] != code) return false;
    return std::memcmp(board, BoardStorage, offset) == 0 &&
           std::memcmp(board + offset + 1, BoardStorage + offset + 1,
                       BoardStorageSize - offset - 1) == 0;
  }

  // Exactly one stone of code added on an empty cell, at the end of the list.
  bool OneStoneAdded(std::uint8_t code) const {
    return width == BoardWidth && MoveCount == count + 1 && SameList(count) &&
           BoardDiffersOnlyAt(MoveList[MoveCount], code, CellEmpty);
  }

  // Stones added at the end of the list, each on a cell that was empty, and
  // nothing else changed (a consistent position has no other changed cell).
  bool OnlyStonesAdded() const {
    if (width != BoardWidth || MoveCount < count || !SameList(count)) return false;
    for (int k = count + 1; k <= MoveCount; ++k) {
      if (board[MoveList[k] - BoardLowIndex] != CellEmpty) return false;
    }
    for (int i = 0; i < BoardStorageSize; ++i) {
      if (board[i] != BoardStorage[i] && board[i] != CellEmpty) return false;
    }
    return true;
  }

  // The last stone taken off.
  bool LastStoneRemoved() const {
    return width == BoardWidth && count > 0 && MoveCount == count - 1 && SameList(MoveCount) &&
           BoardDiffersOnlyAt(moves[count], CellEmpty, board[moves[count] - BoardLowIndex]);
  }
};

// The cell named by a move reply "x,y" (decimal digits only, CR LF), or
// nothing when the reply has another form.
inline std::optional<int> MoveReplyCell(std::string_view reply) {
  if (!reply.ends_with("\r\n")) return std::nullopt;
  reply.remove_suffix(2);
  const std::size_t comma = reply.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::int64_t parts[2] = {0, 0};
  const std::string_view texts[2] = {reply.substr(0, comma), reply.substr(comma + 1)};
  for (int p = 0; p < 2; ++p) {
    if (texts[p].empty()) return std::nullopt;
    for (const char c : texts[p]) {
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = std::min<std::int64_t>(parts[p] * 10 + (c - '0'), 1 << 20);
    }
  }
  const int n = BoardSize();
  if (parts[0] >= n || parts[1] >= n) return -1;  // names no inside cell
  return CellAt(static_cast<int>(parts[0] + 1), static_cast<int>(parts[1] + 1));
}

// Whether the reply to one command agrees with its effect on the position.
inline std::optional<std::string> FaultOfReply(const CheckingSink& sink, LoopStatus status,
                                               const PositionBefore& before) {
  if (status == LoopStatus::InputOver) {
    if (sink.count != 0) return "a reply at the end of input";
    return std::nullopt;
  }
  if (status == LoopStatus::Ended) {
    if (sink.count != 1 || sink.last != ReplyEnd) return "the loop ended without the END reply";
    if (!before.Matches()) return "END changed the position";
    return std::nullopt;
  }
  if (sink.count == 0) {
    if (!before.Matches()) return "a command without a reply changed the position";
    return std::nullopt;
  }
  const std::string_view reply = sink.last;
  const bool playEcho = before.OneStoneAdded(CellOwn);
  if (const auto cell = MoveReplyCell(reply)) {
    if (MoveCount == 0 || *cell != MoveList[MoveCount] || Board[*cell] != CellOwn) {
      return "the move reply " + std::string(reply.substr(0, reply.size() - 2)) +
             " is not the engine stone placed last";
    }
    return std::nullopt;
  }
  bool agrees = playEcho;
  if (reply.starts_with(ReplyForbid)) {
    std::string_view cells = reply.substr(ReplyForbid.size());
    cells.remove_suffix(3);  // ".", CR LF
    const bool form = reply.ends_with(".\r\n") && cells.size() % 4 == 0 &&
                      cells.find_first_not_of("0123456789") == std::string_view::npos;
    agrees = agrees || (form && before.Matches());
  } else if (reply == ReplyUnknown || reply == ReplyAbout) {
    agrees = agrees || before.Matches();
  } else if (reply == ReplyOk) {
    agrees = agrees || MoveCount == 0 || before.LastStoneRemoved();
  } else if (reply.starts_with(ErrorPrefix)) {
    // The stones of a TURN or BOARD stay when the engine cannot answer.
    const bool stonesStay =
        (reply == ErrorNoLegalMove || reply == ErrorBoardFull) && before.OnlyStonesAdded();
    agrees = agrees || before.Matches() || stonesStay;
  }
  if (!agrees) {
    return "the reply \"" + std::string(reply.substr(0, reply.size() - 2)) +
           "\" does not match the change of the position (" + std::to_string(before.count) +
           " stones before, " + std::to_string(MoveCount) + " after)";
  }
  return std::nullopt;
}

// Runs the loop over the input from a fresh process state, checking after
// every command; gives the first fault found, or nothing.
inline std::optional<std::string> RunCheckedSession(std::string_view input) {
  ReturnToProcessStart();
  TextSource source(input);
  CheckingSink sink;
  static PositionBefore before;  // large; one per process is enough
  for (std::size_t command = 1;; ++command) {
    const auto where = [&] { return "command " + std::to_string(command) + ": "; };
    // Every command but the last consumes at least one byte.
    if (command > input.size() + 1) return where() + "the loop does not consume its input";
    before.Take();
    sink.Clear();
    const int callsBefore = ChooserCalls;
    const LoopStatus status = HandleNextCommand(source, sink, StandInMove);
    if (ChooserFault) return where() + *ChooserFault;
    if (ChooserCalls - callsBefore > 1) return where() + "more than one move request";
    if (sink.fault) return where() + *sink.fault;
    if (sink.count > 1) return where() + std::to_string(sink.count) + " replies";
    if (sink.notices > (ChooserCalls > callsBefore ? 1 : 0)) {
      return where() + "a memory MESSAGE without a move request";
    }
    if (const auto fault = FindPositionFault()) return where() + *fault;
    if (const auto fault = FaultOfReply(sink, status, before)) return where() + *fault;
    if (status != LoopStatus::Running) return std::nullopt;
  }
}

}  // namespace tarvik::fuzzing
