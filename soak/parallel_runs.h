// The drivers' games at once: each game is sequential, so several run side
// by side, one a thread.
#pragma once

#include <functional>

namespace tarvik {

// Calls work(i) once for each i from 0 to count - 1, on `jobs` threads, and
// returns when all calls have returned. The calls come from several threads
// at once: what they share needs a lock.
void RunInParallel(int count, int jobs, const std::function<void(int)>& work);

}  // namespace tarvik
