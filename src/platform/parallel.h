// Running independent pieces of work on the machine's cores.
#pragma once

#include <functional>

namespace colvaro {

// The number of threads ParallelFor uses at most: the processors the process
// may run on when it first asks (affinity and control-group quota; at least 1).
int CoreCount();

// Runs task(0) .. task(count - 1), each exactly once, on up to `threads`
// threads (0: CoreCount()), the calling thread among them, and returns when all
// are done. The tasks must not depend on one another's order. When no thread
// can be started the calling thread does them all. The threads besides the
// caller are started once, on the first call, and kept for the next ones; a
// task may itself call ParallelFor, and so may several threads at once.
void ParallelFor(int count, const std::function<void(int)>& task, int threads = 0);

}  // namespace colvaro
