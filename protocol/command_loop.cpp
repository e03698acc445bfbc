// Placeholder until the command loop lands.
#include "protocol/command_loop.h"

namespace tarvik {
int RunEngine() { return 0; }
}  // namespace tarvik
