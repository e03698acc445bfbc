// A small run of the whole tool: a few games, a few steps of the fit, the
// table written; and the same run again gives the same table, with another
// number of games at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tuning/features.h"
#include "tuning/table_file.h"

namespace tarvik::tuning {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs the tool with the options and an output file; its exit status.
int RunTool(const std::string& options, const std::string& out) {
  const std::string command =
      std::string(TARVIK_TUNE_PATH) + " " + options + " --out " + out + " >" + out + ".log 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SmallRun, FitsTheChosenRulesAndRepeatsExactly) {
  // Three games are far too few to fit on their own: the pull toward the
  // engine's weights keeps the fit of their few positions well posed (and
  // the named positions' order within reach of the weights it frees).
  const std::string options =
      "--rules freestyle,renju --games 3 --max-node 3000 --steps 3 --seed 5 --opening-stones 3-4 "
      "--min-count 5 --ridge 1";
  const std::string first = testing::TempDir() + "small_run_1.h";
  const std::string second = testing::TempDir() + "small_run_2.h";
  ASSERT_EQ(RunTool(options + " --jobs 3", first), 0) << FileText(first + ".log");
  ASSERT_EQ(RunTool(options + " --jobs 1", second), 0) << FileText(second + ".log");
  const std::string text = FileText(first);
  WeightTable table;
  std::string error;
  ASSERT_TRUE(ParseTable(text, table, error)) << error;
  EXPECT_EQ(table.seed, 5u);
  EXPECT_NE(table.command.find("--rules freestyle,renju --games 3"), std::string::npos)
      << table.command;
  // The rule not asked for keeps the engine's weights; the others were fitted.
  const WeightVector engine = VectorOf(WeightsOf(GameRule::ExactFive));
  EXPECT_EQ(VectorOf(table.rules[1]), engine);
  for (const int rule : {0, 2}) {
    unsigned positions = 0, games = 0;
    double before = 0, after = 0;
    const std::string& note = table.notes[rule];
    ASSERT_EQ(std::sscanf(note.c_str(), "fitted to %u positions of %u games", &positions, &games),
              2)
        << note;
    EXPECT_EQ(games, 3u);
    EXPECT_GT(positions, 3u * 4u) << "a game has more than four positions";
    const std::size_t loss = note.find("log loss ");
    ASSERT_NE(loss, std::string::npos) << note;
    ASSERT_EQ(std::sscanf(note.c_str() + loss, "log loss %lf to %lf", &before, &after), 2);
    EXPECT_LT(after, before) << note;
    EXPECT_NE(VectorOf(table.rules[rule]), VectorOf(WeightsOf(static_cast<GameRule>(rule))))
        << RuleTitle(rule);
  }
  EXPECT_EQ(FileText(second), text);
  for (const std::string& path : {first, second}) {
    std::remove(path.c_str());
    std::remove((path + ".log").c_str());
  }
}

}  // namespace
}  // namespace tarvik::tuning
