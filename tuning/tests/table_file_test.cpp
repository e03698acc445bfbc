// The weights' file: what the writer writes reads back the same, the
// engine's own table is such a file, and broken text is refused.
#include "tuning/table_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tuning/features.h"

namespace tarvik::tuning {
namespace {

// Compares through VectorOf, so a mismatch is reported by feature name. EXPECT rather than ASSERT
// lets one run list all differing weights instead of stopping at the first.
void ExpectSameWeights(const RuleWeights& a, const RuleWeights& b, const std::string& what) {
  const WeightVector va = VectorOf(a), vb = VectorOf(b);
  for (int i = 0; i < TableWeightCount; ++i)
    EXPECT_EQ(va[i], vb[i]) << what << ", " << FeatureName(i);
}

// Shared by the round trip, format and refusal tests. The refusal cases cut pieces out of this
// table's text by searching for them, so a change to the numbers or the seed here must keep those
// pieces findable.
WeightTable SampleTable() {
  WeightTable table;
  table.rules[0] = {{5000, 2400, 2400, 1600, 500, 60, 26, 6, 1, 0, 0, 0, 0, 0, 0, 0},
                    {150, 500, 600, 400, 160, 40, 18, 4, 1, 0, 0, 0, 0, 0, 0, 0}};
  // Wide numbers, which break the entry over two lines and a side's
  // numbers over two more, and a negative one.
  table.rules[1] = {{123456, 234567, 345678, 456789, 567890, 678901, 789012, 890123, -7, 10, 20, 30,
                     40, 50, 60, 70},
                    {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, 2, 3, 4, 5, 6}};
  table.rules[2] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                    {123456, 234567, 345678, 456789, 567890, 678901, 789012, 890123, -7, 10, 20, 30,
                     40, 50, 60, 70}};
  // Pairs of levels of either sign and width, no two alike.
  for (int m = 0; m < ThreatLevelCount; ++m)
    for (int w = 0; w < ThreatLevelCount; ++w) {
      // Row and column weigh differently, so swapped indices show: m = 1, w = 2 gives 12, while m
      // = 2, w = 1 gives 21.
      table.rules[0].levels[m][w] = 10 * m + w;
      // Row 0 starts at -300000 and falls by 7 a column.
      table.rules[2].levels[m][w] = (m - 3) * 100000 - 7 * w;
    }
  table.command = "tarvik-tune";
  // Ten options of 17 characters and two of 18 bring the command to 217 characters with the name.
  // That is past the 100 a line may have, so the writer must break it and the reader must join it
  // again.
  for (int i = 0; i < 12; ++i) table.command += " --option-" + std::to_string(i) + " value";
  // The largest 64-bit unsigned value: a reader that went through a signed integer or a double
  // would not return it.
  table.seed = 18446744073709551615ull;
  table.notes[0] = "fitted to 1234 positions of 40 games";
  table.notes[1] = "hand-set";
  table.notes[2] =
      "a long note that goes on and on about how these weights were found, well past "
      "the end of one line";
  return table;
}

TEST(WeightTable, WriterRoundTrips) {
  const WeightTable table = SampleTable();
  const std::string text = TableText(table);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
  WeightTable read;
  std::string error;
  ASSERT_TRUE(ParseTable(text, read, error)) << error;
  for (int rule = 0; rule < RuleCount; ++rule) {
    ExpectSameWeights(read.rules[rule], table.rules[rule], RuleTitle(rule));
    EXPECT_EQ(read.notes[rule], table.notes[rule]);
  }
  EXPECT_EQ(read.command, table.command);
  EXPECT_EQ(read.seed, table.seed);
  // Writing the table just read must give the same text again, which also covers whatever the
  // comparisons above do not look at.
  EXPECT_EQ(TableText(read), text);
}

// A path that cannot be opened gives an empty string, which ParseTable refuses, so the caller's
// assertion fails rather than passing on nothing.
std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Ties the file in the source tree to the weights compiled into the engine, by value and then by
// exact text, so a hand edit that the writer would lay out differently fails here.
TEST(WeightTable, TheEngineCompilesSuchAFile) {
  const std::string text = FileText(TARVIK_SOURCE_DIR "/mozek/evaluation/fitted_weights.h");
  WeightTable table;
  std::string error;
  ASSERT_TRUE(ParseTable(text, table, error)) << error;
  const GameRule rules[] = {GameRule::Freestyle, GameRule::ExactFive, GameRule::Renju};
  for (const GameRule rule : rules) {
    // The enum's value is the index into the table's rules, as it is in the tool's Run.
    const int r = static_cast<int>(rule);
    ExpectSameWeights(table.rules[r], WeightsOf(rule), RuleTitle(r));
  }
  EXPECT_EQ(TableText(table), text);
}

// The written text passes the repository's format check as it is.
TEST(WeightTable, ClangFormatLeavesTheTextAsItIs) {
  if (std::system("clang-format --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no clang-format";
  const std::string path = testing::TempDir() + "table_format.h";
  std::ofstream(path) << TableText(SampleTable());
  const std::string command = "clang-format --style=file:" TARVIK_SOURCE_DIR
                              "/.clang-format --dry-run --Werror " +
                              path + " 2>&1";
  EXPECT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
  std::remove(path.c_str());
}

TEST(WeightTable, RefusesTextThatIsNoTable) {
  const std::string good = TableText(SampleTable());
  // Cuts the first occurrence of the part. A part that is not in the text makes erase throw, so a
  // case cannot quietly test the unbroken table.
  const auto without = [&](const std::string& part) {
    std::string text = good;
    text.erase(text.find(part), part.size());
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"an empty file", ""},
      {"a number missing", without("1, 2, 3, ")},
      {"no seed line", without("// seed: 18446744073709551615\n")},
      {"no end of the table", good.substr(0, good.find("};"))},
      {"a seed too large",
       [&] {
         // Both numbers have 20 digits, so only the value changes: it is now above the 64-bit
         // limit of 18446744073709551615.
         std::string text = good;
         text.replace(text.find("18446744073709551615"), 20, "99999999999999999999");
         return text;
       }()},
  };
  for (const Case& c : cases) {
    WeightTable table;
    std::string error;
    EXPECT_FALSE(ParseTable(c.text, table, error)) << c.what;
    // The tool prints this message when it cannot parse its base table, so a refusal has to come
    // with a reason.
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace tarvik::tuning
