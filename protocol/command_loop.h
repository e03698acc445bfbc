// The command loop. Placeholder interface: the protocol module fills it in.
#pragma once

namespace tarvik {

// Runs the engine on standard input and output; gives the exit status.
int RunEngine();

}  // namespace tarvik
