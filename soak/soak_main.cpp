// tarvik-soak: plays many whole games against the engine executable, on
// several cores, refereeing every reply by the game's rule, and prints a
// summary. Exits with status 1 when any game failed (a forbidden move of the
// engine among them) or the engine made a false win, 2 on a bad option.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "command_options.h"
#include "parallel_runs.h"
#include "support/engine_process.h"
#include "support/soak_match.h"

namespace tarvik {
namespace {

// Turns the command line into an Options value, derives the settings of a game from that game's
// seed, plays the games on worker threads and folds their results into one Summary. Control goes
// from main through ParseOptions to Run, whose callback calls GameSettings, PlaySoakGame and
// Summary::Add in that order. Settings depend on the seed and the option lists, not on which
// thread runs a game or when it ends, so a failed game can be played again alone. The threads
// share the Summary and standard output under one mutex, and the totals are printed after
// RunInParallel has returned.
constexpr const char* Usage =
    "usage: tarvik-soak [options]\n"
    "  --engine PATH           the engine (default: $TARVIK_ENGINE, else the one built here)\n"
    "  --games N               games to play (default 100)\n"
    "  --seed S                seed of the run (default 1); game i gets its own seed from it\n"
    "  --game-seed S           play the one game of this seed (to reproduce a failure)\n"
    "  --sizes LIST            board sizes (default 5,10,15,20)\n"
    "  --opponents LIST        random and/or engine (default random:3,engine)\n"
    "  --timeout-turn LIST     INFO timeout_turn in ms, the turn limit (default 1000)\n"
    "  --move-limit LIST       stones that end a game (default 0: five or a full board)\n"
    "  --rule N                INFO rule, and the rule the games are judged by: 0 freestyle\n"
    "                          (default), 1 exact five, 4 renju (bit 4, else bit 1)\n"
    "  --search-type NAME      INFO search_type NAME with the other settings (proof or\n"
    "                          alphabeta; default: none is sent, the engine's own default)\n"
    "  --startup-allowance MS  extra ms for the first move of each engine process (default 0)\n"
    "  --jobs N                games played at once (default: half the cores)\n"
    "  --records               print the record of every game\n"
    "A LIST is values with optional weights, e.g. 1000:9,5000 picks 5000 one game in ten.\n"
    "Each game's size, opponent, turn limit and move limit are drawn from the lists by its\n"
    "seed, and so is timeout_match: 200 turn limits for three games in four, 40 for the\n"
    "fourth, where time_left runs low enough to shorten the engine's thinking time. A move\n"
    "limit of 40:3,0 plays one game in four to five or a full board.\n";

template <typename Value>
struct Weighted {
  Value value;
  // A share relative to the other entries of the list, not a percentage.
  int weight;
};

template <typename Value>
using WeightedList = std::vector<Weighted<Value>>;

// Draws one number below the sum of the weights and walks the list, taking off each weight passed.
// With random:3,engine the sum is 4: draws 0 to 2 give random, while 3 is not below 3, becomes 0
// and gives engine. The list must not be empty. Below is called even for a single entry, so a list
// cut down to one value takes as many calls as a long one.
template <typename Value>
Value PickFrom(const WeightedList<Value>& list, SoakRandom& random) {
  int total = 0;
  for (const auto& entry : list) total += entry.weight;
  int draw = random.Below(total);
  for (const auto& entry : list) {
    if (draw < entry.weight) return entry.value;
    draw -= entry.weight;
  }
  // Reached only if the draw was not below the sum of the weights.
  return list.back().value;
}

// "a:w,b,c:w"; parse turns one item into a value.
template <typename Value, typename Parse>
bool ParseList(const std::string& text, WeightedList<Value>& list, Parse parse) {
  // A list given on the command line replaces the default one instead of adding to it. After a
  // failure the list may be partly filled, so callers must stop on false.
  list.clear();
  std::size_t start = 0;
  // The comparison includes the end of the text, so a trailing comma yields one more, empty item:
  // "5," hands "5" and then "" to parse. Empty text also reaches parse once. The last item sets
  // start to size + 1, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    const std::size_t colon = item.find(':');
    long long weight = 1;
    Value value{};
    // Without a colon, find gives npos and substr takes the whole item.
    if (!parse(item.substr(0, colon), value)) return false;
    if (colon != std::string::npos && (!ParseNumber(item.substr(colon + 1), weight) || weight < 1))
      return false;
    list.push_back({value, static_cast<int>(weight)});
    start = end + 1;
  }
  return !list.empty();
}

struct Options {
  std::string engine;
  int games = 100;
  std::uint64_t seed = 1;
  // A separate flag, since gameSeed has no value that means "not given".
  bool oneGame = false;
  std::uint64_t gameSeed = 0;
  WeightedList<int> sizes{{5, 1}, {10, 1}, {15, 1}, {20, 1}};
  WeightedList<SoakOpponent> opponents{{SoakOpponent::Random, 3}, {SoakOpponent::Engine, 1}};
  WeightedList<int> timeouts{{1000, 1}};
  WeightedList<int> moveLimits{{0, 1}};
  int rule = 0;
  std::string searchType;
  int startupAllowance = 0;
  // ParseOptions overwrites this with half the cores before it reads the arguments.
  int jobs = 1;
  bool records = false;
};

// Reads the arguments from left to right, so a repeated option takes its last value. A request for
// help returns false just as a mistake does, and main then prints the usage text.
bool ParseOptions(int argc, char** argv, Options& options) {
  // hardware_concurrency may return 0 when the count is unknown, and half of one core is 0 as
  // well; both become one job. Eight cores give four.
  options.jobs = std::max(1u, std::thread::hardware_concurrency() / 2);
  // Makes a parser for one range. It serves single options directly and ParseList item by item, so
  // 5,21 fails for --sizes on its second item. The bounds are captured by copy because the inner
  // lambda outlives this call.
  auto integer = [](long long low, long long high) {
    return [low, high](const std::string& text, int& value) {
      return ParseInteger(text, low, high, value);
    };
  };
  auto opponent = [](const std::string& text, SoakOpponent& value) {
    if (text == "random")
      value = SoakOpponent::Random;
    else if (text == "engine" || text == "self")
      value = SoakOpponent::Engine;
    else
      return false;
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--records") {
      options.records = true;
      continue;
    }
    if (option == "--help" || option == "-h") return false;
    if (i + 1 >= argc) return false;
    // Steps past the value so that the loop does not read it as the next option.
    const std::string value = argv[++i];
    bool ok = true;
    if (option == "--engine") {
      options.engine = value;
    } else if (option == "--games") {
      ok = integer(1, 100000000)(value, options.games);
    } else if (option == "--seed") {
      ok = ParseSeed(value, options.seed);
    } else if (option == "--game-seed") {
      ok = ParseSeed(value, options.gameSeed);
      options.oneGame = true;
    } else if (option == "--sizes") {
      ok = ParseList(value, options.sizes, integer(5, 20));
    } else if (option == "--opponents") {
      ok = ParseList(value, options.opponents, opponent);
    } else if (option == "--timeout-turn") {
      ok = ParseList(value, options.timeouts, integer(1, 100000000));
    } else if (option == "--move-limit") {
      ok = ParseList(value, options.moveLimits, integer(0, 400));
    } else if (option == "--rule") {
      ok = integer(0, 2147483647)(value, options.rule);
    } else if (option == "--search-type") {
      ok = value == "proof" || value == "alphabeta";
      options.searchType = value;
    } else if (option == "--startup-allowance") {
      ok = integer(0, 100000000)(value, options.startupAllowance);
    } else if (option == "--jobs") {
      ok = integer(1, 1024)(value, options.jobs);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "tarvik-soak: bad option %s %s\n", option.c_str(), value.c_str());
      return false;
    }
  }
  // Done after the loop so that --game-seed wins over --games in either order.
  if (options.oneGame) options.games = 1;
  return true;
}

// The game of a seed: its settings come from the lists, drawn by the seed.
SoakGameSettings GameSettings(const Options& options, std::uint64_t seed) {
  // The draws start from a changed value, so that they do not begin at the same state as a
  // generator started from settings.seed itself.
  SoakRandom draw(seed ^ 0xC0F1C0F1C0F1C0F1ull);
  SoakGameSettings settings;
  settings.seed = seed;
  // The picks and the Chance call below advance one generator, so their order is part of what a
  // seed means: swapping two, or putting a new draw between them, would change the games of known
  // seeds.
  settings.size = PickFrom(options.sizes, draw);
  settings.opponent = PickFrom(options.opponents, draw);
  settings.timeoutTurn = PickFrom(options.timeouts, draw);
  // A turn limit of 1000 ms gives a match time of 200000 ms or 40000 ms.
  settings.timeoutMatch = settings.timeoutTurn * (draw.Chance(750) ? 200 : 40);
  settings.startupAllowance = options.startupAllowance;
  // Drawn last, so that the other settings of a seed stay what they were.
  settings.moveLimit = PickFrom(options.moveLimits, draw);
  settings.rule = options.rule;
  settings.searchType = options.searchType;
  settings.enginePath = options.engine;
  return settings;
}

// Results of one pairing of board size and opponent. A game adds to games and to one of the
// outcome counters.
struct SizeRow {
  int games = 0, firstSeatWon = 0, secondSeatWon = 0, full = 0, limit = 0, failed = 0;
  int mostStones = 0;  // on the board at the end of a game
};

// Reply times under one turn limit. slowestLimit and slowestBudget belong to the reply held in
// slowest, while overBudget is a maximum of its own and may come from another reply.
struct TimeRow {
  int replies = 0, slowest = 0, slowestLimit = 0, slowestBudget = 0, overBudget = 0;
  int moves = 0;
};

// Running totals of the finished games. It has no lock itself: Run holds its mutex around Add.
struct Summary {
  int games = 0, moves = 0, engineMoves = 0, failures = 0, forbidden = 0;
  int takeBacks = 0, restarts = 0, newProcesses = 0, startsAgain = 0;
  // Ordered maps, so the printed rows come out sorted by key whatever order the games finish in.
  std::map<std::pair<int, SoakOpponent>, SizeRow> bySize;
  std::map<int, TimeRow> byTimeout;
  std::vector<std::string> failed, falseWins;

  void Add(const SoakGameSettings& settings, const SoakGameResult& result) {
    ++games;
    moves += result.moves;
    engineMoves += result.engineMoves;
    takeBacks += result.takeBacks;
    restarts += result.restarts;
    newProcesses += result.newProcesses;
    startsAgain += result.startsAgain;
    // The first game of a pairing creates its row with zero counters.
    SizeRow& row = bySize[{settings.size, settings.opponent}];
    ++row.games;
    row.mostStones = std::max(row.mostStones, result.stonesAtEnd);
    switch (result.outcome) {
      case SoakOutcome::Five:
      case SoakOutcome::Forbidden:
        // A game ended by a forbidden move counts as won by the seat in winner, like a five.
        ++(result.winner == 1 ? row.firstSeatWon : row.secondSeatWon);
        break;
      case SoakOutcome::FullBoard:
        ++row.full;
        break;
      case SoakOutcome::MoveLimit:
        ++row.limit;
        break;
      case SoakOutcome::Failed:
        ++row.failed;
        break;
    }
    TimeRow& time = byTimeout[settings.timeoutTurn];
    time.replies += result.engineMoves;
    // The three values change together, and on a tie the earlier reply stays.
    if (result.slowestReply > time.slowest) {
      time.slowest = result.slowestReply;
      time.slowestLimit = result.slowestLimit;
      time.slowestBudget = result.slowestBudget;
    }
    time.overBudget = std::max(time.overBudget, result.largestOverBudget);
    // Goes by the failure text, not the outcome, so a game that has a winner still counts as
    // failed when it carries a text.
    if (!result.failure.empty()) {
      ++failures;
      failed.push_back(result.failure);
    }
    if (result.forbidden != referee::Forbidden::None) ++forbidden;
    falseWins.insert(falseWins.end(), result.falseWins.begin(), result.falseWins.end());
  }

  void Print() const {
    std::printf("games %d, moves %d (engine replies %d), failures %d\n", games, moves, engineMoves,
                failures);
    // The subtraction needs games with a forbidden move to carry a failure text too, because Add
    // counts the two separately.
    std::printf("  forbidden moves %d, other faults %d; false wins %d\n", forbidden,
                failures - forbidden, static_cast<int>(falseWins.size()));
    for (const std::string& line : falseWins) std::printf("  false win: %s\n", line.c_str());
    std::printf(
        "events: take-backs %d, restarts %d, BOARD resumptions %d on a new process, %d after "
        "START\n",
        takeBacks, restarts, newProcesses, startsAgain);
    std::printf(
        "results by board size (seat 1: the engine, or engine A; seat 2: random, or engine B):\n");
    std::printf(
        "  size  opponent  games  seat1-won  seat2-won  full-board  move-limit  failed  "
        "most-stones\n");
    for (const auto& [key, row] : bySize) {
      std::printf("  %4d  %-8s  %5d  %9d  %9d  %10d  %10d  %6d  %11d\n", key.first,
                  SoakOpponentName(key.second), row.games, row.firstSeatWon, row.secondSeatWon,
                  row.full, row.limit, row.failed, row.mostStones);
    }
    std::printf(
        "reply times by turn limit (wall time from the end of the request to the reply):\n");
    for (const auto& [timeout, row] : byTimeout) {
      std::printf(
          "  timeout_turn %d ms: %d replies, slowest %d ms (turn limit %d ms, thinking budget %d "
          "ms),"
          " at most %d ms past a thinking budget\n",
          timeout, row.replies, row.slowest, row.slowestLimit, row.slowestBudget, row.overBudget);
    }
  }
};

// Plays the games, reports failures as they happen and returns the exit status.
int Run(const Options& options) {
  std::mutex lock;
  Summary summary;
  RunInParallel(options.games, options.jobs, [&](int index) {
    const std::uint64_t seed =
        options.oneGame ? options.gameSeed : SoakGameSeed(options.seed, index);
    const SoakGameSettings settings = GameSettings(options, seed);
    // Played before the lock is taken; under it, the games would run one at a time.
    const SoakGameResult result = PlaySoakGame(settings);
    // Held to the end of the callback, so the counters stay consistent and the lines of one game
    // are not mixed with another's.
    std::lock_guard<std::mutex> guard(lock);
    summary.Add(settings, result);
    if (options.records) std::printf("%s\n", result.record.c_str());
    if (!result.failure.empty()) {
      // Each list option gets the one value that was drawn, so the repeated game picks the same
      // settings. A move limit of 0 and an empty search type are left out because they are the
      // defaults. The temporary strings behind c_str live until printf returns.
      std::printf(
          "FAILED %s\n  reproduce: tarvik-soak --game-seed 0x%016llx --sizes %d --opponents %s"
          " --timeout-turn %d --rule %d%s%s\n",
          result.failure.c_str(), static_cast<unsigned long long>(seed), settings.size,
          SoakOpponentName(settings.opponent), settings.timeoutTurn, settings.rule,
          settings.moveLimit > 0 ? (" --move-limit " + std::to_string(settings.moveLimit)).c_str()
                                 : "",
          settings.searchType.empty() ? "" : (" --search-type " + settings.searchType).c_str());
    }
    // Counts finished games, not indexes, so progress rises steadily. It goes to stderr to stay
    // out of a redirected report.
    if (summary.games % 50 == 0)
      std::fprintf(stderr, "tarvik-soak: %d of %d games\n", summary.games, options.games);
    // Redirected output is usually buffered in blocks; flushing shows a failure at once and keeps
    // it if the run is stopped.
    std::fflush(stdout);
  });
  summary.Print();
  return summary.failures == 0 && summary.falseWins.empty() ? 0 : 1;
}

}  // namespace
}  // namespace tarvik

int main(int argc, char** argv) {
  tarvik::Options options;
  if (!tarvik::ParseOptions(argc, argv, options)) {
    std::fputs(tarvik::Usage, stderr);
    return 2;
  }
  // Must come before Run, since GameSettings copies the path into the settings of each game.
  if (options.engine.empty()) options.engine = tarvik::EngineProcess::DefaultEnginePath();
  return tarvik::Run(options);
}
