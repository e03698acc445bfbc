/*
 * Builds one reply in a fixed buffer: Set starts it, the Append calls extend it, and Finish adds
 * the line end.
 */
#include "protocol/reply_line.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tarvik {

void ReplyLine::Set(std::string_view text) {
  length_ = 0;
  present_ = true;
  Append(text);
}

void ReplyLine::Append(std::string_view text) {
  const std::size_t count = std::min<std::size_t>(text.size(), ReplyLineCapacity - length_);
  if (count == 0) return;  // an empty view may have no data pointer at all
  std::memcpy(text_ + length_, text.data(), count);
  length_ = static_cast<std::uint8_t>(length_ + count);
}

void ReplyLine::AppendNumber(std::uint32_t value) {
  // The largest 32-bit value, 4294967295, has ten digits.
  char digits[10];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Append({digits, static_cast<std::size_t>(end - digits)});
}

std::string_view ReplyLine::Finish() {
  // The buffer has two bytes beyond the capacity for these. length_ stays as it was, so a later
  // Append overwrites them.
  text_[length_] = '\r';
  text_[length_ + 1] = '\n';
  return {text_, length_ + 2u};
}

}  // namespace tarvik
