#include "protocol/byte_source.h"

#include <cstdio>

namespace tarvik {

int TextSource::NextByte() {
  if (next_ >= text_.size()) return EndOfInput;
  return static_cast<unsigned char>(text_[next_++]);
}

// A read error counts as the end of input: the loop then ends instead of
// spinning on failed reads.
int StandardInput::NextByte() {
  const int byte = std::fgetc(stdin);
  return byte == EOF ? EndOfInput : byte;
}

}  // namespace tarvik
