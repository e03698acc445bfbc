// Invariant checks: conditions one module relies on another to keep, where a
// broken one would otherwise show as a write out of bounds, a crash or a
// stall far from its cause.
//
// In a checked build (macro TARVIK_CHECKS: the tests and the sanitizer and
// fuzzing builds, see CMakeLists.txt) TARVIK_CHECK(condition, invariant)
// stops the process with a message that names the invariant. In every other
// build, the engine and the benchmarks among them, it compiles to nothing:
// the condition is not evaluated and the code is the same as without it.
#pragma once

namespace tarvik {

#if defined(TARVIK_CHECKS)
inline constexpr bool CheckedBuild = true;
#else
inline constexpr bool CheckedBuild = false;
#endif

// Writes "invariant broken: <invariant> (<file>:<line>)" to stderr and aborts.
[[noreturn]] void FailCheck(const char* invariant, const char* file, int line);

}  // namespace tarvik

#if defined(TARVIK_CHECKS)
#define TARVIK_CHECK(condition, invariant) \
  ((condition) ? static_cast<void>(0) : ::tarvik::FailCheck(invariant, __FILE__, __LINE__))
#else
#define TARVIK_CHECK(condition, invariant) static_cast<void>(sizeof(!(condition)))
#endif
