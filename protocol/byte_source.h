// Where the command loop's bytes come from: standard input for the engine,
// a block of memory for tests and fuzzing.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvik {

// A stream of input bytes. NextByte gives 0 .. 255, or EndOfInput once the
// input is over (and from then on).
class ByteSource {
 public:
  static constexpr int EndOfInput = -1;
  virtual int NextByte() = 0;

 protected:
  ~ByteSource() = default;
};

// The bytes of a text held by the caller, then the end of input.
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  int NextByte() override;

 private:
  std::string_view text_;
  std::size_t next_ = 0;
};

// The process's standard input. Reads return what the pipe or console has,
// so a command is acted on as soon as its line feed arrives.
class StandardInput final : public ByteSource {
 public:
  int NextByte() override;
};

}  // namespace tarvik
