// The number fields of the commands: board sizes, coordinates, stone codes
// and INFO values.
//
// A field: spaces, then an optional "+" or "-" and decimal digits; or, right
// after the spaces and instead of a sign, "$", "X" or "0X" and hexadecimal
// digits. Reading stops at the first character that cannot continue the
// number and the value read so far counts, without its minus sign in that
// case ("-5X" is 5, "-5" is -5). A field without digits is 0. Nothing is
// reported; the commands check the values against what they need.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvik {

// Magnitudes beyond this are held at it: far outside every range a field is
// checked against, so a long run of digits can neither overflow nor wrap
// around into a valid value.
constexpr std::int64_t NumberLimit = std::int64_t{1} << 40;

struct NumberField {
  std::int64_t value;
  bool complete;  // digits were read and nothing follows them
};

NumberField ReadNumberField(std::string_view text);

// The text before the first comma and the text after it. Without a comma the
// first part is empty and the second is the whole text.
struct CommaSplit {
  std::string_view before;
  std::string_view after;
};
CommaSplit SplitAtFirstComma(std::string_view text);

// x,y: x before the first comma, y after it ("7" alone is x 0, y 7).
struct CoordinatePair {
  NumberField x;
  NumberField y;
};
CoordinatePair ReadCoordinatePair(std::string_view text);

// x,y,who of a BOARD stone line: x before the first comma, y before the
// next, who from what remains.
struct StoneLine {
  NumberField x;
  NumberField y;
  NumberField who;
};
StoneLine ReadStoneLine(std::string_view text);

// An INFO value: a complete number within the signed 32-bit range, or
// nothing (such a value is not stored).
std::optional<std::int32_t> ReadInfoValue(std::string_view text);

}  // namespace tarvik
