/*
 * Prints the broken invariant and flushes before aborting, since abort need not flush streams.
 */
#include "bcrt/checks.h"

#include <cstdio>
#include <cstdlib>

namespace tarvik {

void FailCheck(const char* invariant, const char* file, int line) {
  std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", invariant, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace tarvik
