// Monotonic millisecond clock for the time budget.
#pragma once

#include <cstdint>

namespace tarvik {

// Milliseconds since an arbitrary fixed point; only differences matter.
std::uint64_t NowMilliseconds();

}  // namespace tarvik
