/*
 * Writes the weight tables as the text of a C++ header and reads such text back. TableText emits
 * the command, seed and notes as comment lines, then one braced entry per rule; ParseTable goes
 * through the same lines in two states, header first and then a flat run of numbers. The two meet
 * only through the text, so the key spellings, the declaration line and the order of the numbers
 * must change on both sides together.
 */
#include "tuning/table_file.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tuning/features.h"

namespace tarvik::tuning {
namespace {

// Also the keys by which ParseTable finds each rule's note, so a changed title no longer matches
// files already written.
constexpr const char* Titles[RuleCount] = {"freestyle", "exact five", "renju"};
constexpr std::size_t ColumnLimit = 100;
// Three spaces, where a key line has one, so a continuation can't pass for a key.
constexpr const char* Continued = "//   ";

// A header line "// key: value", its value broken at spaces onto
// continuation lines so that no line passes the column limit.
void HeaderLine(std::ostringstream& out, const std::string& key, const std::string& value) {
  std::string line = "// " + key + ":";
  std::istringstream words(value);
  std::string word;
  bool first = true;
  while (words >> word) {
    // The first word stays beside its key however long it is, because the parser looks for the
    // command and seed with a space after the colon. A 95-column line takes a word of 4 (100 in
    // all) but breaks before one of 5.
    if (!first && line.size() + 1 + word.size() > ColumnLimit) {
      out << line << "\n";
      line = std::string(Continued) + word;
    } else {
      line += " " + word;
    }
    first = false;
  }
  out << line << "\n";
}

std::vector<std::string> NumbersOf(const ShapeWeights& weights) {
  // The same weights fill both sides, so the vector's first ShapeCount entries are right for
  // whichever side the caller passes.
  const WeightVector vector = VectorOf({weights, weights});
  std::vector<std::string> numbers;
  // The cast drops the decimals: "12.000000" would be read back as two numbers, 12 and 0.
  for (int k = 0; k < ShapeCount; ++k)
    numbers.push_back(std::to_string(static_cast<long long>(vector[k])));
  return numbers;
}

// The levels' row of one level of the side to move, braced.
std::string LevelRow(const RuleWeights& weights, int row) {
  std::string text = "{";
  for (int k = 0; k < ThreatLevelCount; ++k)
    text += (k > 0 ? ", " : "") + std::to_string(weights.levels[row][k]);
  return text + "}";
}

// Braced numbers after prefix, then suffix, filled line by line up to the
// column limit, each continuation lined up under the first number, as the
// formatter packs a braced list.
void WrappedNumbers(std::ostringstream& out, const std::string& prefix,
                    const std::vector<std::string>& numbers, const std::string& suffix) {
  std::string line = prefix;
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    // The comma or closing brace joins the number before the width is measured, so it can't spill
    // past the limit. The brace comes with the last number, so the list must not be empty.
    const std::string token = numbers[k] + (k + 1 < numbers.size() ? "," : "}" + suffix);
    if (k == 0) {
      line += token;
    } else if (line.size() + 1 + token.size() <= ColumnLimit) {
      line += " " + token;
    } else {
      out << line << "\n";
      line = std::string(prefix.size(), ' ') + token;
    }
  }
  out << line << "\n";
}

// A text shorter than the prefix compares unequal.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

const char* RuleTitle(int rule) { return Titles[rule]; }

std::string TableText(const WeightTable& table) {
  std::ostringstream out;
  out << "// The evaluation's weights, one table per rule (position_score.h), written\n"
         "// by tarvik-tune (tuning/README.md): fitted to games and held to the named\n"
         "// positions' order (tuning/order_facts.h). The command below, run on the\n"
         "// engine and table that played its games (the commit before the one that\n"
         "// adopted the first of its fitted tables), writes this file again.\n"
         "//\n";
  HeaderLine(out, "command", table.command);
  HeaderLine(out, "seed", std::to_string(table.seed));
  for (int rule = 0; rule < RuleCount; ++rule) HeaderLine(out, Titles[rule], table.notes[rule]);
  out << "#pragma once\n"
         "\n"
         "#include \"mozek/evaluation/position_score.h\"\n"
         "\n"
         "namespace tarvik {\n"
         "\n"
         "// Indexed by GameRule. Each entry holds the side to move's weights, then\n"
         "// the waiting side's, in ShapeWeights' order: five, open four, double four,\n"
         "// four-three, double three, four, open three, closed three, open two; then\n"
         "// the combinations four and closed three, four and two, three and closed\n"
         "// three, three and two, two closed threes, closed three and two, two twos.\n"
         "// Then the weights of the pairs of threat levels, a row for each level\n"
         "// of the side to move, a column for each of the waiting side's.\n"
         "inline constexpr RuleWeights FittedWeights[] = {\n";
  for (int rule = 0; rule < RuleCount; ++rule) {
    out << "    // " << Titles[rule] << "\n";
    WrappedNumbers(out, "    {{", NumbersOf(table.rules[rule].mover), ",");
    WrappedNumbers(out, "     {", NumbersOf(table.rules[rule].waiting), ",");
    // The first row opens the matrix with an extra brace; the last closes both the matrix and the
    // rule's entry.
    for (int row = 0; row < ThreatLevelCount; ++row)
      out << (row == 0 ? "     {" : "      ") << LevelRow(table.rules[rule], row)
          << (row + 1 < ThreatLevelCount ? "," : "}},") << "\n";
  }
  out << "};\n"
         "\n"
         "}  // namespace tarvik\n";
  return out.str();
}

// Everything is read into a local table and copied out at the end, so a false return leaves the
// caller's table as it was.
bool ParseTable(const std::string& text, WeightTable& table, std::string& error) {
  WeightTable read;
  std::istringstream lines(text);
  std::string line;
  std::string* open = nullptr;  // the header value that continuation lines extend
  std::string seed;
  bool seenSeed = false, inTable = false, ended = false;
  std::vector<long long> numbers;
  while (std::getline(lines, line)) {
    if (!inTable) {
      // Tested before the keys; the single space put back undoes HeaderLine's line break.
      if (open != nullptr && StartsWith(line, Continued)) {
        *open += " " + line.substr(std::string(Continued).size());
        continue;
      }
      open = nullptr;
      if (StartsWith(line, "// command: ")) {
        open = &read.command;
        *open = line.substr(12);
      } else if (StartsWith(line, "// seed: ")) {
        open = &seed;
        seed = line.substr(9);
        seenSeed = true;
      } else if (StartsWith(line, "inline constexpr RuleWeights FittedWeights[] = {")) {
        inTable = true;
      } else {
        for (int rule = 0; rule < RuleCount; ++rule) {
          const std::string key = std::string("// ") + Titles[rule] + ":";
          if (!StartsWith(line, key)) continue;
          open = &read.notes[rule];
          *open = line.size() > key.size() ? line.substr(key.size() + 1) : "";
        }
      }
      continue;
    }
    // Only the array's end has this brace in the first column, since the entries are indented.
    if (StartsWith(line, "};")) {
      ended = true;
      break;
    }
    // Comments go first, or digits in one would count as weights.
    const std::size_t comment = line.find("//");
    if (comment != std::string::npos) line.erase(comment);
    for (std::size_t i = 0; i < line.size();) {
      // A minus counts only directly before a digit.
      const bool sign = line[i] == '-' && i + 1 < line.size() &&
                        std::isdigit(static_cast<unsigned char>(line[i + 1]));
      if (!sign && !std::isdigit(static_cast<unsigned char>(line[i]))) {
        ++i;
        continue;
      }
      std::size_t used = 0;
      // For "-12, 5" used is 3, sign included, and the scan resumes at the comma.
      numbers.push_back(std::stoll(line.substr(i), &used));
      i += used;
    }
  }
  if (!ended) {
    error = "no table FittedWeights";
    return false;
  }
  // The exact count keeps the indexing below within bounds.
  if (numbers.size() != static_cast<std::size_t>(RuleCount * TableWeightCount)) {
    error = "the table holds " + std::to_string(numbers.size()) + " numbers, not " +
            std::to_string(RuleCount * TableWeightCount);
    return false;
  }
  // strtoull sets errno on overflow but never clears it. The digits-only test comes first because
  // strtoull would also accept signs and leading spaces; 18446744073709551616, one past the
  // largest seed, gives ERANGE.
  errno = 0;
  if (!seenSeed || seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos ||
      (read.seed = std::strtoull(seed.c_str(), nullptr, 10), errno == ERANGE)) {
    error = "no seed line, or not a seed";
    return false;
  }
  for (int rule = 0; rule < RuleCount; ++rule) {
    // Entries past the table's, such as the colour's, stay 0.
    WeightVector vector{};
    for (int i = 0; i < TableWeightCount; ++i)
      vector[i] =
          static_cast<double>(numbers[static_cast<std::size_t>(rule * TableWeightCount + i)]);
    read.rules[rule] = RoundedWeights(vector);
  }
  table = read;
  return true;
}

}  // namespace tarvik::tuning
