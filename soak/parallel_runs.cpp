/*
 * Spreads numbered pieces of work over threads and returns when they are done.
 */
#include "parallel_runs.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tarvik {

void RunInParallel(int count, int jobs, const std::function<void(int)>& work) {
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < std::min(jobs, count); ++i) {
    threads.emplace_back([&] {
      // Each thread takes the next free index, so a long piece holds up no other.
      for (int index = next++; index < count; index = next++) work(index);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

}  // namespace tarvik
