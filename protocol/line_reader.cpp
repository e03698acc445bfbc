#include "protocol/line_reader.h"

namespace tarvik {

namespace {
char UpperCase(int byte) {
  if (byte >= 'a' && byte <= 'z') byte -= 'a' - 'A';
  return static_cast<char>(byte);
}
}  // namespace

bool ReadInputLine(ByteSource& source, InputLine& line) {
  line.length = 0;
  int byte = source.NextByte();
  if (byte == ByteSource::EndOfInput) return false;
  for (; byte != ByteSource::EndOfInput && byte != '\n'; byte = source.NextByte()) {
    // A carriage return is never part of a line, before the line feed or
    // anywhere else, and takes no place among the 90 characters.
    if (byte == '\r') continue;
    if (line.length < InputLineCapacity) line.text[line.length++] = UpperCase(byte);
  }
  return true;
}

}  // namespace tarvik
