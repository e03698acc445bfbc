// The weights' file that the engine compiles in
// (mozek/evaluation/fitted_weights.h): one table per rule, with the command
// and seed that wrote it in its header. The text is what clang-format
// leaves as it is, so that the file passes the format check as written.
#pragma once

#include <cstdint>
#include <string>

#include "mozek/evaluation/position_score.h"

namespace tarvik::tuning {

inline constexpr int RuleCount = 3;  // indexed by GameRule

struct WeightTable {
  RuleWeights rules[RuleCount];
  std::string command;  // the command that wrote the table, one line
  std::uint64_t seed = 0;
  std::string notes[RuleCount];  // per rule, one line: how its weights came about
};

// The file's text.
std::string TableText(const WeightTable& table);

// Reads a file's text back; false, with the reason, when it is not one.
bool ParseTable(const std::string& text, WeightTable& table, std::string& error);

// The rule's name as the header writes it.
const char* RuleTitle(int rule);

}  // namespace tarvik::tuning
