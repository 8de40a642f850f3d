#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace colvaro {

int CoreCount() {
  static const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return cores;
}

void ParallelFor(int count, const std::function<void(int)>& task, int threads) {
  if (count <= 0) return;
  if (threads <= 0) threads = CoreCount();
  threads = std::min(threads, count);
  std::atomic<int> next{0};
  const auto work = [&] {
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) task(i);
  };
  std::vector<std::jthread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  for (int t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the threads started so far and this one share the rest
    }
  }
  work();
}  // the helpers join here

}  // namespace colvaro
