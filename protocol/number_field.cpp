/*
 * Turns the text of command fields into numbers without ever failing: a field that cannot be read
 * still gives a value, and the complete flag tells the two cases apart. The splitters cut the text
 * into views and hand each piece to ReadNumberField, so the views must not outlive the command
 * line.
 */
#include "protocol/number_field.h"

#include <algorithm>
#include <limits>

namespace tarvik {

namespace {

// The value of a digit in the given base, or -1. The command line is
// upper-cased before its fields are read, so hexadecimal digits are A..F.
int DigitValue(char c, int base) {
  int digit = -1;
  if (c >= '0' && c <= '9')
    digit = c - '0';
  else if (c >= 'A' && c <= 'F')
    digit = c - 'A' + 10;
  // A letter in a decimal field has a value of 10 or more and is refused here like any other
  // character.
  return digit < base ? digit : -1;
}

}  // namespace

NumberField ReadNumberField(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;

  bool negative = false;
  int base = 10;
  const std::string_view rest = text.substr(i);
  if (rest.starts_with('+') || rest.starts_with('-')) {
    negative = rest[0] == '-';
    i += 1;
  } else if (rest.starts_with('$') || rest.starts_with('X')) {
    base = 16;
    i += 1;
  } else if (rest.starts_with("0X")) {
    base = 16;
    i += 2;
  }

  std::int64_t magnitude = 0;
  bool digits = false;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) break;
    // The clamp is applied at each digit: at most 2^40 * 16 + 15 is formed, which fits in 64 bits.
    magnitude = std::min(magnitude * base + digit, NumberLimit);
    digits = true;
  }
  const bool complete = digits && i == text.size();
  return {complete && negative ? -magnitude : magnitude, complete};
}

CommaSplit SplitAtFirstComma(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {{}, text};
  return {text.substr(0, comma), text.substr(comma + 1)};
}

CoordinatePair ReadCoordinatePair(std::string_view text) {
  const CommaSplit pair = SplitAtFirstComma(text);
  return {ReadNumberField(pair.before), ReadNumberField(pair.after)};
}

StoneLine ReadStoneLine(std::string_view text) {
  const CommaSplit first = SplitAtFirstComma(text);
  // A missing comma leaves the earlier field empty: "3,4" gives x 3, y 0 and who 4.
  const CommaSplit second = SplitAtFirstComma(first.after);
  return {ReadNumberField(first.before), ReadNumberField(second.before),
          ReadNumberField(second.after)};
}

std::optional<std::int32_t> ReadInfoValue(std::string_view text) {
  const NumberField field = ReadNumberField(text);
  // The range is tested on the 64-bit value, before the cast could change it.
  if (!field.complete || field.value < std::numeric_limits<std::int32_t>::min() ||
      field.value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(field.value);
}

}  // namespace tarvik
