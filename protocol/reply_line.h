// The reply line of one command: at most 90 characters of text, written with
// CR LF.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvik {

constexpr int ReplyLineCapacity = 90;

class ReplyLine {
 public:
  // No reply (INFO, or a command not yet answered).
  void Clear() { length_ = 0, present_ = false; }
  bool Present() const { return present_; }

  // Starts the reply with text; Append adds to it. Text beyond 90
  // characters is cut off.
  void Set(std::string_view text);
  void Append(std::string_view text);
  void AppendNumber(std::uint32_t value);

  // The reply with its CR LF, ready to be written.
  std::string_view Finish();

 private:
  char text_[ReplyLineCapacity + 2];
  std::uint8_t length_ = 0;
  bool present_ = false;
};

}  // namespace tarvik
