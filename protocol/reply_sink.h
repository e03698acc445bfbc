// Where the command loop's replies go: standard output for the engine, a
// buffer for tests.
#pragma once

#include <string_view>

namespace tarvik {

// Receives whole reply lines, each with its CR LF, one call per reply. The
// line must reach the reader at once (the manager is waiting for it).
class ReplySink {
 public:
  virtual void WriteReply(std::string_view line) = 0;

 protected:
  ~ReplySink() = default;
};

// The process's standard output, flushed after every reply. A failed write
// (the manager has gone) is ignored; the engine then ends at the end of its
// input.
class StandardOutput final : public ReplySink {
 public:
  void WriteReply(std::string_view line) override;
};

}  // namespace tarvik
