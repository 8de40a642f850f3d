/*
 * Hands out indices from one shared atomic counter to the calling thread and temporary helper
 * threads, so a slow item holds up only the thread that drew it.
 */
#include "platform/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace colvaro {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned maxThreads) {
  if (count == 0) return;
  unsigned threads = maxThreads != 0 ? maxThreads : std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, count));
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  // Declared after the counter and the lambda, so the joins in its destructor finish before either
  // goes away.
  std::vector<std::jthread> helpers;
  helpers.reserve(threads - 1);
  try {
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(run);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones there share the work.
  }
  run();
}

}  // namespace colvaro
