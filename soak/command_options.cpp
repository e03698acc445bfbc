/*
 * Parses option values with the C library's conversions and accepts a text when the conversion
 * stopped at its end.
 */
#include "command_options.h"

#include <cstdlib>

namespace tarvik {

bool ParseNumber(const std::string& text, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 0);
  return *end == '\0';
}

bool ParseSeed(const std::string& text, std::uint64_t& seed) {
  // strtoull would take a minus sign and wrap the value around.
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  seed = std::strtoull(text.c_str(), &end, 0);
  return *end == '\0';
}

bool ParseInteger(const std::string& text, long long low, long long high, int& value) {
  long long number = 0;
  // On failure value keeps what it had.
  if (!ParseNumber(text, number) || number < low || number > high) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace tarvik
