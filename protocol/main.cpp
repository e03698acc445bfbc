// pbrain-tarvik: the engine as a console process driven by a tournament
// manager over standard input and output.
#include <csignal>
#include <cstdio>
#include <string_view>

#include "bcrt/console.h"
#include "mozek/engine.h"
#include "protocol/byte_source.h"
#include "protocol/command_loop.h"
#include "protocol/match_settings.h"
#include "protocol/reply_sink.h"

namespace {

// The one option: the search type the process starts with, for managers
// that pass arguments rather than INFO lines. INFO search_type overrides it.
bool ReadArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option != "--search-type" || i + 1 == argc) return false;
    if (!tarvik::SearchTypeOfName(argv[++i], tarvik::SearchTypeSetting)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!ReadArguments(argc, argv)) {
    std::fputs("usage: pbrain-tarvik [--search-type proof|alphabeta]\n", stderr);
    return 2;
  }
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
