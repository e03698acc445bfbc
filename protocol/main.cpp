// pbrain-tarvik: the engine as a console process driven by a tournament
// manager over standard input and output.
#include <csignal>

#include "bcrt/console.h"
#include "mozek/engine.h"
#include "protocol/byte_source.h"
#include "protocol/command_loop.h"
#include "protocol/reply_sink.h"

int main() {
  // Replies carry their own CR LF, which a text mode would double.
  tarvik::UseBinaryStandardStreams();
#ifndef _WIN32
  // A manager that closes its end of the pipe must not kill the engine; the
  // failed write is ignored and the loop ends at the end of its input.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  tarvik::engine::Prepare();
  tarvik::SaveAndSetOutputCodePage();
  tarvik::StandardInput input;
  tarvik::StandardOutput output;
  tarvik::RunCommandLoop(input, output);
  tarvik::RestoreOutputCodePage();
  return 0;
}
