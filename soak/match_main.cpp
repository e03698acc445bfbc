// tarvik-match: plays a match between two engine executables, A and B,
// through their command loops with a tournament's time control, several
// games at once, and prints every game and the totals; it can save a quiet
// middle-game position of each game. With --probe it instead times engine
// A's searches in the positions of a file.
// Exits with status 1 when an engine made a fault, a forbidden move or a
// false win, 2 on a bad option.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "command_options.h"
#include "parallel_runs.h"
#include "support/engine_process.h"
#include "support/match_game.h"

namespace tarvik {
namespace {

// main prints this on stderr whenever ParseOptions returns false, for --help as well as for a bad
// option. The defaults are repeated here as text, so a change to an initial value in Options has
// to be made here too.
constexpr const char* Usage =
    "usage: tarvik-match [options]\n"
    "  --engine-a PATH         engine A (default: $TARVIK_ENGINE, else the one built here)\n"
    "  --engine-b PATH         engine B (default: the same as A)\n"
    "  --search-type-a NAME    INFO search_type NAME to engine A (proof or alphabeta; default:\n"
    "                          none is sent, the engine's own default)\n"
    "  --search-type-b NAME    the same for engine B\n"
    "  --games N               games to play (default 40); games 2k and 2k+1 play opening\n"
    "                          k, A black in the first, B black in the second\n"
    "  --seed S                seed of the openings (default 1)\n"
    "  --opening-stones A-B    stones of an opening, A to B (default 2-4)\n"
    "  --size N                board size (default 15)\n"
    "  --rule N                INFO rule, and the rule the games are judged by: 0 freestyle\n"
    "                          (default), 1 exact five, 4 renju (bit 4, else bit 1)\n"
    "  --timeout-turn MS       INFO timeout_turn (default 5000)\n"
    "  --timeout-match MS      INFO timeout_match, each engine's clock for a game (default "
    "120000)\n"
    "  --tolerance MS          how far past timeout_turn a reply may come (default 100)\n"
    "  --startup-allowance MS  extra ms for the first move of each process (default 0)\n"
    "  --move-limit N          stones on the board that make a draw (default 0: a full board)\n"
    "  --max-memory BYTES      INFO max_memory (default 367001600)\n"
    "  --max-node N            INFO max_node N: each search stops after N new nodes, so\n"
    "                          the games repeat exactly while the time limits do not bind\n"
    "                          (default 0: no node limit, INFO max_node is not sent)\n"
    "  -j, --jobs N            games played at once (default 4)\n"
    "  --records               print the moves of every game, each with its time in ms\n"
    "  --save-quiet FILE       write to FILE the first quiet position (no four, no open\n"
    "                          three) of each game with N to N+12 stones, one a line\n"
    "  --quiet-stones N        N for --save-quiet (default 20)\n"
    "  --sprt E0,E1            a sequential test of A against B, Elo E0 against E1 (whole\n"
    "                          numbers, alpha = beta = 0.05): no new game starts once it\n"
    "                          decides; --games is then the most games it plays\n"
    "  --probe FILE            no match: time engine A's reply to BOARD, a new process\n"
    "                          each, in every position of FILE (lines \"x,y x,y ...\",\n"
    "                          black first; # starts a comment)\n"
    "A move counts as over 80% when it took more than 80% of the thinking budget that the\n"
    "engine works out from timeout_turn, time_left and timeout_match.\n";

// The command line as parsed. An empty engine path is filled in by main, a non-empty probeFile
// selects RunProbe instead of RunMatch, and an empty saveQuiet means that no file is written.
struct Options {
  std::string engineA, engineB;
  MatchSettings settings;
  int games = 40;
  std::uint64_t seed = 1;
  int minStones = 2, maxStones = 4;
  int jobs = 4;
  bool records = false;
  std::string probeFile, saveQuiet;
  bool sprt = false;  // stop once the sequential test of elo0 against elo1 decides
  double elo0 = 0, elo1 = 0;
  int quietStones = 20;
};

// Reads "2-4" as 2 and 4, and a single "3" as 3 and 3. The second number is parsed with the first
// as its lower limit, so "4-2" is refused; this relies on && finishing the first call before low
// is read for the second.
bool ParseRange(const std::string& text, int& low, int& high) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) return ParseInteger(text, 1, 40, low) && (high = low, true);
  return ParseInteger(text.substr(0, dash), 1, 40, low) &&
         ParseInteger(text.substr(dash + 1), low, 40, high);
}

// Goes through the arguments from left to right, so a repeated option takes its last value. It
// returns false at the first problem and may leave options partly filled, which is harmless as
// main then exits.
bool ParseOptions(int argc, char** argv, Options& options) {
  MatchSettings& settings = options.settings;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // Options without a value must be handled above the line that takes the next argument; below
    // it they would swallow the option that follows.
    if (option == "--records") {
      options.records = true;
      continue;
    }
    if (option == "--help" || option == "-h") return false;
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    long long memory = 0;
    bool ok = true;
    if (option == "--engine-a") {
      options.engineA = value;
    } else if (option == "--engine-b") {
      options.engineB = value;
    } else if (option == "--search-type-a" || option == "--search-type-b") {
      ok = value == "proof" || value == "alphabeta";
      // The last letter of the option picks the entry: 0 for engine A, 1 for engine B.
      settings.searchType[option.back() == 'a' ? 0 : 1] = value;
    } else if (option == "--games") {
      ok = ParseInteger(value, 1, 100000, options.games);
    } else if (option == "--seed") {
      ok = ParseSeed(value, options.seed);
    } else if (option == "--opening-stones") {
      ok = ParseRange(value, options.minStones, options.maxStones);
    } else if (option == "--size") {
      ok = ParseInteger(value, 5, 20, settings.size);
    } else if (option == "--rule") {
      ok = ParseInteger(value, 0, 2147483647, settings.rule);
    } else if (option == "--timeout-turn") {
      ok = ParseInteger(value, 1, 100000000, settings.timeoutTurn);
    } else if (option == "--timeout-match") {
      ok = ParseInteger(value, 1, 2000000000, settings.timeoutMatch);
    } else if (option == "--tolerance") {
      ok = ParseInteger(value, 0, 100000000, settings.tolerance);
    } else if (option == "--startup-allowance") {
      ok = ParseInteger(value, 0, 100000000, settings.startupAllowance);
    } else if (option == "--move-limit") {
      ok = ParseInteger(value, 0, 400, settings.moveLimit);
    } else if (option == "--max-memory") {
      // The upper limit is the largest signed 32-bit number, the range an engine accepts for an
      // INFO value.
      ok = ParseNumber(value, memory) && memory >= 0 && memory <= 2147483647;
      settings.maxMemory = memory;
    } else if (option == "--max-node") {
      ok = ParseInteger(value, 0, 2147483647, settings.maxNode);
    } else if (option == "--jobs" || option == "-j") {
      ok = ParseInteger(value, 1, 1024, options.jobs);
    } else if (option == "--sprt") {
      const std::size_t comma = value.find(',');
      long long low = 0, high = 0;
      // The two ratings must differ: with equal ones the expected scores are equal too, the ratio
      // stays at 0 and the test could not decide.
      ok = comma != std::string::npos && ParseNumber(value.substr(0, comma), low) &&
           ParseNumber(value.substr(comma + 1), high) && low < high;
      options.sprt = ok;
      options.elo0 = static_cast<double>(low);
      options.elo1 = static_cast<double>(high);
    } else if (option == "--probe") {
      options.probeFile = value;
    } else if (option == "--save-quiet") {
      options.saveQuiet = value;
    } else if (option == "--quiet-stones") {
      ok = ParseInteger(value, 2, 400, options.quietStones);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "tarvik-match: bad option %s %s\n", option.c_str(), value.c_str());
      return false;
    }
  }
  // The openings' stones stand in the 5x5 square at the centre.
  if (options.maxStones >= 25) {
    std::fprintf(stderr, "tarvik-match: at most 24 stones in an opening\n");
    return false;
  }
  return true;
}

// MeanShare is a fraction of the budget, so 0.42 is printed as 42%.
std::string TimesText(const char* name, const ThinkTimes& times) {
  char text[160];
  std::snprintf(text, sizeof text, "%s max %d mean %d ms, %d/%d over 80%% (mean %.0f%%)", name,
                times.maxMs, times.MeanMs(), times.overEighty, times.timed,
                100 * times.MeanShare());
  return text;
}

// The rating difference of a score (0 < score < 1), in Elo.
double EloOfScore(double score) { return -400.0 * std::log10(1.0 / score - 1.0); }

// A's rating difference over B, with its 95% interval from the spread of
// the game results (normal approximation); a score of 0 or 1 has no finite
// figure.
void PrintElo(int won, int lost, int drawn) {
  const int games = won + lost + drawn;
  if (games == 0) return;
  // A draw is half a point: 12 wins, 6 losses and 2 draws score 13 of 20, or 0.65. The variance is
  // then (12 * 0.1225 + 6 * 0.4225 + 2 * 0.0225) / 20 = 0.2025 and the margin about 0.197, which
  // prints as Elo +108 with the interval [-33, 298].
  const double score = (won + 0.5 * drawn) / games;
  const double variance = (won * (1 - score) * (1 - score) + lost * score * score +
                           drawn * (0.5 - score) * (0.5 - score)) /
                          games;
  const double margin = 1.96 * std::sqrt(variance / games);
  // At 0 the formula would divide by zero and at 1 take the logarithm of zero, so both leave
  // before it is used.
  if (score <= 0 || score >= 1) {
    std::printf("  Elo: no finite figure at a score of %.0f%%\n", 100 * score);
    return;
  }
  // The interval is symmetric in the score, not in Elo. With few games an end can pass 0 or 1,
  // where no rating exists, and it is then printed as -inf or +inf.
  const double low = score - margin, high = score + margin;
  // An even score gives -400 times 0, a negative zero; adding 0.0 makes it positive, so the line
  // shows +0 and not -0.
  std::printf(
      "  Elo %+.0f, 95%% interval [%s, %s]\n", EloOfScore(score) + 0.0,
      low > 0 ? std::to_string(static_cast<int>(std::lround(EloOfScore(low)))).c_str() : "-inf",
      high < 1 ? std::to_string(static_cast<int>(std::lround(EloOfScore(high)))).c_str() : "+inf");
}

// The sequential test of A against B: the log-likelihood ratio of elo1
// over elo0 (logistic Elo, trinomial results, the normal approximation),
// with alpha = beta = 0.05. It decides once the ratio leaves
// [ln(0.05 / 0.95), ln(0.95 / 0.05)].
struct Sprt {
  double elo0 = 0, elo1 = 0;
  static constexpr double Bound = 2.9444389791664403;  // ln(0.95 / 0.05)

  // The result is positive when the score lies nearer to the one expected at elo1, negative when
  // nearer to elo0, and 0 midway between them. For elo0 0 and elo1 10 the expected scores are 0.5
  // and about 0.5144; 120 wins, 60 losses and 20 draws score 0.65 with variance 0.2025, which
  // gives about 2.03, still inside the bounds.
  double Ratio(int won, int lost, int drawn) const {
    const int games = won + lost + drawn;
    if (games == 0) return 0;
    const double score = (won + 0.5 * drawn) / games;
    const double variance = (won * (1 - score) * (1 - score) + lost * score * score +
                             drawn * (0.5 - score) * (0.5 - score)) /
                            games;
    // The variance is 0 while all games have ended alike, for example after an opening run of
    // wins. The ratio would divide by it, so the test stays undecided until the results differ.
    if (variance <= 0) return 0;
    const auto scoreOf = [](double elo) { return 1 / (1 + std::pow(10.0, -elo / 400)); };
    const double s0 = scoreOf(elo0), s1 = scoreOf(elo1);
    return games * (s1 - s0) * (2 * score - s0 - s1) / (2 * variance);
  }
};

// The running sums of a match, seen from engine A. It has no lock of its own: the parallel games
// call Add while holding the lock of RunMatch.
struct Totals {
  int games = 0, faults = 0, forbidden = 0;
  // Row 0 is unused, so that a colour can serve directly as the index.
  int wins[3][3] = {};  // [A's colour: 1 black, 2 white][result for A: 0 draw, 1 win, 2 loss]
  // Indexed by the numeric value of MatchOutcome, so the array must reach past the largest
  // enumerator.
  int byOutcome[5] = {};
  int won() const { return wins[1][1] + wins[2][1]; }
  int lost() const { return wins[1][2] + wins[2][2]; }
  int drawn() const { return wins[1][0] + wins[2][0]; }
  // Indexed by seat, 1 for A and 2 for B; entry 0 is unused.
  ThinkTimes times[3];
  std::vector<std::string> faultLines, forbiddenLines, falseWins;

  // black is the seat that played black, not a colour: 1 when A had black, 2 when B had it.
  // result.winner is a seat as well, with 0 for a draw.
  void Add(int game, const MatchGameResult& result, int black) {
    ++games;
    const int colourOfA = black == 1 ? 1 : 2;
    ++wins[colourOfA][result.winner == 0 ? 0 : (result.winner == 1 ? 1 : 2)];
    ++byOutcome[static_cast<int>(result.outcome)];
    for (const int seat : {1, 2}) times[seat].Add(result.times[seat]);
    const std::string where = "game " + std::to_string(game) + ": ";
    // Put together for each game but stored only in the branches below, so the seat letter has no
    // meaning when there was no fault.
    const std::string line = where + (result.faultSeat == 1 ? "A: " : "B: ") + result.fault;
    // A forbidden move also carries a fault text, so this test has to come first; the game is then
    // counted as forbidden and not as a fault too.
    if (result.outcome == MatchOutcome::Forbidden) {
      ++forbidden;
      forbiddenLines.push_back(line);
    } else if (!result.fault.empty()) {
      ++faults;
      faultLines.push_back(line);
    }
    for (const std::string& falseWin : result.falseWins) falseWins.push_back(where + falseWin);
    // Counted apart from the fault that ended the game, so one game can add two to faults.
    if (!result.endFault.empty()) {
      ++faults;
      faultLines.push_back(where + "after the game, " + result.endFault);
    }
  }

  // Reads the sums without a lock, so it must not run while games are still calling Add.
  void Print() const {
    const int won = this->won(), lost = this->lost(), drawn = this->drawn();
    std::printf("\n%d games: A wins %d, loses %d, draws %d; A scores %.1f%%\n", games, won, lost,
                drawn, games > 0 ? 100.0 * (won + 0.5 * drawn) / games : 0.0);
    PrintElo(won, lost, drawn);
    for (const int colour : {1, 2}) {
      std::printf("  A as %s: wins %d, loses %d, draws %d\n", colour == 1 ? "black" : "white",
                  wins[colour][1], wins[colour][2], wins[colour][0]);
    }
    std::printf("  ended by five %d, full board %d, move limit %d, forbidden move %d, fault %d\n",
                byOutcome[static_cast<int>(MatchOutcome::Five)],
                byOutcome[static_cast<int>(MatchOutcome::FullBoard)],
                byOutcome[static_cast<int>(MatchOutcome::MoveLimit)],
                byOutcome[static_cast<int>(MatchOutcome::Forbidden)],
                byOutcome[static_cast<int>(MatchOutcome::Fault)]);
    std::printf("think times: %s\n             %s\n", TimesText("A", times[1]).c_str(),
                TimesText("B", times[2]).c_str());
    std::printf("forbidden moves %d\n", forbidden);
    for (const std::string& line : forbiddenLines) std::printf("  %s\n", line.c_str());
    std::printf("false wins %d\n", static_cast<int>(falseWins.size()));
    for (const std::string& line : falseWins) std::printf("  %s\n", line.c_str());
    std::printf("faults %d\n", faults);
    for (const std::string& line : faultLines) std::printf("  %s\n", line.c_str());
  }
};

// Plays the match and returns the exit status. The openings are fixed before the first game, each
// game then runs as a job of its own, and the results meet in totals under one lock. The summary,
// the final test result and the file of quiet positions follow once the games are over.
int RunMatch(const Options& options) {
  // Rounded up, since two games share an opening: 5 games need 3 openings, and the last one is
  // played with A as black only.
  const int count = (options.games + 1) / 2;
  const std::vector<Opening> openings = MatchOpenings(options.seed, count, options.settings.size,
                                                      options.minStones, options.maxStones);
  // A small board or a narrow range of stones may not yield enough different openings; the match
  // is then refused rather than played with repeats.
  if (static_cast<int>(openings.size()) < count) {
    std::fprintf(stderr, "tarvik-match: only %zu different openings\n", openings.size());
    return 2;
  }
  std::printf(
      "A: %s\nB: %s\nsize %d, rule %d (%s), timeout_turn %d, timeout_match %d, tolerance %d ms\n",
      options.engineA.c_str(), options.engineB.c_str(), options.settings.size,
      options.settings.rule, RuleName(RuleOfInfo(options.settings.rule)),
      options.settings.timeoutTurn, options.settings.timeoutMatch, options.settings.tolerance);
  if (options.settings.maxNode > 0) std::printf("max_node %d\n", options.settings.maxNode);
  for (int seat = 0; seat < 2; ++seat) {
    const std::string& type = options.settings.searchType[seat];
    if (!type.empty()) std::printf("search_type %s: %s\n", seat == 0 ? "A" : "B", type.c_str());
  }
  // Guards totals and also standard output, so that the lines of one game stay together.
  std::mutex lock;
  Totals totals;
  // One slot per game number, so the saved file follows the order of the games and not the order
  // in which they finish.
  std::vector<std::string> quiet(static_cast<std::size_t>(options.games));
  const Sprt sprt{options.elo0, options.elo1};
  // Atomic because a job reads it before taking the lock.
  std::atomic<bool> decided{false};
  RunInParallel(options.games, options.jobs, [&](int game) {
    // Only games not yet started are skipped. Those under way when the test decides are played out
    // and still counted, so the totals can hold more games than the decision was based on.
    if (decided) return;
    // Games 6 and 7 both take opening 3, with A as black in 6 and B in 7, so an opening that
    // favours one colour helps both engines alike.
    const Opening& opening = openings[static_cast<std::size_t>(game / 2)];
    const int black = game % 2 == 0 ? 1 : 2;
    const MatchGameResult result =
        PlayMatchGame(options.settings, options.engineA, options.engineB, opening, black);
    // Taken only after the game has been played; held any earlier, it would let just one game run
    // at a time.
    std::lock_guard<std::mutex> guard(lock);
    totals.Add(game, result, black);
    const Opening position = QuietPositionOf(result.game, options.settings.size,
                                             options.quietStones, options.quietStones + 12);
    // The game number stands behind a #, where ReadPositions cuts the line, so it does not get in
    // the way when the file is given to --probe.
    if (!position.empty())
      quiet[static_cast<std::size_t>(game)] =
          PositionText(position) + "  # game " + std::to_string(game);
    const char* verdict = result.winner == 0 ? "draw" : (result.winner == 1 ? "A wins" : "B wins");
    std::printf("game %d: opening %d (%s), black %s: %s (%s) after %d moves; %s; %s\n", game,
                game / 2, PositionText(opening).c_str(), black == 1 ? "A" : "B", verdict,
                MatchOutcomeName(result.outcome), result.moves,
                TimesText("A", result.times[1]).c_str(), TimesText("B", result.times[2]).c_str());
    if (!result.fault.empty())
      std::printf("  %s of %s: %s\n",
                  result.outcome == MatchOutcome::Forbidden ? "forbidden move" : "fault",
                  result.faultSeat == 1 ? "A" : "B", result.fault.c_str());
    for (const std::string& falseWin : result.falseWins)
      std::printf("  false win of %s\n", falseWin.c_str());
    if (!result.endFault.empty()) std::printf("  fault at END: %s\n", result.endFault.c_str());
    if (options.records) std::printf("  moves: %s\n", result.record.c_str());
    if (options.sprt) {
      // Worked out after Add and under the same lock, so the ratio includes this game and belongs
      // to the game count printed beside it.
      const double ratio = sprt.Ratio(totals.won(), totals.lost(), totals.drawn());
      std::printf("  sprt after %d games: LLR %.2f\n", totals.games, ratio);
      // Games that finish after the decision come through here too; the check of decided keeps the
      // verdict to a single line.
      if (!decided && std::fabs(ratio) >= Sprt::Bound) {
        decided = true;
        std::printf("  sprt decided: %s\n",
                    ratio > 0 ? "H1 (elo1) accepted" : "H0 (elo0) accepted");
      }
    }
    std::fflush(stdout);
  });
  totals.Print();
  if (options.sprt) {
    // Computed again over all counted games. Results that came in after the decision can move the
    // ratio back inside the bounds, and this line then says undecided although a decision was
    // printed earlier.
    const double ratio = sprt.Ratio(totals.won(), totals.lost(), totals.drawn());
    std::printf("SPRT elo0 %.0f elo1 %.0f: LLR %.2f, bounds +-%.2f: %s\n", sprt.elo0, sprt.elo1,
                ratio, Sprt::Bound,
                ratio >= Sprt::Bound    ? "H1 accepted"
                : ratio <= -Sprt::Bound ? "H0 accepted"
                                        : "undecided");
  }
  if (!options.saveQuiet.empty()) {
    // Opening the file empties an existing one. Games without a quiet position, and games that
    // were skipped, left their slot empty and get no line.
    std::ofstream file(options.saveQuiet);
    for (const std::string& line : quiet)
      if (!line.empty()) file << line << "\n";
    // A failed open leaves the stream in a failed state as well, so this one test covers opening
    // and writing. Its status 2 takes precedence over the 1 for faults.
    if (!file) {
      std::fprintf(stderr, "tarvik-match: cannot write %s\n", options.saveQuiet.c_str());
      return 2;
    }
  }
  // Looks at the conduct of the engines, not at the score: a match that A loses without a fault
  // still returns 0. Faults of B count just as those of A do.
  const bool clean = totals.faults == 0 && totals.forbidden == 0 && totals.falseWins.empty();
  return clean ? 0 : 1;
}

// The positions of a file, one a line; false on a line that is not one.
bool ReadPositions(const std::string& path, int size, std::vector<Opening>& positions) {
  // Positions are appended as they are read, so after a failure the vector holds those before the
  // bad line; RunProbe then leaves without using them.
  std::ifstream file(path);
  if (!file) {
    std::fprintf(stderr, "tarvik-match: cannot read %s\n", path.c_str());
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    // Without a # the search yields npos, and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    // Blank lines and pure comments are skipped but still counted, as the loop header advances
    // number; the message below thus names the true line of the file.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // std::getline can leave the CR of a CR LF file on the line. On a line with a comment it has
    // already gone with the comment.
    if (line.back() == '\r') line.pop_back();
    Opening position;
    if (!ParsePosition(line, size, position)) {
      std::fprintf(stderr, "tarvik-match: %s:%d: not a position of size %d\n", path.c_str(), number,
                   size);
      return false;
    }
    positions.push_back(position);
  }
  return true;
}

// Times engine A's search in each position: a new process, START, the INFO
// lines, time_left at timeout_match, and the position as BOARD. That is the
// first timed search of a game, whose budget is 150 ms shorter.
int RunProbe(const Options& options) {
  std::vector<Opening> positions;
  if (!ReadPositions(options.probeFile, options.settings.size, positions)) return 2;
  std::printf("engine: %s\nsize %d, timeout_turn %d, timeout_match %d\n", options.engineA.c_str(),
              options.settings.size, options.settings.timeoutTurn, options.settings.timeoutMatch);
  std::mutex lock;
  ThinkTimes times;
  int faults = 0;
  // The jobs share the machine, so several searches may be timed at once; --jobs 1 times them one
  // after another.
  RunInParallel(static_cast<int>(positions.size()), options.jobs, [&](int index) {
    const Opening& position = positions[static_cast<std::size_t>(index)];
    // Each job builds its own referee and engine process, so nothing carries over from one
    // position to the next. Stones are placed with black at the even indices; after 6 stones black
    // is to move and the engine plays as 1, after 7 it plays as 2.
    Referee referee;
    referee.Clear(options.settings.size);
    for (std::size_t i = 0; i < position.size(); ++i)
      referee.Place({position[i].x, position[i].y, i % 2 == 0 ? 1 : 2});
    // The engine is the side to move.
    MatchEngine engine(options.engineA, position.size() % 2 == 0 ? 1 : 2, options.settings);
    Cell cell{};
    int elapsed = 0, budget = 0;
    // The calls depend on this order, and && stops at the first failure. A failed End makes the
    // position a fault even though a move arrived, and its time is then left out of the mean.
    const bool ok = engine.Start() && engine.Move(referee, cell, elapsed, budget) && engine.End();
    // The search is over by now, so waiting for the lock does not enter the measured time.
    std::lock_guard<std::mutex> guard(lock);
    if (!ok) {
      ++faults;
      std::printf("position %d: fault: %s\n", index, engine.Fault().c_str());
    } else {
      times.Add(elapsed, budget);
      std::printf("position %d: reply %s after %d ms of a %d ms budget (%.0f%%); stones %s\n",
                  index, Pair(cell.x, cell.y).c_str(), elapsed, budget,
                  budget > 0 ? 100.0 * elapsed / budget : 0.0, PositionText(position).c_str());
    }
    std::fflush(stdout);
  });
  std::printf("\n%d positions: %s; faults %d\n", times.moves, TimesText("search", times).c_str(),
              faults);
  // Slow replies do not change the status by themselves; only a failed Start, Move or End does.
  return faults == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tarvik

// Parses the options, fills in the engine paths and runs either the match or the probe, whose
// result becomes the exit status.
int main(int argc, char** argv) {
  tarvik::Options options;
  if (!tarvik::ParseOptions(argc, argv, options)) {
    std::fputs(tarvik::Usage, stderr);
    return 2;
  }
  if (options.engineA.empty()) options.engineA = tarvik::EngineProcess::DefaultEnginePath();
  // Must follow the default for A: B copies the path A ended up with, so giving --engine-a alone
  // sets that engine against itself.
  if (options.engineB.empty()) options.engineB = options.engineA;
  return options.probeFile.empty() ? tarvik::RunMatch(options) : tarvik::RunProbe(options);
}
