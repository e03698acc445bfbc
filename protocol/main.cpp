// pbrain-tarvik: the engine as a console process driven by a tournament
// manager over standard input and output.
#include "protocol/command_loop.h"

int main() { return tarvik::RunEngine(); }
