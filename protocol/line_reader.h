// Reading one command line: up to the line feed, carriage returns dropped,
// the first 90 characters kept and upper-cased, the rest of the line thrown
// away.
#pragma once

#include <cstdint>
#include <string_view>

#include "protocol/byte_source.h"

namespace tarvik {

constexpr int InputLineCapacity = 90;

struct InputLine {
  char text[InputLineCapacity];
  std::uint8_t length;
  std::string_view View() const { return {text, length}; }
};

// Reads the next line into line. A last line without a line feed is still a
// line; gives false only when the input ended before any byte of a new line.
// Only the ASCII letters a..z are upper-cased; every other byte is kept as it
// is (NUL included), so the result does not depend on a locale.
bool ReadInputLine(ByteSource& source, InputLine& line);

}  // namespace tarvik
