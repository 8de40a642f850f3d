// Running independent pieces of work on the machine's cores.
#pragma once

#include <functional>

namespace colvaro {

// The number of threads ParallelFor uses at most: the processor's core count
// (at least 1).
int CoreCount();

// Runs task(0) .. task(count - 1), each exactly once, on up to `threads`
// threads (0: CoreCount()), the calling thread among them, and returns when all
// are done. The tasks must not depend on one another's order. When no thread
// can be started the calling thread does them all.
void ParallelFor(int count, const std::function<void(int)>& task, int threads = 0);

}  // namespace colvaro
