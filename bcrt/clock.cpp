/*
 * Reads steady_clock, so a change to the system time cannot disturb measured differences.
 */
#include "bcrt/clock.h"

#include <chrono>

namespace tarvik {

std::uint64_t NowMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace tarvik
