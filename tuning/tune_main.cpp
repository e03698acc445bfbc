// tarvik-tune: plays fast games, labels their positions with the results,
// fits the evaluation's weights per rule by logistic regression and writes
// the table that the engine compiles in (tuning/README.md).
// Exits with status 1 when a game had a fault or a forbidden move or a
// table does not keep the named positions' order, 2 on a bad option or an
// unreadable table.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "soak/command_options.h"
#include "tuning/fit.h"
#include "tuning/games.h"
#include "tuning/order_facts.h"
#include "tuning/table_file.h"

namespace tarvik::tuning {
namespace {

// The defaults named here are plain text. A changed initial value, such as minCount in Options,
// needs the same change here.
constexpr const char* Usage =
    "usage: tarvik-tune [options]\n"
    "  --engine PATH         the engine that plays (default: the one built here)\n"
    "  --opponent PATH       a pbrain engine for the other side (default: self-play)\n"
    "  --rules LIST          the rules to fit, of freestyle,exact-five,renju (default all);\n"
    "                        the others keep the base table's weights\n"
    "  --games N             games a rule (default 1000)\n"
    "  --seed S              seed of the openings (default 1)\n"
    "  --max-node N          INFO max_node of every search (default 20000)\n"
    "  --opening-stones A-B  stones of an opening at the centre (default 2-6)\n"
    "  --size N              board size (default 15)\n"
    "  --jobs N              games at once (default 6)\n"
    "  --steps N             Newton steps of the fit (default 30)\n"
    "  --ridge R             pull toward the base weights (default 0)\n"
    "  --signed              let a shape's weight go below 0 (default: held at 0 or more)\n"
    "  --free-order          fit without holding the named positions' order\n"
    "                        (default: held, tuning/order_facts.h)\n"
    "  --min-count N         weights of shapes in fewer positions keep their base value\n"
    "                        (default 200)\n"
    "  --base FILE           the table the fit starts from (default: the engine's,\n"
    "                        mozek/evaluation/fitted_weights.h of this source tree)\n"
    "  --out FILE            the table to write (default: the base file)\n";

// Initial values are the defaults, which ParseOptions overwrites. The command gathers the options
// that bear on the result and is stored in the written table.
struct Options {
  GameOptions games;
  std::vector<GameRule> rules = {GameRule::Freestyle, GameRule::ExactFive, GameRule::Renju};
  FitOptions fit;
  std::string base = TARVIK_SOURCE_DIR "/mozek/evaluation/fitted_weights.h";
  std::string out;
  std::string command = "tarvik-tune";
  int minCount = 200;
  bool keepOrder = true;
  Options() { fit.nonNegative = true; }
};

// Replaces the default list. An unknown name or an empty one between commas fails, as in
// "freestyle,,renju", and so does empty text. After a failure the list may be partly filled, so
// the caller must not use it.
bool ParseRules(const std::string& text, std::vector<GameRule>& rules) {
  rules.clear();
  std::istringstream names(text);
  std::string name;
  while (std::getline(names, name, ',')) {
    if (name == "freestyle") {
      rules.push_back(GameRule::Freestyle);
    } else if (name == "exact-five") {
      rules.push_back(GameRule::ExactFive);
    } else if (name == "renju") {
      rules.push_back(GameRule::Renju);
    } else {
      return false;
    }
  }
  return !rules.empty();
}

// Reads "3-4" as low 3 and high 4. The low end just parsed is the lower limit for the high end, so
// "6-2" is refused; this relies on && evaluating the first half before the second.
bool ParseRange(const std::string& text, int& low, int& high) {
  const std::size_t dash = text.find('-');
  return dash != std::string::npos && ParseInteger(text.substr(0, dash), 1, 24, low) &&
         ParseInteger(text.substr(dash + 1), low, 24, high);
}

// Returns false for a bad option and for --help alike, and main then prints the usage and exits
// with 2. Later options overwrite earlier ones, so a repeated option takes its last value.
bool ParseOptions(int argc, char** argv, Options& options) {
  options.games.engine = TARVIK_ENGINE_PATH;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    // The options without a value are handled before the check for a following argument; otherwise
    // they would be refused in last place.
    if (option == "--signed") {
      options.fit.nonNegative = false;
      options.command += " --signed";
      continue;
    }
    if (option == "--free-order") {
      options.keepOrder = false;
      options.command += " --free-order";
      continue;
    }
    // From here on an option takes a value, so one that ends the command line is refused, without
    // a message of its own.
    if (option == "--help" || option == "-h" || i + 1 >= argc) return false;
    const std::string value = argv[++i];
    // Where the table goes and how many games run at once change nothing
    // in it.
    if (option != "--out" && option != "--jobs") options.command += " " + option + " " + value;
    bool ok = true;
    double ridge = 0;
    if (option == "--engine") {
      options.games.engine = value;
    } else if (option == "--opponent") {
      options.games.opponent = value;
    } else if (option == "--rules") {
      ok = ParseRules(value, options.rules);
    } else if (option == "--games") {
      ok = ParseInteger(value, 1, 1000000, options.games.games);
    } else if (option == "--seed") {
      ok = ParseSeed(value, options.games.seed);
    } else if (option == "--max-node") {
      ok = ParseInteger(value, 1, 100000000, options.games.maxNode);
    } else if (option == "--opening-stones") {
      ok = ParseRange(value, options.games.minStones, options.games.maxStones);
    } else if (option == "--size") {
      ok = ParseInteger(value, 10, 20, options.games.size);
    } else if (option == "--jobs") {
      ok = ParseInteger(value, 1, 256, options.games.jobs);
    } else if (option == "--steps") {
      ok = ParseInteger(value, 0, 1000, options.fit.steps);
    } else if (option == "--ridge") {
      std::istringstream number(value);
      // The eof test demands that the number use up the whole text: "1" passes, while "1x" stops
      // at the x and fails.
      ok = static_cast<bool>(number >> ridge) && number.eof() && ridge >= 0;
      options.fit.ridge = ridge;
    } else if (option == "--min-count") {
      ok = ParseInteger(value, 0, 100000000, options.minCount);
    } else if (option == "--base") {
      options.base = value;
    } else if (option == "--out") {
      options.out = value;
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "tarvik-tune: bad option %s %s\n", option.c_str(), value.c_str());
      return false;
    }
  }
  // Done after the loop, so that --base counts wherever it stands. Without --out the base file
  // itself is overwritten.
  if (options.out.empty()) options.out = options.base;
  return true;
}

// The title is padded to 7 characters so that the base and fitted rows start in the same column.
// Weights are shown as whole numbers, so a small change may not be visible.
void PrintWeights(const char* title, const WeightVector& weights) {
  std::printf("  %-7s", title);
  for (const double w : weights) std::printf(" %.0f", w);
  std::printf("\n");
}

// For each chosen rule: play, turn the games into samples, freeze what the samples cannot settle,
// fit, and put the result in the table. The file is written once at the end, and a fault or a
// broken order changes only the exit status, not whether it is written.
int Run(const Options& options) {
  std::ifstream baseFile(options.base);
  std::stringstream baseText;
  baseText << baseFile.rdbuf();
  WeightTable table;
  std::string error;
  // The file's state goes bad here when it could not be opened, and then ParseTable is not called
  // and the error stays empty, which is why the message chooses between two texts.
  if (!baseFile || !ParseTable(baseText.str(), table, error)) {
    std::fprintf(stderr, "tarvik-tune: %s: %s\n", options.base.c_str(),
                 baseFile ? error.c_str() : "cannot read");
    return 2;
  }
  // The fits start from this copy, while table is changed rule by rule. Rules not chosen keep the
  // weights and notes they were read with.
  const WeightTable base = table;
  table.command = options.command;
  table.seed = options.games.seed;
  bool clean = true;
  for (const GameRule rule : options.rules) {
    const int r = static_cast<int>(rule);
    // A copy for each rule, so the rules share the seed, the openings' range and the node limit
    // and differ only in the rule.
    GameOptions games = options.games;
    games.rule = rule;
    const std::vector<GameRecord> records = PlayGames(games);
    int wins[3] = {}, forbidden = 0, faults = 0;
    std::vector<Sample> samples;
    for (const GameRecord& record : records) {
      // Counted before the fault check, so a forbidden move in a faulty game still counts. The
      // faulty game itself gives no samples and no result.
      forbidden += record.forbidden;
      if (!record.fault.empty()) {
        ++faults;
        std::printf("%s: fault: %s\n", RuleTitle(r), record.fault.c_str());
        continue;
      }
      // The winner is an index: 0 for a draw, 1 for Black, 2 for White, the order in which the
      // note below reads them.
      ++wins[record.winner];
      const std::vector<Sample> positions = PositionsOf(record, rule, games.size);
      samples.insert(samples.end(), positions.begin(), positions.end());
    }
    clean = clean && forbidden == 0 && faults == 0;
    const WeightVector start = VectorOf(base.rules[r]);
    FitOptions fit = options.fit;
    // The mover's five cell is a four on the board, which no sample holds;
    // a shape that few samples hold cannot be fitted.
    fit.frozen[0] = true;
    int held[FeatureCount] = {};
    // Adds one for a sample in which the feature is not zero, whatever its size, so held counts
    // positions and not shapes.
    for (const Sample& sample : samples)
      for (int i = 0; i < FeatureCount; ++i) held[i] += sample.features[i] != 0;
    for (int i = 0; i < FeatureCount; ++i)
      fit.frozen[i] = fit.frozen[i] || held[i] < options.minCount;
    std::vector<OrderFact> facts;
    // With --free-order the list stays empty, so the fit is given no orders and the report below
    // has nothing to print.
    if (options.keepOrder) facts = OrderFacts(rule);
    for (const OrderFact& fact : facts) fit.orders.push_back(fact.difference);
    // Worked out once from the base weights and handed to the fit, and printed in the note because
    // the log losses depend on it.
    const double scale = FitScale(samples, start);
    const FitResult result = FitWeights(samples, start, scale, fit);
    // Only names the facts that fall below their margin; the exit status follows ordersShort from
    // the fit.
    for (const OrderFact& fact : facts) {
      if (Dot(fact.difference, result.weights) < OrderMargin(fact.difference))
        std::printf("%s: order not kept: %s (%.1f, below %.1f)\n", RuleTitle(r), fact.name.c_str(),
                    Dot(fact.difference, result.weights), OrderMargin(fact.difference));
    }
    clean = clean && result.ordersShort == 0;
    // The table takes the rounded weights, whereas the order report, the log loss and the printed
    // weights use the unrounded ones.
    table.rules[r] = RoundedWeights(result.weights);
    char note[400];
    // Text beyond the buffer is cut off, not written past its end. The small run's test scans this
    // note for "fitted to ... positions of ... games" and "log loss ... to ...", so a change of
    // wording has to be made there too.
    std::snprintf(note, sizeof note,
                  "fitted to %zu positions of %zu games (Black %d, White %d, drawn %d), scale "
                  "%.1f, log loss %.4f to %.4f, Black to move worth %.0f, named positions' "
                  "order kept: %zu of %zu facts",
                  samples.size(), records.size(), wins[1], wins[2], wins[0], scale,
                  result.lossBefore, result.lossAfter, result.weights[ColourFeature],
                  facts.size() - static_cast<std::size_t>(result.ordersShort), facts.size());
    table.notes[r] = note;
    std::printf("%s: %s; %d Newton steps, forbidden moves %d, faults %d\n", RuleTitle(r), note,
                result.steps, forbidden, faults);
    std::printf("  held in");
    // In feature order, like the two rows of weights below, so a weight can be matched with the
    // number of positions behind it.
    for (const int count : held) std::printf(" %d", count);
    std::printf(" positions\n");
    PrintWeights("base", start);
    PrintWeights("fitted", result.weights);
    // A rule can take long, and output sent to a file is buffered; this makes each rule's report
    // visible as soon as it is done.
    std::fflush(stdout);
  }
  // Opened only after the last rule, since opening empties the file: a run stopped during the
  // games or the fits leaves the old table in place.
  std::ofstream out(options.out);
  out << TableText(table);
  if (!out) {
    std::fprintf(stderr, "tarvik-tune: cannot write %s\n", options.out.c_str());
    return 2;
  }
  std::printf("wrote %s\n", options.out.c_str());
  // A status of 1 still comes with a written table, so a caller must look at the status before
  // using the file.
  return clean ? 0 : 1;
}

}  // namespace
}  // namespace tarvik::tuning

int main(int argc, char** argv) {
  tarvik::tuning::Options options;
  if (!tarvik::tuning::ParseOptions(argc, argv, options)) {
    std::fputs(tarvik::tuning::Usage, stderr);
    return 2;
  }
  return tarvik::tuning::Run(options);
}
