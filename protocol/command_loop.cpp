#include "protocol/command_loop.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "protocol/line_reader.h"
#include "protocol/match_settings.h"
#include "protocol/number_field.h"
#include "protocol/reply_line.h"
#include "protocol/search_detail.h"

namespace tarvik {

namespace {

constexpr std::string_view ReplyOk = "OK";
constexpr std::string_view ReplyUnknown = "UNKNOWN";
constexpr std::string_view ReplyEnd = "MESSAGE See you in hell!";
constexpr std::string_view ReplyAbout =
    R"(name="Tarvik", version="2009", author="Vantorek", country="Lorvik")";
constexpr std::string_view ErrorSize = "ERROR The board must be 5x5 .. 20x20";
constexpr std::string_view ErrorNoBoard = "ERROR No board: START comes first";
constexpr std::string_view ErrorOutside = "ERROR The cell is outside the board";
constexpr std::string_view ErrorOccupied = "ERROR The cell is already occupied";
constexpr std::string_view ErrorNoStone = "ERROR No stone to take back";
constexpr std::string_view ErrorBoardFull = "ERROR The board is full";
constexpr std::string_view ErrorNoLegalMove = "ERROR The search gave no legal move";
constexpr std::string_view ErrorBoardBlock = "ERROR BOARD refused at stone line ";

constexpr std::string_view ReplyNoForbidden = "FORBID .";
// Written before the move reply, with its own CR LF.
constexpr std::string_view MessageLeastMemory =
    "MESSAGE max_memory is below what the engine needs at the least: it plays with its smallest "
    "search pool\r\n";

constexpr std::string_view DoneLine = "DONE";

// A successful START has set up a board since the front end was last reset.
bool BoardReady = false;

// From a successful START until the game's first search, which sizes the
// search stores from the memory limit then in force.
bool StoreSizingDue = false;

// Where the command being handled writes its replies, and lines before them.
ReplySink* Output = nullptr;
DetailLine Detail;

void WriteDetail(const SearchReport& report) {
  if (Output != nullptr) Output->WriteReply(Detail.Format(report));
}

// The line being handled, and the lines of a BOARD block.
InputLine CommandLine;
InputLine BlockLine;
ReplyLine Reply;

struct Request {
  std::string_view arguments;
  ByteSource& input;
  MoveChooser choose;
};

// Why a stone cannot go where a command wants it; None when it can.
enum class StoneFault { None, Outside, Occupied, BadCode };

// Whether the cell of protocol column x and row y is an empty inside cell.
StoneFault CheckStoneCell(engine::Point cell) {
  switch (engine::Check(cell)) {
    case engine::CellCheck::Empty:
      return StoneFault::None;
    case engine::CellCheck::Outside:
      return StoneFault::Outside;
    default:
      return StoneFault::Occupied;
  }
}

engine::Point PointOf(const NumberField& x, const NumberField& y) { return {x.value, y.value}; }

// What bounds a search of this match: the time budget, the node limit and
// the search type of the match settings.
SearchLimits MatchLimits() {
  SearchLimits limits;
  limits.timeBudget = TimeBudget;
  limits.newNodeLimit = NewNodeLimit();
  limits.searchType = SearchTypeSetting;
  if (ShowDetail != 0) limits.report = WriteDetail;
  return limits;
}

std::string_view StoneFaultReply(StoneFault fault) {
  return fault == StoneFault::Outside ? ErrorOutside : ErrorOccupied;
}

std::string_view StoneFaultReason(StoneFault fault) {
  switch (fault) {
    case StoneFault::Outside:
      return "the cell is outside the board";
    case StoneFault::Occupied:
      return "the cell is already occupied";
    default:
      return "who must be 1 or 2";
  }
}

bool RequireBoard() {
  if (!BoardReady) Reply.Set(ErrorNoBoard);
  return BoardReady;
}

// The engine's move in the position on the board. What the search gives is
// checked: only an empty inside cell is played (with code 1) and answered as
// x,y counted from 0.
void AnswerWithMove(MoveChooser choose) {
  if (engine::BoardIsFull()) {
    Reply.Set(ErrorBoardFull);
    return;
  }
  SearchLimits limits = MatchLimits();
  if (StoreSizingDue) {
    StoreSizingDue = false;
    const PoolChoice pool = MatchPool();
    limits.poolNodes = pool.nodes;
    if (pool.belowLeast) Output->WriteReply(MessageLeastMemory);
  }
  const engine::Point move = choose(limits);
  if (engine::Check(move) != engine::CellCheck::Empty) {
    Reply.Set(ErrorNoLegalMove);
    return;
  }
  engine::Place(move, CellOwn);
  Reply.Set({});
  Reply.AppendNumber(static_cast<std::uint32_t>(move.x));
  Reply.Append(",");
  Reply.AppendNumber(static_cast<std::uint32_t>(move.y));
}

// BOARD: the stone lines up to DONE, each placed at once; then the engine's
// move. On the first refused line the block's stones are taken back and the
// rest of the block is only read, so that the manager still gets its one
// reply after DONE.
LoopStatus DoBoard(Request& request) {
  const int stonesBefore = engine::StoneCount();
  std::uint32_t lineNumber = 0;
  StoneFault fault = StoneFault::None;
  for (;;) {
    if (!ReadInputLine(request.input, BlockLine)) {
      // The manager is gone: no search, no reply; the stones stay consistent.
      return LoopStatus::InputOver;
    }
    if (BlockLine.View() == DoneLine) break;
    if (!BoardReady || fault != StoneFault::None) continue;
    ++lineNumber;
    const StoneLine stone = ReadStoneLine(BlockLine.View());
    const engine::Point cell = PointOf(stone.x, stone.y);
    fault = CheckStoneCell(cell);
    if (fault == StoneFault::None && stone.who.value != CellOwn && stone.who.value != CellOther) {
      fault = StoneFault::BadCode;
    }
    if (fault == StoneFault::None) {
      engine::Place(cell, static_cast<std::uint8_t>(stone.who.value));
    } else {
      while (engine::StoneCount() > stonesBefore) engine::TakeBack();
    }
  }

  if (!RequireBoard()) return LoopStatus::Running;
  if (fault != StoneFault::None) {
    Reply.Set(ErrorBoardBlock);
    Reply.AppendNumber(lineNumber);
    Reply.Append(": ");
    Reply.Append(StoneFaultReason(fault));
    return LoopStatus::Running;
  }
  AnswerWithMove(request.choose);
  return LoopStatus::Running;
}

// INFO key value: a setting of the match. Never replies. A max_node value
// that is no number lifts the node limit; other keys keep what they had.
// search_type takes a name, not a number: one it does not know changes
// nothing.
LoopStatus DoInfo(Request& request) {
  const std::size_t space = request.arguments.find(' ');
  const std::string_view key = request.arguments.substr(0, space);
  if (key == "SEARCH_TYPE") {
    if (space != std::string_view::npos) {
      SearchTypeOfName(request.arguments.substr(space + 1), SearchTypeSetting);
    }
    return LoopStatus::Running;
  }
  const std::optional<std::int32_t> value =
      space == std::string_view::npos ? std::nullopt
                                      : ReadInfoValue(request.arguments.substr(space + 1));
  if (!value) {
    if (key == "MAX_NODE") MaxNode = 0;
    return LoopStatus::Running;
  }
  const struct {
    std::string_view key;
    std::uint32_t* setting;
  } keys[] = {{"MAX_MEMORY", &MaxMemory},
              {"MAX_NODE", &MaxNode},
              {"TIMEOUT_MATCH", &TimeoutMatch},
              {"TIMEOUT_TURN", &TimeoutTurn},
              {"TIME_LEFT", &TimeLeft}};
  for (const auto& entry : keys) {
    if (entry.key == key) *entry.setting = static_cast<std::uint32_t>(*value);
  }
  if (key == "MAX_MEMORY") MaxMemorySent = 1;
  if (key == "SHOW_DETAIL") ShowDetail = static_cast<std::uint32_t>(*value);
  if (key == "RULE") {
    RuleSetting = static_cast<std::uint32_t>(*value);
    // The game on the board takes it while it has no stone; later games
    // take it at START or RESTART.
    if (!BoardReady || engine::StoneCount() == 0) engine::SetRule(RuleOfSetting(RuleSetting));
  }
  return LoopStatus::Running;
}

// The size is checked at its full value: no size wraps around into a valid
// one. A new game's first timed search gets a shorter budget.
LoopStatus DoStart(Request& request) {
  const std::int64_t size = ReadNumberField(request.arguments).value;
  if (engine::Start(size) != engine::StartResult::Started) {
    Reply.Set(ErrorSize);
    return LoopStatus::Running;
  }
  BoardReady = true;
  StoreSizingDue = true;
  FreshGame = 1;
  engine::SetRule(RuleOfSetting(RuleSetting));
  Reply.Set(ReplyOk);
  return LoopStatus::Running;
}

// The stone of TURN (code 2) or PLAY (code 1) at the command's x,y; false,
// with the refusal as the reply, when it cannot go there.
bool PlaceCommandStone(const Request& request, std::uint8_t code) {
  if (!RequireBoard()) return false;
  const CoordinatePair pair = ReadCoordinatePair(request.arguments);
  const engine::Point cell = PointOf(pair.x, pair.y);
  const StoneFault fault = CheckStoneCell(cell);
  if (fault != StoneFault::None) {
    Reply.Set(StoneFaultReply(fault));
    return false;
  }
  engine::Place(cell, code);
  return true;
}

LoopStatus DoTurn(Request& request) {
  if (PlaceCommandStone(request, CellOther)) AnswerWithMove(request.choose);
  return LoopStatus::Running;
}

LoopStatus DoBegin(Request& request) {
  if (RequireBoard()) AnswerWithMove(request.choose);
  return LoopStatus::Running;
}

LoopStatus DoPlay(Request& request) {
  if (PlaceCommandStone(request, CellOwn)) Reply.Set(request.arguments);
  return LoopStatus::Running;
}

// The coordinates are ignored: the stone placed last goes.
LoopStatus DoTakeBack(Request&) {
  if (!RequireBoard()) return LoopStatus::Running;
  if (engine::StoneCount() == 0) {
    Reply.Set(ErrorNoStone);
    return LoopStatus::Running;
  }
  engine::TakeBack();
  Reply.Set(ReplyOk);
  return LoopStatus::Running;
}

LoopStatus DoRestart(Request&) {
  if (!RequireBoard()) return LoopStatus::Running;
  engine::Restart();
  FreshGame = 1;
  engine::SetRule(RuleOfSetting(RuleSetting));
  Reply.Set(ReplyOk);
  return LoopStatus::Running;
}

LoopStatus DoEnd(Request&) {
  Reply.Set(ReplyEnd);
  return LoopStatus::Ended;
}

LoopStatus DoAbout(Request&) {
  Reply.Set(ReplyAbout);
  return LoopStatus::Running;
}

// YXSHOWFORBID: the cells forbidden to Black on move, each as four digits
// xxyy, then a full stop. The reply is longer than other replies (a board
// may hold many such cells), so it goes out on its own.
LoopStatus DoShowForbid(Request&) {
  engine::Point cells[engine::MaxForbiddenCells];
  const int count = BoardReady ? engine::ForbiddenToBlack(cells) : 0;
  if (count == 0) {
    Reply.Set(ReplyNoForbidden);
    return LoopStatus::Running;
  }
  char line[8 + 4 * engine::MaxForbiddenCells + 3] = "FORBID ";
  std::size_t length = 7;
  for (int k = 0; k < count; ++k) {
    for (const std::int64_t value : {cells[k].x, cells[k].y}) {
      line[length++] = static_cast<char>('0' + value / 10);
      line[length++] = static_cast<char>('0' + value % 10);
    }
  }
  line[length++] = '.';
  line[length++] = '\r';
  line[length++] = '\n';
  Output->WriteReply({line, length});
  return LoopStatus::Running;
}

struct Command {
  std::string_view word;
  LoopStatus (*action)(Request&);
};

// In the order the command word is tested against them.
constexpr Command Commands[] = {
    {"BOARD", DoBoard},
    {"INFO", DoInfo},
    {"START", DoStart},
    {"TURN", DoTurn},
    {"BEGIN", DoBegin},
    {"PLAY", DoPlay},
    {"TAKEBACK", DoTakeBack},
    {"RESTART", DoRestart},
    {"END", DoEnd},
    {"ABOUT", DoAbout},
    {"YXSHOWFORBID", DoShowForbid},
};

// The first command whose word equals the command word, or none.
const Command* FindCommand(std::string_view word) {
  for (const Command& command : Commands) {
    if (command.word == word) return &command;
  }
  return nullptr;
}

}  // namespace

LoopStatus HandleNextCommand(ByteSource& input, ReplySink& output, MoveChooser choose) {
  if (!ReadInputLine(input, CommandLine)) return LoopStatus::InputOver;

  // The command word ends at the first space; without one, the whole line
  // is both the command word and the argument text.
  const std::string_view line = CommandLine.View();
  const std::size_t space = line.find(' ');
  const std::string_view word = space == std::string_view::npos ? line : line.substr(0, space);
  Request request{space == std::string_view::npos ? line : line.substr(space + 1), input, choose};

  Reply.Clear();
  Output = &output;
  LoopStatus status = LoopStatus::Running;
  const Command* command = FindCommand(word);
  if (command != nullptr) {
    status = command->action(request);
  } else {
    Reply.Set(ReplyUnknown);
  }
  if (Reply.Present() && status != LoopStatus::InputOver) output.WriteReply(Reply.Finish());
  return status;
}

LoopStatus RunCommandLoop(ByteSource& input, ReplySink& output, MoveChooser choose) {
  LoopStatus status;
  do status = HandleNextCommand(input, output, choose);
  while (status == LoopStatus::Running);
  return status;
}

void ResetFrontEnd() {
  BoardReady = false;
  StoreSizingDue = false;
  ResetMatchSettings();
  engine::SetRule(GameRule::Freestyle);
}

}  // namespace tarvik
