// libFuzzer target: arbitrary bytes as the command loop's standard input,
// every command checked (command_loop_harness.h). Any fault is printed and
// trapped, so libFuzzer saves the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "fuzz/command_loop_harness.h"
#include "mozek/position/keys.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tarvik::InitHashKeys();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const auto fault = tarvik::fuzzing::RunCheckedSession(input)) {
    std::fprintf(stderr, "command loop fault: %s\n", fault->c_str());
    __builtin_trap();
  }
  return 0;
}
