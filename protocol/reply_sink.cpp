/*
 * Writes each reply to stdout and flushes it at once.
 */
#include "protocol/reply_sink.h"

#include <cstdio>

namespace tarvik {

void StandardOutput::WriteReply(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace tarvik
